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

// Text layouts (AddTextInfo order)
const int TXT_BUTTON = 0;
const int TXT_PHRASE = 1;
const int TXT_TITLE = 2;
const int TXT_HINT = 3;
const int TXT_DEMO = 4;
const int TXT_ROW = 5;
const int TXT_LOGO = 6;
const int TXT_TITLE_NEW = 7;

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

// Layers of the screens: each screen's layout sits above the one it can be
// shown over (main menu, then player choice, then name entry, then any
// question), since all of them share the scene of the main menu.
const int LAYER_PLAYERS = 40;
const int LAYER_NEW_PLAYER = 60;
const int LAYER_CONFIRM = 80;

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

    // Text layouts: name, font, character spacing, line spacing, alignment, text number
    r.AddTextInfo("button_text", FONT_BUTTON, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("phrase", FONT_TEXT, 0, 2, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("title", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 3);
    r.AddTextInfo("hint", FONT_MAIN, 0, 0, ALIGN_CENTRE_MIDDLE, 0);
    r.AddTextInfo("demo", FONT_TITLE, 1, 4, ALIGN_CENTRE_MIDDLE, 2);
    r.AddTextInfo("row_text", FONT_MAIN, 0, 0, ALIGN_LEFT_MIDDLE, 0);
    r.AddTextInfo("logo_text", FONT_TITLE, 2, 0, ALIGN_CENTRE_MIDDLE, 1);
    r.AddTextInfo("title_new", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, 4);

    Interfaces(r);
    MainMenu(r);
    MediaDemo(r);
}
