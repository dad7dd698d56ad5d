// Part helpers shared by the screens' layouts.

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

// A part holding an item of any module at (x, y), fading with its screen.
void Place(CResourceReader@ r, const string &in part, const string &in module, const string &in item, int x, int y,
           int layer)
{
    r.CreateSpriteObjectData(part);
    r.AddSpriteIDResource(IMG_NONE, 1800);
    r.AddOffset(x, y, HOLD, 1800);
    r.AddLayer(layer, 1800);
    FadeWithScreen(r, 255);
    r.AddSubstAnimation(module, item);
}

// A dialog of the menus: the dimmed screen behind, a panel that grows in,
// and a title line.
void MenuDialog(CResourceReader@ r, int panel, int layer, int title, int titleY)
{
    ScreenParts(r);
    Shade(r, layer);
    FadingPanel(r, panel, layer + 1);
    Label(r, "_title", title, 0, titleY, layer + 3, 1800, TITLE_R, TITLE_G, TITLE_B);
    FadeWithScreen(r, 255);
}
