// The trophy room: the room with its containers for the decorations, the
// shelf of trophy icons with "prev" and "next", "buy", the money and the
// tool-tip; each decoration shows, idles and hides; the icons light and
// darken; the labels laid over them; the glow over the selected trophy;
// the four notices of the special trophies (their fireworks are the level
// screens' "main_menu.firework").

// A decoration of the room: fades in ("_show"), stays ("_idle") and fades out ("_hide").
void TrofyDecoration(CResourceReader@ r, const string &in name, int image, int x, int y, int layer)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("_idle", 400, 1400, -1);
    r.AddNamedPart("_hide", 1400, 1800, 1);
    r.AddNamedPart("all", 0, 1800, 1);
    Sprite(r, "_picture", image, 0, 0, x, y, layer, 1800);
    FadeWithScreen(r, 255);
}

// A container part of the room's layout.
void TrofyPlace(CResourceReader@ r, const string &in name, int x, int y, int layer)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(x, y, HOLD, 1800);
    r.AddLayer(layer, 1800);
}

// The room's containers for its decorations (also in the room behind the
// story dialogs).
void TrofyRoomPlaces(CResourceReader@ r)
{
    TrofyPlace(r, "_floor", 0, 95, 1);
    TrofyPlace(r, "_wall", 0, -15, 1);
    TrofyPlace(r, "_glas", -250, -150, 1);
    TrofyPlace(r, "_table", 0, 118, 1);
    TrofyPlace(r, "_chair", 0, 112, 1);
    TrofyPlace(r, "_bottles", 250, -190, 1);
    TrofyPlace(r, "_bar", 250, 100, 1);
    TrofyPlace(r, "_new_panel_bar", 250, -100, 1);
    TrofyPlace(r, "_automat", 250, 7, 1);
    TrofyPlace(r, "_cover", 0, 150, 1);
    TrofyPlace(r, "_fontain", -325, 85, 1);
    TrofyPlace(r, "_clock", 110, -200, 1);
    TrofyPlace(r, "_tachka", -170, 140, 1);
    TrofyPlace(r, "_piano", -150, 40, 1);
    TrofyPlace(r, "_afrodita", 365, 70, 1);
}

// A shelf icon: "_light" in full colour, "_dark" dimmed; its first part
// holds the "avalible" and "sold" labels, its "_price" the price.
void TrofyIcon(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_light", 0, 100, 1);
    r.AddNamedPart("_dark", 100, 200, 1);
    r.AddNamedPart("all", 0, 200, 1);
    r.CreateSpriteObjectData("_label");
    r.AddSpriteIDResource(IMG_NONE, 200);
    r.AddLayer(22, 200);
    Sprite(r, "_icon", image, 64, 64, 0, 0, 20, 200);
    r.AddBlendMode(2, 200);
    r.AddColor(255, 255, 255, 255, HOLD, 100);
    r.AddColor(255, 150, 140, 130, HOLD, 100);
    // The price over the icon, on the dark band above the shelf (the
    // screen writes it; blank once sold).
    Label(r, "_price", TXT_CARD_TIPS, 0, -42, 23, 200, 255, 244, 226);
}

// A label over an icon.
void TrofyLabel(CResourceReader@ r, const string &in name, int image, int y)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 1000, -1);
    Sprite(r, "_picture", image, 0, 0, 0, y, 22, 1000);
}

// The notice of special trophy n: the trophy on a framed card, its name,
// a line about it and "ok".
void TrofyNotice(CResourceReader@ r, int n, int image, int text)
{
    r.CreateAnimationData("trofi_" + n);
    ScreenParts(r);
    Shade(r, 200);
    // The card at one and a half times its size, growing in like the
    // menus' panels: room for the title, the trophy, two lines and "ok".
    r.CreateSpriteObjectData("_panel");
    r.AddSpriteIDResource(IMG_TROFY_NOTICE, 1800);
    r.AddHotspot(5000, 5000, HOLD, 1800);
    r.AddOffset(0, 0, HOLD, 1800);
    r.AddLayer(201, 1800);
    FadeWithScreen(r, 255);
    r.AddZoom(135, 135, LINEAR, 400);
    r.AddZoom(150, 150, HOLD, 1400);
    Label(r, "_title", TXT_TROFY_NEW, 0, -112, 203, 1800, TITLE_R, TITLE_G, TITLE_B);
    FadeWithScreen(r, 255);
    Sprite(r, "_trophy", image, 0, 0, 0, -32, 202, 1800);
    FadeWithScreen(r, 255);
    r.AddZoom(60, 60, LINEAR, 400);
    r.AddZoom(115, 115, HOLD, 1400);
    Label(r, "_text", text, 0, 50, 203, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "ok", "dialog_button", 0, 118, 203, 1800);
}

void TrofyRoom(CResourceReader@ r)
{
    r.CreateModule("trofyroom");
    r.CreateAnimationData("trofy");
    ScreenParts(r);
    Sprite(r, "_background", IMG_TROFY_ROOM, 800, 600, 0, 0, 0, 1800);
    TrofyRoomPlaces(r);
    TrofyPlace(r, "_element_place", 0, 216, 20);
    // The money on its plate at the top left (the room's picture, also the
    // backdrop of Lili's home in the stories, has no plate of its own).
    Sprite(r, "_money_plate", IMG_PLAYER_PLATE, 300, 48, -312, -272, 29, 1800);
    r.AddZoom(56, 100, HOLD, 1800);
    FadeWithScreen(r, 255);
    Sprite(r, "_coin", IMG_TROFY_COIN, 40, 40, -376, -272, 30, 1800);
    Label(r, "_many", TXT_MONEY, -350, -272, 30, 1800, INK_R, INK_G, INK_B);
    // On the top line, between the money and the buttons.
    Label(r, "_title", TXT_TROFY_TITLE, -220, -271, 30, 1800, TITLE_R, TITLE_G, TITLE_B);
    // The name and price of the trophy under the pointer (or chosen), on the
    // bottom line beside "buy", clear of the prices above the shelf.
    r.CreateTextSpriteObjectData("_tooltips");
    r.AddTextSpriteIDResource(TXT_TOOLTIP, 1800);
    r.AddOffset(-237, 272, HOLD, 1800);
    r.AddLayer(30, 1800);
    r.AddColor(255, 255, 255, 255, HOLD, 1800);
    Place(r, "_item_prev", "trofyroom", "arrow", -330, 216, 30);
    Place(r, "_item_next", "trofyroom", "arrow_right", 330, 216, 30);
    ButtonPlace(r, "buy", "dialog_button", 0, 272, 30, 1800);
    ButtonPlace(r, "book", "dialog_button", 150, -266, 30, 1800);
    ButtonPlace(r, "exit", "dialog_button", 310, -266, 30, 1800);

    TrofyDecoration(r, "glas_bad", IMG_TROFY_GLAS_BAD, 0, 0, 3);
    TrofyDecoration(r, "glas", IMG_TROFY_GLAS, 0, 0, 3);
    TrofyDecoration(r, "bra", IMG_TROFY_BRA, 250, -95, 4);
    TrofyDecoration(r, "baloons", IMG_TROFY_BALOONS, 0, 0, 4);
    TrofyDecoration(r, "table_1", IMG_TROFY_TABLE_1, 0, 0, 12);
    TrofyDecoration(r, "table_3", IMG_TROFY_TABLE_3, 0, 0, 12);
    TrofyDecoration(r, "table_new", IMG_TROFY_TABLE_NEW, 0, 0, 12);
    TrofyDecoration(r, "servirovka", IMG_TROFY_SERVIROVKA, 0, -38, 13);
    TrofyDecoration(r, "floor_bad", IMG_TROFY_FLOOR_BAD, 0, 0, 1);
    TrofyDecoration(r, "floor", IMG_TROFY_FLOOR, 0, 0, 1);
    TrofyDecoration(r, "floor_new", IMG_TROFY_FLOOR_NEW, 0, 0, 1);
    TrofyDecoration(r, "wall_new", IMG_TROFY_WALL_NEW, 0, 0, 2);
    TrofyDecoration(r, "new_panel_bar", IMG_TROFY_NEW_PANEL_BAR, 0, 0, 4);
    TrofyDecoration(r, "chair", IMG_TROFY_CHAIR, 0, 0, 11);
    TrofyDecoration(r, "chair_new", IMG_TROFY_CHAIR_NEW, 0, 0, 11);
    TrofyDecoration(r, "bottles", IMG_TROFY_BOTTLES, 0, 0, 4);
    TrofyDecoration(r, "bar_new", IMG_TROFY_BAR_NEW, 0, 0, 10);
    TrofyDecoration(r, "cover", IMG_TROFY_COVER, 0, 0, 5);
    TrofyDecoration(r, "fontain", IMG_TROFY_FONTAIN, 0, 0, 12);
    TrofyDecoration(r, "bottlesbar", IMG_TROFY_BOTTLESBAR, -64, 0, 11);
    TrofyDecoration(r, "glasbar", IMG_TROFY_GLASBAR, 0, 0, 11);
    TrofyDecoration(r, "koffeeautomat", IMG_TROFY_KOFFEEAUTOMAT, 64, -5, 11);
    TrofyDecoration(r, "clock", IMG_TROFY_CLOCK, 0, 0, 4);
    TrofyDecoration(r, "tachka", IMG_TROFY_TACHKA, 0, 0, 14);
    TrofyDecoration(r, "piano", IMG_TROFY_PIANO, 0, 0, 8);
    TrofyDecoration(r, "afrodita", IMG_TROFY_AFRODITA, 0, 0, 9);

    TrofyIcon(r, "icon_2", IMG_TROFY_ICON_2);
    TrofyIcon(r, "icon_3", IMG_TROFY_ICON_3);
    TrofyIcon(r, "icon_4", IMG_TROFY_ICON_4);
    TrofyIcon(r, "icon_5", IMG_TROFY_ICON_5);
    TrofyIcon(r, "icon_6", IMG_TROFY_ICON_6);
    TrofyIcon(r, "icon_7", IMG_TROFY_ICON_7);
    TrofyIcon(r, "icon_8", IMG_TROFY_ICON_8);
    TrofyIcon(r, "icon_9", IMG_TROFY_ICON_9);
    TrofyIcon(r, "icon_10", IMG_TROFY_ICON_10);
    TrofyIcon(r, "icon_11", IMG_TROFY_ICON_11);
    TrofyIcon(r, "icon_12", IMG_TROFY_ICON_12);
    TrofyIcon(r, "icon_13", IMG_TROFY_ICON_13);
    TrofyIcon(r, "icon_14", IMG_TROFY_ICON_14);
    TrofyIcon(r, "icon_15", IMG_TROFY_ICON_15);
    TrofyIcon(r, "icon_16", IMG_TROFY_ICON_16);
    TrofyIcon(r, "icon_17", IMG_TROFY_ICON_17);
    TrofyIcon(r, "icon_18", IMG_TROFY_ICON_18);
    TrofyIcon(r, "icon_19", IMG_TROFY_ICON_19);
    TrofyIcon(r, "icon_20", IMG_TROFY_ICON_20);
    TrofyLabel(r, "avalible", IMG_TROFY_AVALIBLE, 0);
    TrofyLabel(r, "sold", IMG_TROFY_SOLD, 26);

    // The glow behind the selected trophy.
    r.CreateAnimationData("lighting");
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_hide", 300, 600, 1);
    r.AddNamedPart("all", 0, 600, 1);
    Sprite(r, "_glow", IMG_TROFY_LIGHTING, 90, 90, 0, 0, 19, 600);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);

    // The shelf's arrows: one round button, turned for "next".
    for (int side = 0; side < 2; ++side)
    {
        r.CreateAnimationData(side == 0 ? "arrow" : "arrow_right");
        r.AddNamedPart("_up", 0, 100, 1);
        r.AddNamedPart("_over", 100, 200, 1);
        r.AddNamedPart("_down", 200, 300, 1);
        r.AddNamedPart("_leave", 300, 400, 1);
        r.AddNamedPart("_disabled", 400, 500, 1);
        r.AddNamedPart("all", 0, 500, 1);
        r.CreateSpriteObjectData("_bg");
        const int first = side == 0 ? IMG_TROFY_ARROW_UP : IMG_TROFY_ARROW_R_UP;
        r.AddSpriteIDResource(first, 100);
        r.AddSpriteIDResource(first + 1, 100);
        r.AddSpriteIDResource(first + 2, 100);
        r.AddSpriteIDResource(first, 100);
        r.AddSpriteIDResource(first + 3, 100);
        r.AddHotspot(5000, 5000, HOLD, 500);
        r.AddLayer(1, 500);
    }

    TrofyNotice(r, 1, IMG_TROFY_CLOCK, TXT_TROFY_NOTICE_1);
    TrofyNotice(r, 2, IMG_TROFY_TACHKA, TXT_TROFY_NOTICE_2);
    TrofyNotice(r, 3, IMG_TROFY_PIANO, TXT_TROFY_NOTICE_3);
    TrofyNotice(r, 4, IMG_TROFY_AFRODITA, TXT_TROFY_NOTICE_4);
}
