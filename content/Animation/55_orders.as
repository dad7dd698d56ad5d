// The order cards of the kitchen: the card "zakaz" with its list, patience
// bars, customers, the list's tabs, step lines and delivery item, step
// icons, coins, and the balloon and sign of the serving. Resource ids are in
// 00_resources.as (IMG_K_PERS_*, IMG_K_CARD_*, TXT_CARD_*); Orders(r) is
// called at the end of FillResource.
//
// A card lies at its position (730, y) on the order panel: its head (64
// high) below that point, the list (190 high) below the head while the card
// is open.

const int CARD_INK_R = 70, CARD_INK_G = 36, CARD_INK_B = 16;
// The size (in per cent) of a dish name whose longest word is too wide for
// the card at the full size.
const int CARD_NAME_SMALL = 82;

// A place part without content: the game puts animations into it.
void EmptyPlace(CResourceReader@ r, const string &in name, int x, int y, int layer, int duration)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(IMG_NONE, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
}

// A text part whose colour the game sets (no colour track).
void GameText(CResourceReader@ r, const string &in name, int layout, int x, int y, int layer, int duration)
{
    r.CreateTextSpriteObjectData(name);
    r.AddTextSpriteIDResource(layout, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    r.AddBlendMode(2, duration);
}

// One part of a patience bar: "_idle", "_hide" (fades and shrinks),
// "_blink" (pulses once per repeat), "all".
void BarSegment(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_hide", 100, 400, 1);
    r.AddNamedPart("_blink", 400, 800, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_segment", image, 0, 0, 5000, 5000, 0, 800);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    r.AddOpaque(255, LINEAR, 200);
    r.AddOpaque(60, LINEAR, 200);
    r.AddOpaque(255, HOLD, 0);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(100, 100, LINEAR, 300);
    r.AddZoom(20, 20, HOLD, 0);
    r.AddZoom(100, 100, LINEAR, 200);
    r.AddZoom(130, 130, LINEAR, 200);
    r.AddZoom(100, 100, HOLD, 0);
}

// A patience bar of seven parts, each named after its resource.
void Bar(CResourceReader@ r, const string &in name, const string &in segment)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 100, -1);
    for (int i = 0; i < 7; i++)
        Place(r, segment, "interfaces", segment, 6 + i * 11, 0, i, 100);
}

// Customer n: calm ("pers_n") and impatient ("pers_negative_n", flushed and
// fidgeting).
void Customer(CResourceReader@ r, int n, int image)
{
    r.CreateAnimationData("pers_" + n);
    r.AddNamedPart("all", 0, 100, -1);
    r.AddNamedPart("_idle", 0, 100, -1);
    Picture(r, "_face", image, 0, 0, 5000, 5000, 0, 100);
    r.AddZoom(86, 86, HOLD, 100);

    r.CreateAnimationData("pers_negative_" + n);
    r.AddNamedPart("all", 0, 800, -1);
    r.AddNamedPart("_idle", 0, 800, -1);
    Picture(r, "_face", image, 0, 0, 5000, 5000, 0, 800);
    r.AddZoom(86, 86, HOLD, 800);
    r.AddColor(255, 255, 175, 160, HOLD, 800);
    r.AddRotate(-4.0f, LINEAR, 400);
    r.AddRotate(4.0f, LINEAR, 400);
    r.AddRotate(-4.0f, HOLD, 0);
}

// The icon of a step: the ingredient's or device's picture at card size.
void StepIcon(CResourceReader@ r, const string &in name, int image)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_icon", image, 0, 0, 5000, 5000, 0, 100);
    r.AddZoom(56, 56, HOLD, 100);
}

void OrderCard(CResourceReader@ r)
{
    // The card: "_idle", "_scrollup" (opening), "_scrolldown" (closing),
    // "_blink" (a new order waiting to be looked at), "_blink_2" (every step
    // done: the dish is ready to serve).
    r.CreateAnimationData("zakaz");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_scrollup", 100, 300, 1);
    r.AddNamedPart("_scrolldown", 300, 500, 1);
    r.AddNamedPart("_blink", 500, 1100, -1);
    r.AddNamedPart("_blink_2", 1100, 1700, -1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_head", IMG_K_CARD_HEAD, -2, 38, 5000, 5000, 0, 1700);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(104, 104, LINEAR, 100);
    r.AddZoom(100, 100, HOLD, 1500);
    Picture(r, "_glow", IMG_K_CARD_GLOW, -2, 38, 5000, 5000, 9, 1700);
    r.AddOpaque(0, HOLD, 500);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 600);
    Picture(r, "_glow_ready", IMG_K_CARD_GLOW_READY, -2, 38, 5000, 5000, 9, 1700);
    r.AddOpaque(0, HOLD, 1100);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    Place(r, "_fon", "interfaces", "pers_fon", -45, 38, 1, 1700);
    EmptyPlace(r, "_pers_place", -45, 38, 2, 1700);
    Label(r, "_recept_1", TXT_CARD_NAME, -13, 22, 3, 1700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    Label(r, "_recept_2", TXT_CARD_NAME, -13, 24, 3, 1700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    Label(r, "_recept_3", TXT_CARD_NAME, -13, 26, 3, 1700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    // The same name parts drawn smaller, for a name with a word too long
    // for the card at the full size.
    Label(r, "_recept_small_1", TXT_CARD_NAME, -13, 22, 3, 1700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    r.AddZoom(CARD_NAME_SMALL, CARD_NAME_SMALL, HOLD, 1700);
    Label(r, "_recept_small_2", TXT_CARD_NAME, -13, 24, 3, 1700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    r.AddZoom(CARD_NAME_SMALL, CARD_NAME_SMALL, HOLD, 1700);
    Label(r, "_recept_small_3", TXT_CARD_NAME, -13, 26, 3, 1700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    r.AddZoom(CARD_NAME_SMALL, CARD_NAME_SMALL, HOLD, 1700);
    EmptyPlace(r, "_status", -20, 54, 3, 1700);
    // The busy step's disc hangs on the card's left edge, beside the
    // customer's portrait.
    EmptyPlace(r, "_icon_fon", -96, 36, 8, 1700);
    Place(r, "_list", "interfaces", "zakaz_list", -2, 70, 1, 1700);

    // The open card's list: its window of lines, the dish once served and
    // the payment.
    r.CreateAnimationData("zakaz_list");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_paper", IMG_K_CARD_LIST, 0, 94, 5000, 5000, 0, 100);
    EmptyPlace(r, "_item_place", -62, 12, 2, 100);
    EmptyPlace(r, "_recept_place", 40, 70, 3, 100);
    Place(r, "_many", "interfaces", "zakaz_many", 0, 120, 6, 100);

    r.CreateAnimationData("zakaz_many");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_show", 100, 500, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_back", IMG_K_AWARD_BANNER, 0, 0, 5000, 5000, 0, 500);
    r.AddZoom(33, 62, HOLD, 100);
    r.AddZoom(5, 10, LINEAR, 250);
    r.AddZoom(36, 68, LINEAR, 150);
    r.AddZoom(33, 62, HOLD, 0);
    Label(r, "_many", TXT_CARD_MONEY, 0, -7, 1, 500, 60, 110, 40);
    Label(r, "_tips", TXT_CARD_TIPS, 0, 12, 1, 500, CARD_INK_R, CARD_INK_G, CARD_INK_B);

    r.CreateAnimationData("pers_fon");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_show", 100, 700, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_glow", IMG_K_PERS_FON, 0, 0, 5000, 5000, 0, 700);
    r.AddZoom(90, 90, HOLD, 100);
    r.AddZoom(40, 40, LINEAR, 300);
    r.AddZoom(100, 100, LINEAR, 300);
    r.AddZoom(90, 90, HOLD, 0);

    r.CreateAnimationData("ramka_1");
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_ring", IMG_K_FRAME_RING, 0, 0, 5000, 5000, 4, 100);
    r.AddZoom(90, 90, HOLD, 100);

    BarSegment(r, "progres_segment", IMG_K_SEG_GREEN);
    BarSegment(r, "progres_silver_segment", IMG_K_SEG_SILVER);
    BarSegment(r, "progres_gold_segment", IMG_K_SEG_GOLD);
    Bar(r, "progres", "progres_segment");
    Bar(r, "progres_silver", "progres_silver_segment");
    Bar(r, "progres_gold", "progres_gold_segment");

    // A numbered tab over each group of steps; struck when the group is done.
    r.CreateAnimationData("zakladka");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_show", 100, 400, 1);
    r.AddNamedPart("_stroke", 400, 700, 1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_tab", IMG_K_TAB, 23, 7, 5000, 5000, 0, 700);
    r.AddColor(255, 255, 255, 255, HOLD, 400);
    r.AddColor(255, 255, 255, 255, LINEAR, 300);
    r.AddColor(255, 150, 140, 130, HOLD, 0);
    Label(r, "_text", TXT_CARD_TAB, 23, 7, 1, 700, 255, 244, 226);
    Picture(r, "_strike", IMG_K_STRIKE, 0, 7, 0, 5000, 2, 700);
    r.AddOpaque(0, HOLD, 400);
    r.AddOpaque(255, HOLD, 300);
    r.AddZoom(0, 100, HOLD, 400);
    r.AddZoom(0, 100, LINEAR, 300);
    r.AddZoom(46, 100, HOLD, 0);

    // A step line: the ingredient's name (coloured by the game) and the
    // place of the next-step icon; struck through once delivered.
    r.CreateAnimationData("item");
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_show", 100, 400, 1);
    r.AddNamedPart("_stroke", 400, 700, 1);
    r.AddNamedPart("all", 0, 100, -1);
    GameText(r, "_text", TXT_CARD_LINE, 6, 7, 0, 700);
    EmptyPlace(r, "_next_place", 0, 7, 2, 700);
    Picture(r, "_strike", IMG_K_STRIKE, 4, 7, 0, 5000, 1, 700);
    r.AddOpaque(0, HOLD, 400);
    r.AddOpaque(255, HOLD, 300);
    r.AddZoom(0, 100, HOLD, 400);
    r.AddZoom(0, 100, LINEAR, 300);
    r.AddZoom(90, 100, HOLD, 0);

    // The delivery item at the end of the list: the serve button.
    r.CreateAnimationData("item_delivery");
    r.AddNamedPart("_up", 0, 100, -1);
    r.AddNamedPart("_over", 100, 200, -1);
    r.AddNamedPart("_leave", 0, 100, -1);
    r.AddNamedPart("_down", 200, 300, -1);
    r.AddNamedPart("_disabled", 300, 400, -1);
    r.AddNamedPart("_show_button", 400, 800, 1);
    r.AddNamedPart("_idle", 0, 100, -1);
    r.AddNamedPart("_show", 0, 100, -1);
    r.AddNamedPart("all", 0, 100, -1);
    Picture(r, "_button", IMG_K_DELIVERY, 0, 11, 5000, 5000, 0, 800);
    r.AddOpaque(255, HOLD, 300);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(255, HOLD, 400);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(106, 106, HOLD, 100);
    r.AddZoom(96, 96, HOLD, 200);
    r.AddZoom(60, 60, LINEAR, 200);
    r.AddZoom(112, 112, LINEAR, 200);
    r.AddZoom(100, 100, HOLD, 0);
    Picture(r, "_button_off", IMG_K_DELIVERY_OFF, 0, 11, 5000, 5000, 0, 800);
    r.AddOpaque(0, HOLD, 300);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(0, HOLD, 400);
    Label(r, "_text", TXT_CARD_BUTTON, 0, 11, 1, 800, 255, 244, 226);

    // The step the cook works on: the icon over a disc that fills while a
    // device works ("_show", held and advanced by the game), then "_hide",
    // or "_blink" on a closed card.
    r.CreateAnimationData("icon_fon");
    r.AddNamedPart("_show", 0, 1000, 1);
    r.AddNamedPart("_hide", 1000, 1300, 1);
    r.AddNamedPart("_blink", 1300, 1900, 1);
    r.AddNamedPart("all", 0, 1000, 1);
    Picture(r, "_disc", IMG_K_ICON_FON, 0, 0, 5000, 5000, 0, 1900);
    r.AddOpaque(255, HOLD, 1000);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(90, LINEAR, 300);
    r.AddOpaque(255, HOLD, 0);
    Picture(r, "_fill", IMG_K_ICON_FILL, 0, 0, 5000, 5000, 1, 1900);
    r.AddZoom(0, 0, LINEAR, 1000);
    r.AddZoom(100, 100, HOLD, 900);
    r.AddOpaque(255, HOLD, 1000);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    r.AddOpaque(255, HOLD, 600);
    EmptyPlace(r, "_icon_place", 0, 0, 2, 1900);

    // A coin of a payment, spinning on its way to the money counter.
    r.CreateAnimationData("gold_many");
    r.AddNamedPart("all", 0, 400, -1);
    Picture(r, "_coin", IMG_K_HUD_DOLLAR, 0, 0, 5000, 5000, 0, 400);
    r.AddZoom(60, 60, LINEAR, 100);
    r.AddZoom(8, 60, LINEAR, 100);
    r.AddZoom(60, 60, LINEAR, 200);
    r.AddZoom(60, 60, HOLD, 0);

    // The sign over a served order and the balloon of the serving.
    r.CreateAnimationData("sign");
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_idle", 300, 400, -1);
    r.AddNamedPart("_hide", 400, 700, 1);
    r.AddNamedPart("all", 0, 300, 1);
    Picture(r, "_sign", IMG_K_SIGN, 0, 0, 5000, 5000, 0, 700);
    r.AddZoom(0, 0, LINEAR, 300);
    r.AddZoom(100, 100, HOLD, 400);
    r.AddOpaque(255, HOLD, 400);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);

    NameBalloon(r, "balon", IMG_K_BALLOON, -5);
    // The same balloon with its tail at the right, for the objects near the
    // screen's right edge, hanging above or (tail up) below its object.
    NameBalloon(r, "balon_r", IMG_K_BALLOON_RIGHT, -5);
    NameBalloon(r, "balon_2_r", IMG_K_BALLOON_BELOW_RIGHT, 5);
    // The balloons the game shows: each form (above, below, beside with
    // the tail at the left or the right) in every width from 96 to 256 px,
    // 8 px apart, so that a balloon is as wide as the name it holds.
    for (int width = 96; width <= 256; width += 8) {
        SizedBalloon(r, "balon_" + width, IMG_K_BALLOON_SLICES, width, 0, -5);
        SizedBalloon(r, "balon_r_" + width, IMG_K_BALLOON_SLICES + 3, width, 0, -5);
        SizedBalloon(r, "balon_2_" + width, IMG_K_BALLOON_SLICES + 6, width, 0, 5);
        SizedBalloon(r, "balon_2_r_" + width, IMG_K_BALLOON_SLICES + 9, width, 0, 5);
        SizedBalloon(r, "balon_3_" + width, IMG_K_BALLOON_SIDE_SLICES, width, 6, 0);
        SizedBalloon(r, "balon_3_r_" + width, IMG_K_BALLOON_SIDE_SLICES + 3, width, -6, 0);
    }
    // The compact forms, for objects that stand too close for the balloons
    // above: the same name in a lower, tighter balloon from 48 px wide.
    for (int width = 48; width <= 256; width += 8) {
        SizedBalloon(r, "balon_4_" + width, IMG_K_BALLOON_COMPACT_SLICES, width, 0, -4, 24);
        SizedBalloon(r, "balon_4_r_" + width, IMG_K_BALLOON_COMPACT_SLICES + 3, width, 0, -4, 24);
        SizedBalloon(r, "balon_5_" + width, IMG_K_BALLOON_COMPACT_SLICES + 6, width, 0, 4, 24);
        SizedBalloon(r, "balon_5_r_" + width, IMG_K_BALLOON_COMPACT_SLICES + 9, width, 0, 4, 24);
        SizedBalloon(r, "balon_6_" + width, IMG_K_BALLOON_COMPACT_SLICES + 12, width, 4, 0, 24);
        SizedBalloon(r, "balon_6_r_" + width, IMG_K_BALLOON_COMPACT_SLICES + 15, width, -4, 0, 24);
    }
    // The stem from a compact balloon's tail to an object farther off: the
    // strip's left end at the animation's place; the game stretches it to
    // the stem's length and turns it toward the object.
    r.CreateAnimationData("balon_stem");
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_idle", 300, 400, -1);
    r.AddNamedPart("_hide", 400, 700, 1);
    r.AddNamedPart("all", 0, 300, 1);
    BalloonSlice(r, "_stem", IMG_K_BALLOON_STEM, 0, 100);
}

// One piece of a sized name balloon, its left edge `x` from the balloon's
// centre, stretched across by `zoom` per cent; it fades like the balloon.
void BalloonSlice(CResourceReader@ r, const string &in name, int image, int x, int zoom)
{
    Picture(r, name, image, x, 0, 0, 5000, 0, 700);
    r.AddZoom(zoom, 100, HOLD, 700);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

// A name balloon `width` px wide from the three slices from `first`: the
// two ends, `ends` px wide, and the 8 px middle strip stretched between them.
void SizedBalloon(CResourceReader@ r, const string &in name, int first, int width, int textX, int textY,
                  int ends = 48)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_idle", 300, 400, -1);
    r.AddNamedPart("_hide", 400, 700, 1);
    r.AddNamedPart("all", 0, 300, 1);
    int half = width / 2;
    BalloonSlice(r, "_left", first, -half, 100);
    BalloonSlice(r, "_middle", first + 1, ends - half, (width - 2 * ends) * 100 / 8);
    BalloonSlice(r, "_right", first + 2, half - ends, 100);
    Label(r, "_text", TXT_BALLOON, textX, textY, 1, 700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

// A balloon that names a kitchen object: the picture and the name, which
// sits `textY` from its centre (in the body, clear of the tail).
void NameBalloon(CResourceReader@ r, const string &in name, int image, int textY)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_show", 0, 300, 1);
    r.AddNamedPart("_idle", 300, 400, -1);
    r.AddNamedPart("_hide", 400, 700, 1);
    r.AddNamedPart("all", 0, 300, 1);
    Picture(r, "_balloon", image, 0, 0, 5000, 5000, 0, 700);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
    Label(r, "_text", TXT_BALLOON, 0, textY, 1, 700, CARD_INK_R, CARD_INK_G, CARD_INK_B);
    r.AddOpaque(0, LINEAR, 300);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(255, LINEAR, 300);
    r.AddOpaque(0, HOLD, 0);
}

void Orders(CResourceReader@ r)
{
    r.CreateModule("interfaces");
    OrderCard(r);
    Customer(r, 1, IMG_K_PERS_01);
    Customer(r, 2, IMG_K_PERS_02);
    Customer(r, 3, IMG_K_PERS_03);
    Customer(r, 4, IMG_K_PERS_04);
    Customer(r, 5, IMG_K_PERS_05);
    Customer(r, 6, IMG_K_PERS_06);
    Customer(r, 7, IMG_K_PERS_07);
    Customer(r, 8, IMG_K_PERS_08);
    Customer(r, 9, IMG_K_PERS_09);
    Customer(r, 10, IMG_K_PERS_10);
    Customer(r, 11, IMG_K_PERS_11);
    Customer(r, 12, IMG_K_PERS_12);
    Customer(r, 13, IMG_K_PERS_13);
    Customer(r, 14, IMG_K_PERS_14);
    Customer(r, 15, IMG_K_PERS_15);
    Customer(r, 16, IMG_K_PERS_16);
    Customer(r, 17, IMG_K_PERS_17);
    Customer(r, 18, IMG_K_PERS_18);
    Customer(r, 19, IMG_K_PERS_19);
    Customer(r, 20, IMG_K_PERS_20);
    // The step icons of every kitchen object ("icon_" and the object's name
    // from its ninth character on).
    StepIcon(r, "icon_meat.meat_133", IMG_K_PANCETTA);
    StepIcon(r, "icon_other.other_012", IMG_K_SPAGHETTI);
    StepIcon(r, "icon_spicery.spiceri_018", IMG_K_SALT);
    StepIcon(r, "icon_meat.meat_069", IMG_K_MINCED_BEEF);
    StepIcon(r, "icon_other.other_011", IMG_K_EGGS);
    StepIcon(r, "icon_vegetables.vegetables_092", IMG_K_TOMATO);
    StepIcon(r, "icon_vegetables.vegetables_112", IMG_K_GARLIC);
    StepIcon(r, "icon_other.other_132b", IMG_K_PARMESAN);
    StepIcon(r, "icon_other.other_122", IMG_K_OLIVE_OIL);
    StepIcon(r, "icon_spicery.spiceri_054", IMG_K_BLACK_PEPPER);
    StepIcon(r, "icon_vegetables.vegetables_086", IMG_K_BASIL);
    StepIcon(r, "icon_spicery.spiceri_135", IMG_K_OREGANO);
    StepIcon(r, "icon_spicery.spiceri_134", IMG_K_CHILI);
    StepIcon(r, "icon_vegetables.vegetables_052", IMG_K_ONION);
    StepIcon(r, "icon_vegetables.vegetables_020", IMG_K_CARROT);
    StepIcon(r, "icon_vegetables.vegetables_079", IMG_K_MUSHROOM);
    StepIcon(r, "icon_other.other_060", IMG_K_CREAM);
    StepIcon(r, "icon_meat.meat_015", IMG_K_SAUSAGE);
    StepIcon(r, "icon_vegetables.vegetables_075", IMG_K_ZUCCHINI);
    StepIcon(r, "icon_vegetables.vegetables_003", IMG_K_PEAS);
    StepIcon(r, "icon_vegetables.vegetables_073", IMG_K_EGGPLANT);
    StepIcon(r, "icon_vegetables.vegetables_046", IMG_K_BELL_PEPPER);
    StepIcon(r, "icon_spicery.spiceri_100", IMG_K_ROSEMARY);
    StepIcon(r, "icon_vegetables.vegetables_127", IMG_K_SPINACH);
    StepIcon(r, "icon_meat.meat_009", IMG_K_CHICKEN);
    StepIcon(r, "icon_spicery.spiceri_033", IMG_K_NUTMEG);
    StepIcon(r, "icon_saucepan", IMG_K_SAUCEPAN);
    StepIcon(r, "icon_electric_stove", IMG_K_STOVE);
    StepIcon(r, "icon_griddle", IMG_K_GRIDDLE);
}
