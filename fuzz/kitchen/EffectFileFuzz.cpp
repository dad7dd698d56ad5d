// The ".fgp" effect reader: any bytes as an effect file, read and then run
// for a few steps and drawn, so that hostile tables, counts and numbers are
// exercised too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzEngine.h"
#include "game/common/effects/ParticleManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingEngine* const engine = FuzzEngine();
    auto effect = std::make_unique<CParticleManager>();
    effect->LoadFromMemory(data, size, "fuzz");
    effect->SetTexture(1);
    effect->SetEmitterPosition(100.0f, 100.0f);
    engine->Gfx_BeginScene(0);
    for (int i = 0; i < 12; ++i) {
        effect->UpdateParticles(0.05f);
        effect->DrawParticles();
    }
    engine->Gfx_EndScene();
    engine->ClearRecords();
    return 0;
}
