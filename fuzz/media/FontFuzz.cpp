// Feeds arbitrary bytes to the font loader as "Font\0.fnt" and, when they
// load, measures and draws a text with every code unit class.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/core/Holder.h"
#include "framework/media/Font.h"
#include "tests/support/RecordingEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RecordingEngine* engine = [] {
        auto* e = new RecordingEngine();
        e->AddRef();
        e->AddTexture("Font\\0\\0_000.png", 64, 64);
        e->SetUnknownTextureSize(0, 0);
        engInstall(e);
        return e;
    }();
    engine->ClearRecords();
    engine->AddFile("Font\\0.fnt", std::span<const uint8_t>(data, size));

    GF::THolder<GF::Eng::CFont> font(new GF::Eng::CFont());
    if (font->Load(0)) {
        static const char16_t text[] = {u'A', u'\\', u'n', u'b', 0xFFFF, 0xD800, u'\\', 0};
        font->GetWidth(text);
        engine->Gfx_BeginScene(0);
        float x = 10.0f, y = 10.0f;
        font->Render(x, y, text, 1);
        engine->Gfx_EndScene();
    }
    return 0;
}
