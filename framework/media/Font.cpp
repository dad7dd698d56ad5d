/*
 * Loads a bitmap font in two steps driven by Load: ReadDescription checks the header and every
 * glyph record against fixed limits, then Build loads one texture per page and makes one sprite
 * per glyph. Either failure is logged and reported as damaged data. Layout walks a text once,
 * moving a pen by each glyph's step and breaking lines at a backslash followed by n. Render draws
 * straight from it; RenderKept stores the quads in a CTextQuads and redraws them until any input
 * or the font's contents number changes. Printf formats through the wide C library and converts
 * back to 16-bit units.
 */
#include "framework/media/Font.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/DamagedData.h"
#include "framework/core/DataEncoding.h"
#include "framework/core/MathUtil.h"
#include "framework/resources/BlobReader.h"
#include "framework/core/EngineLog.h"
#include "framework/core/EngineRef.h"

namespace GF::Eng {

namespace {

// Bytes of one glyph record: nine 16-bit fields.
constexpr size_t kGlyphRecordSize = 18;
// Characters of the Printf buffer, the terminating zero included.
constexpr size_t kPrintfBuffer = 256;
// A line, a glyph's offsets and advance and the spacing stay within this
// many pixels either way: a font of this game is a few dozen pixels high,
// and a value past it (a flipped high byte gives at least 256) would lay
// every text out of sight or over its neighbours.
constexpr int kMaxExtent = 255;
// A glyph's rectangle lies on its page, which is at most this many pixels
// on a side.
constexpr int kMaxPageSide = 4096;

// Inclusive at both ends: -255 and 255 pass, 256 fails.
bool InExtent(int value)
{
    return value >= -kMaxExtent && value <= kMaxExtent;
}

bool IsLineBreak(const char16_t* p)
{
    // A backslash as the last character is compared with the terminating zero after it, so it is
    // not a break.
    return p[0] == u'\\' && p[1] == u'n';
}

// The last contents number given to a font; fonts are loaded on the main
// thread only.
uint64_t g_lastContents = 0;

// Floats compared as stored: a kept layout is drawn again only for the very
// same inputs.
bool Same(float a, float b)
{
    // Compares bit patterns, not values: 0.0 and -0.0 differ, while a NaN matches a NaN with the
    // same bits.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

int Int16Field(CInputStream& in, bool& ok)
{
    // Once a read fails, `ok` stays false and later fields skip reading and return 0, so callers
    // check once after a group of fields.
    int16_t value = 0;
    ok = ok && ReadInt16BE(in, value);
    return value;
}

}  // namespace

// Holds 256 empty block slots, (65535 + 255) / 256; a block is allocated only when Build puts a
// glyph in it. Every font gets its own contents number.
CFont::CFont() : m_glyphs((kGlyphCount + kGlyphBlock - 1) / kGlyphBlock), m_contents(++g_lastContents) {}

CFont::~CFont() = default;

void CFont::Clear()
{
    // A new contents number makes any CTextQuads laid out from the old glyphs lay out again.
    m_contents = ++g_lastContents;
    m_pages.clear();
    for (std::unique_ptr<GlyphBlock>& block : m_glyphs)
        block.reset();
    m_metric1 = m_metric2 = m_metric3 = 0;
    m_charSpacing = 0;
}

const tagChar* CFont::GetGlyph(char16_t code) const
{
    // Code 65535 lies past the table: it has no glyph.
    if (code >= kGlyphCount)
        return nullptr;
    // Example: code 0x0141 looks in block 1, slot 0x41.
    const std::unique_ptr<GlyphBlock>& block = m_glyphs[code / kGlyphBlock];
    return block ? (*block)[code % kGlyphBlock].Get() : nullptr;
}

bool CFont::ReadDescription(CInputStream& in, FileData& out, std::string& error)
{
    // Reset first so nothing from an earlier description survives in `out`.
    out = FileData();
    std::string magic;
    if (!ReadString(in, magic) || magic != kMagic) {
        error = "not a font file";
        return false;
    }
    bool ok = true;
    out.metric1 = Int16Field(in, ok);
    out.metric2 = Int16Field(in, ok);
    out.metric3 = Int16Field(in, ok);
    out.charSpacing = Int16Field(in, ok);
    out.pageCount = Int16Field(in, ok);
    // Read as unsigned: a stored -1 means 65535 records.
    const int glyphCount = static_cast<uint16_t>(Int16Field(in, ok));
    if (!ok) {
        error = "the header ends early";
        return false;
    }
    // Only negatives are refused; with zero pages every glyph record is skipped below.
    if (out.pageCount < 0) {
        error = "negative page count " + std::to_string(out.pageCount);
        return false;
    }
    if (!InExtent(out.metric1) || !InExtent(out.metric2) || !InExtent(out.metric3) ||
        !InExtent(out.metric3 - out.metric1) || !InExtent(out.charSpacing)) {
        error = "line metrics " + std::to_string(out.metric1) + ", " + std::to_string(out.metric2) + ", " +
                std::to_string(out.metric3) + " or spacing " + std::to_string(out.charSpacing) +
                " out of range";
        return false;
    }
    const size_t remaining = in.Remaining();
    // When the stream knows its length, a count larger than the records it can hold fails at once.
    // Example: 180 bytes left leave room for 10 records.
    if (remaining != CInputStream::kUnknown && remaining / kGlyphRecordSize < static_cast<size_t>(glyphCount)) {
        error = std::to_string(glyphCount) + " glyph records announced, room for " +
                std::to_string(remaining / kGlyphRecordSize);
        return false;
    }
    // Reserves only when the count has just been checked against the stream's length, so an
    // unchecked count cannot force a large allocation.
    out.glyphs.reserve(remaining != CInputStream::kUnknown ? static_cast<size_t>(glyphCount) : 0);
    for (int i = 0; i < glyphCount; ++i) {
        FileGlyph glyph{};
        glyph.code = static_cast<uint16_t>(Int16Field(in, ok));
        glyph.page = static_cast<uint16_t>(Int16Field(in, ok));
        glyph.left = static_cast<int16_t>(Int16Field(in, ok));
        glyph.right = static_cast<int16_t>(Int16Field(in, ok));
        glyph.top = static_cast<int16_t>(Int16Field(in, ok));
        glyph.x = static_cast<int16_t>(Int16Field(in, ok));
        glyph.y = static_cast<int16_t>(Int16Field(in, ok));
        glyph.width = static_cast<int16_t>(Int16Field(in, ok));
        glyph.height = static_cast<int16_t>(Int16Field(in, ok));
        if (!ok) {
            error = "glyph record " + std::to_string(i) + " ends early";
            return false;
        }
        // Such records are counted and passed over; the rest of the file still loads.
        if (glyph.code >= kGlyphCount || glyph.page >= out.pageCount) {
            ++out.skipped;
            continue;
        }
        // The rectangle must fit inside the largest page allowed: x 4000 with width 100 reaches
        // 4100 and refuses the whole file.
        const bool placed = glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0 &&
                            glyph.x + glyph.width <= kMaxPageSide && glyph.y + glyph.height <= kMaxPageSide;
        if (!placed || !InExtent(glyph.left) || !InExtent(glyph.right) || !InExtent(glyph.top) ||
            !InExtent(glyph.right - glyph.left)) {
            error = "glyph record " + std::to_string(i) + " (character " + std::to_string(glyph.code) +
                    ") out of range";
            return false;
        }
        out.glyphs.push_back(glyph);
    }
    return true;
}

bool CFont::Build(int number, const FileData& data, std::string& error)
{
    // Starts empty, with a new contents number, so a rebuild never mixes old glyphs or pages with
    // new ones.
    Clear();
    m_metric1 = data.metric1;
    m_metric2 = data.metric2;
    m_metric3 = data.metric3;
    m_charSpacing = data.charSpacing;
    // A description read from a file has 0 to 32,767 pages.
    const int pageCount = std::clamp(data.pageCount, 0, int{INT16_MAX});
    m_pages.reserve(static_cast<size_t>(pageCount));
    for (int page = 0; page < pageCount; ++page) {
        char name[260];
        // Page numbers are padded to three digits: font 7, page 2 gives Font\7\7_002.
        std::snprintf(name, sizeof name, "Font\\%d\\%d_%03d", number, number, page);
        THolder<CTexture> texture(new CTexture(name));
        // A page that fails to load stays, unloaded: its glyphs draw with
        // texture 0.
        texture->Load();
        m_pages.push_back(std::move(texture));
    }
    // Each loaded page's picture size, for the glyphs' rectangles.
    std::vector<std::pair<int, int>> pageSizes(m_pages.size(), {0, 0});
    const CEngineRef engine;
    if (engine) {
        for (size_t page = 0; page < m_pages.size(); ++page) {
            // Pages without a texture keep size 0 x 0; the check below passes over them by testing
            // the texture, not the size.
            if (const EngTexture texture = m_pages[page]->GetTexture())
                pageSizes[page] = {engine->Texture_GetWidth(texture, true), engine->Texture_GetHeight(texture, true)};
        }
    }
    for (const FileGlyph& glyph : data.glyphs) {
        // Guards data not made by ReadDescription, which has already dropped these records.
        if (glyph.code >= kGlyphCount || glyph.page >= m_pages.size())
            continue;
        // A glyph off its page would draw a scrap of whatever lies beside
        // it, or nothing: the font and its pages do not belong together.
        const auto [pageWidth, pageHeight] = pageSizes[glyph.page];
        // Example: a glyph at x 500 with width 20 on a 512-wide page reaches 520 and refuses the
        // font.
        if (m_pages[glyph.page]->GetTexture() != 0 &&
            (glyph.x + glyph.width > pageWidth || glyph.y + glyph.height > pageHeight)) {
            error = "the glyph of character " + std::to_string(glyph.code) + " at " + std::to_string(glyph.x) + ", " +
                    std::to_string(glyph.y) + " of " + std::to_string(glyph.width) + " x " +
                    std::to_string(glyph.height) + " lies off its page " + std::to_string(glyph.page) + " of " +
                    std::to_string(pageWidth) + " x " + std::to_string(pageHeight);
            // Emptied on refusal so no partial set of glyphs is left to draw.
            Clear();
            return false;
        }
        THolder<CEngSprite> sprite(new CEngSprite(m_pages[glyph.page]->GetTexture(), static_cast<float>(glyph.x),
                                                  static_cast<float>(glyph.y), static_cast<float>(glyph.width),
                                                  static_cast<float>(glyph.height)));
        // The block is allocated with its first glyph; a later record with the same code replaces
        // the earlier glyph.
        std::unique_ptr<GlyphBlock>& block = m_glyphs[glyph.code / kGlyphBlock];
        if (!block)
            block = std::make_unique<GlyphBlock>();
        (*block)[glyph.code % kGlyphBlock] = new tagChar(glyph.left, glyph.right, glyph.top, std::move(sprite));
    }
    return true;
}

bool CFont::Load(int number)
{
    char name[260];
    std::snprintf(name, sizeof name, "Font\\%d.fnt", number);
    // Without the font its texts would silently vanish: a font file that
    // cannot be had or read is reported as damaged game data.
    THolder<IBlobReader> reader = CreateBlobReader();
    // A reader that cannot be created and a file that cannot be opened are reported alike.
    if (!reader || !reader->Open(name)) {
        ReportDamagedData(name, "it is missing or cannot be read");
        return false;
    }
    EngineLog("%s", name);
    FileData data;
    std::string error;
    if (!ReadDescription(*reader, data, error)) {
        EngineLog("Font %s refused: %s", name, error.c_str());
        ReportDamagedData(name, error);
        // Emptied so a failed reload does not keep drawing the previous contents.
        Clear();
        return false;
    }
    if (data.skipped > 0)
        EngineLog("Font %s: %d glyph records with code 65535 or a missing page skipped", name, data.skipped);
    if (!Build(number, data, error)) {
        EngineLog("Font %s refused: %s", name, error.c_str());
        ReportDamagedData(name, error);
        return false;
    }
    return true;
}

float CFont::LineWidth(const char16_t* text) const
{
    if (!text)
        return 0.0f;
    // Summed in 64 bits: a long text with wide glyphs and large spacings
    // must not overflow.
    int64_t width = 0;
    // Stops at the first line break, so only the line starting at `text` is measured; Layout
    // relies on this to align each line.
    for (const char16_t* p = text; *p && !IsLineBreak(p); ++p) {
        if (const tagChar* glyph = GetGlyph(*p))
            width += Step(*glyph);
    }
    // Scaled once at the end; characters without a glyph add nothing.
    return static_cast<float>(width) * m_scale.x;
}

int64_t CFont::Step(const tagChar& glyph) const
{
    // Widened before adding so the three ints cannot overflow. Example: extra 2, font spacing 1
    // and advance 10 step 13 pixels.
    return int64_t{m_extraCharSpacing} + m_charSpacing + glyph.Advance();
}

float CFont::GetWidth(const char16_t* text)
{
    return LineWidth(text);
}

float CFont::GetLineHeight()
{
    // Absolute, so metrics stored in either order give a positive height; scaled vertically here
    // and again in Layout.
    return static_cast<float>(std::abs(m_metric3 - m_metric1)) * m_scale.y;
}

int CFont::GetLowerHeight()
{
    // Unscaled, unlike GetLineHeight.
    return std::abs(m_metric3 - m_metric2);
}

void CFont::SetBlendMode(int mode)
{
    switch (mode) {
    case 0:
        // Mode 0 also resets the colour to opaque white; the font's alpha is kept apart and stays
        // as it was.
        m_blendMode = BLEND_COLORMUL | BLEND_ALPHABLEND;
        m_color = engColor(1.0f, 1.0f, 1.0f, 1.0f);
        break;
    case 1:
        m_blendMode = BLEND_COLORADD | BLEND_ALPHABLEND;
        break;
    case 2:
        m_blendMode = BLEND_COLORMUL | BLEND_ALPHABLEND;
        break;
    default:
        break;
    }
}

void CFont::SetRotation(float radians)
{
    m_rotation = radians;
    // Kept so Layout turns each glyph's position without computing them again.
    m_sin = SinF(radians);
    m_cos = CosF(radians);
}

uint32_t CFont::TextColor() const
{
    // The colour's own alpha is replaced by the font's alpha.
    return ColorToARGB(engColor(m_color.r, m_color.g, m_color.b, m_alpha));
}

template <class Place>
void CFont::Layout(float x, float y, const char16_t* text, int alignment, const Place& place)
{
    const float originX = x;
    const float originY = y;
    float penX = originX;
    float penY = originY;
    // Right alignment moves the pen left by the whole line's width, centre by half; called again
    // after each break, so every line aligns by its own width.
    auto align = [&](const char16_t* line) {
        if (alignment == 2)
            penX -= LineWidth(line);
        else if (alignment == 1)
            penX -= LineWidth(line) / 2.0f;
    };
    // Aligned before the empty check; a null or empty text then draws nothing.
    align(text);
    if (!text || !*text)
        return;

    const uint32_t color = TextColor();
    for (const char16_t* p = text; *p;) {
        if (IsLineBreak(p)) {
            // The vertical scale applies twice: inside the line height and
            // again to the whole step.
            penY += (GetLineHeight() + static_cast<float>(m_extraLineSpacing)) * m_scale.y;
            penX = originX;
            p += 2;
            align(p);
            continue;
        }
        // A character without a glyph neither draws nor moves the pen.
        const tagChar* glyph = GetGlyph(*p++);
        if (!glyph)
            continue;
        float gx = penX - static_cast<float>(glyph->leftOffset) * m_scale.x;
        // The top offset is not scaled, unlike the left offset.
        float gy = penY - static_cast<float>(glyph->topOffset);
        // At scale 1 the place is truncated toward zero so glyphs land on whole pixels; a negative
        // coordinate therefore moves right.
        if (m_scale.x == 1.0f)
            gx = std::trunc(gx);
        if (m_scale.y == 1.0f)
            gy = std::trunc(gy);
        // Each glyph's place turns about the text's origin and RenderEx then turns the glyph
        // itself by the same angle, so the text turns as one piece.
        if (m_rotation != 0.0f) {
            const float dx = gx - originX;
            const float dy = gy - originY;
            gx = originX + m_cos * dx - m_sin * dy;
            gy = originY + m_sin * dx + m_cos * dy;
        }
        // A glyph without a sprite still moves the pen.
        if (glyph->sprite) {
            engSprite& sprite = glyph->sprite->Sprite();
            // The glyph's sprite is shared by every text drawn with this font, so colour and blend
            // are set again before each placement.
            sprite.SetColor(color);
            sprite.SetBlendMode(m_blendMode);
            place(sprite, gx, gy);
        }
        penX += static_cast<float>(Step(*glyph)) * m_scale.x;
    }
}

void CFont::Render(const float& x, const float& y, const char16_t* text, int alignment)
{
    Layout(x, y, text, alignment, [this](engSprite& sprite, float gx, float gy) {
        // Draws each glyph at once through the sprite's own quad.
        sprite.RenderEx(gx, gy, m_rotation, m_scale.x, m_scale.y);
    });
}

void CFont::RenderKept(const float& x, const float& y, const char16_t* text, int alignment, CTextQuads& kept)
{
    const uint32_t color = TextColor();
    const std::u16string_view shown = text ? std::u16string_view(text) : std::u16string_view();
    // Any change in text, place, alignment, look, spacing or font contents lays out anew; colour
    // is compared as packed ARGB, so alpha counts too.
    const bool same = kept.m_valid && kept.m_fontContents == m_contents && kept.m_text == shown && Same(kept.m_x, x) &&
                      Same(kept.m_y, y) && kept.m_alignment == alignment && kept.m_color == color &&
                      kept.m_blend == m_blendMode && Same(kept.m_scaleX, m_scale.x) && Same(kept.m_scaleY, m_scale.y) &&
                      Same(kept.m_rotation, m_rotation) && kept.m_charSpacing == m_extraCharSpacing &&
                      kept.m_lineSpacing == m_extraLineSpacing;
    if (!same) {
        kept.m_quads.clear();
        Layout(x, y, text, alignment, [this, &kept](engSprite& sprite, float gx, float gy) {
            CTextQuads::Quad quad{};
            // Glyphs whose sprite has no engine are left out of the kept quads.
            if (sprite.PlaceEx(gx, gy, m_rotation, m_scale.x, m_scale.y, quad.quad)) {
                // The engine is kept with each quad so a redraw needs no sprite.
                quad.engine = sprite.Engine();
                kept.m_quads.push_back(quad);
            }
        });
        kept.m_valid = true;
        kept.m_fontContents = m_contents;
        kept.m_text.assign(shown);
        kept.m_x = x;
        kept.m_y = y;
        kept.m_alignment = alignment;
        kept.m_color = color;
        kept.m_blend = m_blendMode;
        kept.m_scaleX = m_scale.x;
        kept.m_scaleY = m_scale.y;
        kept.m_rotation = m_rotation;
        kept.m_charSpacing = m_extraCharSpacing;
        kept.m_lineSpacing = m_extraLineSpacing;
    }
    // Reached after a fresh layout and on reuse alike: drawing always comes from the kept quads.
    for (const CTextQuads::Quad& quad : kept.m_quads)
        quad.engine->Gfx_RenderQuad(&quad.quad);
}

void CFont::Printf(float x, float y, const char16_t* format, ...)
{
    if (!format)
        return;
    std::wstring wideFormat;
    // Widened unit by unit, so each 16-bit unit of the format becomes one wide character.
    for (const char16_t* p = format; *p; ++p)
        wideFormat.push_back(static_cast<wchar_t>(*p));

    wchar_t wide[kPrintfBuffer] = {};
    va_list args;
    va_start(args, format);
    // Longer output is cut to the buffer; the last element is then forced to zero so the text
    // always ends within it.
    std::vswprintf(wide, kPrintfBuffer, wideFormat.c_str(), args);
    va_end(args);
    wide[kPrintfBuffer - 1] = L'\0';

    // Back to 16-bit units, cut so that the text and its zero fit in the
    // buffer's size.
    std::u16string text;
    for (const wchar_t* p = wide; *p; ++p) {
        const auto c = static_cast<char32_t>(*p);
        // A character above 0xFFFF, possible where wchar_t has 32 bits, takes a surrogate pair.
        const size_t units = c > 0xFFFF ? 2 : 1;
        // Stops before a pair would pass 255 units, so a pair is never split.
        if (text.size() + units > kPrintfBuffer - 1)
            break;
        if (units == 2) {
            // Example: U+1F600 gives 0xD83D then 0xDE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(c));
        }
    }
    // Always left-aligned.
    Render(x, y, text.c_str(), 0);
}

}  // namespace GF::Eng
