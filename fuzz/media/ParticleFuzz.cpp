// The ".psi" reader: any bytes as a particle-system file, decoded and then
// run for a few steps and drawn, so that hostile descriptions (huge
// emissions, non-numbers, zero lives) are exercised too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/media/ParticleSystem.h"
#include "fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingEngine* const engine = FuzzEngine();
    engine->AddFile("Particle\\0.psi", std::string(reinterpret_cast<const char*>(data), size));
    engParticleSystemInfo info;
    if (engParticleSystemInfo::Load(engine, "Particle\\0.psi", info)) {
        engSprite sprite(0, 0.0f, 0.0f, 8.0f, 8.0f);
        info.sprite = &sprite;
        engParticleSystem system(info, 50.0f);
        system.FireAt(100.0f, 100.0f);
        for (int i = 0; i < 8; ++i) {
            system.Update(0.02f);
            system.MoveTo(100.0f + i, 100.0f, i % 2 == 0);
        }
        system.Render();
    }
    engine->ClearRecords();
    return 0;
}
