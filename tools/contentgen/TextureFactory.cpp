#include "tools/contentgen/TextureFactory.h"

namespace {

const Rgba kTomato{214, 64, 48, 255};
const Rgba kCream{250, 240, 215, 255};
const Rgba kBasil{60, 130, 60, 255};
const Rgba kCrust{150, 90, 40, 255};

Canvas background()
{
    Canvas c(800, 600);
    c.verticalGradient(0, 0, 800, 600, Rgba{255, 226, 170, 255}, Rgba{230, 120, 70, 255});
    // A checked table-cloth band along the bottom.
    for (int y = 480; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (((x / 40) + (y - 480) / 40) % 2 == 0)
                c.blend(x, y, Rgba{200, 40, 40, 255}, 0.55f);
    return c;
}

// One look of a button: a rounded face with a gradient, a glossy upper half
// and a border; `w` x `h` in a cell of that size at (x, y).
struct ButtonLook {
    Rgba top, bottom, border;
    float borderWidth;
};

void button(Canvas& c, int x, int y, int w, int h, const ButtonLook& look)
{
    const float radius = h * 0.3f;
    c.roundedRectGradient(x + 2, y + 2, w - 4, h - 4, radius, look.top, look.bottom, look.border, look.borderWidth);
    // The gloss: a faint light band over the upper half of the face.
    const int inset = static_cast<int>(look.borderWidth) + 4;
    c.roundedRect(x + inset, y + inset, w - 2 * inset, (h - 2 * inset) / 2, radius * 0.6f, Rgba{255, 255, 255, 48},
                  Rgba{}, 0.0f);
}

// Up, over (brighter, with a golden rim), down (darker, shaded from the
// top as if pressed in) and disabled (grey).
const ButtonLook kButtonLooks[4] = {
    {Rgba{222, 84, 58, 255}, Rgba{172, 44, 30, 255}, Rgba{112, 30, 18, 255}, 2.5f},
    {Rgba{244, 118, 78, 255}, Rgba{204, 66, 42, 255}, Rgba{255, 196, 80, 255}, 3.5f},
    {Rgba{140, 34, 22, 255}, Rgba{190, 58, 38, 255}, Rgba{92, 22, 12, 255}, 2.5f},
    {Rgba{214, 208, 200, 255}, Rgba{186, 180, 172, 255}, Rgba{150, 144, 136, 255}, 2.5f},
};

// The interface atlas. Left column: the menu buttons (220 x 52, four
// looks), check boxes, the entry field and the list row; right column: the
// dialog buttons (160 x 44, four looks), the scroll bar's track and thumb,
// the text cursor, a black block for shading and the list's frame.
Canvas uiAtlas()
{
    Canvas c(512, 512);
    for (int look = 0; look < 4; ++look) {
        button(c, 0, look * 52, 220, 52, kButtonLooks[look]);
        button(c, 256, look * 44, 160, 44, kButtonLooks[look]);
    }
    // Check boxes: empty and ticked.
    c.roundedRect(2, 210, 28, 28, 5.0f, kCream, kCrust, 2.0f);
    c.roundedRect(34, 210, 28, 28, 5.0f, kCream, kCrust, 2.0f);
    c.disc(48.0f, 224.0f, 8.0f, 1.0f, kBasil);
    // Entry field: white with a brown rim and a faint inner shade at the top.
    c.roundedRect(0, 240, 240, 40, 6.0f, Rgba{255, 255, 255, 255}, kCrust, 2.0f);
    c.roundedRect(3, 243, 234, 6, 3.0f, Rgba{120, 80, 40, 28}, Rgba{}, 0.0f);
    // Selected list row: a warm highlight with a tomato edge.
    c.roundedRect(0, 280, 240, 30, 5.0f, Rgba{255, 214, 160, 255}, Rgba{214, 64, 48, 255}, 1.5f);
    // Scroll bar: a sunken track and a tomato thumb.
    c.roundedRect(256, 180, 14, 150, 7.0f, Rgba{232, 216, 190, 255}, Rgba{190, 160, 120, 255}, 1.5f);
    c.roundedRectGradient(276, 180, 14, 40, 7.0f, Rgba{222, 84, 58, 255}, Rgba{172, 44, 30, 255},
                          Rgba{112, 30, 18, 255}, 1.5f);
    // Text cursor: a dark bar.
    c.roundedRect(296, 180, 2, 24, 0.0f, Rgba{60, 30, 15, 255}, Rgba{}, 0.0f);
    // Shade: black, its image taken from the middle so that filtering at
    // its edges reads black too.
    c.roundedRect(304, 180, 16, 16, 0.0f, Rgba{0, 0, 0, 255}, Rgba{}, 0.0f);
    // The frame of the player list (rows and scroll bar inside).
    c.roundedRect(0, 320, 284, 164, 8.0f, Rgba{255, 255, 255, 255}, kCrust, 2.0f);
    return c;
}

// A dialog panel of w x h with a soft shadow round it; the image is 24
// pixels wider and higher than the panel, the panel centred in it (the
// shadow falls a little lower). `dividerY` (from the panel's top; 0 for
// none) draws a line under a title.
Canvas dialog(int w, int h, int dividerY)
{
    constexpr int kMargin = 12;
    Canvas c(w + 2 * kMargin, h + 2 * kMargin);
    c.roundedShadow(kMargin, kMargin + 4, w, h, 24.0f, 9.0f, Rgba{40, 15, 0, 110});
    c.roundedRectGradient(kMargin, kMargin, w, h, 22.0f, Rgba{255, 251, 238, 255}, Rgba{250, 238, 212, 255}, kCrust,
                          4.0f);
    if (dividerY > 0)
        c.roundedRect(kMargin + 40, kMargin + dividerY, w - 80, 3, 1.5f, Rgba{214, 64, 48, 200}, Rgba{}, 0.0f);
    return c;
}

Canvas panel()
{
    Canvas c(420, 260);
    c.roundedRect(0, 0, 420, 260, 24.0f, Rgba{255, 248, 230, 240}, kCrust, 5.0f);
    return c;
}

Canvas particles()
{
    Canvas c(64, 32);
    c.disc(16.0f, 16.0f, 15.0f, 14.0f, Rgba{255, 255, 255, 255});
    c.star(48.0f, 16.0f, 15.0f, 6.0f, Rgba{255, 255, 255, 255});
    return c;
}

// White point-sprite shapes of the game's particle effects; each effect
// tints them with its particles' colours.
Canvas effectDot()
{
    Canvas c(32, 32);
    c.disc(16.0f, 16.0f, 15.0f, 11.0f, Rgba{255, 255, 255, 255});
    return c;
}

Canvas effectStar()
{
    Canvas c(32, 32);
    c.disc(16.0f, 16.0f, 15.0f, 15.0f, Rgba{255, 255, 255, 110});
    c.star(16.0f, 16.0f, 15.0f, 6.0f, Rgba{255, 255, 255, 255});
    return c;
}

Canvas effectSmoke()
{
    Canvas c(64, 64);
    c.disc(32.0f, 32.0f, 31.0f, 30.0f, Rgba{255, 255, 255, 200});
    return c;
}

Canvas plate()
{
    Canvas c(128, 128);
    c.disc(64.0f, 64.0f, 62.0f, 1.5f, Rgba{245, 245, 245, 255});
    c.disc(64.0f, 64.0f, 46.0f, 1.5f, Rgba{225, 225, 230, 255});
    // A small heap of pasta with tomato sauce and basil.
    for (int i = 0; i < 7; ++i)
        c.disc(50.0f + (i % 3) * 12.0f, 52.0f + (i / 3) * 10.0f, 12.0f, 2.0f, Rgba{240, 200, 90, 255});
    c.disc(64.0f, 62.0f, 14.0f, 3.0f, kTomato);
    c.disc(70.0f, 56.0f, 4.0f, 1.0f, kBasil);
    return c;
}

}  // namespace

bool TextureFactory::isJpeg2000(const std::string& name)
{
    return name == "plate";
}

std::optional<Canvas> TextureFactory::draw(const std::string& name)
{
    if (name == "background")
        return background();
    if (name == "ui_atlas")
        return uiAtlas();
    if (name == "panel")
        return panel();
    if (name == "dialog")
        return dialog(420, 260, 0);
    if (name == "dialog_large")
        return dialog(460, 440, 78);
    if (name == "fx_dot")
        return effectDot();
    if (name == "fx_star")
        return effectStar();
    if (name == "fx_smoke")
        return effectSmoke();
    if (name == "particles")
        return particles();
    if (name == "plate")
        return plate();
    if (name == "logo") {
        Canvas c(400, 80);
        c.roundedRect(0, 0, 400, 80, 20.0f, kTomato, kCream, 4.0f);
        const std::u32string title = U"Pan Pan Pasta";
        const int x = (400 - m_labelFont.textWidth(title)) / 2;
        const int baseline = 40 + m_labelFont.ascender() / 2 - 2;
        m_labelFont.drawText(c, x + 2, baseline + 2, title, Rgba{90, 20, 10, 160});
        m_labelFont.drawText(c, x, baseline, title, kCream);
        return c;
    }
    return std::nullopt;
}
