// The kitchen run on the numbers the level reader accepts: the input picks a
// level's time, thresholds, floor, orders (recipes of the sample content,
// any patience, customer and kind) and objects (names of the first kitchen,
// any position, angle, scale, layer and alpha); what the reader accepts is
// played for one to four seconds on the real engine (offscreen, silent) with
// clicks the input places. The reader's own fuzz target only reads; hostile numbers
// that load do their harm in play.
//
// Needs PPP_DATA_DIR naming a folder with the built sample content
// (build/<dir>/content).
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryOutputStream.h"
#include "framework/core/TextConvert.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/field/GameField.h"
#include "platform/Engine.h"
#include "tests/support/LoadedTextures.h"

using namespace GF;

namespace {

const char* const kRecipes[] = {"recepts.recepts_001", "recepts.recepts_002", "recepts.recepts_003",
                                "recepts.recepts_004", "no.such_recipe"};
const char* const kObjects[] = {"Devices.saucepan", "Devices.electric_stove_6", "product_meat.meat_133",
                                "product_other.other_012", "product_spicery.spiceri_018",
                                "product_vegetables.vegetables_092", "product_vegetables.vegetables_112",
                                "no.such_object"};

struct World {
    IEngine* engine = nullptr;
    LoadedTextures textures;
    THolder<Eng::CScene> scene{new Eng::CScene()};
    std::string levelPath;
};

World* MakeWorld()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("PPP_LOG", "/dev/null", 0);
    const char* data = std::getenv("PPP_DATA_DIR");
    if (data == nullptr || *data == '\0') {
        std::fprintf(stderr, "fuzz_kitchen_play: set PPP_DATA_DIR to the built sample content\n");
        std::abort();
    }
    auto* world = new World();
    world->engine = engCreate(ENG_VERSION);
    world->engine->System_SetStateInt(ENG_STATE_SCREENWIDTH, 800);
    world->engine->System_SetStateInt(ENG_STATE_SCREENHEIGHT, 600);
    world->engine->System_SetStateBool(ENG_STATE_WINDOWED, true);
    if (!world->engine->System_Initiate() || !world->engine->Resource_AttachPack("resource.dat", nullptr))
        std::abort();
    const THolder<CGameProperties> properties = GetGameProperties();
    properties->virtualWidth = 800;
    properties->virtualHeight = 600;
    Eng::InstallMediaPlayers();
    Eng::CResource::Instance()->SetTextureSink(&world->textures);
    if (!Eng::CResource::Instance()->LoadAll())
        std::abort();
    LoadObjectDescripts();
    LoadRecepts();
    const char* tmp = std::getenv("TMPDIR");
    world->levelPath = std::string(tmp && *tmp ? tmp : "/tmp") + "/ppp-fuzz-level-" + std::to_string(getpid()) + ".bin";
    // The level is read from this file (the level editor's redirect); the
    // object descriptions and recipes were read above, from the pack.
    properties->SetString("TestLevelFromLevelEditor", Utf8ToUtf16(world->levelPath));
    return world;
}

// A level file from the input: mostly sane numbers, any of them hostile.
std::vector<uint8_t> LevelFrom(FuzzedDataProvider& in)
{
    CMemoryOutputStream out;
    auto number = [&](float sane) { return in.ConsumeBool() ? sane : in.ConsumeFloatingPoint<float>(); };
    auto integer = [&](int32_t sane) { return in.ConsumeBool() ? sane : in.ConsumeIntegral<int32_t>(); };
    WriteString(out, "restaurant_1.kitchen");
    WriteFloatLE(out, number(20000.0f));
    WriteInt32LE(out, integer(3));
    WriteInt32LE(out, integer(6));
    WriteInt32LE(out, integer(9));
    const float quad[8] = {170, 300, 630, 300, 90, 560, 710, 560};
    for (const float v : quad)
        WriteFloatLE(out, number(v));
    const uint8_t ignored = 0;
    out.Write(&ignored, 1);
    std::vector<uint8_t> floor(256, 0);
    for (uint8_t& cell : floor)
        cell = in.ConsumeBool() && in.ConsumeBool() && in.ConsumeBool() ? 1 : 0;
    out.Write(floor.data(), floor.size());
    const int16_t orders = in.ConsumeIntegralInRange<int16_t>(-1, 12);
    WriteInt16LE(out, orders);
    for (int i = 0; i < orders; ++i) {
        WriteString(out, in.PickValueInArray(kRecipes));
        WriteInt32LE(out, integer(30));
        WriteInt32LE(out, integer(40));
        WriteInt32LE(out, integer(1 + i % 20));
        const int32_t kinds[] = {0, 0, 0, 1, 2, 3, 4, 100, 7};
        WriteInt32LE(out, in.ConsumeBool() ? in.PickValueInArray(kinds) : in.ConsumeIntegral<int32_t>());
    }
    const int16_t objects = in.ConsumeIntegralInRange<int16_t>(0, 16);
    WriteInt16LE(out, objects);
    for (int i = 0; i < objects; ++i) {
        WriteString(out, in.PickValueInArray(kObjects));
        WriteFloatLE(out, number(60.0f + 40.0f * static_cast<float>(i)));
        WriteFloatLE(out, number(230.0f));
        WriteFloatLE(out, number(0.0f));
        WriteFloatLE(out, number(1.0f));
        WriteFloatLE(out, number(1.0f));
        WriteInt32LE(out, integer(120 + i));
        WriteFloatLE(out, number(1.0f));
    }
    return out.GetBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World* world = MakeWorld();
    FuzzedDataProvider in(data, size);
    const std::vector<uint8_t> level = LevelFrom(in);
    if (FILE* f = std::fopen(world->levelPath.c_str(), "wb")) {
        std::fwrite(level.data(), 1, level.size(), f);
        std::fclose(f);
    }
    THolder<CGameField> field(CreateGameField(THolder<IScene>(world->scene)));
    field->SetHintTable(GetHintTable());
    const TAnimationPtr display = world->scene->CreateAnimationObject("interfaces.interface");
    if (display) {
        display->SetPosition(400.0f, 300.0f);
        display->PlayByName("all", 0, false);
    }
    // The clicks the input puts where it says, each taken by the frame it
    // is given to or dropped after it.
    struct FuzzInput final : IFieldInput {
        TPoint<float> Pointer() const override { return pointer; }
        bool TakeClick() override { return std::exchange(pressed, false); }
        TPoint<float> pointer{0.0f, 0.0f};
        bool pressed = false;
    } input;
    field->SetInput(&input);
    field->BuildInterface(display, nullptr);
    LevelData record;
    if (ReadLevelFile(LevelFilePath(1), record) && field->LoadLevel(std::move(record), 1)) {
        const TAnimationPtr kitchen = world->scene->CreateAnimationObject("restaurant_1.kitchen");
        if (kitchen) {
            kitchen->SetPosition(400.0f, 300.0f);
            field->PrepareScene(kitchen);
        }
        // One to four seconds of play, with clicks where the input puts
        // them: short plays keep each input cheap, so that the run tries
        // many levels (a hostile level does its harm early, or its time
        // says it ends early).
        const int frames = in.ConsumeIntegralInRange<int>(20, 80);
        for (int frame = 0; frame < frames && !field->IsLevelOver(); ++frame) {
            if (in.remaining_bytes() > 0 && in.ConsumeIntegralInRange<int>(0, 7) == 0) {
                const float x = in.ConsumeFloatingPointInRange<float>(-50.0f, 850.0f);
                input.pointer = {x, in.ConsumeFloatingPointInRange<float>(-50.0f, 650.0f)};
                input.pressed = true;
            }
            field->Update(50.0f);
            world->scene->Update(50.0f);
            input.pressed = false;
        }
    }
    field->DetachInterface();
    field->SetInput(nullptr);
    field.Reset();
    world->scene->Reset();
    return 0;
}
