// One frame of a loaded kitchen on the recording engine: the first level of
// the sample content with 30 kitchen objects, the cook walking to and fro
// across the floor, the wall clock and the head-up display; the field, the
// cook and the scene are updated and the scene rendered. Goal: below 0.2 ms
// of CPU a frame (about 35 us measured; the recording engine's records are
// emptied after every frame). "allocs_field", "allocs_cook" and
// "allocs_scene" count the allocations of the three updates of one frame in
// the middle of a walk, which must be none (the recording engine's log of
// the draws allocates; the kitchen does not).
//
// The pack (PPP_CONTENT_DIR or the build's content folder) is read with
// libzip and served by the recording engine.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/CountingNew.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/Pers.h"
#include "tests/support/LoadedTextures.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ServePack.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace GF;
using namespace GF::Eng;

constexpr float kFrameMs = 16.0f;
constexpr size_t kObjects = 30;

void BM_KitchenFrame(benchmark::State& state)
{
    RecordingEngine engine;
    ScopedEngine installed(engine);
    engine.SetUnknownTextureSize(64, 64);
    const std::string pack = (std::filesystem::path(ContentDir()) / "resource.dat").string();
    if (!ServePack(engine, pack)) {
        state.SkipWithError("the sample content pack cannot be read");
        return;
    }
    LoadedTextures textures;
    {
        THolder<CGameProperties> properties = GetGameProperties();
        properties->virtualWidth = 800;
        properties->virtualHeight = 600;
    }
    InstallMediaPlayers();
    CResource::Instance()->SetTextureSink(&textures);
    CResource::Instance()->LoadAll();
    THolder<CScene> scene(new CScene());
    LoadObjectDescripts();

    THolder<CGameFieldBase> field(new CGameFieldBase(THolder<IScene>(scene)));
    TAnimationPtr display = scene->CreateAnimationObject("interfaces.interface");
    TAnimationPtr kitchen = scene->CreateAnimationObject("restaurant_1.kitchen");
    if (!display || !kitchen) {
        state.SkipWithError("the kitchen's resources are missing");
        return;
    }
    display->SetPosition(400.0f, 300.0f);
    kitchen->SetPosition(400.0f, 300.0f);
    field->BuildInterface(display, nullptr);
    LevelData level;
    if (!ReadLevelFile(LevelFilePath(1), level) || !field->LoadLevel(std::move(level), 1)) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    field->PrepareScene(kitchen);
    std::vector<THolder<CCookObject>> objects;
    const std::vector<ObjectRecord>& records = field->GetLevel().objects;
    for (size_t i = 0; i < kObjects && !records.empty(); ++i) {
        ObjectRecord record = records[i % records.size()];
        record.x += static_cast<float>(i / records.size()) * 12.0f;
        objects.push_back(CreateCookObject(record, THolder<IScene>(scene)));
    }
    THolder<CPers> cook = CPers::Create(field->GetGeometry(), THolder<IScene>(scene));

    bool right = true;
    auto frame = [&] {
        if (cook->GetState() != CPers::State::Walking) {
            cook->WalkTo({right ? 14.5f : 1.5f, right ? 13.5f : 2.5f});
            right = !right;
        }
        field->Update(kFrameMs);
        cook->Update(kFrameMs);
        scene->Update(kFrameMs);
        scene->Render();
    };
    for (int warm = 0; warm < 200; ++warm)
        frame();
    // The recording engine keeps every call it is given: its records are
    // emptied every frame, so that they do not pile up in the timed loop.
    for (auto _ : state) {
        frame();
        engine.ClearRecords();
    }

    // One frame in the middle of a walk.
    cook->WalkTo({14.5f, 13.5f});
    for (int i = 0; i < 5; ++i)
        frame();
    // The updates alone: the recording engine's bookkeeping of the draws
    // (it keeps every call) is the rendering's, not the kitchen's.
    long long before = bench::g_allocations.load();
    field->Update(kFrameMs);
    state.counters["allocs_field"] = static_cast<double>(bench::g_allocations.load() - before);
    before = bench::g_allocations.load();
    cook->Update(kFrameMs);
    state.counters["allocs_cook"] = static_cast<double>(bench::g_allocations.load() - before);
    before = bench::g_allocations.load();
    scene->Update(kFrameMs);
    state.counters["allocs_scene"] = static_cast<double>(bench::g_allocations.load() - before);

    cook.Reset();
    objects.clear();
    field->DetachInterface();
    field.Reset();
    scene->Reset();
    scene.Reset();
    ReleaseObjectDescripts();
    CGameSound::ReleaseInstance();
    CResource::Instance()->Clear();
    textures.Clear();
    ReleaseProcessWide();
    ReleaseCoreSingletons();
}

BENCHMARK(BM_KitchenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
