// Feeds arbitrary bytes to the font loader as "Font\0.fnt" and, when they
// load, measures and draws a text with every code unit class.
//
// Runs stay cheap whatever the bytes announce. A font may name 32,767 pages
// and 65,535 glyphs, each costing several engine calls, so the engine below
// answers the file, texture and log calls of loading without recording them
// (drawing still goes through the recording engine); the description
// reader runs on every input while the whole load runs for fonts of a few
// pages; and one font object is loaded again on every run (as a font may be
// reloaded) instead of a new one allocating its 65,535-entry glyph table
// each time. The run ends by loading a file with a wrong magic, which
// empties the font, so that no run keeps memory that the next one frees.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/MemoryInputStream.h"
#include "framework/media/Font.h"
#include "tests/support/RecordingEngine.h"

namespace {

constexpr const char* kFontFile = "Font\\0.fnt";
// One byte: a magic of length 0.
constexpr const char* kNotAFontFile = "Font\\1.fnt";
constexpr const char* kPageFile = "Font\\0\\0_000.png";
constexpr int kPageSide = 64;
constexpr int kMaxLoadedPages = 8;

class FontFuzzEngine : public RecordingEngine {
public:
    FontFuzzEngine()
    {
        AddTexture(kPageFile, kPageSide, kPageSide);
        // The one page texture, shared by every run: fonts never free it.
        m_page = RecordingEngine::Texture_Load(kPageFile, 0);
    }

    void SetFontBytes(const uint8_t* data, size_t size) { m_font.assign(data, data + size); }

    void* Resource_Load(const char* name, uint32_t* size) override
    {
        if (size)
            *size = 0;
        if (name && std::strcmp(name, kNotAFontFile) == 0) {
            if (size)
                *size = 1;
            return std::calloc(1, 1);
        }
        if (!name || std::strcmp(name, kFontFile) != 0)
            return nullptr;
        // Exactly the file's size, so that a read past it is caught.
        void* bytes = std::malloc(m_font.empty() ? 1 : m_font.size());
        if (!bytes)
            return nullptr;
        if (!m_font.empty())
            std::memcpy(bytes, m_font.data(), m_font.size());
        if (size)
            *size = static_cast<uint32_t>(m_font.size());
        return bytes;
    }
    void Resource_Free(void* data) override { std::free(data); }

    EngTexture Texture_Load(const char* name, uint32_t) override
    {
        return name && std::strcmp(name, kPageFile) == 0 ? m_page : 0;
    }
    void Texture_Free(EngTexture) override {}
    int Texture_GetWidth(EngTexture tex, bool) override { return tex == m_page ? kPageSide : 0; }
    int Texture_GetHeight(EngTexture tex, bool) override { return tex == m_page ? kPageSide : 0; }

    // The line is still formatted, so that a format and its arguments that
    // disagree are caught.
    void System_LogV(const char* format, va_list args) override
    {
        char line[512];
        if (format)
            std::vsnprintf(line, sizeof line, format, args);
    }

private:
    std::vector<uint8_t> m_font;
    EngTexture m_page = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FontFuzzEngine* engine = [] {
        auto* e = new FontFuzzEngine();
        e->AddRef();
        engInstall(e);
        return e;
    }();

    // The reader itself, on every input.
    GF::CMemoryInputStream stream(data, size);
    GF::Eng::CFont::FileData description;
    std::string error;
    const bool readable = GF::Eng::CFont::ReadDescription(stream, description, error);
    // The whole load (file, pages, glyph table) and drawing, unless the
    // bytes name many pages: every page is one more turn of the same loop,
    // and thousands of them would only slow the search down.
    if (readable && description.pageCount > kMaxLoadedPages)
        return 0;

    static GF::THolder<GF::Eng::CFont> font(new GF::Eng::CFont());
    engine->SetFontBytes(data, size);
    if (font->Load(0)) {
        static const char16_t text[] = {u'A', u'\\', u'n', u'b', 0xFFFF, 0xD800, u'\\', 0};
        font->GetWidth(text);
        engine->Gfx_BeginScene(0);
        float x = 10.0f, y = 10.0f;
        font->Render(x, y, text, 1);
        engine->Gfx_EndScene();
    }
    font->Load(1);
    engine->ClearRecords();
    return 0;
}
