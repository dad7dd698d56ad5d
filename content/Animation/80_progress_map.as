// The progress map: the meadow with its seven restaurants and the path
// between them, the restaurants' hover glows, the cook's figure, medals,
// rank badges, the level stars, the hint balloons and the cards, and the
// decorations a finished restaurant adds. Positions are relative to the
// screen's centre; restaurant n stands at MapX(n), MapY(n).

// Restaurant positions relative to the centre, by restaurant 1 .. 7.
int RestaurantX(int n)
{
    switch (n)
    {
    case 1: return -200;
    case 2: return -305;
    case 3: return 180;
    case 4: return 215;
    case 5: return -230;
    case 6: return 295;
    }
    return -7;
}

// Where restaurant n's hint card stands across: under the restaurant, or
// left of it at the right edge, and never past the map's edges (the card is
// 256 wide).
int HintX(int n)
{
    const int x = RestaurantX(n) < 200 ? RestaurantX(n) : RestaurantX(n) - 90;
    return x < -266 ? -266 : (x > 266 ? 266 : x);
}

int RestaurantY(int n)
{
    switch (n)
    {
    case 1: return -165;
    case 2: return -10;
    case 3: return 210;
    case 4: return -170;
    case 5: return 190;
    case 6: return 0;
    }
    return -20;
}

// Where restaurant n's cook and medal stand, relative to the centre: on
// the meadow beside the building, clear of its roof, windows and door,
// with room around for the level icons (their fans are the map's) and
// clear of the buttons. The seventh's is under its roof, where the figure
// goes in.
int PlaceX(int n)
{
    switch (n)
    {
    case 1: return -278;
    case 2: return -227;
    case 3: return 106;
    case 4: return 149;
    case 5: return -104;
    case 6: return 313;
    }
    return -7;
}

int PlaceY(int n)
{
    switch (n)
    {
    case 1: return -156;
    case 2: return 24;
    case 3: return 134;
    case 4: return -42;
    case 5: return 158;
    case 6: return 140;
    }
    return 0;
}

// Where the decoration of finished restaurant n (1 .. 6) stands, relative
// to the centre: on free meadow near it, inside the screen and clear of
// the buildings, the buttons, the figures, medals and level icons.
int DecorationX(int n)
{
    switch (n)
    {
    case 1: return -200;
    case 2: return -340;
    case 3: return 180;
    case 4: return 316;
    case 5: return -324;
    }
    return 116;
}

int DecorationY(int n)
{
    switch (n)
    {
    case 1: return -92;
    case 2: return 68;
    case 3: return 112;
    case 4: return -144;
    case 5: return 200;
    }
    return -168;
}

// The decorations that finished restaurants 1 .. 6 add (index 0 .. 5).
string DecorationName(int i)
{
    switch (i)
    {
    case 0: return "houseColor";
    case 1: return "house";
    case 2: return "gazon";
    case 3: return "klumba";
    case 4: return "fontain";
    }
    return "baloons";
}

// A simple item: one image shown from time 0, with named parts.
void MapSprite(CResourceReader@ r, const string &in part, int image, int x, int y, int layer, int duration)
{
    r.CreateSpriteObjectData(part);
    r.AddSpriteIDResource(image, duration);
    r.AddHotspot(5000, 5000, HOLD, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
}

// An item that fades in on "_enter" and "_show", fades out on "_hide",
// bobs on "_blink" and grows on "_over".
void MapFigure(CResourceReader@ r, const string &in name, int image, int x, int y, int layer)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_enter", 0, 400, 1);
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("_idle", 400, 1400, -1);
    r.AddNamedPart("_hide", 1400, 1800, 1);
    r.AddNamedPart("_blink", 1800, 2800, 1);
    r.AddNamedPart("_over", 2800, 3000, 1);
    r.AddNamedPart("all", 0, 400, 1);
    MapSprite(r, "_image", image, x, y, layer, 3000);
    r.AddOpaque(0, LINEAR, 400);
    r.AddOpaque(255, HOLD, 1000);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
    r.AddOpaque(255, HOLD, 1200);
    r.AddZoom(70, 70, LINEAR, 400);
    r.AddZoom(100, 100, HOLD, 1400);
    r.AddZoom(100, 100, LINEAR, 500);
    r.AddZoom(112, 112, LINEAR, 500);
    r.AddZoom(100, 100, HOLD, 0);
    r.AddZoom(125, 125, HOLD, 200);
}

// A card with a text line, growing in on "_show" and fading on "_hide".
void MapCard(CResourceReader@ r, const string &in name, int image, int textY, int layer)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_hide", 300, 600, 1);
    MapSprite(r, "_card", image, 0, 0, layer, 600);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    r.AddZoom(80, 80, LINEAR, 300);
    r.AddZoom(100, 100, HOLD, 300);
    Label(r, "_text", TXT_HINT, 0, textY, layer + 1, 600, INK_R, INK_G, INK_B);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

// The place of restaurant n: its hover glow ("_over" lit, "_leave" dark).
void RestaurantButton(CResourceReader@ r, const string &in name, bool seventh)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_leave", 0, 200, 1);
    r.AddNamedPart("_over", 200, 400, 1);
    r.AddNamedPart("all", 0, 400, 1);
    MapSprite(r, "_glow", IMG_RES_GLOW, 0, 0, 0, 400);
    r.AddOpaque(255, LINEAR, 200);
    r.AddOpaque(0, LINEAR, 200);
    r.AddOpaque(255, HOLD, 0);
    if (seventh)
    {
        // The decorations of finished restaurants hang here, from the
        // screen's centre (restaurant 7 stands at -7, -20).
        r.CreateSpriteObjectData("_res_place");
        r.AddSpriteIDResource(IMG_NONE, 400);
        r.AddOffset(7, 20, HOLD, 400);
        r.AddLayer(4, 400);
    }
}

void ProgressMapContent(CResourceReader@ r)
{
    r.CreateModule("ProgressMap");

    r.CreateAnimationData("map");
    ScreenParts(r);
    Sprite(r, "_background", IMG_MAP, 800, 600, 0, 0, 0, 1800);
    for (int n = 1; n <= 7; ++n)
    {
        Place(r, "_item_res_" + n, "ProgressMap", n == 7 ? "res_button_7" : "res_button", RestaurantX(n), RestaurantY(n), 2);
        // The cook and the medal stand beside the restaurant.
        r.CreateSpriteObjectData("_pers_place_" + n);
        r.AddSpriteIDResource(IMG_NONE, 1800);
        r.AddOffset(PlaceX(n), PlaceY(n), HOLD, 1800);
        r.AddLayer(20, 1800);
        r.CreateSpriteObjectData("_hint_" + n);
        r.AddSpriteIDResource(IMG_NONE, 1800);
        r.AddOffset(HintX(n), RestaurantY(n) > 150 ? RestaurantY(n) - 110 : RestaurantY(n) + 110, HOLD, 1800);
        r.AddLayer(40, 1800);
    }
    // The rank badge and the money at the top left.
    r.CreateSpriteObjectData("_rank_place");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(-350, -250, HOLD, 1800);
    r.AddLayer(30, 1800);
    FadeWithScreen(r, 255);
    Sprite(r, "_money_plate", IMG_PLAYER_PLATE, 300, 48, -10, -262, 29, 1800);
    r.AddZoom(60, 100, HOLD, 1800);
    FadeWithScreen(r, 255);
    Label(r, "_many", TXT_BUTTON, -10, -262, 31, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    // The buttons stand where no restaurant's place or level icons are:
    // "continue" on the road between the fifth restaurant and the third,
    // "menu" below the fifth, "trophy" at the top right above the fourth.
    Place(r, "_continue_glow", "ProgressMap", "continue_glow", -28, 268, 44);
    ButtonPlace(r, "continue", "button", -28, 268, 45, 1800);
    ButtonPlace(r, "menu", "dialog_button", -310, 268, 45, 1800);
    ButtonPlace(r, "trophy", "dialog_button", 310, -274, 45, 1800);

    RestaurantButton(r, "res_button", false);
    RestaurantButton(r, "res_button_7", true);

    // The glow behind "continue", blinking until the cursor is on it. Its
    // name is not the button's item name, or the button would bind to it.
    r.CreateAnimationData("continue_glow");
    r.AddNamedPart("_blink", 0, 1200, 3);
    r.AddNamedPart("all", 0, 1200, 1);
    MapSprite(r, "_glow", IMG_SELECTOR, 0, 0, 0, 1200);
    r.AddOpaque(0, LINEAR, 600);
    r.AddOpaque(255, LINEAR, 600);
    r.AddOpaque(0, HOLD, 0);

    MapFigure(r, "pers_left", IMG_MAP_COOK, 0, -30, 2);
    MapFigure(r, "pers_right", IMG_MAP_COOK, 0, -30, 2);
    // The medal stands where the cook stood.
    MapFigure(r, "medal", IMG_MEDAL, 0, -24, 1);
    MapFigure(r, "star_blink", IMG_STAR_NEXT, 0, 0, 50);
    MapFigure(r, "star_gold_2", IMG_MAP_STAR_GOLD, 0, 0, 50);
    MapFigure(r, "star_open", IMG_STAR_OPEN, 0, 0, 50);
    for (int i = 1; i <= 7; ++i)
        MapFigure(r, "map_icon_" + i, IMG_STAR_NEXT, 0, 0, 50);

    // Rank badges: one star per restaurant reached, eight once the game is won.
    for (int n = 1; n <= 8; ++n)
    {
        r.CreateAnimationData("rank_" + n);
        r.AddNamedPart("all", 0, 1000, 1);
        MapSprite(r, "_badge", IMG_RANK_BADGE, 0, 0, 0, 1000);
        for (int s = 0; s < n; ++s)
        {
            MapSprite(r, "_star_" + s, IMG_MAP_STAR_GOLD, 11 * s - 6 * (n - 1), 38, 1, 1000);
            r.AddZoom(55, 55, HOLD, 1000);
        }
    }

    // Two lines of text (every card has two), centred on the card.
    MapCard(r, "hint", IMG_MAP_HINT, -14, 0);
    MapCard(r, "star_hint", IMG_LEVEL_CARD, 0, 0);

    // The recommendation card of a finished restaurant: its best dish at
    // the left, the restaurant's praise ("_text") beside it and, under
    // that, how to go on ("_click"); the map writes both lines.
    for (int n = 0; n <= 6; ++n)
    {
        r.CreateAnimationData("rec_" + n);
        r.AddNamedPart("_show", 0, 400, 1);
        r.AddNamedPart("_hide", 400, 800, 1);
        MapSprite(r, "_card", IMG_REC_CARD, 0, 0, 20000, 800);
        r.AddOpaque(0, LINEAR, 400);
        r.AddOpaque(255, LINEAR, 400);
        r.AddOpaque(0, HOLD, 0);
        r.AddZoom(60, 60, LINEAR, 400);
        r.AddZoom(100, 100, HOLD, 400);
        MapSprite(r, "_dish", IMG_DISH_0 + n, -104, 0, 20001, 800);
        r.AddOpaque(0, LINEAR, 400);
        r.AddOpaque(255, LINEAR, 400);
        r.AddOpaque(0, HOLD, 0);
        r.AddZoom(48, 48, LINEAR, 400);
        r.AddZoom(80, 80, HOLD, 400);
        Label(r, "_text", TXT_HINT, 56, -16, 20002, 800, INK_R, INK_G, INK_B);
        r.AddOpaque(0, LINEAR, 400);
        r.AddOpaque(255, LINEAR, 400);
        r.AddOpaque(0, HOLD, 0);
        Label(r, "_click", TXT_HINT, 56, 38, 20002, 800, TITLE_R, TITLE_G, TITLE_B);
        r.AddOpaque(0, LINEAR, 400);
        r.AddOpaque(255, LINEAR, 400);
        r.AddOpaque(0, HOLD, 0);
    }

    // Decorations of finished restaurants 1 .. 6, hung from the centre.
    for (int i = 0; i < 6; ++i)
    {
        r.CreateAnimationData(DecorationName(i));
        r.AddNamedPart("all", 0, 1000, 1);
        r.AddNamedPart("_show", 0, 1000, 1);
        MapSprite(r, "_decoration", IMG_DECORATION_1 + i, DecorationX(i + 1), DecorationY(i + 1), 0, 1000);
    }
}
