/*
 * Renders a fixed set of characters with FreeType and packs each glyph's coverage onto 256-pixel
 * pages. It writes a big-endian description of every glyph: its code, page, horizontal offsets,
 * top and rectangle on the page. open must load a face before build, drawText, textWidth or
 * ascender are used. Impl owns the FreeType library and face and releases them when the builder
 * goes. drawText and textWidth use the same sized face to put labels on canvases.
 */
#include "tools/contentgen/FontBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <limits>

struct FontBuilder::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Impl()
    {
        // The face belongs to the library, so it is released first.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

void put16(std::vector<uint8_t>& out, int value)
{
    // Writes the high byte first; negative values go out as two's complement, so -3 becomes 0xFF
    // 0xFD.
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(value));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

bool fits16(long v)
{
    // Checked before put16 so out-of-range metrics fail instead of wrapping.
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

}  // namespace

FontBuilder::FontBuilder() : m_impl(std::make_unique<Impl>()) {}
FontBuilder::~FontBuilder() = default;

bool FontBuilder::open(const std::string& path, int pixelHeight, std::string& error)
{
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(m_impl->library, path.c_str(), 0, &m_impl->face) != 0) {
        error = "cannot open font " + path;
        return false;
    }
    if (FT_Set_Pixel_Sizes(m_impl->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        error = "cannot size font " + path;
        return false;
    }
    return true;
}

std::vector<char32_t> FontBuilder::characterSet()
{
    // This order is the record order: 95 ASCII characters, then 32 accented ones, 127 glyphs in
    // all.
    std::vector<char32_t> set;
    for (char32_t c = 32; c <= 126; ++c)
        set.push_back(c);
    for (char32_t c : {U'À', U'Á', U'Â', U'Ä', U'Ç', U'È', U'É', U'Ê', U'Ñ', U'Ö', U'Ü', U'ß', U'à', U'á', U'â',
                       U'ä', U'ç', U'è', U'é', U'ê', U'ë', U'í', U'î', U'ï', U'ñ', U'ó', U'ô', U'ö', U'ù', U'ú',
                       U'û', U'ü'})
        set.push_back(c);
    return set;
}

int FontBuilder::ascender() const
{
    // Metrics are 26.6 fixed point; adding 63 before the shift rounds up, so 640 gives 10 pixels
    // and 641 gives 11.
    return static_cast<int>((m_impl->face->size->metrics.ascender + 63) >> 6);
}

bool FontBuilder::build(Result& out, std::string& error)
{
    FT_Face face = m_impl->face;
    if (!face) {
        error = "no font open";
        return false;
    }
    const int asc = ascender();
    // FreeType's descender is negative; negating it gives the depth below the baseline, rounded up
    // the same way.
    const int desc = static_cast<int>((-face->size->metrics.descender + 63) >> 6);

    out.fnt.clear();
    out.pages.clear();
    std::vector<uint8_t> records;
    int glyphCount = 0;
    // Pens start at 1 to leave a one-pixel border on every page.
    int penX = 1, penY = 1, rowHeight = 0;
    out.pages.emplace_back(kPageSize, kPageSize);

    for (char32_t code : characterSet()) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            error = "cannot render character " + std::to_string(static_cast<unsigned>(code));
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (w > 0 && bm.pitch < w) {
            error = "unexpected glyph bitmap layout";
            return false;
        }
        // A glyph plus a gap on both sides must fit an empty page, or the page break below could
        // never place it.
        if (w + 2 > kPageSize || h + 2 > kPageSize) {
            error = "glyph larger than a font page";
            return false;
        }
        // Shelf packing with a one-pixel gap so filtering never bleeds.
        if (penX + w + 1 > kPageSize) {
            // With penX 250, a 10-pixel glyph needs 250 + 10 + 1 = 261 > 256, so it starts a new
            // shelf below the tallest glyph of this one.
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        // When the new shelf would run off the bottom, a fresh page starts.
        if (penY + h + 1 > kPageSize) {
            out.pages.emplace_back(kPageSize, kPageSize);
            penX = 1;
            penY = 1;
            rowHeight = 0;
        }
        Canvas& page = out.pages.back();
        if (w > 0 && h > 0)
            page.drawMask(penX, penY, bm.buffer, w, h, bm.pitch, Rgba{255, 255, 255, 255});

        // Adding 32 rounds the 26.6 advance to the nearest pixel.
        const long advance = (slot->advance.x + 32) >> 6;
        const long left = -slot->bitmap_left;             // pen x − left offset = bitmap x
        const long right = left + advance;                // |right − left| = advance
        // The pen's y is the baseline: the bitmap's top lies bitmap_top above it.
        const long top = slot->bitmap_top;                // pen y − top offset = bitmap top
        if (!fits16(left) || !fits16(right) || !fits16(top)) {
            error = "glyph metrics out of range";
            return false;
        }
        // Nine 16-bit fields, 18 bytes per glyph: code, page index, left, right, top, then x, y,
        // width and height on the page.
        put16(records, static_cast<int>(code));
        put16(records, static_cast<int>(out.pages.size() - 1));
        put16(records, static_cast<int>(left));
        put16(records, static_cast<int>(right));
        put16(records, static_cast<int>(top));
        put16(records, penX);
        put16(records, penY);
        put16(records, w);
        put16(records, h);
        ++glyphCount;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    }

    // Magic as a length-prefixed string, then the metrics: line top, baseline,
    // line bottom (measured from the line top), character spacing, page count, glyph count.
    const std::string magic = "ENGFN10";
    // The header is 20 bytes: the length byte 7, the seven magic characters and six 16-bit fields;
    // the glyph records follow.
    out.fnt.push_back(static_cast<uint8_t>(magic.size()));
    out.fnt.insert(out.fnt.end(), magic.begin(), magic.end());
    put16(out.fnt, 0);
    put16(out.fnt, asc);
    put16(out.fnt, asc + desc);
    put16(out.fnt, 0);
    put16(out.fnt, static_cast<int>(out.pages.size()));
    put16(out.fnt, glyphCount);
    out.fnt.insert(out.fnt.end(), records.begin(), records.end());
    return true;
}

int FontBuilder::drawText(Canvas& canvas, int x, int baselineY, const std::u32string& text, Rgba colour)
{
    FT_Face face = m_impl->face;
    // With no face open the pen does not move.
    if (!face)
        return x;
    for (char32_t c : text) {
        // Unlike build, characters that fail to load or have an unexpected bitmap are skipped
        // without moving the pen.
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        if (slot->bitmap.width > 0 && slot->bitmap.pitch < static_cast<int>(slot->bitmap.width))
            continue;
        canvas.drawMask(x + slot->bitmap_left, baselineY - slot->bitmap_top, slot->bitmap.buffer,
                        static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
                        slot->bitmap.pitch, colour);
        x += static_cast<int>((slot->advance.x + 32) >> 6);
    }
    return x;
}

int FontBuilder::textWidth(const std::u32string& text)
{
    FT_Face face = m_impl->face;
    int width = 0;
    if (!face)
        return 0;
    for (char32_t c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    return width;
}
