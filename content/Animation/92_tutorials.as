// The in-game hints and the cook's balloons ("tutorials"): one page per
// hint ("tutorial_1" .. "tutorial_18"), each a card with a picture, a title
// and a few lines (the screen fills "_title" and "_text" from the text keys
// "tutorial_<n>_title" and "tutorial_<n>_text"), the button "back" and a
// pointer whose tip is the page's origin. A page with a place to point at is
// moved onto it, so its card sits beside the place; a page without one
// stands in the middle of the screen and hides its pointer. The balloons
// "baloon_1" .. "baloon_3" hold one to three lines; their tail's tip stands
// above their origin, which the cook's balloons put on the cook's face.

const int LAYER_HINT_PAGE = 13000;
const int HINT_INK_R = 70, HINT_INK_G = 36, HINT_INK_B = 16;

// Where a page's card stands from the pointed place: above it, to its left,
// below it, or below it and to its left for a place in the top right corner
// (the pointer turns to face the place).
const int HINT_ABOVE = 0;
const int HINT_LEFT = 1;
const int HINT_BELOW = 2;
const int HINT_BELOW_LEFT = 3;

void HintPage(CResourceReader@ r, int n, int picture, int zoom, int side)
{
    int dx = 0;
    int dy = -130;
    int angle = 0;
    int ax = 0;
    int ay = -6;
    if (side == HINT_LEFT) {
        dx = -250;
        dy = 0;
        angle = -90;
        ax = -8;
        ay = 0;
    } else if (side == HINT_BELOW || side == HINT_BELOW_LEFT) {
        dy = 130;
        angle = 180;
        ay = 6;
        if (side == HINT_BELOW_LEFT)
            dx = -150;
    }
    r.CreateAnimationData("tutorial_" + n);
    ScreenParts(r);

    r.CreateSpriteObjectData("_panel");
    r.AddSpriteIDResource(IMG_HINT_CARD, 1800);
    r.AddHotspot(5000, 5000, HOLD, 1800);
    r.AddOffset(dx, dy, HOLD, 1800);
    r.AddLayer(LAYER_HINT_PAGE, 1800);
    FadeWithScreen(r, 255);
    r.AddZoom(80, 80, LINEAR, 300);
    r.AddZoom(104, 104, LINEAR, 100);
    r.AddZoom(100, 100, HOLD, 1400);

    r.CreateSpriteObjectData("_picture");
    r.AddSpriteIDResource(picture, 1800);
    r.AddHotspot(5000, 5000, HOLD, 1800);
    r.AddOffset(dx - 118, dy + 16, HOLD, 1800);
    r.AddLayer(LAYER_HINT_PAGE + 1, 1800);
    FadeWithScreen(r, 255);
    r.AddZoom(zoom, zoom, HOLD, 400);
    r.AddZoom(zoom, zoom, LINEAR, 250);
    r.AddZoom(zoom + 6, zoom + 6, LINEAR, 250);
    r.AddZoom(zoom, zoom, HOLD, 900);

    Label(r, "_title", TXT_TOOLTIP, dx - 8, dy - 55, LAYER_HINT_PAGE + 2, 1800, 255, 248, 232);
    FadeWithScreen(r, 255);
    Label(r, "_text", TXT_HINT, dx + 56, dy - 2, LAYER_HINT_PAGE + 2, 1800, HINT_INK_R, HINT_INK_G, HINT_INK_B);
    FadeWithScreen(r, 255);
    ButtonPlace(r, "back", "dialog_button", dx + 92, dy + 84, LAYER_HINT_PAGE + 3, 1800);

    // The pointer: its tip on the place, nodding toward it while idle.
    r.CreateSpriteObjectData("_arrow");
    r.AddSpriteIDResource(IMG_HINT_ARROW, 1800);
    r.AddHotspot(5000, 10000, HOLD, 1800);
    r.AddOffset(ax, ay, HOLD, 1800);
    r.AddLayer(LAYER_HINT_PAGE + 4, 1800);
    r.AddRotate(angle, HOLD, 1800);
    FadeWithScreen(r, 255);
    r.AddZoom(100, 100, HOLD, 400);
    r.AddZoom(100, 100, LINEAR, 250);
    r.AddZoom(86, 86, LINEAR, 250);
    r.AddZoom(100, 100, LINEAR, 250);
    r.AddZoom(86, 86, LINEAR, 250);
    r.AddZoom(100, 100, HOLD, 400);
}

void CookBalloon(CResourceReader@ r, int lines, int image, int textY)
{
    r.CreateAnimationData("baloon_" + lines);
    r.AddNamedPart("_show", 0, 250, 1);
    r.AddNamedPart("_idle", 250, 350, -1);
    r.AddNamedPart("_hide", 350, 600, 1);
    r.AddNamedPart("all", 0, 250, 1);
    // The bubble's tail tip (the image's bottom middle) 70 above the origin.
    r.CreateSpriteObjectData("_balloon");
    r.AddSpriteIDResource(image, 600);
    r.AddHotspot(5000, 10000, HOLD, 600);
    r.AddOffset(0, -70, HOLD, 600);
    r.AddLayer(0, 600);
    r.AddBlendMode(2, 600);
    r.AddOpaque(0, LINEAR, 250);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 250);
    r.AddOpaque(0, HOLD, 0);
    r.AddZoom(60, 60, LINEAR, 180);
    r.AddZoom(106, 106, LINEAR, 70);
    r.AddZoom(100, 100, HOLD, 350);
    // The text in the middle of the bubble (textY: its middle from the origin).
    Label(r, "_text", TXT_BALLOON, 0, textY, 1, 600, HINT_INK_R, HINT_INK_G, HINT_INK_B);
    r.AddOpaque(0, LINEAR, 250);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 250);
    r.AddOpaque(0, HOLD, 0);
}

void Tutorials(CResourceReader@ r)
{
    r.CreateModule("tutorials");
    // Each page's card stands where it leaves its place in sight: beside
    // the order cards on the right, below the devices of the back counter
    // and the star bar at the top, below and left of the level's clock in
    // the top right corner, above the plate and the buttons.
    HintPage(r, 1, IMG_K_LILY_FRONT, 70, HINT_LEFT);
    HintPage(r, 2, IMG_K_TOMATO, 120, HINT_ABOVE);
    HintPage(r, 3, IMG_HINT_MICROWAVE, 90, HINT_BELOW);
    HintPage(r, 4, IMG_K_PLATE_FOOD, 120, HINT_ABOVE);
    HintPage(r, 5, IMG_K_HUD_DOLLAR, 170, HINT_ABOVE);
    HintPage(r, 6, IMG_K_PERS_05, 130, HINT_LEFT);
    HintPage(r, 7, IMG_HINT_BULB, 130, HINT_ABOVE);
    HintPage(r, 8, IMG_K_STAR_GOLD, 170, HINT_BELOW);
    HintPage(r, 9, IMG_TROFY_ICON_2, 130, HINT_ABOVE);
    HintPage(r, 10, IMG_K_WALL_CLOCK, 120, HINT_BELOW_LEFT);
    HintPage(r, 11, IMG_ICON_HEART, 190, HINT_ABOVE);
    HintPage(r, 12, IMG_K_BALLOON, 55, HINT_ABOVE);
    HintPage(r, 13, IMG_K_LILY_CANCEL, 70, HINT_ABOVE);
    HintPage(r, 14, IMG_MEDAL, 170, HINT_ABOVE);
    HintPage(r, 15, IMG_K_GRIDDLE, 70, HINT_BELOW);
    HintPage(r, 16, IMG_K_SAUCEPAN, 72, HINT_BELOW);
    HintPage(r, 17, IMG_K_STOVE, 64, HINT_BELOW);
    HintPage(r, 18, IMG_HINT_MIXER, 90, HINT_BELOW);
    CookBalloon(r, 1, IMG_BALOON_1, -108);
    CookBalloon(r, 2, IMG_BALOON_2, -118);
    CookBalloon(r, 3, IMG_BALOON_3, -128);
}
