// GF::IFont, a bitmap font that draws and measures 16-bit text, and its
// implementation GF::Eng::CFont: a ".fnt" description from the resource pack
// (metrics and one glyph rectangle per character code on the font's page
// textures). Each glyph is drawn as an engine sprite with the font's colour,
// alpha, blend value, scale and rotation; the two characters '\' 'n' break
// the line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/EngColor.h"
#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/Point.h"
#include "framework/media/Texture.h"
#include "framework/resources/EngSprite.h"
#include "platform/Engine.h"

namespace GF {

namespace Eng {
class CFont;
}

// A text's glyph quads as a font last laid them out for one drawer (a text
// sprite), with what they were laid out from: drawn again while the text,
// its place, alignment, colour, alpha, blend, scale, rotation, spacings and
// the font's contents stay the same, laid out anew when any of them changes.
class CTextQuads {
public:
    // Laid out again at the next draw.
    void Invalidate() { m_valid = false; }
    bool IsValid() const { return m_valid; }
    size_t QuadCount() const { return m_quads.size(); }
    // Starts loading the text and the first quads kept, which the next draw
    // compares and draws; changes nothing.
    void Prefetch() const
    {
        __builtin_prefetch(m_text.data());
        if (!m_quads.empty()) {
            const char* quads = reinterpret_cast<const char*>(m_quads.data());
            __builtin_prefetch(quads);
            __builtin_prefetch(quads + 64);
        }
    }

private:
    friend class Eng::CFont;
    struct Quad {
        IEngine* engine;
        EngineQuad quad;
    };
    bool m_valid = false;
    std::u16string m_text;
    float m_x = 0.0f;
    float m_y = 0.0f;
    int m_alignment = 0;
    uint32_t m_color = 0;
    int m_blend = 0;
    float m_scaleX = 0.0f;
    float m_scaleY = 0.0f;
    float m_rotation = 0.0f;
    int m_charSpacing = 0;
    int m_lineSpacing = 0;
    uint64_t m_fontContents = 0;
    std::vector<Quad> m_quads;
};

class IFont : public CRefCount {
public:
    // Draws the text from (x, y); alignment 0 left, 1 centre, 2 right.
    virtual void Render(const float& x, const float& y, const char16_t* text, int alignment) = 0;
    // Draws as Render does, keeping the glyph quads in `kept` for the next
    // draw of the same text by the same drawer.
    virtual void RenderKept(const float& x, const float& y, const char16_t* text, int alignment, CTextQuads& kept)
    {
        kept.Invalidate();
        Render(x, y, text, alignment);
    }
    // Formats with the standard wide formatting into 256 characters (longer
    // output is cut) and draws the result left-aligned. That formatting takes
    // string arguments as the platform's wide strings: "%ls" with a
    // const wchar_t*, not a 16-bit text.
    virtual void Printf(float x, float y, const char16_t* format, ...) = 0;
    // Width of the text's first line.
    virtual float GetWidth(const char16_t* text) = 0;
    virtual float GetLineHeight() = 0;
    virtual int GetLowerHeight() = 0;
    virtual void SetCharSpacing(int spacing) = 0;
    virtual void SetLineSpacing(int spacing) = 0;
    virtual void SetAlpha(const float& alpha) = 0;
    virtual float GetAlpha() = 0;
    virtual bool Load(int number) = 0;
    virtual bool IsReady(int unused) = 0;
    virtual void SetColor(const engColor& color) = 0;
    virtual const engColor& GetColor() = 0;
    virtual void SetScale(const TPoint<float>& scale) = 0;
    // 0: blend 2 and the colour reset to opaque white; 1: blend 3; 2: blend
    // 2; any other value changes nothing.
    virtual void SetBlendMode(int mode) = 0;
    virtual void SetRotation(float radians) = 0;
    virtual float GetRotation() = 0;
    virtual int GetCharSpacing() = 0;
    virtual int GetLineSpacing() = 0;
};

namespace Eng {

// One glyph: its offsets and its rectangle on a page texture.
struct tagChar : public CRefCount {
    tagChar(int left, int right, int top, THolder<CEngSprite> glyphSprite)
        : leftOffset(left), rightEdge(right), topOffset(top), sprite(std::move(glyphSprite))
    {
    }
    // The pen's advance without spacing.
    int Advance() const { return rightEdge > leftOffset ? rightEdge - leftOffset : leftOffset - rightEdge; }

    int leftOffset;
    int rightEdge;
    int topOffset;
    THolder<CEngSprite> sprite;
};

class CFont : public IFont {
public:
    // Glyphs exist for codes 0 to 65534.
    static constexpr size_t kGlyphCount = 65535;
    static constexpr const char* kMagic = "ENGFN10";

    CFont();
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    void Render(const float& x, const float& y, const char16_t* text, int alignment) override;
    void RenderKept(const float& x, const float& y, const char16_t* text, int alignment, CTextQuads& kept) override;
    void Printf(float x, float y, const char16_t* format, ...) override;
    float GetWidth(const char16_t* text) override;
    float GetLineHeight() override;
    int GetLowerHeight() override;
    void SetCharSpacing(int spacing) override { m_extraCharSpacing = spacing; }
    void SetLineSpacing(int spacing) override { m_extraLineSpacing = spacing; }
    void SetAlpha(const float& alpha) override { m_alpha = alpha; }
    float GetAlpha() override { return m_alpha; }
    // Reads "Font\<number>.fnt" and loads its pages "Font\<n>\<n>_<page>".
    // False for a missing file, a wrong magic, a negative page count or a
    // file that ends before its last glyph record; the font is then empty.
    // Records for code 65535 or for a page past the page count are skipped.
    bool Load(int number) override;
    bool IsReady(int) override { return true; }
    void SetColor(const engColor& color) override { m_color = color; }
    const engColor& GetColor() override { return m_color; }
    void SetScale(const TPoint<float>& scale) override { m_scale = scale; }
    void SetBlendMode(int mode) override;
    void SetRotation(float radians) override;
    float GetRotation() override { return m_rotation; }
    int GetCharSpacing() override { return m_extraCharSpacing; }
    int GetLineSpacing() override { return m_extraLineSpacing; }

    // One glyph record of a font file.
    struct FileGlyph {
        uint16_t code;
        uint16_t page;
        int16_t left, right, top, x, y, width, height;
    };
    // What a font file describes, checked: the line metrics, the spacing
    // and every glyph's offsets and advance within 255 pixels either way,
    // every glyph's rectangle within a page of 4096 pixels (a file past
    // these is refused); every kept glyph has a code below 65535 and a page
    // below the page count.
    struct FileData {
        int metric1 = 0;
        int metric2 = 0;
        int metric3 = 0;
        int charSpacing = 0;
        int pageCount = 0;
        std::vector<FileGlyph> glyphs;
        int skipped = 0;  // records refused for their code or page
    };
    // Reads a font description; false with the reason in `error` for a
    // wrong magic, a negative page count or data that ends early.
    static bool ReadDescription(CInputStream& in, FileData& out, std::string& error);
    // Replaces the font's contents with the description, loading its pages
    // "Font\<number>\<number>_<page>". False, with the reason, when a
    // glyph's rectangle lies off its loaded page's picture (the font is then
    // left empty); a page that did not load has been reported already.
    bool Build(int number, const FileData& data, std::string& error);

    // Inspection.
    const tagChar* GetGlyph(char16_t code) const;
    size_t GetPageCount() const { return m_pages.size(); }
    const CTexture* GetPage(size_t index) const { return index < m_pages.size() ? m_pages[index].Get() : nullptr; }
    int GetBlendMode() const { return m_blendMode; }
    TPoint<float> GetScale() const { return m_scale; }
    int GetFontCharSpacing() const { return m_charSpacing; }
    int GetMetric(int which) const { return which == 0 ? m_metric1 : which == 1 ? m_metric2 : m_metric3; }

private:
    void Clear();
    // Lays the text out as Render draws it, handing each glyph's sprite
    // (its colour and blend set) and place to `place`.
    template <class Place>
    void Layout(float x, float y, const char16_t* text, int alignment, const Place& place);
    uint32_t TextColor() const;
    float LineWidth(const char16_t* text) const;
    // The pen's advance over a glyph, unscaled: both spacings and the
    // glyph's own advance.
    int64_t Step(const tagChar& glyph) const;

    int m_charSpacing = 0;
    int m_metric1 = 0;
    int m_metric2 = 0;
    int m_metric3 = 0;
    std::vector<THolder<CTexture>> m_pages;
    // By character code, in blocks of codes made when a glyph among them is
    // set: a font has a few hundred glyphs among its 65535 codes.
    static constexpr size_t kGlyphBlock = 256;
    using GlyphBlock = std::array<THolder<tagChar>, kGlyphBlock>;
    std::vector<std::unique_ptr<GlyphBlock>> m_glyphs;
    int m_extraCharSpacing = 0;
    int m_extraLineSpacing = 0;
    float m_alpha = 1.0f;
    engColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_rotation = 0.0f;
    float m_sin = 0.0f;
    float m_cos = 1.0f;
    TPoint<float> m_scale{1.0f, 1.0f};
    int m_blendMode = BLEND_DEFAULT;
    // Names the font's contents, unique among all fonts: a new one with
    // every load, so that quads laid out from other contents are not
    // drawn again.
    uint64_t m_contents = 0;
};

}  // namespace Eng
}  // namespace GF
