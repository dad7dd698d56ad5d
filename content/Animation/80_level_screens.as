// The screens around a level: statistics (normal and bonus), lose, the
// new-recipe and new-ingredient notices with the ingredient element, the
// cooks, stars, counter icons, the firework and the final screen.

// An image that stands still for the whole time line of its object.
void Still(CResourceReader@ r, const string &in name, int image, int w, int h, int duration)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_idle", 300, 1000, -1);
    r.AddNamedPart("all", 0, 1000, -1);
    Sprite(r, "_image", image, w, h, 0, 0, 0, duration);
}

// An empty place of a layout that holds something the screen puts there.
void Slot(CResourceReader@ r, const string &in part, int x, int y, int layer)
{
    r.CreateSpriteObjectData(part);
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(x, y, HOLD, 1800);
    r.AddLayer(layer, 1800);
    FadeWithScreen(r, 255);
}

// A counter line of the statistics: its icon and its number.
void Counter(CResourceReader@ r, const string &in icon, const string &in item, const string &in text, int y)
{
    Place(r, icon, "interfaces", item, -40, y, 4);
    Label(r, text, TXT_COUNTER, -8, y, 4, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
}

void LevelScreens(CResourceReader@ r)
{
    r.CreateModule("interfaces");
    Still(r, "star_bronz_b", IMG_STAR_BRONZ, 64, 64, 1000);
    Still(r, "star_sriblo_b", IMG_STAR_SRIBLO, 64, 64, 1000);
    Still(r, "star_gold_b", IMG_STAR_GOLD, 64, 64, 1000);
    Still(r, "icon_progress", IMG_ICON_PROGRESS, 40, 40, 1000);
    Still(r, "icon_many", IMG_ICON_MANY, 40, 40, 1000);
    Still(r, "icon_dishes", IMG_ICON_DISHES, 40, 40, 1000);
    Still(r, "icon_heart", IMG_ICON_HEART, 40, 40, 1000);

    r.CreateModule("main_menu");
    for (int i = 1; i <= 7; ++i)
        Still(r, "man_" + i, IMG_MAN_1 + i - 1, 96, 128, 1000);

    // A firework: a burst that grows and fades.
    r.CreateAnimationData("firework");
    r.AddNamedPart("all", 0, 900, 1);
    Sprite(r, "_burst", IMG_FIREWORK, 96, 96, 0, 0, 90, 900);
    r.AddZoom(20, 20, LINEAR, 500);
    r.AddZoom(130, 130, HOLD, 400);
    r.AddOpaque(255, HOLD, 500);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);

    // Statistics of a normal level: cook on the left, star and counters on
    // the dialog.
    r.CreateAnimationData("statistic_screen");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_OVER_MENU, TXT_TITLE_RESULTS, -182);
    Slot(r, "_pers_place", -150, 40, LAYER_OVER_MENU + 3);
    Slot(r, "_star_place", 0, -118, LAYER_OVER_MENU + 4);
    Place(r, "_texts", "main_menu", "statistic_texts", 0, 0, LAYER_OVER_MENU + 3);
    ButtonPlace(r, "ok", "dialog_button", 0, 176, LAYER_OVER_MENU + 3, 1800);

    r.CreateAnimationData("statistic_texts");
    r.AddNamedPart("all", 0, 1800, -1);
    Label(r, "_text", TXT_PLACEHOLDER, 0, -66, 4, 1800, INK_R, INK_G, INK_B);
    Place(r, "_icon_progress", "interfaces", "icon_progress", -170, -118, 4);
    Counter(r, "_icon_many", "icon_many", "_many", -10);
    Counter(r, "_icon_dishes", "icon_dishes", "_dishes", 44);
    Counter(r, "_icon_heart", "icon_heart", "_heart", 98);

    // Statistics of a bonus level: money, seconds left and the count found.
    r.CreateAnimationData("statistic_screen_bonus");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_OVER_MENU, TXT_TITLE_BONUS, -182);
    Place(r, "_texts", "main_menu", "statistic_bonus_texts", 0, 0, LAYER_OVER_MENU + 3);
    ButtonPlace(r, "ok", "dialog_button", 0, 176, LAYER_OVER_MENU + 3, 1800);

    r.CreateAnimationData("statistic_bonus_texts");
    r.AddNamedPart("all", 0, 1800, -1);
    Label(r, "_text", TXT_PLACEHOLDER, 0, -100, 4, 1800, INK_R, INK_G, INK_B);
    Counter(r, "_icon_many", "icon_many", "_many", -30);
    Label(r, "_label_time", TXT_ROW, -150, 30, 4, 1800, HINT_R, HINT_G, HINT_B);
    Label(r, "_time", TXT_COUNTER, 60, 30, 4, 1800, INK_R, INK_G, INK_B);
    Label(r, "_label_count", TXT_ROW, -150, 84, 4, 1800, HINT_R, HINT_G, HINT_B);
    Label(r, "_procent", TXT_COUNTER, 60, 84, 4, 1800, INK_R, INK_G, INK_B);

    // The lost level: the cook beside the text, replay or the start menu.
    r.CreateAnimationData("lose_screen");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_OVER_MENU, TXT_TITLE_LOST, -182);
    Slot(r, "_man_place", 0, -70, LAYER_OVER_MENU + 3);
    Label(r, "_text", TXT_PLACEHOLDER, 0, 60, LAYER_OVER_MENU + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "replay", "dialog_button", -95, 160, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "main_menu", "dialog_button", 95, 160, LAYER_OVER_MENU + 3, 1800);
    Label(r, "_hint", TXT_HINT, 0, 206, LAYER_OVER_MENU + 5, 1800, HINT_R, HINT_G, HINT_B);

    // The new recipes.
    r.CreateAnimationData("recept_screen");
    ScreenParts(r);
    Shade(r, LAYER_CONFIRM);
    FadingPanel(r, IMG_DIALOG, LAYER_CONFIRM + 1);
    Label(r, "_title", TXT_TITLE_RECIPES, 0, -90, LAYER_CONFIRM + 3, 1800, TITLE_R, TITLE_G, TITLE_B);
    FadeWithScreen(r, 255);
    Label(r, "_text", TXT_PLACEHOLDER, 0, -20, LAYER_CONFIRM + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "ok", "dialog_button", 0, 78, LAYER_CONFIRM + 2, 1800);

    // The new ingredients: one page per size, the elements centred on
    // "_place".
    for (int size = 1; size <= 3; ++size)
    {
        r.CreateAnimationData("ingredients_screen_" + size);
        ScreenParts(r);
        Shade(r, LAYER_OVER_MENU);
        FadingPanel(r, IMG_DIALOG_LARGE, LAYER_OVER_MENU + 1);
        Label(r, "caption_1", TXT_CAPTION_FIRST, 0, -182, LAYER_OVER_MENU + 4, 1800, TITLE_R, TITLE_G, TITLE_B);
        FadeWithScreen(r, 255);
        Label(r, "caption_2", TXT_CAPTION_MORE, 0, -182, LAYER_OVER_MENU + 4, 1800, TITLE_R, TITLE_G, TITLE_B);
        FadeWithScreen(r, 255);
        Slot(r, "_place", 0, size == 1 ? -20 : -10, LAYER_OVER_MENU + 3);
        ButtonPlace(r, "ok", "dialog_button", 0, 176, LAYER_OVER_MENU + 3, 1800);
    }
    r.CreateAnimationData("element_ingr");
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("all", 0, 400, 1);
    Slot(r, "_place", 0, 0, 4);
    Label(r, "_text", TXT_INGREDIENT, 0, 12, 4, 400, INK_R, INK_G, INK_B);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 100);

    // The ending: five pages of text, 1500 ms apart so that a page has gone
    // before the next one fades in; a cook joins the row with each page
    // and stays.
    r.CreateModule("splash");
    r.CreateAnimationData("final_screen");
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("_idle", 400, 500, 1);
    r.AddNamedPart("_hide", 500, 900, 1);
    for (int part = 1; part <= 5; ++part)
        r.AddNamedPart("_part_" + part, 1500 * part, 1500 * part + 1200, 1);
    r.AddNamedPart("all", 0, 8700, 1);
    Sprite(r, "_background", IMG_SPLASH_BACK, 800, 600, 0, 0, 10, 8700);
    Sprite(r, "_panel", IMG_DIALOG_LARGE, 484, 464, 0, 10, 11, 8700);
    Label(r, "_title", TXT_TITLE_FINAL, 0, -182, 13, 8700, TITLE_R, TITLE_G, TITLE_B);
    for (int part = 1; part <= 5; ++part)
    {
        Label(r, "_text_" + part, TXT_FINAL_1 + part - 1, 0, 40, 13, 8700, INK_R, INK_G, INK_B);
        r.AddOpaque(0, HOLD, 1500 * part);
        r.AddOpaque(0, LINEAR, 600);
        r.AddOpaque(255, HOLD, 600);
        r.AddOpaque(0, HOLD, 0);
        Sprite(r, "_cook_" + part, IMG_MAN_1 + part - 1, 96, 128, -160 + (part - 1) * 80, -62, 12, 8700);
        r.AddOpaque(0, HOLD, 1500 * part);
        r.AddOpaque(0, LINEAR, 600);
        r.AddOpaque(255, HOLD, 8700 - 1500 * part - 600);
    }
    // "next" stands through every part (the common places fade with the
    // first 1800 ms only).
    r.CreateSpriteObjectData("_item_next");
    r.AddSpriteIDResource(IMG_NONE, 8700);
    r.AddOffset(0, 180, HOLD, 8700);
    r.AddLayer(14, 8700);
    r.AddSubstAnimation("interfaces", "dialog_button");
}
