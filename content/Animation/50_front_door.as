// The menus of the front door (main menu, options, high scores, credits and
// the name-taken notice), all shown over the start menu.

void FrontDoorMenus(CResourceReader@ r)
{
    // Main menu: five buttons and a glow that glides to the one under the
    // cursor.
    r.CreateAnimationData("main_menu");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_MENU, TXT_TITLE_MENU, -182);
    Place(r, "_selector", "main_menu", "selector", 0, -112, LAYER_MENU + 2);
    ButtonPlace(r, "cooking_book", "button", 0, -112, LAYER_MENU + 3, 1800);
    ButtonPlace(r, "options", "button", 0, -54, LAYER_MENU + 3, 1800);
    ButtonPlace(r, "help", "button", 0, 4, LAYER_MENU + 3, 1800);
    ButtonPlace(r, "credits", "button", 0, 62, LAYER_MENU + 3, 1800);
    ButtonPlace(r, "back", "dialog_button", 0, 136, LAYER_MENU + 3, 1800);
    Label(r, "_hint", TXT_HINT, 0, 196, LAYER_MENU + 5, 1800, HINT_R, HINT_G, HINT_B);

    r.CreateAnimationData("selector");
    r.AddNamedPart("all", 0, 1200, -1);
    Sprite(r, "_glow", IMG_SELECTOR, 256, 68, 0, 0, 0, 1200);
    r.AddOpaque(150, LINEAR, 600);
    r.AddOpaque(255, LINEAR, 600);
    r.AddOpaque(150, HOLD, 0);

    // Options: two check boxes, two volume sliders with their labels, and
    // either "ok" (from the main menu) or the four buttons of a level.
    r.CreateAnimationData("options_screen");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_OVER_MENU, TXT_TITLE_OPTIONS, -182);
    ButtonPlace(r, "full_screen", "checkbox", -150, -122, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "custom_cursor", "checkbox", -150, -80, LAYER_OVER_MENU + 3, 1800);
    Label(r, "_label_music", TXT_LABEL_MUSIC, -166, -28, LAYER_OVER_MENU + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "slider_musik", "volume_slider", 60, -28, LAYER_OVER_MENU + 3, 1800);
    Label(r, "_label_sound", TXT_LABEL_SOUND, -166, 18, LAYER_OVER_MENU + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "slider_sound", "volume_slider", 60, 18, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "ok", "dialog_button", 0, 150, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "continue", "dialog_button", -95, 90, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "replay", "dialog_button", 95, 90, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "map", "dialog_button", -95, 146, LAYER_OVER_MENU + 3, 1800);
    ButtonPlace(r, "main_menu", "dialog_button", 95, 146, LAYER_OVER_MENU + 3, 1800);

    // High scores: eight rows of name and score, the strip under a new
    // entry, and "back".
    r.CreateAnimationData("hightscore");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_MENU, TXT_TITLE_SCORES, -182);
    Place(r, "_text", "main_menu", "score_table", 0, 0, LAYER_MENU + 3);
    ButtonPlace(r, "back", "dialog_button", 0, 170, LAYER_MENU + 3, 1800);

    r.CreateAnimationData("score_table");
    r.AddNamedPart("all", 0, 1000, -1);
    // The first row stands clear of the rule under the title.
    for (int i = 1; i <= 8; ++i)
    {
        Label(r, "_text_" + i, TXT_ROW, -170, -118 + (i - 1) * 34, 2, 1000, INK_R, INK_G, INK_B);
        Label(r, "_num_" + i, TXT_SCORE_NUM, 170, -118 + (i - 1) * 34, 2, 1000, INK_R, INK_G, INK_B);
    }

    r.CreateAnimationData("poloska");
    r.AddNamedPart("all", 0, 1600, -1);
    Sprite(r, "_strip", IMG_STRIP, 460, 40, 0, 0, LAYER_MENU + 2, 1600);
    r.AddOpaque(140, LINEAR, 800);
    r.AddOpaque(255, LINEAR, 800);
    r.AddOpaque(140, HOLD, 0);

    // Credits.
    r.CreateAnimationData("credits_screen");
    MenuDialog(r, IMG_DIALOG_LARGE, LAYER_OVER_MENU, TXT_TITLE_CREDITS, -182);
    // The text runs down from its first line, which stands under the rule.
    Label(r, "_credits", TXT_CREDITS, 0, -114, LAYER_OVER_MENU + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "ok", "dialog_button", 0, 166, LAYER_OVER_MENU + 3, 1800);

    // The notice that a typed name exists already.
    r.CreateAnimationData("exist_screen");
    ScreenParts(r);
    Shade(r, LAYER_OVER_MENU);
    FadingPanel(r, IMG_DIALOG, LAYER_OVER_MENU + 1);
    Label(r, "_text", TXT_EXIST, 0, -36, LAYER_OVER_MENU + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "ok", "dialog_button", 0, 66, LAYER_OVER_MENU + 2, 1800);

}
