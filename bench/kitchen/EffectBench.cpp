// The game's particle effects: one frame of 20 effects of 1000 live particles
// each, stepped and drawn, on the recording engine. Also counts the
// allocations the effects make in a steady frame of updates, which must be
// none (the recording engine's own bookkeeping of draws is left out).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/CountingNew.h"
#include "game/common/effects/ParticleManager.h"
#include "tests/support/ScopedEngine.h"

namespace {

void BM_TwentyEffectsOf1000(benchmark::State& state)
{
    RecordingEngine engine;
    ScopedEngine installed(engine);
    std::vector<std::unique_ptr<CParticleManager>> effects;
    for (int i = 0; i < 20; ++i) {
        auto effect = std::make_unique<CParticleManager>();
        CParticleManager::Header& h = effect->EditHeader();
        h.emissionRate = 100000.0f;  // refills every freed slot at once
        h.lifetimeMin = 1.0f;
        h.lifetimeMax = 3.0f;
        h.spreadX = h.spreadY = 50.0f;
        h.jitterX = h.jitterY = 5.0f;
        h.startColour[3] = 255.0f;
        effect->SetTexture(1);
        effect->SetEmitterPosition(40.0f * static_cast<float>(i), 300.0f);
        effect->AddBounceLine(0.0f, 500.0f, 800.0f, 500.0f);
        effect->UpdateParticles(0.016f);
        effects.push_back(std::move(effect));
    }
    for (int warm = 0; warm < 10; ++warm)
        for (auto& effect : effects)
            effect->UpdateParticles(0.016f);
    const long before = bench::g_allocations.load();
    for (auto& effect : effects)
        effect->UpdateParticles(0.016f);
    state.counters["allocs_per_update"] = static_cast<double>(bench::g_allocations.load() - before);

    engine.Gfx_BeginScene(0);
    engine.ClearRecords();
    for (auto _ : state) {
        for (auto& effect : effects) {
            effect->UpdateParticles(0.016f);
            effect->DrawParticles();
        }
        state.PauseTiming();
        engine.ClearRecords();
        state.ResumeTiming();
    }
    state.counters["live"] = static_cast<double>(effects[0]->GetLiveCount());
    engine.Gfx_EndScene();
}
BENCHMARK(BM_TwentyEffectsOf1000)->Unit(benchmark::kMicrosecond);

}  // namespace
