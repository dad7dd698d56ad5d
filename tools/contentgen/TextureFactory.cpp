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

void button(Canvas& c, int y, Rgba face, Rgba border)
{
    c.roundedRect(2, y + 2, 216, 48, 14.0f, face, border, 3.0f);
}

Canvas uiAtlas()
{
    Canvas c(256, 512);
    button(c, 0, kCream, kCrust);                                   // up
    button(c, 52, Rgba{255, 250, 235, 255}, kTomato);               // over
    button(c, 104, Rgba{235, 220, 190, 255}, Rgba{120, 60, 20, 255});  // down
    button(c, 156, Rgba{200, 200, 200, 255}, Rgba{140, 140, 140, 255});  // disabled
    // Check boxes: empty and ticked.
    c.roundedRect(2, 210, 28, 28, 5.0f, kCream, kCrust, 2.0f);
    c.roundedRect(34, 210, 28, 28, 5.0f, kCream, kCrust, 2.0f);
    c.disc(48.0f, 224.0f, 8.0f, 1.0f, kBasil);
    // Entry field and list row highlight.
    c.roundedRect(0, 240, 240, 40, 6.0f, Rgba{255, 255, 255, 255}, kCrust, 2.0f);
    c.roundedRect(0, 280, 240, 28, 4.0f, Rgba{255, 200, 120, 220}, Rgba{255, 200, 120, 220}, 0.0f);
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
