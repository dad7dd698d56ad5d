// The help: the page frame (the board, the place of the page's content and
// the buttons next, back and skip), the buttons, and the six pages. A page
// loops its little scene; its "_title" and "_text" are filled by the help
// screen from the texts "help_title_" and "help_text_" + the page number.

// A picture of a help page at (x, y), zoomed by `zoom` percent, held for the
// page's whole loop.
void HelpPicture(CResourceReader@ r, const string &in name, int image, int x, int y, int layer, int zoom, int duration)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(image, duration);
    r.AddHotspot(5000, 5000, HOLD, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    r.AddZoom(zoom, zoom, HOLD, duration);
}

// The title and the text lines of a page, filled by the screen.
void HelpTexts(CResourceReader@ r, int duration)
{
    Label(r, "_title", TXT_TITLE, 0, -212, 20, duration, TITLE_R, TITLE_G, TITLE_B);
    Label(r, "_text", TXT_PHRASE, 0, 106, 20, duration, INK_R, INK_G, INK_B);
}

void HelpPageStart(CResourceReader@ r, const string &in name, int duration)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, duration, -1);
    HelpTexts(r, duration);
}

// A part that stands at (x, y) and, between `from` and `to`, rises and
// fades away: coins flying up, a little star.
void HelpRiser(CResourceReader@ r, const string &in name, int image, int x, int y, int layer, int zoom, int from,
               int to, int duration)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(image, duration);
    r.AddHotspot(5000, 5000, HOLD, duration);
    r.AddOffset(x, y, HOLD, from);
    r.AddOffset(x, y - 70, LINEAR, to - from);
    r.AddOffset(x, y, HOLD, duration - to);
    r.AddLayer(layer, duration);
    r.AddZoom(zoom, zoom, HOLD, duration);
    r.AddOpaque(0, HOLD, from);
    r.AddOpaque(255, LINEAR, (to - from) / 4);
    r.AddOpaque(255, HOLD, (to - from) / 2);
    r.AddOpaque(0, LINEAR, (to - from) / 4);
    r.AddOpaque(0, HOLD, duration - to);
}

void Help(CResourceReader@ r)
{
    r.CreateModule("help");

    ButtonItem(r, "help_next", IMG_DIALOG_UP, IMG_DIALOG_OVER, IMG_DIALOG_DOWN, IMG_DIALOG_DISABLED);
    ButtonItem(r, "help_next_2", IMG_DIALOG_UP, IMG_DIALOG_OVER, IMG_DIALOG_DOWN, IMG_DIALOG_DISABLED);
    ButtonItem(r, "help_prev", IMG_DIALOG_UP, IMG_DIALOG_OVER, IMG_DIALOG_DOWN, IMG_DIALOG_DISABLED);
    ButtonItem(r, "help_skip", IMG_DIALOG_UP, IMG_DIALOG_OVER, IMG_DIALOG_DOWN, IMG_DIALOG_DISABLED);

    // The frame: the dimmed screen, the board, the page and the buttons on
    // the board's shelf.
    r.CreateAnimationData("help_screen");
    ScreenParts(r);
    // The kitchen wall behind the board when the help is a screen of its
    // own; over a running level the screen hides it and the level shows.
    Sprite(r, "_backdrop", IMG_SPLASH_BACK, 800, 600, 0, 0, -1, 1800);
    Shade(r, 0);
    Sprite(r, "_board", IMG_HELP_BOARD, 720, 520, 0, 0, 1, 1800);
    FadeWithScreen(r, 255);
    r.CreateSpriteObjectData("_help_place");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(0, -5, HOLD, 1800);
    r.AddLayer(5, 1800);
    FadeWithScreen(r, 255);
    Place(r, "_item_prev", "help", "help_prev", -240, 200, 30);
    Place(r, "_item_skip", "help", "help_skip", 0, 200, 30);
    Place(r, "_item_next", "help", "help_next", 240, 200, 30);
    Place(r, "_item_next_2", "help", "help_next_2", 240, 200, 30);

    // 1: Lili's kitchen and its guests.
    HelpPageStart(r, "help_1", 4000);
    HelpPicture(r, "_cook", IMG_K_LILY_FRONT, -190, -44, 5, 150, 4000);
    HelpPicture(r, "_guest_1", IMG_K_PERS_03, 40, -110, 5, 110, 4000);
    HelpPicture(r, "_guest_2", IMG_K_PERS_07, 130, -110, 5, 110, 4000);
    HelpPicture(r, "_guest_3", IMG_K_PERS_12, 220, -110, 5, 110, 4000);
    // A guest's wish in a balloon, and the coin it brings.
    HelpPicture(r, "_wish", IMG_K_BALLOON, 130, -20, 5, 90, 4000);
    HelpPicture(r, "_dish", IMG_K_PLATE_FOOD, 130, -24, 6, 110, 4000);
    HelpRiser(r, "_coin", IMG_TROFY_COIN, 130, 40, 6, 80, 1200, 3200, 4000);

    // 2: the order card and its steps.
    HelpPageStart(r, "help_2", 4000);
    HelpPicture(r, "_card_head", IMG_K_CARD_HEAD, -120, -130, 5, 85, 4000);
    HelpPicture(r, "_card_list", IMG_K_CARD_LIST, -120, -20, 4, 85, 4000);
    HelpPicture(r, "_step_1", IMG_K_SPAGHETTI, -155, -70, 6, 55, 4000);
    HelpPicture(r, "_step_2", IMG_K_TOMATO, -155, -30, 6, 55, 4000);
    HelpPicture(r, "_step_3", IMG_K_BASIL, -155, 10, 6, 55, 4000);
    HelpPicture(r, "_cook", IMG_K_LILY_TAKE, 150, -40, 5, 130, 4000);
    // The cursor points at the card, then at each step in turn.
    r.CreateSpriteObjectData("_pointer");
    r.AddSpriteIDResource(IMG_CURSOR, 4000);
    r.AddHotspot(1000, 1000, HOLD, 4000);
    r.AddOffset(-60, -130, HOLD, 800);
    r.AddOffset(-100, -70, LINEAR, 400);
    r.AddOffset(-100, -70, HOLD, 600);
    r.AddOffset(-100, -30, LINEAR, 300);
    r.AddOffset(-100, -30, HOLD, 600);
    r.AddOffset(-100, 10, LINEAR, 300);
    r.AddOffset(-100, 10, HOLD, 600);
    r.AddOffset(-60, -130, LINEAR, 400);
    r.AddLayer(10, 4000);

    // 3: ingredients on the counter; the cook walks along them.
    HelpPageStart(r, "help_3", 6000);
    HelpPicture(r, "_tomato", IMG_K_TOMATO, -210, -100, 5, 110, 6000);
    HelpPicture(r, "_spaghetti", IMG_K_SPAGHETTI, -70, -100, 5, 110, 6000);
    HelpPicture(r, "_basil", IMG_K_BASIL, 70, -100, 5, 110, 6000);
    HelpPicture(r, "_parmesan", IMG_K_PARMESAN, 210, -100, 5, 110, 6000);
    r.CreateSpriteObjectData("_cook");
    r.AddSpriteIDResource(IMG_K_LILY_SIDE_A, 6000);
    r.AddHotspot(5000, 5000, HOLD, 6000);
    r.AddOffset(-210, -5, HOLD, 600);
    r.AddOffset(-70, -5, LINEAR, 1200);
    r.AddOffset(-70, -5, HOLD, 600);
    r.AddOffset(70, -5, LINEAR, 1200);
    r.AddOffset(70, -5, HOLD, 600);
    r.AddOffset(-210, -5, LINEAR, 1800);
    r.AddLayer(6, 6000);
    HelpRiser(r, "_taken_1", IMG_K_SPAGHETTI, -70, -40, 7, 60, 1800, 2400, 6000);
    HelpRiser(r, "_taken_2", IMG_K_BASIL, 70, -40, 7, 60, 3600, 4200, 6000);

    // 4: serving at the window; the guest pays.
    HelpPageStart(r, "help_4", 4000);
    HelpPicture(r, "_cook", IMG_K_LILY_SERVE, -190, -40, 5, 130, 4000);
    HelpPicture(r, "_window", IMG_K_PASS_PLATE, -20, -40, 5, 130, 4000);
    HelpPicture(r, "_dish", IMG_K_PLATE_FOOD, -20, -62, 6, 130, 4000);
    HelpPicture(r, "_serve", IMG_K_DELIVERY, -20, 20, 6, 150, 4000);
    HelpPicture(r, "_guest", IMG_K_PERS_05, 190, -70, 5, 150, 4000);
    HelpRiser(r, "_coin_1", IMG_TROFY_COIN, 160, 10, 7, 80, 800, 2400, 4000);
    HelpRiser(r, "_coin_2", IMG_TROFY_COIN, 200, 10, 7, 80, 1100, 2700, 4000);
    HelpRiser(r, "_coin_3", IMG_TROFY_COIN, 240, 10, 7, 80, 1400, 3000, 4000);

    // 5: the devices. The cook goes to the griddle, the saucepan and the
    // stove in turn; steam rises from each while she works at it (the
    // places "_griddle", "_saucepan" and "_stove" are where it rises).
    HelpPageStart(r, "help_5", 24500);
    // A darker niche behind the devices, so that the light steam shows.
    r.CreateSpriteObjectData("_niche");
    r.AddSpriteIDResource(IMG_SHADE, 24500);
    r.AddHotspot(5000, 5000, HOLD, 24500);
    r.AddOffset(0, -92, HOLD, 24500);
    r.AddLayer(2, 24500);
    r.AddZoom(7600, 2000, HOLD, 24500);
    r.AddOpaque(90, HOLD, 24500);
    HelpPicture(r, "_saucepan_picture", IMG_K_SAUCEPAN, -220, -100, 4, 100, 24500);
    HelpPicture(r, "_griddle_picture", IMG_K_GRIDDLE, 0, -90, 4, 100, 24500);
    HelpPicture(r, "_stove_picture", IMG_K_STOVE, 220, -105, 4, 100, 24500);
    for (int i = 0; i < 3; ++i) {
        const string name = i == 0 ? "_saucepan" : (i == 1 ? "_griddle" : "_stove");
        const int x = i == 0 ? -220 : (i == 1 ? 0 : 220);
        r.CreateSpriteObjectData(name);
        r.AddSpriteIDResource(IMG_NONE, 24500);
        r.AddOffset(x, -150, HOLD, 24500);
        r.AddLayer(8, 24500);
    }
    r.CreateSpriteObjectData("_cook");
    r.AddSpriteIDResource(IMG_K_LILY_SIDE_A, 5000);
    r.AddSpriteIDResource(IMG_K_LILY_WORK, 7000);
    r.AddSpriteIDResource(IMG_K_LILY_SIDE_A, 1500);
    r.AddSpriteIDResource(IMG_K_LILY_WORK, 4500);
    r.AddSpriteIDResource(IMG_K_LILY_SIDE_A, 1800);
    r.AddSpriteIDResource(IMG_K_LILY_WORK, 3700);
    r.AddSpriteIDResource(IMG_K_LILY_SIDE_A, 1000);
    r.AddHotspot(5000, 5000, HOLD, 24500);
    r.AddOffset(-320, -5, HOLD, 5000);
    r.AddOffset(0, -5, LINEAR, 2000);
    r.AddOffset(0, -5, HOLD, 5000);
    r.AddOffset(-220, -5, LINEAR, 1500);
    r.AddOffset(-220, -5, HOLD, 4500);
    r.AddOffset(220, -5, LINEAR, 1800);
    r.AddOffset(220, -5, HOLD, 3700);
    r.AddOffset(-320, -5, LINEAR, 1000);
    r.AddLayer(6, 24500);
    HelpRiser(r, "_done_griddle", IMG_STAR_GOLD, 0, -140, 9, 70, 10900, 11900, 24500);
    HelpRiser(r, "_done_saucepan", IMG_STAR_GOLD, -220, -150, 9, 70, 16700, 17700, 24500);
    HelpRiser(r, "_done_stove", IMG_STAR_GOLD, 220, -155, 9, 70, 22700, 23500, 24500);

    // 6: stars and the way over the map.
    HelpPageStart(r, "help_6", 4000);
    HelpPicture(r, "_map", IMG_MAP, 130, -50, 4, 33, 4000);
    HelpPicture(r, "_star_1", IMG_K_STAR_BRONZE, -250, -60, 5, 140, 4000);
    HelpPicture(r, "_star_2", IMG_K_STAR_SILVER, -170, -60, 5, 140, 4000);
    HelpPicture(r, "_star_3", IMG_K_STAR_GOLD, -90, -60, 5, 160, 4000);
    HelpRiser(r, "_coin", IMG_TROFY_COIN, -170, 10, 6, 80, 600, 2600, 4000);
}
