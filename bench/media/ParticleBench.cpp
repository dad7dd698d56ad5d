// Particle systems: one frame of ten systems of up to 500 particles each,
// stepped (dying particles replaced by new ones, so emission runs every
// frame) and drawn, over an engine that keeps no records: its quads and
// random numbers cost what a real engine's calls cost the framework.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/media/ParticleSystem.h"
#include "tests/support/ScopedEngine.h"

namespace {

// The recording engine with the calls that particles make answered without
// keeping anything.
class QuietEngine : public RecordingEngine {
public:
    void Gfx_RenderQuad(const EngineQuad* quad) override { m_quads += quad != nullptr; }
    float Random_Float(float min, float max) override
    {
        m_seed = m_seed * 214013u + 2531011u;
        return min + (max - min) * static_cast<float>((m_seed >> 16) & 0x7FFF) / 32767.0f;
    }
    int Random_Int(int min, int max) override { return min + static_cast<int>(Random_Float(0.0f, 1.0f) * float(max - min)); }
    long long Quads() const { return m_quads; }

private:
    unsigned m_seed = 1;
    long long m_quads = 0;
};

engParticleSystemInfo BusySystem(engSprite* sprite)
{
    engParticleSystemInfo info;
    info.sprite = sprite;
    // About 700 births a second against lives of 0.5 to 1 s: the pool stays
    // full and every step emits the particles that died.
    info.nEmission = 700;
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = 0.5f;
    info.fParticleLifeMax = 1.0f;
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
    QuietEngine engine;
    ScopedEngine installed(engine);
    engSprite sprite(0, 0.0f, 0.0f, 16.0f, 16.0f);
    std::vector<std::unique_ptr<engParticleSystem>> systems;
    for (int i = 0; i < 10; ++i) {
        systems.push_back(std::make_unique<engParticleSystem>(BusySystem(&sprite), 50.0f));
        systems.back()->FireAt(80.0f * static_cast<float>(i), 300.0f);
    }
    // Two seconds of frames: the pools fill and deaths begin.
    for (int frame = 0; frame < 100; ++frame)
        for (auto& system : systems)
            system->Update(0.02f);
    const long long quadsBefore = engine.Quads();
    for (auto _ : state) {
        for (auto& system : systems) {
            system->Update(0.02f);
            system->Render();
        }
    }
    int alive = 0;
    for (auto& system : systems)
        alive += system->GetParticlesAlive();
    state.counters["particles"] = alive;
    state.counters["quads_per_frame"] =
        state.iterations() ? double(engine.Quads() - quadsBefore) / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_TenSystemsOf500)->Unit(benchmark::kMicrosecond);

}  // namespace
