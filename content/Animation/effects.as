// Resource descriptions of the sample content.
//
// Resource numbers are registration order: the n-th AddTexture is texture n
// ("Texture\n"), the n-th AddFont is font n ("Font\n.fnt"), the n-th
// AddSoundInfo is sound n ("Sound\n"), the n-th AddEngSpriteInfo is image n
// and the n-th AddTextInfo is text layout n. The content builder reads the
// AddTexture, AddFont and AddSoundInfo calls of this file in the order they
// are written and draws each resource by its name, so those three kinds of
// calls stay in the straight-line block at the top of FillResource.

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

// A sprite part: image shown from time 0 for `duration` ms at (x, y) with its
// hot spot in the middle of the image (hot spots are in ten-thousandths of
// the image's size; w and h name the image's size for the reader).
void Sprite(CResourceReader@ r, const string &in name, int image, int w, int h, int x, int y, int layer, int duration)
{
    r.CreateSpriteObjectData(name);
    r.AddSpriteIDResource(image, duration);
    r.AddHotspot(5000, 5000, HOLD, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
}

// A text part showing text layout `layout` at (x, y).
void Text(CResourceReader@ r, const string &in name, int layout, int x, int y, int layer, int duration)
{
    r.CreateTextSpriteObjectData(name);
    r.AddTextSpriteIDResource(layout, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    r.AddColor(255, 255, 255, 255, HOLD, duration);
}

// A text part in one colour, for texts on the light dialogs (blend mode 2
// tints the glyphs; mode 0 would draw them white whatever the colour).
void Label(CResourceReader@ r, const string &in name, int layout, int x, int y, int layer, int duration,
           int red, int green, int blue)
{
    r.CreateTextSpriteObjectData(name);
    r.AddTextSpriteIDResource(layout, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    r.AddBlendMode(2, duration);
    r.AddColor(255, red, green, blue, HOLD, duration);
}

// Opacity of a part that fades in during "_show" and out during "_hide".
void FadeWithScreen(CResourceReader@ r, int opacity)
{
    r.AddOpaque(0, LINEAR, 400);
    r.AddOpaque(opacity, HOLD, 1000);
    r.AddOpaque(opacity, LINEAR, 400);
    r.AddOpaque(0, HOLD, 0);
}

// A control place of a screen: an empty sprite that holds the control's
// item ("_item_" + control name), fading with the screen.
void ButtonPlace(CResourceReader@ r, const string &in control, const string &in item, int x, int y, int layer, int duration)
{
    r.CreateSpriteObjectData("_item_" + control);
    r.AddSpriteIDResource(IMG_NONE, duration);
    r.AddOffset(x, y, HOLD, duration);
    r.AddLayer(layer, duration);
    FadeWithScreen(r, 255);
    r.AddSubstAnimation("interfaces", item);
}

// The three phases of a screen layout; idle loops until the screen hides.
void ScreenParts(CResourceReader@ r)
{
    r.AddNamedPart("_show", 0, 400, 1);
    r.AddNamedPart("_idle", 400, 1400, -1);
    r.AddNamedPart("_hide", 1400, 1800, 1);
    r.AddNamedPart("all", 0, 1800, 1);
}

// The dimmed screen behind a dialog, so that the dialog stands out from
// whatever it was opened over.
void Shade(CResourceReader@ r, int layer)
{
    r.CreateSpriteObjectData("_shade");
    r.AddSpriteIDResource(IMG_SHADE, 1800);
    r.AddHotspot(5000, 5000, HOLD, 1800);
    r.AddOffset(0, 0, HOLD, 1800);
    r.AddLayer(layer, 1800);
    r.AddZoom(10000, 7500, HOLD, 1800);
    FadeWithScreen(r, 110);
}

// A panel that fades and grows in during "_show" and fades out during "_hide".
void FadingPanel(CResourceReader@ r, int image, int layer)
{
    r.CreateSpriteObjectData("_panel");
    r.AddSpriteIDResource(image, 1800);
    r.AddHotspot(5000, 5000, HOLD, 1800);
    r.AddOffset(0, 0, HOLD, 1800);
    r.AddLayer(layer, 1800);
    FadeWithScreen(r, 255);
    r.AddZoom(90, 90, LINEAR, 400);
    r.AddZoom(100, 100, HOLD, 1400);
}

// A button item: one image per state (up, over, down, leave = up,
// disabled) with its text on top, lighter while the cursor is over it and
// grey while disabled. The hovered face grows a little, the pressed one
// sinks a little.
void ButtonItem(CResourceReader@ r, const string &in name, int up, int over, int down, int disabled)
{
    r.CreateAnimationData(name);
    r.AddNamedPart("_up", 0, 100, 1);
    r.AddNamedPart("_over", 100, 200, 1);
    r.AddNamedPart("_down", 200, 300, 1);
    r.AddNamedPart("_leave", 300, 400, 1);
    r.AddNamedPart("_disabled", 400, 500, 1);
    r.AddNamedPart("all", 0, 500, 1);
    r.CreateSpriteObjectData("_bg");
    r.AddSpriteIDResource(up, 100);
    r.AddSpriteIDResource(over, 100);
    r.AddSpriteIDResource(down, 100);
    r.AddSpriteIDResource(up, 100);
    r.AddSpriteIDResource(disabled, 100);
    r.AddHotspot(5000, 5000, HOLD, 500);
    r.AddLayer(1, 500);
    r.AddBlendMode(2, 500);
    r.AddZoom(100, 100, HOLD, 100);
    r.AddZoom(104, 104, HOLD, 100);
    r.AddZoom(97, 97, HOLD, 100);
    r.AddZoom(100, 100, HOLD, 200);
    r.CreateTextSpriteObjectData("_text");
    r.AddTextSpriteIDResource(TXT_BUTTON, 500);
    r.AddOffset(0, -1, HOLD, 200);
    r.AddOffset(0, 1, HOLD, 100);
    r.AddOffset(0, -1, HOLD, 200);
    r.AddLayer(2, 500);
    r.AddBlendMode(2, 500);
    r.AddColor(255, 255, 244, 226, HOLD, 100);
    r.AddColor(255, 255, 255, 255, HOLD, 100);
    r.AddColor(255, 240, 222, 200, HOLD, 100);
    r.AddColor(255, 255, 244, 226, HOLD, 100);
    r.AddColor(255, 118, 112, 106, HOLD, 100);
}

void Interfaces(CResourceReader@ r)
{
    r.CreateModule("interfaces");

    // The items of the menu buttons and of the smaller dialog buttons.
    ButtonItem(r, "button", IMG_BUTTON_UP, IMG_BUTTON_OVER, IMG_BUTTON_DOWN, IMG_BUTTON_DISABLED);
    ButtonItem(r, "dialog_button", IMG_DIALOG_UP, IMG_DIALOG_OVER, IMG_DIALOG_DOWN, IMG_DIALOG_DISABLED);

    // Check box item: a box per combination of state and check mark.
    r.CreateAnimationData("checkbox");
    r.AddNamedPart("_up", 0, 100, 1);
    r.AddNamedPart("_checked", 0, 100, 1);
    r.AddNamedPart("_unchecked", 100, 200, 1);
    r.AddNamedPart("_over_checked", 200, 300, 1);
    r.AddNamedPart("_over_unchecked", 300, 400, 1);
    r.AddNamedPart("_disabled_checked", 400, 500, 1);
    r.AddNamedPart("_disabled_unchecked", 500, 600, 1);
    r.CreateSpriteObjectData("_box");
    r.AddSpriteIDResource(IMG_CHECK_ON, 100);
    r.AddSpriteIDResource(IMG_CHECK_OFF, 100);
    r.AddSpriteIDResource(IMG_CHECK_ON, 100);
    r.AddSpriteIDResource(IMG_CHECK_OFF, 100);
    r.AddSpriteIDResource(IMG_CHECK_ON, 100);
    r.AddSpriteIDResource(IMG_CHECK_OFF, 100);
    r.AddHotspot(5000, 5000, HOLD, 600);
    r.AddLayer(1, 600);
    r.AddOpaque(255, HOLD, 400);
    r.AddOpaque(128, HOLD, 200);
    Label(r, "_text", TXT_ROW, 24, 0, 2, 600, INK_R, INK_G, INK_B);

    // Name entry field: the field, its text from the left edge and the
    // blinking text cursor, which starts at the text's left edge.
    r.CreateAnimationData("edit_field");
    r.AddNamedPart("_enabled", 0, 100, 1);
    r.AddNamedPart("_disabled", 100, 200, 1);
    r.AddNamedPart("_up", 0, 100, 1);
    Sprite(r, "_bg", IMG_FIELD, 240, 40, 0, 0, 1, 200);
    r.AddOpaque(255, HOLD, 100);
    r.AddOpaque(128, HOLD, 100);
    Label(r, "_text", TXT_ROW, -108, 0, 2, 200, INK_R, INK_G, INK_B);
    r.CreateSpriteObjectData("_item_cursor");
    r.AddSpriteIDResource(IMG_NONE, 200);
    r.AddOffset(-107, 0, HOLD, 200);
    r.AddLayer(3, 200);
    r.AddSubstAnimation("interfaces", "text_cursor");

    // The text cursor: on for half a second, off for half a second.
    r.CreateAnimationData("text_cursor");
    r.AddNamedPart("all", 0, 1000, -1);
    r.CreateSpriteObjectData("_bar");
    r.AddSpriteIDResource(IMG_TEXT_CURSOR, 1000);
    r.AddHotspot(0, 5000, HOLD, 1000);
    r.AddLayer(0, 1000);
    r.AddOpaque(255, HOLD, 500);
    r.AddOpaque(0, HOLD, 500);

    // One row of a list box: the selected row is highlighted.
    r.CreateAnimationData("list_row");
    r.AddNamedPart("_unselected", 0, 100, 1);
    r.AddNamedPart("_selected", 100, 200, 1);
    Sprite(r, "_bg", IMG_LIST_ROW, 240, 30, 0, 0, 0, 200);
    r.AddOpaque(0, HOLD, 100);
    r.AddOpaque(255, HOLD, 100);
    Label(r, "_text", TXT_ROW, -112, 0, 1, 200, INK_R, INK_G, INK_B);

    // A list box of five rows of 30 pixels: the rows fill its rectangle
    // exactly, so that a click's row is its height over the rectangle.
    r.CreateAnimationData("listbox");
    r.AddNamedPart("_enabled", 0, 100, 1);
    r.AddNamedPart("_disabled", 100, 200, 1);
    r.AddNamedPart("_up", 0, 100, 1);
    for (int i = 1; i <= 5; ++i)
    {
        r.CreateSpriteObjectData("_text_" + i);
        r.AddSpriteIDResource(IMG_NONE, 200);
        r.AddOffset(0, (i - 3) * 30, HOLD, 200);
        r.AddLayer(1, 200);
        r.AddSubstAnimation("interfaces", "list_row");
    }

    // The list's scroll bar: a vertical track with a thumb that runs from
    // its top to its bottom over "all".
    r.CreateAnimationData("scrollbar");
    r.AddNamedPart("all", 0, 1000, 1);
    r.AddNamedPart("_enabled", 0, 1000, 1);
    r.AddNamedPart("_disabled", 0, 1000, 1);
    Sprite(r, "_track", IMG_SCROLL_TRACK, 14, 150, 0, 0, 0, 1000);
    r.CreateSpriteObjectData("_cursor");
    r.AddSpriteIDResource(IMG_NONE, 1000);
    r.AddOffset(0, -55, LINEAR, 1000);
    r.AddOffset(0, 55, HOLD, 0);
    r.AddLayer(1, 1000);
    r.AddSubstAnimation("interfaces", "scroll_thumb");

    r.CreateAnimationData("scroll_thumb");
    r.AddNamedPart("all", 0, 100, 1);
    Sprite(r, "_thumb", IMG_SCROLL_THUMB, 14, 40, 0, 0, 0, 100);

    // A small show piece: a plate with a sprite, a text, a clipping area, a
    // particle system and a sound.
    r.CreateAnimationData("demo");
    r.AddNamedPart("all", 0, 3000, -1);
    r.AddNamedPart("_intro", 0, 1000, 1);
    Sprite(r, "_plate", IMG_PLATE, 128, 128, 0, 0, 20, 3000);
    r.AddRotate(0.0f, LINEAR, 3000);
    r.AddRotate(360.0f, HOLD, 0);
    r.AddFlip(0, 1500);
    r.AddFlip(1, 1500);
    r.AddSkew(0, 0, HOLD, 3000);
    r.AddParamModifier(1, 1, 2, -5.0f, 5.0f, 800.0f, 1600.0f);
    r.AddCommandSubstAnimation("steam._intro", 500);
    r.AddSubstAnimation("interfaces", "steam");
    Text(r, "_caption", TXT_DEMO, 0, 90, 21, 3000);
    r.AddParamModifier(0, 1, 1, 0.0f, 1.0f, 100.0f, 200.0f);
    r.CreateClippingObjectData("_window");
    r.AddOffset(-64, -64, HOLD, 3000);
    r.AddHotspot(0, 0, HOLD, 3000);
    r.AddLayer(19, 3000);
    r.AddZoom(100, 100, HOLD, 3000);
    r.AddParamModifier(2, 1, 1, 0.0f, 4.0f, 500.0f, 900.0f);
    r.CreateParticleSystem("_sparkle");
    r.AddParticleID(PSI_SPARKLE, 3000);
    r.AddParticleIDSprite(IMG_SPARK, 3000);
    r.AddParticleCommand(PARTICLE_FIRE, 2500);
    r.AddParticleCommand(PARTICLE_STOP, 500);
    r.AddBlendMode(0, 3000);
    r.AddOffset(0, -40, LINEAR, 1500);
    r.AddOffset(0, 40, LINEAR, 1500);
    r.AddLayer(22, 3000);
    r.AddOpaque(255, HOLD, 3000);
    r.AddParamModifier(3, 1, 1, -10.0f, 10.0f, 700.0f, 1200.0f);
    r.CreateSoundObjectData("_ding");
    r.AddSndIDResource(SND_DING, 3000);
    r.AddActionSound(0, 100);
    r.AddActionSound(1, 2900);
    r.AddParamSound(100, 0, 3000);

    // Steam rising from the plate.
    r.CreateAnimationData("steam");
    r.AddNamedPart("_intro", 0, 2000, 1);
    r.AddNamedPart("all", 0, 2000, 1);
    r.CreateParticleSystem("_steam");
    r.AddParticleID(PSI_STEAM, 2000);
    r.AddParticleIDSprite(IMG_SPARK, 2000);
    r.AddParticleCommand(PARTICLE_FIRE, 2000);
    r.AddOffset(0, -30, HOLD, 2000);
    r.AddLayer(23, 2000);
}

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

    // Name entry for a new player: the frame first (its title is the
    // screen's), the field, the two answers and the hint line.
    r.CreateAnimationData("newplayer_screen");
    ScreenParts(r);
    r.CreateSpriteObjectData("_frame");
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddLayer(LAYER_NEW_PLAYER, 1800);
    r.AddSubstAnimation("main_menu", "newplayer_frame");
    ButtonPlace(r, "edit", "edit_field", 0, -22, LAYER_NEW_PLAYER + 2, 1800);
    ButtonPlace(r, "ok", "dialog_button", -95, 48, LAYER_NEW_PLAYER + 2, 1800);
    ButtonPlace(r, "cancel", "dialog_button", 95, 48, LAYER_NEW_PLAYER + 2, 1800);
    Label(r, "_hint", TXT_HINT, 0, 100, LAYER_NEW_PLAYER + 3, 1800, HINT_R, HINT_G, HINT_B);

    // Player choice: the frame with its title first (the screen's title goes
    // into the first part), then the framed list with its scroll bar to
    // the right of the rows, the buttons and the hint line.
    r.CreateAnimationData("change_player_screen");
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

// A still demonstration of the media players: a plate, a caption, a panel
// seen through a clipping window, sparks inside the window and a ding.
void MediaDemo(CResourceReader@ r)
{
    r.CreateModule("media_demo");

    r.CreateAnimationData("demo");
    r.AddNamedPart("all", 0, 2000, -1);
    Sprite(r, "_plate", IMG_PLATE, 128, 128, 200, 300, 1, 2000);
    r.AddBlendMode(2, 2000);
    Text(r, "_caption", TXT_DEMO, 600, 100, 2, 2000);
    r.CreateClippingObjectData("_window");
    r.AddOffset(400, 250, HOLD, 2000);
    r.AddHotspot(0, 0, HOLD, 2000);
    r.AddZoom(100, 100, HOLD, 2000);
    r.AddLayer(3, 2000);
    Sprite(r, "_panel", IMG_PANEL, 420, 260, 450, 300, 4, 2000);
    r.CreateParticleSystem("_sparkle");
    r.AddParticleID(PSI_SPARKLE, 2000);
    r.AddParticleIDSprite(IMG_SPARK, 2000);
    r.AddParticleCommand(PARTICLE_FIRE, 2000);
    r.AddOffset(450, 300, HOLD, 2000);
    r.AddLayer(5, 2000);
    r.CreateSoundObjectData("_ding");
    r.AddSndIDResource(SND_DING, 2000);
    r.AddActionSound(1, 2000);
}
