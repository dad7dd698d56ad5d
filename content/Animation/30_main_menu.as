// The "main_menu" module: the main menu and the framework's dialogs over it.

// A dialog frame: the dimmed screen, a dialog panel (an image of w x h)
// and a title line at height `titleY`, all still; "all" loops.
void DialogFrame(CResourceReader@ r, const string &in name, int panel, int w, int h, int title, int titleY)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("_idle", 400, 1000, -1);
    r.AddNamedPart("_hide", 600, 1000, 1);
    r.AddNamedPart("all", 0, 1000, -1);
    r.CreateSpriteObjectData("_shade");
    r.AddSpriteIDResource(IMG_SHADE, 1000);
    r.AddHotspot(5000, 5000, HOLD, 1000);
    r.AddLayer(0, 1000);
    r.AddZoom(10000, 7500, HOLD, 1000);
    r.AddOpaque(110, HOLD, 1000);
    Sprite(r, "_panel", panel, w, h, 0, 0, 1, 1000);
    Label(r, "_title", title, 0, titleY, 3, 1000, TITLE_R, TITLE_G, TITLE_B);
}

void MainMenu(CResourceReader@ r)
{
    r.CreateModule("main_menu");

    // The main menu: background, logo, confetti, four buttons and music.
    r.CreateAnimationData("main");
    ScreenParts(r);
    Sprite(r, "_background", IMG_BACKGROUND, 800, 600, 0, 0, 0, 1800);
    Sprite(r, "_logo", IMG_LOGO, 400, 80, 0, -200, 5, 1800);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "play", "button", 0, -60, 10, 1800);
    ButtonPlace(r, "players", "button", 0, 0, 10, 1800);
    ButtonPlace(r, "options", "button", 0, 60, 10, 1800);
    ButtonPlace(r, "quit", "button", 0, 120, 10, 1800);
    Text(r, "_hint", TXT_HINT, 0, 250, 12, 1800);
    r.CreateParticleSystem("_confetti");
    r.AddParticleID(PSI_CONFETTI, 1800);
    r.AddParticleIDSprite(IMG_STAR, 1800);
    r.AddParticleCommand(PARTICLE_FIRE, 400);
    r.AddParticleCommand(PARTICLE_STOP, 1400);
    r.AddOffset(0, -280, HOLD, 1800);
    // Behind the buttons, so that falling stars never hide their captions.
    r.AddLayer(7, 1800);
    r.CreateSoundObjectData("_music");
    r.AddSndIDResource(SND_MUSIC, 1800);
    r.AddActionSound(2, 1800);

    // Frame of the player choice: the dimmed screen, the large dialog and
    // the title line above its divider. A frame is substituted into its
    // screen's layout and so runs on a clock of its own: it loops and keeps
    // one look (a fade here would run out while the screen still shows).
    // Layers count from the container's.
    DialogFrame(r, "menu_frame", IMG_DIALOG_LARGE, 484, 464, TXT_TITLE, -176);

    // Frame of the name entry: the smaller dialog with its own title.
    DialogFrame(r, "newplayer_frame", IMG_DIALOG, 444, 284, TXT_TITLE_NEW, -82);

    // Yes/no question over the screen that asked it: up to three lines,
    // the two answers side by side below them.
    r.CreateAnimationData("confirm_screen");
    ScreenParts(r);
    Shade(r, LAYER_CONFIRM);
    FadingPanel(r, IMG_DIALOG, LAYER_CONFIRM + 1);
    Label(r, "_phrase_1", TXT_PHRASE, 0, -58, LAYER_CONFIRM + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    Label(r, "_phrase_2", TXT_PHRASE, 0, -28, LAYER_CONFIRM + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    Label(r, "_phrase_3", TXT_PHRASE, 0, 2, LAYER_CONFIRM + 3, 1800, INK_R, INK_G, INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "yes", "dialog_button", -95, 66, LAYER_CONFIRM + 2, 1800);
    ButtonPlace(r, "no", "dialog_button", 95, 66, LAYER_CONFIRM + 2, 1800);
    r.CreateSoundObjectData("_open");
    r.AddSndIDResource(SND_CLICK, 1800);
    r.AddActionSound(1, 1800);

    // Name entry for a new player (the framework's screen, and the start
    // menu's when there is no player yet).
    NewPlayerLayout(r, "newplayer_screen");
    NewPlayerLayout(r, "newplayer_1_screen");

    // Player choice (the framework's screen, and the game's).
    PlayerChoiceLayout(r, "change_player_screen");
    PlayerChoiceLayout(r, "changeplayer_screen");

    // The game's menus over the start menu, in this module.
    FrontDoorMenus(r);
}

// Name entry for a new player: the frame first (its title is the screen's),
// the field, the two answers and the hint line.
void NewPlayerLayout(CResourceReader@ r, const string &in name)
{
    r.CreateAnimationData(name);
    ScreenParts(r);
    r.CreateSpriteObjectData("_frame");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddLayer(LAYER_NEW_PLAYER, 1800);
    r.AddSubstAnimation("main_menu", "newplayer_frame");
    ButtonPlace(r, "edit", "edit_field", 0, -22, LAYER_NEW_PLAYER + 2, 1800);
    ButtonPlace(r, "ok", "dialog_button", -95, 48, LAYER_NEW_PLAYER + 2, 1800);
    ButtonPlace(r, "cancel", "dialog_button", 95, 48, LAYER_NEW_PLAYER + 2, 1800);
    Label(r, "_hint", TXT_HINT, 0, 100, LAYER_NEW_PLAYER + 3, 1800, HINT_R, HINT_G, HINT_B);
}

// Player choice: the frame with its title first (the screen's title goes
// into the first part), then the framed list with its scroll bar to the
// right of the rows, the buttons and the hint line.
void PlayerChoiceLayout(CResourceReader@ r, const string &in name)
{
    r.CreateAnimationData(name);
    ScreenParts(r);
    r.CreateSpriteObjectData("_frame");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddLayer(LAYER_PLAYERS, 1800);
    r.AddSubstAnimation("main_menu", "menu_frame");
    Sprite(r, "_list_frame", IMG_LIST_FRAME, 284, 164, 0, -52, LAYER_PLAYERS + 2, 1800);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "listbox", "listbox", -14, -52, LAYER_PLAYERS + 3, 1800);
    ButtonPlace(r, "listbox_slider", "scrollbar", 124, -52, LAYER_PLAYERS + 3, 1800);
    ButtonPlace(r, "new", "dialog_button", -95, 76, LAYER_PLAYERS + 3, 1800);
    ButtonPlace(r, "remove", "dialog_button", 95, 76, LAYER_PLAYERS + 3, 1800);
    ButtonPlace(r, "ok", "dialog_button", 0, 134, LAYER_PLAYERS + 3, 1800);
    Label(r, "_hint", TXT_HINT, 0, 186, LAYER_PLAYERS + 5, 1800, HINT_R, HINT_G, HINT_B);
}
