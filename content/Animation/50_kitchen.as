// The kitchen: the cook, the kitchen objects, the first restaurant and the
// level's head-up display. Resource ids are in 00_resources.as (IMG_K_*,
// TXT_HUD_*, TXT_STAR_*); Kitchen(r) is called at the end of FillResource.

// Layers of the kitchen scene (the cook is put on 1500 by the game, award
// texts on 2022): the display sits above the cook and below the awards.
const int LAYER_HUD = 1900;
const int LAYER_PLATE = 400;

// A still picture with its hot spot at (hx, hy) ten-thousandths.
void Picture(CResourceReader@ r, const string &in name, int image, int x, int y, int hx, int hy, int layer, int duration)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(image, duration);
    r.AddHotspot(hx, hy, HOLD, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    r.AddBlendMode(2, duration);
}

// A place part holding the animation module.item, at (x, y).
void Place(CResourceReader@ r, const string &in name, const string &in module, const string &in item, int x, int y, int layer, int duration)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(IMG_NONE, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    r.AddSubstAnimation(module, item);
}

// One pose of the cook: a still frame ("all" loops).
void CookPose(CResourceReader@ r, const string &in name, int image)
{
    CookPoseTimes(r, name, image, -1);
}

// A still pose whose "all" plays `repeat` times: a pose that ends holds its
// frame, and the game knows that it may move on (the idle pose ends, so the
// cook can blink).
void CookPoseTimes(CResourceReader@ r, const string &in name, int image, int repeat)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 400, repeat);
    Picture(r, "_body", image, 0, 0, 5000, 5000, 0, 400);
}

// A walk of the cook: two frames of 150 ms, looping.
void CookWalk(CResourceReader@ r, const string &in name, int a, int b)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 300, -1);
    r.CreateSpriteObjectData("_body");
    r.AddSpriteIDResource(a, 150);
    r.AddSpriteIDResource(b, 150);
    r.AddHotspot(5000, 5000, HOLD, 300);
    r.AddLayer(0, 300);
    r.AddBlendMode(2, 300);
    r.AddOffset(0, 0, HOLD, 150);
    r.AddOffset(0, -2, HOLD, 150);
}

void Cook(CResourceReader@ r)
{
    r.CreateModule("lily");
    CookPoseTimes(r, "idle", IMG_K_LILY_FRONT, 1);
    CookWalk(r, "left", IMG_K_LILY_SIDE_A, IMG_K_LILY_SIDE_B);
    CookWalk(r, "diagonal_down", IMG_K_LILY_DOWN_A, IMG_K_LILY_DOWN_B);
    CookWalk(r, "diagonal_up", IMG_K_LILY_UP_A, IMG_K_LILY_UP_B);
    CookPose(r, "wait", IMG_K_LILY_FRONT);
    CookPose(r, "hide", IMG_K_LILY_FRONT);
    CookPose(r, "take", IMG_K_LILY_TAKE);
    CookPose(r, "serve", IMG_K_LILY_SERVE);

    // Working: the spoon goes round, the body bobs.
    r.CreateAnimationData("work");
    r.AddNamedPart("all", 0, 600, -1);
    Picture(r, "_body", IMG_K_LILY_WORK, 0, 0, 5000, 5000, 0, 600);
    r.AddOffset(0, 0, HOLD, 300);
    r.AddOffset(0, -3, HOLD, 300);

    // Blinking: eyes shut for a moment, then open; played once.
    r.CreateAnimationData("blink");
    r.AddNamedPart("all", 0, 300, 1);
    r.CreateSpriteObjectData("_body");
    r.AddSpriteIDResource(IMG_K_LILY_BLINK, 150);
    r.AddSpriteIDResource(IMG_K_LILY_FRONT, 150);
    r.AddHotspot(5000, 5000, HOLD, 300);
    r.AddLayer(0, 300);
    r.AddBlendMode(2, 300);

    // A wrong click: arms out, eyes shut, a little shake.
    r.CreateAnimationData("cancel");
    r.AddNamedPart("all", 0, 400, -1);
    Picture(r, "_body", IMG_K_LILY_CANCEL, 0, 0, 5000, 5000, 0, 400);
    r.AddRotate(-4.0f, LINEAR, 200);
    r.AddRotate(4.0f, LINEAR, 200);
    r.AddRotate(-4.0f, HOLD, 0);
}

// A kitchen object: "_idle" (still), "_highlight" (a rim of light round it
// while the pointer is over it), "_work" (a device working: it bobs; a store: one bob),
// "_done" (a device that is ready: it glows), "all".
void KitchenObject(CResourceReader@ r, const string &in name, int image, bool device)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_highlight", 100, 200, -1);
    r.AddNamedPart("_work", 200, 800, device ? -1 : 1);
    r.AddNamedPart("_done", 800, 1400, -1);
    r.AddNamedPart("all", 0, 100, -1);
    r.CreateSpriteObjectData("_picture");
    r.AddSpriteIDResource(image, 1400);
    r.AddHotspot(5000, 5000, HOLD, 1400);
    r.AddLayer(0, 1400);
    // The picture keeps its own colours under the pointer; the ready glow
    // adds a warm light to them (blend 1). Neither is drawn additively over
    // the wall behind it, which would wash the object out.
    r.AddBlendMode(2, 200);
    r.AddBlendMode(2, 600);
    r.AddBlendMode(1, 600);
    r.AddColor(255, 255, 255, 255, HOLD, 800);
    r.AddColor(255, 40, 40, 10, LINEAR, 300);
    r.AddColor(255, 90, 80, 20, LINEAR, 300);
    r.AddColor(255, 40, 40, 10, HOLD, 0);
    r.AddZoom(100, 100, HOLD, 200);
    r.AddZoom(100, 100, LINEAR, 150);
    r.AddZoom(104, 96, LINEAR, 150);
    r.AddZoom(100, 100, LINEAR, 150);
    r.AddZoom(104, 96, LINEAR, 150);
    r.AddZoom(100, 100, HOLD, 600);
    // The glow under the pointer: the picture's outline, a little larger
    // and lit warm gold, behind the picture, so that a rim of light runs
    // round the object and its picture stays as it is.
    r.CreateSpriteObjectData("_glow");
    r.AddSpriteIDResource(image, 1400);
    r.AddHotspot(5000, 5000, HOLD, 1400);
    r.AddLayer(-1, 1400);
    r.AddBlendMode(1, 1400);
    r.AddColor(255, 235, 150, 25, HOLD, 1400);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(230, HOLD, 100);
    r.AddOpaque(0, HOLD, 1200);
    r.AddZoom(112, 112, HOLD, 1400);
}

// A button of the level screen: a dialog button placed into the display.
void HudButton(CResourceReader@ r, const string &in control, int x, int y)
{
    r.CreateSpriteObjectData("_item_" + control);
    r.AddSpriteIDResource(IMG_NONE, 1000);
    r.AddOffset(x, y, HOLD, 1000);
    r.AddLayer(LAYER_HUD + 10, 1000);
    r.AddSubstAnimation("interfaces", "dialog_button");
}

// A restaurant's kitchen (module "restaurant_N"): the room drawn in the
// background picture, its wall clock, the sun in the window, the night that
// falls when the day's orders close, and the delivery plate on the pass.
// Every kitchen is drawn on the same plan, so the parts sit alike.
void Restaurant(CResourceReader@ r, const string &in module, int background)
{
    r.CreateModule(module);

    r.CreateAnimationData("kitchen");
    r.AddNamedPart("_idle", 0, 1000, -1);
    r.AddNamedPart("_night", 1000, 3000, 1);
    r.AddNamedPart("all", 0, 1000, -1);
    Picture(r, "_background", background, 0, 0, 5000, 5000, 0, 3000);
    Place(r, "_sun", module, "sun", 196, -232, 1, 3000);
    // The night sky over the window and the dimmed room.
    r.CreateSpriteObjectData("_night_sky");
    r.AddSpriteIDResource(IMG_K_NIGHT, 3000);
    r.AddHotspot(5000, 5000, HOLD, 3000);
    r.AddOffset(242, -202, HOLD, 3000);
    r.AddZoom(1900, 1350, HOLD, 3000);
    r.AddLayer(2, 3000);
    r.AddBlendMode(2, 3000);
    r.AddOpaque(0, HOLD, 1000);
    r.AddOpaque(0, LINEAR, 2000);
    r.AddOpaque(255, HOLD, 0);
    Place(r, "_dark", module, "dark", 0, 0, 3, 3000);
    // The room dims as the night falls (in front of the furniture, behind
    // the cook and the display).
    r.CreateSpriteObjectData("_dim");
    r.AddSpriteIDResource(IMG_K_NIGHT, 3000);
    r.AddHotspot(5000, 5000, HOLD, 3000);
    r.AddZoom(10000, 7500, HOLD, 3000);
    r.AddLayer(1400, 3000);
    r.AddBlendMode(2, 3000);
    r.AddOpaque(0, HOLD, 1000);
    r.AddOpaque(0, LINEAR, 2000);
    r.AddOpaque(80, HOLD, 0);
    Place(r, "_clock", module, "wall_clock", -70, -210, 4, 3000);
    Place(r, "_plate", module, "plate", 0, 272, LAYER_PLATE, 3000);
    Place(r, "_star_place", module, "empty", 242, -240, 3, 3000);

    r.CreateAnimationData("empty");
    r.AddNamedPart("all", 0, 100, -1);

    // The sun crosses the window once per play.
    r.CreateAnimationData("sun");
    r.AddNamedPart("all", 0, 8000, 1);
    r.CreateSpriteObjectData("_disc");
    r.AddSpriteIDResource(IMG_K_SUN, 8000);
    r.AddHotspot(5000, 5000, HOLD, 8000);
    r.AddZoom(70, 70, HOLD, 8000);
    r.AddOffset(0, 24, LINEAR, 4000);
    r.AddOffset(52, 0, LINEAR, 4000);
    r.AddOffset(104, 24, HOLD, 0);
    r.AddLayer(0, 8000);
    r.AddBlendMode(2, 8000);

    // The shade over the back wall at night: clear by day, falls with the
    // night ("_night", then held), lifted when a level is won ("_hide").
    r.CreateAnimationData("dark");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_night", 100, 2100, 1);
    r.AddNamedPart("_hide", 2100, 2700, 1);
    r.CreateSpriteObjectData("_shade");
    r.AddSpriteIDResource(IMG_K_NIGHT, 2700);
    r.AddHotspot(5000, 5000, HOLD, 2700);
    r.AddZoom(10000, 7500, HOLD, 2700);
    r.AddLayer(0, 2700);
    r.AddBlendMode(2, 2700);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(0, LINEAR, 2000);
    r.AddOpaque(90, LINEAR, 600);
    r.AddOpaque(0, HOLD, 0);

    // The wall clock: face and three hands turned by the game.
    r.CreateAnimationData("wall_clock");
    r.AddNamedPart("all", 0, 100, -1);
    r.AddNamedPart("_idle", 0, 100, -1);
    Picture(r, "_face", IMG_K_WALL_CLOCK, 0, 0, 4860, 4860, 0, 100);
    Place(r, "_hour", module, "hand_hour", 0, 0, 1, 100);
    Place(r, "_min", module, "hand_minute", 0, 0, 2, 100);
    Place(r, "_second", module, "hand_second", 0, 0, 3, 100);
    r.CreateAnimationData("hand_hour");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_hand", IMG_K_CLOCK_HOUR, 0, 0, 5000, 9000, 0, 100);
    r.CreateAnimationData("hand_minute");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_hand", IMG_K_CLOCK_MINUTE, 0, 0, 5000, 9200, 0, 100);
    r.CreateAnimationData("hand_second");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_hand", IMG_K_CLOCK_SECOND, 0, 0, 5000, 8600, 0, 100);

    // The delivery plate: hidden, shown, and the dish while it is worked on;
    // opened when the dish is served (the food leaves it), closed again, and
    // a little hop when another order is chosen.
    r.CreateAnimationData("plate");
    r.AddNamedPart("_hide", 0, 300, 1);
    r.AddNamedPart("_show", 300, 600, 1);
    r.AddNamedPart("_work", 600, 1400, 1);
    r.AddNamedPart("_open", 1400, 1700, 1);
    r.AddNamedPart("_closed", 1700, 1800, 1);
    r.AddNamedPart("_swich", 1800, 2100, 1);
    r.AddNamedPart("all", 300, 600, 1);
    Picture(r, "_plate", IMG_K_PASS_PLATE, 0, 0, 5000, 5000, 0, 2100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 1500);
    r.AddZoom(100, 100, HOLD, 1800);
    r.AddZoom(100, 100, LINEAR, 150);
    r.AddZoom(108, 92, LINEAR, 150);
    r.AddZoom(100, 100, HOLD, 0);
    Picture(r, "_food", IMG_K_PLATE_FOOD, 0, -4, 5000, 5000, 1, 2100);
    r.AddOpaque(0, HOLD, 600);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 500);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 400);
    r.AddZoom(100, 100, HOLD, 600);
    r.AddZoom(60, 60, LINEAR, 300);
    r.AddZoom(100, 100, HOLD, 1200);
}

// An award star: grows in ("_show"), stays ("_idle"), fades ("_hide").
void AwardStar(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 500, 1);
    r.AddNamedPart("_idle", 500, 600, -1);
    r.AddNamedPart("_hide", 600, 900, 1);
    r.AddNamedPart("all", 0, 500, 1);
    Picture(r, "_star", image, 0, 0, 5000, 5000, 0, 900);
    r.AddZoom(0, 0, LINEAR, 350);
    r.AddZoom(130, 130, LINEAR, 150);
    r.AddZoom(100, 100, HOLD, 400);
    r.AddOpaque(255, HOLD, 600);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

// An award text: a banner with a line from the text table, zooming in,
// staying and fading out over 2.5 s.
void AwardText(CResourceReader@ r, const string &in name, int layout, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 2500, 1);
    Picture(r, "_banner", IMG_K_AWARD_BANNER, 0, 0, 5000, 5000, 0, 2500);
    r.AddZoom(20, 20, LINEAR, 250);
    r.AddZoom(110, 110, LINEAR, 150);
    r.AddZoom(100, 100, HOLD, 2100);
    r.AddOpaque(255, HOLD, 2100);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
    Picture(r, "_star", image, -150, 0, 5000, 5000, 2, 2500);
    r.AddOpaque(0, HOLD, 250);
    r.AddOpaque(255, HOLD, 1850);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
    // The longest award line fits between the star and the banner's end.
    Label(r, "_text", layout, 22, 0, 3, 2500, TITLE_R, TITLE_G, TITLE_B);
    r.AddZoom(72, 72, HOLD, 2500);
    r.AddOpaque(0, HOLD, 250);
    r.AddOpaque(255, HOLD, 1850);
    r.AddOpaque(255, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
}

// The level's head-up display along the top of the screen: money, the star
// progress with the price of the next star, the star to earn, the level
// clock, the closed sign of the order flap and the hint charge.
void KitchenDisplay(CResourceReader@ r)
{
    r.CreateModule("interfaces");

    // It is also the game screen's layout: the screen's three phases are
    // named parts of the same still picture.
    r.CreateAnimationData("interface");
    r.AddNamedPart("all", 0, 1000, -1);
    r.AddNamedPart("_show", 0, 200, 1);
    r.AddNamedPart("_idle", 200, 800, -1);
    r.AddNamedPart("_hide", 800, 1000, 1);
    Picture(r, "_bar", IMG_K_HUD_BAR, 0, -270, 5000, 5000, LAYER_HUD, 1000);
    Place(r, "_dollar", "interfaces", "hud_dollar", -362, -276, LAYER_HUD + 3, 1000);
    Place(r, "_score", "interfaces", "hud_score", -260, -276, LAYER_HUD + 1, 1000);
    Place(r, "_star_place", "interfaces", "hud_empty", -134, -276, LAYER_HUD + 4, 1000);
    Place(r, "level_progres", "interfaces", "level_progres", 0, -276, LAYER_HUD + 1, 1000);
    Picture(r, "_hide_star", IMG_K_STAR_EMPTY, 40, -276, 5000, 5000, LAYER_HUD + 6, 1000);
    r.AddZoom(60, 60, HOLD, 1000);
    Picture(r, "_hide_star_2", IMG_K_STAR_EMPTY, 118, -276, 5000, 5000, LAYER_HUD + 6, 1000);
    r.AddZoom(60, 60, HOLD, 1000);
    r.CreateTextSpriteObjectData("_count");
    r.AddTextSpriteIDResource(TXT_HUD_COUNT, 1000);
    r.AddOffset(130, -276, HOLD, 1000);
    r.AddLayer(LAYER_HUD + 5, 1000);
    r.AddBlendMode(2, 1000);
    Place(r, "_text_dish", "interfaces", "rank_dish", 278, -276, LAYER_HUD + 1, 1000);
    Place(r, "_clock", "interfaces", "level_clock", 358, -276, LAYER_HUD + 1, 1000);
    Place(r, "_flip", "interfaces", "order_flap", 0, -222, LAYER_HUD + 8, 1000);
    Place(r, "_delivery_progres", "interfaces", "hint_charge", 310, 282, LAYER_HUD + 1, 1000);
    Place(r, "vertushka", "interfaces", "order_stand", 232, 282, LAYER_HUD + 2, 1000);
    // The level screen's buttons along the bottom edge.
    HudButton(r, "menu", -318, 274);
    HudButton(r, "help", -168, 274);
    HudButton(r, "hint", 140, 274);

    // The picture the level screen leaves on the window while the window
    // has no focus: the kitchen dimmed, with a word.
    r.CreateAnimationData("pause_screen");
    r.AddNamedPart("_show", 0, 100, 1);
    r.AddNamedPart("all", 0, 100, 1);
    r.CreateSpriteObjectData("_shade");
    r.AddSpriteIDResource(IMG_SHADE, 100);
    r.AddHotspot(5000, 5000, HOLD, 100);
    r.AddZoom(10000, 7500, HOLD, 100);
    r.AddLayer(0, 100);
    r.AddBlendMode(2, 100);
    r.AddOpaque(160, HOLD, 100);
    Label(r, "_text", TXT_TITLE_PAUSE, 0, 0, 1, 100, 255, 244, 226);

    // The order stand: still, and one turn when a customer arrives (the
    // still "_idle" ends at once and holds its frame, so that the game sees
    // the stand free to turn).
    r.CreateAnimationData("order_stand");
    r.AddNamedPart("_idle", 0, 100, 1);
    r.AddNamedPart("_rotate", 100, 1100, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_stand", IMG_K_VERTUSHKA, 0, 0, 5000, 5000, 0, 1100);
    r.AddRotate(0.0f, HOLD, 100);
    r.AddRotate(0.0f, LINEAR, 1000);
    r.AddRotate(360.0f, HOLD, 0);

    r.CreateAnimationData("hud_empty");
    r.AddNamedPart("all", 0, 100, -1);

    r.CreateAnimationData("hud_dollar");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_blink", 100, 500, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_coin", IMG_K_HUD_DOLLAR, 0, 0, 5000, 5000, 0, 500);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(100, 100, LINEAR, 150);
    r.AddZoom(135, 135, LINEAR, 250);
    r.AddZoom(100, 100, HOLD, 0);

    r.CreateAnimationData("hud_score");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_box", IMG_K_HUD_SCORE, 0, 0, 5000, 5000, 0, 100);
    r.CreateTextSpriteObjectData("_score");
    r.AddTextSpriteIDResource(TXT_HUD_NUMBER, 100);
    r.AddOffset(6, 1, HOLD, 100);
    r.AddLayer(1, 100);
    r.AddBlendMode(2, 100);
    r.AddColor(255, INK_R, INK_G, INK_B, HOLD, 100);

    // The star progress: the green fill grows over "all" (the field sets its
    // time); its two marks are the silver and gold steps.
    r.CreateAnimationData("level_progres");
    r.AddNamedPart("all", 0, 3000, 1);
    Picture(r, "_back", IMG_K_HUD_PROGRESS_BACK, 0, 0, 5000, 5000, 0, 3000);
    r.CreateSpriteObjectData("_fill");
    r.AddSpriteIDResource(IMG_K_HUD_PROGRESS_FILL, 3000);
    r.AddHotspot(0, 5000, HOLD, 3000);
    r.AddOffset(-116, 0, HOLD, 3000);
    r.AddLayer(1, 3000);
    r.AddBlendMode(2, 3000);
    r.AddZoom(0, 100, LINEAR, 3000);
    r.AddZoom(2900, 100, HOLD, 0);
    Picture(r, "_frame", IMG_K_HUD_PROGRESS_FRAME, 0, 0, 5000, 5000, 2, 3000);
    Place(r, "_blink", "interfaces", "progress_blink", 0, 0, 3, 3000);

    r.CreateAnimationData("progress_blink");
    r.AddNamedPart("_blink", 0, 400, 1);
    r.AddNamedPart("all", 400, 500, 1);
    Picture(r, "_glow", IMG_K_HUD_PROGRESS_FRAME, 0, 0, 5000, 5000, 0, 500);
    r.AddBlendMode(3, 500);
    r.AddColor(255, 120, 110, 40, HOLD, 500);
    r.AddOpaque(0, LINEAR, 100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 100);

    // The star the player is playing for: bronze, silver, then gold.
    r.CreateAnimationData("rank_dish");
    r.AddNamedPart("_rang_1", 0, 100, -1);
    r.AddNamedPart("_rang_2", 100, 200, -1);
    r.AddNamedPart("_rang_3", 200, 300, -1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_dish", IMG_K_HUD_DISH, 0, 0, 5000, 5000, 0, 300);
    r.CreateSpriteObjectData("_star");
    r.AddSpriteIDResource(IMG_K_STAR_BRONZE, 100);
    r.AddSpriteIDResource(IMG_K_STAR_SILVER, 100);
    r.AddSpriteIDResource(IMG_K_STAR_GOLD, 100);
    r.AddHotspot(5000, 5000, HOLD, 300);
    r.AddOffset(0, -4, HOLD, 300);
    r.AddZoom(70, 70, HOLD, 300);
    r.AddLayer(1, 300);
    r.AddBlendMode(2, 300);

    // The level clock: its hand goes round once over the level's time; the
    // red quarter blinks when time runs short.
    r.CreateAnimationData("level_clock");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_face", IMG_K_HUD_CLOCK, 0, 0, 5000, 5000, 0, 100);
    Place(r, "_segment", "interfaces", "level_clock_segment", 0, 0, 1, 100);
    Place(r, "_second", "interfaces", "level_clock_hand", 0, 0, 2, 100);
    r.CreateAnimationData("level_clock_hand");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_hand", IMG_K_HUD_CLOCK_HAND, 0, 0, 5000, 9000, 0, 100);
    r.CreateAnimationData("level_clock_segment");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_blink", 100, 700, -1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_quarter", IMG_K_HUD_CLOCK_SEGMENT, 0, 0, 5000, 5000, 0, 700);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(255, HOLD, 300);
    r.AddOpaque(60, HOLD, 300);

    // The order flap: out of sight while orders come, "Closed" at the end.
    r.CreateAnimationData("order_flap");
    // "_work" (open for orders) plays once and holds, so that a level's
    // start can wait for it.
    r.AddNamedPart("_work", 0, 100, 1);
    r.AddNamedPart("_closed", 100, 500, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_board", IMG_K_HUD_FLAP, 0, 0, 5000, 5000, 0, 500);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(0, LINEAR, 400);
    r.AddOpaque(255, HOLD, 0);
    Label(r, "_text", TXT_HUD_CLOSED, 0, 2, 1, 500, 255, 244, 226);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(0, LINEAR, 400);
    r.AddOpaque(255, HOLD, 0);

    // The hint charge: the blue bar fills over "_idle" (the field sets its time).
    r.CreateAnimationData("hint_charge");
    r.AddNamedPart("_idle", 0, 10000, 1);
    r.AddNamedPart("all", 0, 10000, 1);
    Picture(r, "_back", IMG_K_HUD_PROGRESS_BACK, 0, 0, 5000, 5000, 0, 10000);
    r.AddZoom(50, 60, HOLD, 10000);
    r.CreateSpriteObjectData("_fill");
    r.AddSpriteIDResource(IMG_K_HUD_HINT_BAR, 10000);
    r.AddHotspot(0, 5000, HOLD, 10000);
    r.AddOffset(-58, 0, HOLD, 10000);
    r.AddLayer(1, 10000);
    r.AddBlendMode(2, 10000);
    r.AddZoom(0, 80, LINEAR, 10000);
    r.AddZoom(97, 80, HOLD, 0);

    AwardStar(r, "star_bronz_b", IMG_K_STAR_BRONZE);
    AwardStar(r, "star_sriblo_b", IMG_K_STAR_SILVER);
    AwardStar(r, "star_gold_b", IMG_K_STAR_GOLD);
    AwardStar(r, "star_kovpak_b", IMG_K_HAT_AWARD);
    AwardText(r, "star_text_1", TXT_STAR_1, IMG_K_STAR_BRONZE);
    AwardText(r, "star_text_1_b", TXT_STAR_1_B, IMG_K_STAR_BRONZE);
    AwardText(r, "star_text_2", TXT_STAR_2, IMG_K_STAR_SILVER);
    AwardText(r, "star_text_3", TXT_STAR_3, IMG_K_STAR_GOLD);
    // The seventh restaurant's top award: the chef's hat.
    AwardText(r, "star_text_4", TXT_STAR_4, IMG_K_HAT_AWARD);
    // The banner of a level won, by its rank.
    AwardText(r, "level_complete_1", TXT_LEVEL_COMPLETE, IMG_K_STAR_BRONZE);
    AwardText(r, "level_complete_2", TXT_LEVEL_COMPLETE, IMG_K_STAR_SILVER);
    AwardText(r, "level_complete_3", TXT_LEVEL_COMPLETE, IMG_K_STAR_GOLD);
    AwardText(r, "level_complete_4", TXT_LEVEL_COMPLETE, IMG_K_HAT_AWARD);
}

void Kitchen(CResourceReader@ r)
{
    Cook(r);
    Restaurant(r, "restaurant_1", IMG_K_RESTAURANT_1);
    RestaurantsMore(r);
    BalloonBelow(r);
    RecipePicturesMore(r);
    KitchenDisplay(r);
    KitchenObjects(r);
    KitchenObjectsMore(r);
}

// Every kitchen object of objects.json, drawn from its picture.
void KitchenObjects(CResourceReader@ r)
{
    r.CreateModule("product_meat");
    KitchenObject(r, "meat_133", IMG_K_PANCETTA, false);
    KitchenObject(r, "meat_069", IMG_K_MINCED_BEEF, false);
    KitchenObject(r, "meat_015", IMG_K_SAUSAGE, false);
    KitchenObject(r, "meat_009", IMG_K_CHICKEN, false);
    r.CreateModule("product_other");
    KitchenObject(r, "other_012", IMG_K_SPAGHETTI, false);
    KitchenObject(r, "other_011", IMG_K_EGGS, false);
    KitchenObject(r, "other_132b", IMG_K_PARMESAN, false);
    KitchenObject(r, "other_122", IMG_K_OLIVE_OIL, false);
    KitchenObject(r, "other_060", IMG_K_CREAM, false);
    r.CreateModule("product_spicery");
    KitchenObject(r, "spiceri_018", IMG_K_SALT, false);
    KitchenObject(r, "spiceri_054", IMG_K_BLACK_PEPPER, false);
    KitchenObject(r, "spiceri_135", IMG_K_OREGANO, false);
    KitchenObject(r, "spiceri_134", IMG_K_CHILI, false);
    KitchenObject(r, "spiceri_100", IMG_K_ROSEMARY, false);
    KitchenObject(r, "spiceri_033", IMG_K_NUTMEG, false);
    r.CreateModule("product_vegetables");
    KitchenObject(r, "vegetables_092", IMG_K_TOMATO, false);
    KitchenObject(r, "vegetables_112", IMG_K_GARLIC, false);
    KitchenObject(r, "vegetables_086", IMG_K_BASIL, false);
    KitchenObject(r, "vegetables_052", IMG_K_ONION, false);
    KitchenObject(r, "vegetables_020", IMG_K_CARROT, false);
    KitchenObject(r, "vegetables_079", IMG_K_MUSHROOM, false);
    KitchenObject(r, "vegetables_075", IMG_K_ZUCCHINI, false);
    KitchenObject(r, "vegetables_003", IMG_K_PEAS, false);
    KitchenObject(r, "vegetables_073", IMG_K_EGGPLANT, false);
    KitchenObject(r, "vegetables_046", IMG_K_BELL_PEPPER, false);
    KitchenObject(r, "vegetables_127", IMG_K_SPINACH, false);
    r.CreateModule("Devices");
    KitchenObject(r, "saucepan", IMG_K_SAUCEPAN, true);
    KitchenObject(r, "electric_stove_6", IMG_K_STOVE, true);
    KitchenObject(r, "griddle", IMG_K_GRIDDLE, true);
}
