// Resource descriptions of the sample content: the resources themselves.
//
// The description script "Animation\effects.as" is joined by the content
// builder from the fragments of this folder, in file-name order: this one
// (the resource ids and FillResource), the shared part helpers, then one
// fragment per screen or subsystem. A new screen adds its own fragment and
// one call at the end of FillResource.
//
// Resource numbers are registration order: the n-th AddTexture is texture n
// ("Texture\n"), the n-th AddFont is font n ("Font\n.fnt"), the n-th
// AddSoundInfo is sound n ("Sound\n"), the n-th AddEngSpriteInfo is image n
// and the n-th AddTextInfo is text layout n. Ids are only ever appended, each
// with its named constant here; none is reused or renumbered. The content
// builder reads the AddTexture, AddFont and AddSoundInfo calls in the order
// they are written and draws each resource by its name, so those three kinds
// of calls stay in the straight-line block at the top of FillResource.

// Images (AddEngSpriteInfo order)
const int IMG_BACKGROUND = 0;
const int IMG_BUTTON_UP = 1;
const int IMG_BUTTON_OVER = 2;
const int IMG_BUTTON_DOWN = 3;
const int IMG_BUTTON_DISABLED = 4;
const int IMG_CHECK_OFF = 5;
const int IMG_CHECK_ON = 6;
const int IMG_FIELD = 7;
const int IMG_LIST_ROW = 8;
const int IMG_PANEL = 9;
const int IMG_SPARK = 10;
const int IMG_STAR = 11;
const int IMG_LOGO = 12;
const int IMG_PLATE = 13;
const int IMG_DIALOG_UP = 14;
const int IMG_DIALOG_OVER = 15;
const int IMG_DIALOG_DOWN = 16;
const int IMG_DIALOG_DISABLED = 17;
const int IMG_SCROLL_TRACK = 18;
const int IMG_SCROLL_THUMB = 19;
const int IMG_TEXT_CURSOR = 20;
const int IMG_SHADE = 21;
const int IMG_LIST_FRAME = 22;
const int IMG_DIALOG = 23;
const int IMG_DIALOG_LARGE = 24;
const int IMG_SPLASH_BACK = 25;
const int IMG_TITLE = 26;
const int IMG_DISH_0 = 27;  // nine dishes, 27 .. 35
const int IMG_RAY = 36;
const int IMG_CURSOR = 37;
const int IMG_SELECTOR = 38;
const int IMG_STRIP = 39;
const int IMG_VOLUME_TRACK = 40;
const int IMG_VOLUME_KNOB = 41;
const int IMG_PLAYER_PLATE = 42;
const int IMG_KOMIKS_1 = 43;  // four comic panels, 43 .. 46
const int IMG_MAN_1 = 47;  // seven cooks, 47 .. 53
const int IMG_STAR_BRONZ = 54;
const int IMG_STAR_SRIBLO = 55;
const int IMG_STAR_GOLD = 56;
const int IMG_ICON_PROGRESS = 57;
const int IMG_ICON_MANY = 58;
const int IMG_ICON_DISHES = 59;
const int IMG_ICON_HEART = 60;
const int IMG_FIREWORK = 61;
// The kitchen's pictures (content/art/kitchen), one texture each.
const int IMG_K_LILY_FRONT = 102;
const int IMG_K_LILY_BLINK = 103;
const int IMG_K_LILY_DOWN_A = 104;
const int IMG_K_LILY_DOWN_B = 105;
const int IMG_K_LILY_UP_A = 106;
const int IMG_K_LILY_UP_B = 107;
const int IMG_K_LILY_SIDE_A = 108;
const int IMG_K_LILY_SIDE_B = 109;
const int IMG_K_LILY_WORK = 110;
const int IMG_K_LILY_SERVE = 111;
const int IMG_K_LILY_TAKE = 112;
const int IMG_K_LILY_CANCEL = 113;
const int IMG_K_RESTAURANT_1 = 114;
const int IMG_K_WALL_CLOCK = 115;
const int IMG_K_CLOCK_HOUR = 116;
const int IMG_K_CLOCK_MINUTE = 117;
const int IMG_K_CLOCK_SECOND = 118;
const int IMG_K_SUN = 119;
const int IMG_K_NIGHT = 120;
const int IMG_K_PASS_PLATE = 121;
const int IMG_K_PLATE_FOOD = 122;
const int IMG_K_HUD_BAR = 123;
const int IMG_K_HUD_SCORE = 124;
const int IMG_K_HUD_DOLLAR = 125;
const int IMG_K_HUD_PROGRESS_BACK = 126;
const int IMG_K_HUD_PROGRESS_FILL = 127;
const int IMG_K_HUD_PROGRESS_FRAME = 128;
const int IMG_K_HUD_CLOCK = 129;
const int IMG_K_HUD_CLOCK_HAND = 130;
const int IMG_K_HUD_CLOCK_SEGMENT = 131;
const int IMG_K_HUD_DISH = 132;
const int IMG_K_HUD_FLAP = 133;
const int IMG_K_HUD_HINT_BAR = 134;
const int IMG_K_VERTUSHKA = 135;
const int IMG_K_STAR_BRONZE = 136;
const int IMG_K_STAR_SILVER = 137;
const int IMG_K_STAR_GOLD = 138;
const int IMG_K_STAR_EMPTY = 139;
const int IMG_K_HAT_AWARD = 140;
const int IMG_K_AWARD_BANNER = 141;
const int IMG_K_PANCETTA = 142;
const int IMG_K_SPAGHETTI = 143;
const int IMG_K_SALT = 144;
const int IMG_K_MINCED_BEEF = 145;
const int IMG_K_EGGS = 146;
const int IMG_K_TOMATO = 147;
const int IMG_K_GARLIC = 148;
const int IMG_K_PARMESAN = 149;
const int IMG_K_OLIVE_OIL = 150;
const int IMG_K_BLACK_PEPPER = 151;
const int IMG_K_BASIL = 152;
const int IMG_K_OREGANO = 153;
const int IMG_K_CHILI = 154;
const int IMG_K_ONION = 155;
const int IMG_K_CARROT = 156;
const int IMG_K_MUSHROOM = 157;
const int IMG_K_CREAM = 158;
const int IMG_K_SAUSAGE = 159;
const int IMG_K_ZUCCHINI = 160;
const int IMG_K_PEAS = 161;
const int IMG_K_EGGPLANT = 162;
const int IMG_K_BELL_PEPPER = 163;
const int IMG_K_ROSEMARY = 164;
const int IMG_K_SPINACH = 165;
const int IMG_K_CHICKEN = 166;
const int IMG_K_NUTMEG = 167;
const int IMG_K_SAUCEPAN = 168;
const int IMG_K_STOVE = 169;
const int IMG_K_GRIDDLE = 170;
const int IMG_NONE = -1;

// Fonts (AddFont order)
const int FONT_MAIN = 0;
const int FONT_TITLE = 1;
const int FONT_BUTTON = 2;
const int FONT_TEXT = 3;

// Sounds (AddSoundInfo order)
const int SND_CLICK = 0;
const int SND_OVER = 1;
const int SND_DING = 2;
const int SND_MUSIC = 3;
const int SND_FACE_CLICK = 4;
const int SND_FACE_OVER = 5;
const int SND_FADE_IN = 6;
const int SND_FADE_OUT = 7;
const int SND_DOORBELL = 8;
const int SND_MENU_MUSIC = 9;
const int SND_FIRECRACKS = 10;
const int SND_BONUS_ITEM = 11;

// Text layouts (AddTextInfo order)
const int TXT_BUTTON = 0;
const int TXT_PHRASE = 1;
const int TXT_TITLE = 2;
const int TXT_HINT = 3;
const int TXT_DEMO = 4;
const int TXT_ROW = 5;
const int TXT_LOGO = 6;
const int TXT_TITLE_NEW = 7;
const int TXT_TITLE_MENU = 8;
const int TXT_TITLE_OPTIONS = 9;
const int TXT_LABEL_MUSIC = 10;
const int TXT_LABEL_SOUND = 11;
const int TXT_TITLE_SCORES = 12;
const int TXT_TITLE_CREDITS = 13;
const int TXT_CREDITS = 14;
const int TXT_EXIST = 15;
const int TXT_PLAYER = 16;
const int TXT_PLACEHOLDER = 17;
const int TXT_SCORE_NUM = 18;
const int TXT_TITLE_RESULTS = 19;
const int TXT_CAPTION_FIRST = 20;
const int TXT_CAPTION_MORE = 21;
const int TXT_TITLE_LOST = 22;
const int TXT_TITLE_RECIPES = 23;
const int TXT_TITLE_BONUS = 24;
const int TXT_FINAL_1 = 25;  // five parts of the ending, 25 .. 29
const int TXT_INGREDIENT = 30;
const int TXT_COUNTER = 31;
const int TXT_HUD_NUMBER = 32;
const int TXT_HUD_COUNT = 33;
const int TXT_HUD_CLOSED = 34;
const int TXT_STAR_1 = 35;
const int TXT_STAR_1_B = 36;
const int TXT_STAR_2 = 37;
const int TXT_STAR_3 = 38;

// Particle systems ("Particle\n.psi")
const int PSI_SPARKLE = 0;
const int PSI_STEAM = 1;
const int PSI_CONFETTI = 2;

// Particle commands
const int PARTICLE_FIRE = 1;
const int PARTICLE_STOP = 2;

// Text alignment flags: low nibble horizontal, high nibble vertical
const int ALIGN_LEFT_MIDDLE = 0x40;
const int ALIGN_CENTRE_MIDDLE = 0x41;
const int ALIGN_RIGHT_MIDDLE = 0x42;

// Layers of the screens: each screen's layout sits above the one it can be
// shown over (main menu, then player choice, then name entry, then any
// question), since all of them share the scene of the main menu.
const int LAYER_PLAYERS = 40;
const int LAYER_NEW_PLAYER = 60;
const int LAYER_CONFIRM = 80;
// The start menu lies under all of them; the menus over it share the
// player choice's level, the options and notices over a menu the name
// entry's.
const int LAYER_SPLASH_MENU = 30;
const int LAYER_MENU = LAYER_PLAYERS;
const int LAYER_OVER_MENU = LAYER_NEW_PLAYER;

// Colours of texts on the cream dialogs: a dark brown for reading, tomato
// for titles, a soft brown for hints.
const int INK_R = 70, INK_G = 36, INK_B = 16;
const int TITLE_R = 176, TITLE_G = 44, TITLE_B = 28;
const int HINT_R = 128, HINT_G = 86, HINT_B = 52;

// Key modes
const int HOLD = 0;
const int LINEAR = 1;

void FillResource(CResourceReader@ r)
{
    r.AddTextFile("Binary\\textdata.txt");

    // Textures
    r.AddTexture("background");
    r.AddTexture("ui_atlas");
    r.AddTexture("panel");
    r.AddTexture("particles");
    r.AddTexture("logo");
    r.AddTexture("plate");
    r.AddTexture("dialog");
    r.AddTexture("dialog_large");
    r.AddTexture("fx_dot");
    r.AddTexture("fx_star");
    r.AddTexture("fx_smoke");
    r.AddTexture("splash_back");
    r.AddTexture("title");
    r.AddTexture("dishes");
    r.AddTexture("splash_bits");
    r.AddTexture("komiks");
    r.AddTexture("level_art");
    r.AddTexture("recepts_art");
    r.AddTexture("products_art");
    r.AddTexture("kitchen/lily_front");
    r.AddTexture("kitchen/lily_blink");
    r.AddTexture("kitchen/lily_down_a");
    r.AddTexture("kitchen/lily_down_b");
    r.AddTexture("kitchen/lily_up_a");
    r.AddTexture("kitchen/lily_up_b");
    r.AddTexture("kitchen/lily_side_a");
    r.AddTexture("kitchen/lily_side_b");
    r.AddTexture("kitchen/lily_work");
    r.AddTexture("kitchen/lily_serve");
    r.AddTexture("kitchen/lily_take");
    r.AddTexture("kitchen/lily_cancel");
    r.AddTexture("kitchen/restaurant_1");
    r.AddTexture("kitchen/wall_clock");
    r.AddTexture("kitchen/clock_hour");
    r.AddTexture("kitchen/clock_minute");
    r.AddTexture("kitchen/clock_second");
    r.AddTexture("kitchen/sun");
    r.AddTexture("kitchen/night");
    r.AddTexture("kitchen/pass_plate");
    r.AddTexture("kitchen/plate_food");
    r.AddTexture("kitchen/hud_bar");
    r.AddTexture("kitchen/hud_score");
    r.AddTexture("kitchen/hud_dollar");
    r.AddTexture("kitchen/hud_progress_back");
    r.AddTexture("kitchen/hud_progress_fill");
    r.AddTexture("kitchen/hud_progress_frame");
    r.AddTexture("kitchen/hud_clock");
    r.AddTexture("kitchen/hud_clock_hand");
    r.AddTexture("kitchen/hud_clock_segment");
    r.AddTexture("kitchen/hud_dish");
    r.AddTexture("kitchen/hud_flap");
    r.AddTexture("kitchen/hud_hint_bar");
    r.AddTexture("kitchen/vertushka");
    r.AddTexture("kitchen/star_bronze");
    r.AddTexture("kitchen/star_silver");
    r.AddTexture("kitchen/star_gold");
    r.AddTexture("kitchen/star_empty");
    r.AddTexture("kitchen/hat_award");
    r.AddTexture("kitchen/award_banner");
    r.AddTexture("kitchen/pancetta");
    r.AddTexture("kitchen/spaghetti");
    r.AddTexture("kitchen/salt");
    r.AddTexture("kitchen/minced_beef");
    r.AddTexture("kitchen/eggs");
    r.AddTexture("kitchen/tomato");
    r.AddTexture("kitchen/garlic");
    r.AddTexture("kitchen/parmesan");
    r.AddTexture("kitchen/olive_oil");
    r.AddTexture("kitchen/black_pepper");
    r.AddTexture("kitchen/basil");
    r.AddTexture("kitchen/oregano");
    r.AddTexture("kitchen/chili");
    r.AddTexture("kitchen/onion");
    r.AddTexture("kitchen/carrot");
    r.AddTexture("kitchen/mushroom");
    r.AddTexture("kitchen/cream");
    r.AddTexture("kitchen/sausage");
    r.AddTexture("kitchen/zucchini");
    r.AddTexture("kitchen/peas");
    r.AddTexture("kitchen/eggplant");
    r.AddTexture("kitchen/bell_pepper");
    r.AddTexture("kitchen/rosemary");
    r.AddTexture("kitchen/spinach");
    r.AddTexture("kitchen/chicken");
    r.AddTexture("kitchen/nutmeg");
    r.AddTexture("kitchen/saucepan");
    r.AddTexture("kitchen/stove");
    r.AddTexture("kitchen/griddle");

    // Images: name, texture, x, y, width, height
    r.AddEngSpriteInfo("background", 0, 0.0f, 0.0f, 800.0f, 600.0f);
    r.AddEngSpriteInfo("button_up", 1, 0.0f, 0.0f, 220.0f, 52.0f);
    r.AddEngSpriteInfo("button_over", 1, 0.0f, 52.0f, 220.0f, 52.0f);
    r.AddEngSpriteInfo("button_down", 1, 0.0f, 104.0f, 220.0f, 52.0f);
    r.AddEngSpriteInfo("button_disabled", 1, 0.0f, 156.0f, 220.0f, 52.0f);
    r.AddEngSpriteInfo("check_off", 1, 0.0f, 208.0f, 32.0f, 32.0f);
    r.AddEngSpriteInfo("check_on", 1, 32.0f, 208.0f, 32.0f, 32.0f);
    r.AddEngSpriteInfo("field", 1, 0.0f, 240.0f, 240.0f, 40.0f);
    r.AddEngSpriteInfo("list_row", 1, 0.0f, 280.0f, 240.0f, 30.0f);
    r.AddEngSpriteInfo("panel", 2, 0.0f, 0.0f, 420.0f, 260.0f);
    r.AddEngSpriteInfo("spark", 3, 0.0f, 0.0f, 32.0f, 32.0f);
    r.AddEngSpriteInfo("star", 3, 32.0f, 0.0f, 32.0f, 32.0f);
    r.AddEngSpriteInfo("logo", 4, 0.0f, 0.0f, 400.0f, 80.0f);
    r.AddEngSpriteInfo("plate", 5, 0.0f, 0.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dialog_button_up", 1, 256.0f, 0.0f, 160.0f, 44.0f);
    r.AddEngSpriteInfo("dialog_button_over", 1, 256.0f, 44.0f, 160.0f, 44.0f);
    r.AddEngSpriteInfo("dialog_button_down", 1, 256.0f, 88.0f, 160.0f, 44.0f);
    r.AddEngSpriteInfo("dialog_button_disabled", 1, 256.0f, 132.0f, 160.0f, 44.0f);
    r.AddEngSpriteInfo("scroll_track", 1, 256.0f, 180.0f, 14.0f, 150.0f);
    r.AddEngSpriteInfo("scroll_thumb", 1, 276.0f, 180.0f, 14.0f, 40.0f);
    r.AddEngSpriteInfo("text_cursor", 1, 296.0f, 180.0f, 2.0f, 24.0f);
    r.AddEngSpriteInfo("shade", 1, 308.0f, 184.0f, 8.0f, 8.0f);
    r.AddEngSpriteInfo("list_frame", 1, 0.0f, 320.0f, 284.0f, 164.0f);
    r.AddEngSpriteInfo("dialog", 6, 0.0f, 0.0f, 444.0f, 284.0f);
    r.AddEngSpriteInfo("dialog_large", 7, 0.0f, 0.0f, 484.0f, 464.0f);
    r.AddEngSpriteInfo("splash_back", 11, 0.0f, 0.0f, 800.0f, 600.0f);
    r.AddEngSpriteInfo("title", 12, 0.0f, 0.0f, 460.0f, 150.0f);
    r.AddEngSpriteInfo("dish_0", 13, 0.0f, 0.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_1", 13, 128.0f, 0.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_2", 13, 256.0f, 0.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_3", 13, 0.0f, 128.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_4", 13, 128.0f, 128.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_5", 13, 256.0f, 128.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_6", 13, 0.0f, 256.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_7", 13, 128.0f, 256.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("dish_8", 13, 256.0f, 256.0f, 128.0f, 128.0f);
    r.AddEngSpriteInfo("ray", 14, 0.0f, 0.0f, 64.0f, 160.0f);
    r.AddEngSpriteInfo("cursor", 14, 80.0f, 0.0f, 40.0f, 44.0f);
    r.AddEngSpriteInfo("selector", 14, 128.0f, 0.0f, 256.0f, 68.0f);
    r.AddEngSpriteInfo("strip", 14, 0.0f, 176.0f, 460.0f, 40.0f);
    r.AddEngSpriteInfo("volume_track", 14, 0.0f, 232.0f, 224.0f, 20.0f);
    r.AddEngSpriteInfo("volume_knob", 14, 240.0f, 228.0f, 32.0f, 32.0f);
    r.AddEngSpriteInfo("player_plate", 14, 0.0f, 272.0f, 300.0f, 48.0f);
    r.AddEngSpriteInfo("komiks_1", 15, 0.0f, 0.0f, 320.0f, 240.0f);
    r.AddEngSpriteInfo("komiks_2", 15, 320.0f, 0.0f, 320.0f, 240.0f);
    r.AddEngSpriteInfo("komiks_3", 15, 0.0f, 240.0f, 320.0f, 240.0f);
    r.AddEngSpriteInfo("komiks_4", 15, 320.0f, 240.0f, 320.0f, 240.0f);
    // The screens around a level (81_level_pictures.as names them).
    r.AddEngSpriteInfo("man_1", 16, 0.0f, 0.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("man_2", 16, 96.0f, 0.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("man_3", 16, 192.0f, 0.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("man_4", 16, 288.0f, 0.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("man_5", 16, 384.0f, 0.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("man_6", 16, 0.0f, 128.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("man_7", 16, 96.0f, 128.0f, 96.0f, 128.0f);
    r.AddEngSpriteInfo("star_bronz", 16, 192.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("star_sriblo", 16, 256.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("star_gold", 16, 320.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("icon_progress", 16, 192.0f, 192.0f, 40.0f, 40.0f);
    r.AddEngSpriteInfo("icon_many", 16, 232.0f, 192.0f, 40.0f, 40.0f);
    r.AddEngSpriteInfo("icon_dishes", 16, 272.0f, 192.0f, 40.0f, 40.0f);
    r.AddEngSpriteInfo("icon_heart", 16, 312.0f, 192.0f, 40.0f, 40.0f);
    r.AddEngSpriteInfo("firework", 16, 384.0f, 128.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_generic", 17, 0.0f, 0.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_1", 17, 96.0f, 0.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_2", 17, 192.0f, 0.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_3", 17, 288.0f, 0.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_4", 17, 384.0f, 0.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_5", 17, 0.0f, 96.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_6", 17, 96.0f, 96.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_7", 17, 192.0f, 96.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_8", 17, 288.0f, 96.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_9", 17, 384.0f, 96.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_10", 17, 0.0f, 192.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_11", 17, 96.0f, 192.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("recept_12", 17, 192.0f, 192.0f, 96.0f, 96.0f);
    r.AddEngSpriteInfo("product_generic", 18, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_1", 18, 64.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_2", 18, 128.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_3", 18, 192.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_4", 18, 256.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_5", 18, 320.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_6", 18, 384.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_7", 18, 448.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_8", 18, 0.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_9", 18, 64.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_10", 18, 128.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_11", 18, 192.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_12", 18, 256.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_13", 18, 320.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_14", 18, 384.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_15", 18, 448.0f, 64.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_16", 18, 0.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_17", 18, 64.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_18", 18, 128.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_19", 18, 192.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_20", 18, 256.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_21", 18, 320.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_22", 18, 384.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_23", 18, 448.0f, 128.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_24", 18, 0.0f, 192.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_25", 18, 64.0f, 192.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("product_26", 18, 128.0f, 192.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_lily_front", 19, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_blink", 20, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_down_a", 21, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_down_b", 22, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_up_a", 23, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_up_b", 24, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_side_a", 25, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_side_b", 26, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_work", 27, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_serve", 28, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_take", 29, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_lily_cancel", 30, 0.0f, 0.0f, 96.0f, 140.0f);
    r.AddEngSpriteInfo("kitchen_restaurant_1", 31, 0.0f, 0.0f, 800.0f, 600.0f);
    r.AddEngSpriteInfo("kitchen_wall_clock", 32, 0.0f, 0.0f, 72.0f, 72.0f);
    r.AddEngSpriteInfo("kitchen_clock_hour", 33, 0.0f, 0.0f, 8.0f, 30.0f);
    r.AddEngSpriteInfo("kitchen_clock_minute", 34, 0.0f, 0.0f, 6.0f, 40.0f);
    r.AddEngSpriteInfo("kitchen_clock_second", 35, 0.0f, 0.0f, 4.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_sun", 36, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_night", 37, 0.0f, 0.0f, 8.0f, 8.0f);
    r.AddEngSpriteInfo("kitchen_pass_plate", 38, 0.0f, 0.0f, 120.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_plate_food", 39, 0.0f, 0.0f, 80.0f, 30.0f);
    r.AddEngSpriteInfo("kitchen_hud_bar", 40, 0.0f, 0.0f, 800.0f, 60.0f);
    r.AddEngSpriteInfo("kitchen_hud_score", 41, 0.0f, 0.0f, 170.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_hud_dollar", 42, 0.0f, 0.0f, 40.0f, 40.0f);
    r.AddEngSpriteInfo("kitchen_hud_progress_back", 43, 0.0f, 0.0f, 240.0f, 28.0f);
    r.AddEngSpriteInfo("kitchen_hud_progress_fill", 44, 0.0f, 0.0f, 8.0f, 20.0f);
    r.AddEngSpriteInfo("kitchen_hud_progress_frame", 45, 0.0f, 0.0f, 240.0f, 28.0f);
    r.AddEngSpriteInfo("kitchen_hud_clock", 46, 0.0f, 0.0f, 48.0f, 48.0f);
    r.AddEngSpriteInfo("kitchen_hud_clock_hand", 47, 0.0f, 0.0f, 4.0f, 20.0f);
    r.AddEngSpriteInfo("kitchen_hud_clock_segment", 48, 0.0f, 0.0f, 48.0f, 48.0f);
    r.AddEngSpriteInfo("kitchen_hud_dish", 49, 0.0f, 0.0f, 60.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_hud_flap", 50, 0.0f, 0.0f, 120.0f, 40.0f);
    r.AddEngSpriteInfo("kitchen_hud_hint_bar", 51, 0.0f, 0.0f, 120.0f, 16.0f);
    r.AddEngSpriteInfo("kitchen_vertushka", 52, 0.0f, 0.0f, 36.0f, 36.0f);
    r.AddEngSpriteInfo("kitchen_star_bronze", 53, 0.0f, 0.0f, 44.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_star_silver", 54, 0.0f, 0.0f, 44.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_star_gold", 55, 0.0f, 0.0f, 44.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_star_empty", 56, 0.0f, 0.0f, 44.0f, 44.0f);
    r.AddEngSpriteInfo("kitchen_hat_award", 57, 0.0f, 0.0f, 56.0f, 50.0f);
    r.AddEngSpriteInfo("kitchen_award_banner", 58, 0.0f, 0.0f, 420.0f, 90.0f);
    r.AddEngSpriteInfo("kitchen_pancetta", 59, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_spaghetti", 60, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_salt", 61, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_minced_beef", 62, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_eggs", 63, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_tomato", 64, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_garlic", 65, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_parmesan", 66, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_olive_oil", 67, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_black_pepper", 68, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_basil", 69, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_oregano", 70, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_chili", 71, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_onion", 72, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_carrot", 73, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_mushroom", 74, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_cream", 75, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_sausage", 76, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_zucchini", 77, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_peas", 78, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_eggplant", 79, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_bell_pepper", 80, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_rosemary", 81, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_spinach", 82, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_chicken", 83, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_nutmeg", 84, 0.0f, 0.0f, 64.0f, 64.0f);
    r.AddEngSpriteInfo("kitchen_saucepan", 85, 0.0f, 0.0f, 140.0f, 120.0f);
    r.AddEngSpriteInfo("kitchen_stove", 86, 0.0f, 0.0f, 160.0f, 130.0f);
    r.AddEngSpriteInfo("kitchen_griddle", 87, 0.0f, 0.0f, 150.0f, 100.0f);

    // Fonts
    r.AddFont("main");
    r.AddFont("title");
    r.AddFont("button");
    r.AddFont("text");

    // Sounds
    r.AddSoundInfo("click_menu");
    r.AddSoundInfo("mouse_over");
    r.AddSoundInfo("ding");
    r.AddSoundInfo("music_menu");
    r.AddSoundInfo("face_click");
    r.AddSoundInfo("face_mouseover");
    r.AddSoundInfo("face_fadein");
    r.AddSoundInfo("face_fadeout");
    r.AddSoundInfo("doorbell");
    r.AddSoundInfo("music_game_menu");
    r.AddSoundInfo("firecracks");
    r.AddSoundInfo("trophy_bonusitem");

    // Text layouts: name, font, character spacing, line spacing, alignment, text number
    r.AddTextInfo("button_text", FONT_BUTTON, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("phrase", FONT_TEXT, 0, 2, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("title", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 3);
    r.AddTextInfo("hint", FONT_MAIN, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("demo", FONT_TITLE, 1, 4, ALIGN_CENTRE_MIDDLE, 2);
    r.AddTextInfo("row_text", FONT_MAIN, 0, 0, ALIGN_LEFT_MIDDLE, 0);
    r.AddTextInfo("logo_text", FONT_TITLE, 2, 0, ALIGN_CENTRE_MIDDLE, 1);
    r.AddTextInfo("title_new", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 4);
    r.AddTextInfo("title_menu", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 5);
    r.AddTextInfo("title_options", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 6);
    r.AddTextInfo("label_music", FONT_TEXT, 0, 0, ALIGN_LEFT_MIDDLE, 7);
    r.AddTextInfo("label_sound", FONT_TEXT, 0, 0, ALIGN_LEFT_MIDDLE, 8);
    r.AddTextInfo("title_scores", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 9);
    r.AddTextInfo("title_credits", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 10);
    r.AddTextInfo("credits", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 11);
    r.AddTextInfo("exist", FONT_TEXT, 0, 4, ALIGN_CENTRE_MIDDLE, 12);
    r.AddTextInfo("player_name", FONT_BUTTON, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("placeholder", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("score_num", FONT_MAIN, 0, 0, ALIGN_RIGHT_MIDDLE, 0);
    r.AddTextInfo("title_results", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 13);
    r.AddTextInfo("caption_first", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 14);
    r.AddTextInfo("caption_more", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 15);
    r.AddTextInfo("title_lost", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 16);
    r.AddTextInfo("title_recipes", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 17);
    r.AddTextInfo("title_bonus", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 18);
    r.AddTextInfo("final_1", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 19);
    r.AddTextInfo("final_2", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 20);
    r.AddTextInfo("final_3", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 21);
    r.AddTextInfo("final_4", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 22);
    r.AddTextInfo("final_5", FONT_TEXT, 0, 6, ALIGN_CENTRE_MIDDLE, 23);
    r.AddTextInfo("ingredient_name", FONT_MAIN, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("counter", FONT_BUTTON, 0, 0, ALIGN_LEFT_MIDDLE, 0);
    r.AddTextInfo("hud_number", FONT_BUTTON, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("hud_count", FONT_MAIN, 0, 0, ALIGN_LEFT_MIDDLE, 0);
    r.AddTextInfo("hud_closed", FONT_BUTTON, 0, 0, ALIGN_CENTRE_MIDDLE, 121);
    r.AddTextInfo("star_text_1", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 122);
    r.AddTextInfo("star_text_1_b", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 123);
    r.AddTextInfo("star_text_2", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 124);
    r.AddTextInfo("star_text_3", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 125);

    Interfaces(r);
    MainMenu(r);
    MediaDemo(r);
    Splash(r);
    LevelPictures(r);
    Cursor(r);
    Placeholders(r);
    LevelScreens(r);
    Kitchen(r);
}
