// Particle systems: one frame of ten systems of 500 live particles each,
// stepped and drawn, over the recording engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/media/ParticleSystem.h"
#include "tests/support/ScopedEngine.h"

namespace {

engParticleSystemInfo FullSystem(engSprite* sprite)
{
    engParticleSystemInfo info;
    info.sprite = sprite;
    info.nEmission = 25000;  // refills the pool every step
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = 1000.0f;
    info.fParticleLifeMax = 1000.0f;
    info.fSpread = 6.2831855f;
    info.fSpeedMin = 0.5f;
    info.fSpeedMax = 2.0f;
    info.fGravityMin = 1.0f;
    info.fGravityMax = 3.0f;
    info.fRadialAccelMin = -1.0f;
    info.fRadialAccelMax = 1.0f;
    info.fTangentialAccelMin = -1.0f;
    info.fTangentialAccelMax = 1.0f;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 0.2f;
    info.fSpinStart = 1.0f;
    info.colColorStart = engColor(1.0f, 0.8f, 0.2f, 1.0f);
    info.colColorEnd = engColor(1.0f, 0.2f, 0.1f, 0.0f);
    return info;
}

void BM_TenSystemsOf500(benchmark::State& state)
{
    RecordingEngine engine;
    ScopedEngine installed(engine);
    engSprite sprite(0, 0.0f, 0.0f, 16.0f, 16.0f);
    std::vector<std::unique_ptr<engParticleSystem>> systems;
    for (int i = 0; i < 10; ++i) {
        systems.push_back(std::make_unique<engParticleSystem>(FullSystem(&sprite), 50.0f));
        systems.back()->FireAt(80.0f * static_cast<float>(i), 300.0f);
        systems.back()->Update(0.02f);
    }
    for (auto _ : state) {
        for (auto& system : systems) {
            system->Update(0.02f);
            system->Render();
        }
        // The recording engine keeps every call; forget them each frame.
        engine.ClearRecords();
    }
    int alive = 0;
    for (auto& system : systems)
        alive += system->GetParticlesAlive();
    state.counters["particles"] = alive;
}
BENCHMARK(BM_TenSystemsOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
