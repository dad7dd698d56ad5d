// The start menu: the kitchen wall, rays swinging behind the dishes that
// circle on an ellipse, the title, the cook's name tag and six buttons; the
// intro logo, a ray and the four-part comic.
void Splash(CResourceReader@ r)
{
    r.CreateModule("splash");

    r.CreateAnimationData("splash_screen");
    ScreenParts(r);
    Sprite(r, "_background", IMG_SPLASH_BACK, 800, 600, 0, 0, 0, 1800);
    r.CreateSpriteObjectData("_ray_place");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(0, 20, HOLD, 1800);
    r.AddLayer(1, 1800);
    Sprite(r, "_logo", IMG_TITLE, 460, 150, 0, -212, LAYER_SPLASH_MENU, 1800);
    FadeWithScreen(r, 255);
    Place(r, "_item_player", "splash", "player_plate", 0, -122, LAYER_SPLASH_MENU + 1);
    ButtonPlace(r, "play", "button", 0, -52, LAYER_SPLASH_MENU + 2, 1800);
    ButtonPlace(r, "menu", "button", 0, 8, LAYER_SPLASH_MENU + 2, 1800);
    ButtonPlace(r, "hight_score", "button", 0, 68, LAYER_SPLASH_MENU + 2, 1800);
    ButtonPlace(r, "help", "button", 0, 128, LAYER_SPLASH_MENU + 2, 1800);
    ButtonPlace(r, "quit", "dialog_button", 0, 200, LAYER_SPLASH_MENU + 2, 1800);
    ButtonPlace(r, "next", "dialog_button", 300, 250, LAYER_SPLASH_MENU + 8, 1800);
    r.CreateSpriteObjectData("_komiks");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(0, 10, HOLD, 1800);
    r.AddLayer(LAYER_SPLASH_MENU + 6, 1800);

    // The cook's name tag, which is also the button "player" that changes
    // the cook: the name goes into "_text". It grows a little under the
    // cursor and sinks when pressed.
    r.CreateAnimationData("player_plate");
    r.AddNamedPart("_up", 0, 100, 1);
    r.AddNamedPart("_over", 100, 200, 1);
    r.AddNamedPart("_down", 200, 300, 1);
    r.AddNamedPart("_leave", 300, 400, 1);
    r.AddNamedPart("_disabled", 400, 500, 1);
    r.AddNamedPart("all", 0, 500, 1);
    Sprite(r, "_plate", IMG_PLAYER_PLATE, 300, 48, 0, 0, 0, 500);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(105, 105, HOLD, 100);
    r.AddZoom(98, 98, HOLD, 100);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddOpaque(255, HOLD, 400);
    r.AddOpaque(150, HOLD, 100);
    Label(r, "_text", TXT_PLAYER, 12, 0, 1, 500, INK_R, INK_G, INK_B);

    // A light ray, turning about the middle of its base.
    r.CreateAnimationData("ray");
    r.AddNamedPart("all", 0, 1000, -1);
    r.CreateSpriteObjectData("_ray");
    r.AddSpriteIDResource(IMG_RAY, 1000);
    r.AddHotspot(5000, 10000, HOLD, 1000);
    r.AddLayer(2, 1000);
    r.AddOpaque(150, HOLD, 1000);

    // The intro: the title grows in over the kitchen wall, then both fade
    // to the start menu.
    r.CreateAnimationData("logo");
    r.AddNamedPart("all", 0, 3200, 1);
    Sprite(r, "_wall", IMG_SPLASH_BACK, 800, 600, 0, 0, 0, 3200);
    r.AddOpaque(255, HOLD, 2400);
    r.AddOpaque(255, LINEAR, 800);
    r.AddOpaque(0, HOLD, 0);
    Sprite(r, "_title", IMG_TITLE, 460, 150, 0, -20, 1, 3200);
    r.AddZoom(60, 60, LINEAR, 1200);
    r.AddZoom(130, 130, HOLD, 1200);
    r.AddZoom(130, 130, LINEAR, 800);
    r.AddZoom(100, 100, HOLD, 0);
    r.AddOpaque(0, LINEAR, 600);
    r.AddOpaque(255, HOLD, 1800);
    r.AddOpaque(255, LINEAR, 800);
    r.AddOpaque(0, HOLD, 0);

    // The comic of a player's first game: four panels, each fading in over
    // the one before (the first over the menu), so that the menu does not
    // show between two panels.
    r.CreateAnimationData("komiks");
    for (int part = 1; part <= 4; ++part)
        r.AddNamedPart("_part_" + part, (part - 1) * 1000, (part - 1) * 1000 + 700, 1);
    r.AddNamedPart("all", 0, 4000, 1);
    r.CreateSpriteObjectData("_under");
    r.AddSpriteIDResource(IMG_NONE, 1000);
    for (int part = 1; part < 4; ++part)
        r.AddSpriteIDResource(IMG_KOMIKS_1 + part - 1, 1000);
    r.AddHotspot(5000, 5000, HOLD, 4000);
    r.AddLayer(LAYER_SPLASH_MENU + 5, 4000);
    r.AddZoom(150, 150, HOLD, 4000);
    r.CreateSpriteObjectData("_panel");
    for (int part = 0; part < 4; ++part)
        r.AddSpriteIDResource(IMG_KOMIKS_1 + part, 1000);
    r.AddHotspot(5000, 5000, HOLD, 4000);
    r.AddLayer(LAYER_SPLASH_MENU + 6, 4000);
    r.AddZoom(150, 150, HOLD, 4000);
    for (int part = 0; part < 4; ++part)
    {
        r.AddOpaque(0, LINEAR, 600);
        r.AddOpaque(255, HOLD, 400);
    }
}

// The kitchen cursor: a fork whose tip is the pointer.
void Cursor(CResourceReader@ r)
{
    r.CreateModule("cursor");
    r.CreateAnimationData("custom");
    r.AddNamedPart("all", 0, 1000, -1);
    r.CreateSpriteObjectData("_fork");
    r.AddSpriteIDResource(IMG_CURSOR, 1000);
    r.AddHotspot(500, 500, HOLD, 1000);
    r.AddLayer(0, 1000);
}
