// A plain screen standing in for one the game does not have yet: the
// kitchen wall (a full screen) or the dimmed screen beneath (a screen shown
// over another), a panel saying what it is, and "ok".
void Placeholder(CResourceReader@ r, const string &in name, bool full)
{
    r.CreateAnimationData(name);
    ScreenParts(r);
    if (full)
        Sprite(r, "_background", IMG_SPLASH_BACK, 800, 600, 0, 0, LAYER_OVER_MENU, 1800);
    else
        Shade(r, LAYER_OVER_MENU);
    FadingPanel(r, IMG_DIALOG, LAYER_OVER_MENU + 1);
    Label(r, "_text", TXT_PLACEHOLDER, 0, -30, LAYER_OVER_MENU + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "ok", "dialog_button", 0, 78, LAYER_OVER_MENU + 2, 1800);
}

void Placeholders(CResourceReader@ r)
{
    // Screens opened without a layout of the flow's.
    r.CreateModule("placeholder");
    Placeholder(r, "HintScreen", false);
}
