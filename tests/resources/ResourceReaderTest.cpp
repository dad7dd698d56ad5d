// The 35 script methods, each group run through a small script, and the
// sample content's description script.
#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "framework/resources/AnimationData.h"
#include "framework/resources/ClippingObjectData.h"
#include "framework/resources/ParticleObjectData.h"
#include "framework/resources/Resource.h"
#include "framework/core/Sha256.h"
#include "framework/resources/ResourceReader.h"
#include "framework/resources/ScriptNesting.h"
#include "framework/resources/ScriptString.h"
#include "framework/resources/SoundObjectData.h"
#include "framework/resources/SpriteObjectData.h"
#include "framework/resources/TextSpriteObjectData.h"
#include "framework/resources/TextureSink.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/TempDir.h"

using namespace GF;
using namespace GF::Eng;

namespace {

// Stands in for the texture cache, so the reader's texture and group calls can be read back
// without loading anything; each added texture gets the next index, starting at 0.
class RecordingTextures : public ITextureSink {
public:
    int AddTexture(const std::string& name, const std::string& fileName) override
    {
        names.push_back(name);
        files.push_back(fileName);
        // The index handed back is the texture's position in names, so the first call gets 0, the
        // second 1, and so on.
        return static_cast<int>(names.size()) - 1;
    }
    int GetTextureCount() const override { return static_cast<int>(names.size()); }
    // Groups are plain lists here, so a texture added to a group twice shows up twice and the
    // checks see every call in the order it came.
    void AddToGroup(const std::string& group, int index) override { groups[group].push_back(index); }
    // Nothing is ever loaded through this sink, so every texture handle it returns is 0.
    EngTexture GetTexture(int) override { return 0; }

    // names and files stay in step: entry i of each comes from the same AddTexture call.
    std::vector<std::string> names, files;
    std::map<std::string, std::vector<int>> groups;
};

// Runs body as the inside of FillResource and hands the registry over.
struct Fixture : RecordingEngineTest {
    // Gives the check lambdas, which get only the fixture, access to the engine's recorded log.
    RecordingEngine& Engine() { return engine; }

    // The body is wrapped as the whole of FillResource and run from source, and the filled
    // registry is returned. Load and FillResource failures are recorded as test failures, but the
    // registry is still returned.
    THolder<CResource> Run(const std::string& body)
    {
        engine.AddFile("Animation\\effects.as", "void FillResource(CResourceReader@ r)\n{\n" + body + "\n}\n");
        THolder<CResource> registry(new CResource());
        // Points the registry's texture registrations at the recording sink, so AddTexture and
        // AddToGroup end up in textures where the checks read them.
        registry->SetTextureSink(&textures);
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "effects.bs");
        EXPECT_TRUE(reader->Load());
        EXPECT_TRUE(reader->FillResource());
        return registry;
    }

    // Returns null when the animation is missing, when index is past its object list or when the
    // object at index is some other type, so a check can ASSERT_TRUE on it.
    template <class T>
    T* Data(CResource& r, const std::string& anim, int index)
    {
        auto data = r.GetAnimationData(anim);
        // A negative index is not filtered here, so callers pass only indices from 0 up.
        if (!data || index >= data->GetObjectDataCount())
            return nullptr;
        return dynamic_cast<T*>(data->GetObjectData(index).Get());
    }

    RecordingTextures textures;
    TempDir dir;
};

// Opens module "m" and its animation "a", so object data created after it is found under "m.a".
const std::string kHeader = "r.CreateModule(\"m\"); r.CreateAnimationData(\"a\");\n";

}  // namespace

using ReaderMethods = Fixture;

TEST_F(ReaderMethods, EachGroupFillsWhatItShould)
{
    struct Case {
        const char* group;
        std::string body;
        std::function<void(Fixture&, CResource&)> check;
    };
    // Each case fills a fresh registry from its own script body and then runs its check against
    // that registry and the fixture's recordings.
    const Case cases[] = {
        {"registry entries",
         R"(r.AddFont("f0"); r.AddFont("f1"); r.AddSoundInfo("s0");
            r.AddEngSpriteInfo("img", 3, 1.5f, 2.5f, 10.0f, 20.0f);
            r.AddTextInfo("t", 1, 2, 3, 0x21, 7); r.AddTextFile("ignored");
            r.AddTexture("tex0"); r.AddTexture("tex1");)",
         [](Fixture& f, CResource& r) {
             // Font ids are the order of AddFont calls: "f0" is 0 and "f1" is 1.
             EXPECT_EQ(r.FindFontId("f1"), 1);
             EXPECT_EQ(r.FindFontId("nope"), -1);
             // AddTextFile registers nothing that shows up here; only the one AddSoundInfo name
             // does.
             EXPECT_EQ(r.SoundNames(), std::vector<std::string>{"s0"});
             ASSERT_EQ(r.Images().size(), 1u);
             // The second argument of AddEngSpriteInfo, 3, is stored as the image's texture index.
             EXPECT_EQ(r.Images()[0]->textureIndex, 3);
             EXPECT_FLOAT_EQ(r.Images()[0]->y, 2.5f);
             auto text = r.GetTextDescription(0);
             ASSERT_TRUE(text);
             // The 0x21 passed to AddTextInfo comes back split, with 0x01 as the horizontal align
             // and 0x20 as the vertical.
             EXPECT_EQ(text->GetHorizontalAlign(), 0x01);
             EXPECT_EQ(text->GetVerticalAlign(), 0x20);
             EXPECT_EQ(text->GetLineSpacing(), 3);
             // Only one text info was added, so index 1 and index -1 both give nothing.
             EXPECT_FALSE(r.GetTextDescription(1));
             EXPECT_FALSE(r.GetTextDescription(-1));
             EXPECT_EQ(f.textures.files, (std::vector<std::string>{"Texture\\0", "Texture\\1"}));
         }},
        {"modules and parts",
         R"(r.CreateModule("m"); r.CreateAnimationData("a"); r.AddNamedPart("p", 0, 1000, 2);
            r.AddNamedPart("p", 5, 6, 1); r.CreateModule("n"); r.CreateModule("m");
            r.CreateAnimationData("a"); r.AddNamedPart("q", 1, 2, 3);)",
         [](Fixture&, CResource& r) {
             // CreateModule("m") a second time does not add a module, so "m" and "n" make two.
             EXPECT_EQ(r.GetModuleCount(), 2);
             auto data = r.GetAnimationData("m.a");
             ASSERT_TRUE(data);
             // The second CreateAnimationData("a") under "m" starts a new description, and part
             // "p" from the first is gone.
             EXPECT_FALSE(data->FindNamedPart("p")) << "the later description replaces the earlier";
             auto part = data->FindNamedPart("q");
             ASSERT_TRUE(part);
             // AddNamedPart("q", 1, 2, 3) gives a repeat count of 3 and an end time of 2.
             EXPECT_EQ(part->GetRepeatCount(), 3);
             EXPECT_FLOAT_EQ(part->GetEndTime(), 2.0f);
         }},
        {"sprite keys",
         kHeader + R"(r.AddEngSpriteInfo("i", 4, 0, 0, 1, 1);
            r.CreateSpriteObjectData("spr"); r.AddSpriteIDResource(0, 100); r.AddSpriteIDResource(-1, 50);
            r.AddColor(255, 255, 0, 0, 0, 10); r.AddBlendMode(2, 10); r.AddFlip(1, 10);
            r.AddHotspot(5, 6, 1, 10); r.AddOffset(1, 2, 1, 10); r.AddLayer(3, 10); r.AddOpaque(255, 0, 10);
            r.AddRotate(180.0f, 1, 10); r.AddZoom(100, 50, 0, 10); r.AddSkew(1, 2, 3, 4);
            r.AddSubstAnimation("mod", "anim"); r.AddCommandSubstAnimation("x.y", 300);)",
         [](Fixture& f, CResource& r) {
             auto* d = f.Data<CSpriteObjectData>(r, "m.a", 0);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->GetName(), "spr");
             // Both id keys are kept, the one with image -1 as well; the first key's duration is
             // its 100.
             ASSERT_EQ(d->m_idResource->Get().size(), 2u);
             EXPECT_FLOAT_EQ(d->m_idResource->Get()[0].duration, 100.0f);
             // Image 0 has texture 4, so its id key adds texture 4 to the group named after the
             // module "m"; image -1 adds nothing.
             EXPECT_EQ(f.textures.groups["m"], std::vector<int>{4}) << "only the non-negative image joins the group";
             // AddColor(255, 255, 0, 0, ...) is read as 0 to 255 channels scaled to 0 to 1, which
             // gives a = 1, r = 1 and g = 0.
             const engColor red = d->m_color->Get().at(0).value;
             EXPECT_FLOAT_EQ(red.a, 1.0f);
             EXPECT_FLOAT_EQ(red.r, 1.0f);
             EXPECT_FLOAT_EQ(red.g, 0.0f);
             EXPECT_EQ(d->m_blend->Get().at(0).value, 2);
             EXPECT_EQ(d->m_flip->Get().at(0).value, 1);
             EXPECT_EQ(d->m_hotspot->Get().at(0).mode, 1);
             EXPECT_FLOAT_EQ(d->m_offset->Get().at(0).value.y, 2.0f);
             EXPECT_EQ(d->m_layer->Get().at(0).value, 3);
             EXPECT_FLOAT_EQ(d->m_opaque->Get().at(0).value, 1.0f);
             // 180 degrees is stored as the float nearest pi, so this compares exactly.
             EXPECT_EQ(d->m_rotate->Get().at(0).value, 3.1415927410125732f);
             EXPECT_FLOAT_EQ(d->m_scale->Get().at(0).value.x, 1.0f);
             // Zoom values are percentages: 100 becomes 1.0 and 50 becomes 0.5.
             EXPECT_FLOAT_EQ(d->m_scale->Get().at(0).value.y, 0.5f);
             ASSERT_EQ(d->GetSubstAnimationCount(), 1);
             EXPECT_EQ(d->GetSubstAnimation(0)->GetAnimation(), "anim");
             EXPECT_FALSE(d->GetSubstAnimation(1));
             // The command substitution keeps 300 as its time.
             EXPECT_FLOAT_EQ(d->m_commandSubst->Get().at(0).time, 300.0f);
         }},
        {"text sprite, sound, particle and clipping keys",
         kHeader + R"(r.CreateTextSpriteObjectData("txt"); r.AddTextSpriteIDResource(2, 10);
            r.CreateSoundObjectData("snd"); r.AddSndIDResource(1, 10); r.AddActionSound(4, 20);
            r.AddParamSound(7, 8, 30);
            r.CreateParticleSystem("ignored"); r.AddParticleID(5, 10); r.AddParticleIDSprite(6, 10);
            r.AddParticleCommand(1, 10); r.AddBlendMode(3, 10); r.AddLayer(4, 10); r.AddOffset(1, 1, 0, 10);
            r.AddOpaque(51, 0, 10); r.AddParamModifier(1, 2, 3, 57.2957763671875f, 0.0f, 500.0f, 1000.0f);
            r.CreateClippingObjectData("ignored"); r.AddLayer(9, 10); r.AddHotspot(1, 2, 0, 10);
            r.AddZoom(200, 200, 0, 10); r.AddOffset(3, 4, 0, 10); r.AddParamModifier(0, 1, 1, 1, 1, 1, 1);
            r.AddOpaque(10, 0, 10); r.AddRotate(90.0f, 0, 10);)",
         [](Fixture& f, CResource& r) {
             // The objects are indexed in the order they were created: text sprite 0, sound 1,
             // particle 2, clipping 3.
             auto* text = f.Data<CTextSpriteObjectData>(r, "m.a", 0);
             ASSERT_TRUE(text);
             EXPECT_EQ(text->m_idResource->Get().at(0).value, 2);
             auto* sound = f.Data<CSoundObjectData>(r, "m.a", 1);
             ASSERT_TRUE(sound);
             EXPECT_EQ(sound->GetName(), "snd");
             EXPECT_EQ(sound->m_actionSound->Get().at(0).value, 4);
             // AddParamSound(7, 8, ...) keeps its two values together as one integer point.
             EXPECT_EQ(sound->m_paramSound->Get().at(0).value, (TPoint<int>{7, 8}));
             auto* particle = f.Data<CParticleObjectData>(r, "m.a", 2);
             ASSERT_TRUE(particle);
             // CreateParticleSystem drops its "ignored" argument, so the particle object has an
             // empty name.
             EXPECT_EQ(particle->GetName(), "") << "the script keeps no particle name";
             EXPECT_EQ(particle->m_idResource->Get().at(0).value, 5);
             EXPECT_EQ(particle->m_sprite->Get().at(0).value, 6);
             EXPECT_EQ(particle->m_command->Get().at(0).value, 1);
             EXPECT_EQ(particle->m_blend->Get().at(0).value, 3);
             // An opacity of 51 out of 255 is stored as 0.2.
             EXPECT_FLOAT_EQ(particle->m_opaque->Get().at(0).value, 0.2f);
             EXPECT_EQ(particle->m_layer->Get().at(0).value, 4);
             // The particle's AddOffset adds exactly one key.
             EXPECT_EQ(particle->m_offset->Get().size(), 1u);
             // The degree value 57.2957763671875 becomes 1 radian, and the periods of 500 and 1000
             // become 0.5 and 1.0.
             const CParamModifierData& mod = particle->m_modifiers->Get().at(0);
             EXPECT_FLOAT_EQ(mod.minimum, 1.0f) << "angles turn into radians";
             EXPECT_FLOAT_EQ(mod.periodMin, 0.5f);
             EXPECT_FLOAT_EQ(mod.periodMax, 1.0f);
             auto* clip = f.Data<CClippingObjectData>(r, "m.a", 3);
             ASSERT_TRUE(clip);
             EXPECT_EQ(clip->m_layer->Get().at(0).value, 9);
             EXPECT_FLOAT_EQ(clip->m_hotspot->Get().at(0).value.y, 2.0f);
             EXPECT_FLOAT_EQ(clip->m_scale->Get().at(0).value.x, 2.0f);
             EXPECT_FLOAT_EQ(clip->m_offset->Get().at(0).value.x, 3.0f);
             // The clipping object's AddParamModifier with id 0 adds no modifier.
             EXPECT_TRUE(clip->m_modifiers->Get().empty()) << "modifier id 0 is ignored";
             // At least one of the AddOpaque calls in this script logs this warning.
             EXPECT_TRUE(f.Engine().ContainsLog("Warning: CResourceReader::AddOpaque"));
         }},
        {"calls without their object are ignored",
         R"(r.AddNamedPart("p", 0, 1, 1); r.CreateAnimationData("orphan"); r.CreateSpriteObjectData("s");
            r.AddOffset(1, 1, 0, 1); r.AddSpriteIDResource(99, 1); r.AddSubstAnimation("a", "b");
            r.CreateModule("m"); r.CreateAnimationData("a"); r.CreateSpriteObjectData("s");
            r.AddSpriteIDResource(99, 1); r.AddActionSound(1, 1); r.AddParticleID(1, 1);)",
         [](Fixture& f, CResource& r) {
             // Calls made before any module exists are dropped, the "orphan" animation included,
             // which leaves just "m".
             EXPECT_EQ(r.GetModuleCount(), 1);
             auto* d = f.Data<CSpriteObjectData>(r, "m.a", 0);
             ASSERT_TRUE(d);
             // Image 99 does not exist, yet its id key is added; AddActionSound and AddParticleID
             // do not apply to a sprite object and add nothing to it.
             EXPECT_EQ(d->m_idResource->Get().size(), 1u) << "an image past the list still adds its key";
             // No images are registered at all, so no group entry is made.
             EXPECT_TRUE(f.textures.groups.empty());
         }},
        {"a new module leaves the last module's object",
         kHeader + R"(r.CreateSpriteObjectData("spr"); r.AddLayer(1, 10); r.CreateModule("n");
            r.AddLayer(2, 10); r.AddSubstAnimation("m", "a"); r.AddSpriteIDResource(0, 10);)",
         [](Fixture& f, CResource& r) {
             // After CreateModule("n") no object is current, so the later layer, substitution and
             // id calls all fall away, while the layer key added before stays.
             auto* d = f.Data<CSpriteObjectData>(r, "m.a", 0);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->m_layer->Get().size(), 1u);
             EXPECT_EQ(d->GetSubstAnimationCount(), 0);
             EXPECT_TRUE(d->m_idResource->Get().empty());
         }},
    };
    // Each case starts with an empty sink and an empty log, so counts from earlier cases do not
    // leak into its checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        textures = {};
        engine.ClearRecords();
        auto registry = Run(c.body);
        c.check(*this, *registry);
    }
}

TEST_F(ReaderMethods, CompactedTracksFoldEqualHoldKeysAndLayersDoNot)
{
    // Offsets (0,0) held 100, then (5,5) held 50 and (5,5) held 30; layers are 1 three times, each
    // for 10.
    auto r = Run(kHeader + R"(r.CreateSpriteObjectData("s");
        r.AddOffset(0, 0, 1, 100); r.AddOffset(5, 5, 0, 50); r.AddOffset(5, 5, 0, 30);
        r.AddLayer(1, 10); r.AddLayer(1, 10); r.AddLayer(1, 10);)");
    auto* d = Data<CSpriteObjectData>(*r, "m.a", 0);
    ASSERT_TRUE(d);
    // The two equal (5,5) holds fold into one key of 80, which leaves 2 keys.
    EXPECT_EQ(d->m_offset->Get().size(), 2u);
    // Equal layer keys are not folded, so all 3 remain.
    EXPECT_EQ(d->m_layer->Get().size(), 3u);
    float total = 0;
    for (const auto& key : d->m_offset->Get())
        total += key.duration;
    // 100 + 50 + 30 is 180, before and after folding.
    EXPECT_FLOAT_EQ(total, 180.0f) << "compaction keeps the track's length";
}

// The script's strings as descriptions build names with them: each line
// registers one sound name, read back in order.
TEST_F(ReaderMethods, ScriptStringsJoinCompareAndMeasure)
{
    // Each code fragment is paired with the sound name it must register; the names are compared in
    // order after one run.
    const struct {
        const char* code;
        const char* name;
    } lines[] = {
        {"r.AddSoundInfo(a + b);", "abcd"},
        {"r.AddSoundInfo(a + 7);", "ab7"},
        {"r.AddSoundInfo(-3 + a);", "-3ab"},
        {"r.AddSoundInfo(a + 2.5);", "ab2.5"},
        {"r.AddSoundInfo(0.25 + a);", "0.25ab"},
        {"string c = a; c += b; c += -12; c += 0.5; r.AddSoundInfo(c);", "abcd-120.5"},
        {"string d = \"zz\"; d = b; r.AddSoundInfo(d);", "cd"},
        {"string e(a); r.AddSoundInfo(e);", "ab"},
        {"r.AddSoundInfo(a == \"ab\" ? \"same\" : \"other\");", "same"},
        {"r.AddSoundInfo(a != b ? \"other\" : \"same\");", "other"},
        {"r.AddSoundInfo(a < b ? \"before\" : \"not before\");", "before"},
        {"r.AddSoundInfo(b < a ? \"before\" : \"not before\");", "not before"},
        {"r.AddSoundInfo(a < a ? \"before\" : \"not before\");", "not before"},
        {"r.AddSoundInfo(b > a ? \"after\" : \"not after\");", "after"},
        {"r.AddSoundInfo(\"n\" + int(b.length()) + int((a + b).length()));", "n24"},
        {"string f; r.AddSoundInfo(f.isEmpty() ? \"empty\" : \"full\");", "empty"},
        {"r.AddSoundInfo(a.isEmpty() ? \"empty\" : \"full\");", "full"},
    };
    // a and b are declared once at the top and every fragment below uses them.
    std::string body = "string a = \"ab\"; string b = \"cd\";\n";
    std::vector<std::string> names;
    for (const auto& line : lines) {
        // Each fragment gets its own block, so locals such as c, d, e and f cannot clash between
        // fragments.
        body += std::string("{ ") + line.code + " }\n";
        names.emplace_back(line.name);
    }
    // All fragments run in a single FillResource, so one build covers every string operation.
    THolder<CResource> r = Run(body);
    EXPECT_EQ(r->SoundNames(), names);
}

// A string may reach its length limit exactly, by joining or by growing in
// place; one byte more stops the script.
TEST_F(ReaderMethods, ScriptStringsReachTheirLengthLimitExactly)
{
    // After 21 doublings s holds 2^21 bytes, so s + s, or one more s += s, holds 2^22.
    const std::string build = "string s = \"x\"; for (int i = 0; i < 21; ++i) s += s;\n";
    struct Case {
        const char* name;
        std::string body;
        bool fills;
    };
    // The checks below require 2^22 to be exactly CScriptStrings::kMaxLength: the first two cases
    // reach it, and the other two add one byte past it.
    const Case cases[] = {
        {"joined", build + "string t = s + s; r.AddSoundInfo(\"n\" + int(t.length()));", true},
        {"grown", build + "s += s; r.AddSoundInfo(\"n\" + int(s.length()));", true},
        {"joined and one more", build + "string t = s + s + 1; r.AddSoundInfo(\"too long\");", false},
        {"grown and one more", build + "s += s; s += 1; r.AddSoundInfo(\"too long\");", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.ClearRecords();
        engine.AddFile("Animation\\effects.as", "void FillResource(CResourceReader@ r) {\n" + c.body + "\n}\n");
        THolder<CResource> registry(new CResource());
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "limit.bs");
        // The byte code path is cleared first, so no file from an earlier case is at that path
        // when this case loads.
        std::filesystem::remove(dir / "limit.bs");
        ASSERT_TRUE(reader->Load());
        // Going past the limit ends the run, and FillResource reports that as false.
        EXPECT_EQ(reader->FillResource(), c.fills);
        if (c.fills) {
            EXPECT_EQ(registry->SoundNames(),
                      std::vector<std::string>{"n" + std::to_string(CScriptStrings::kMaxLength)});
        } else {
            EXPECT_TRUE(engine.ContainsLog("a string grew past its length limit"));
            // The script stops before AddSoundInfo, so no name is registered.
            EXPECT_TRUE(registry->SoundNames().empty());
        }
    }
}

TEST_F(ReaderMethods, StuckScriptIsStoppedAndExceptionsAreResults)
{
    // No array type is registered with the script engine, so the build fails and Load returns
    // false.
    engine.AddFile("Animation\\effects.as",
                   "void FillResource(CResourceReader@ r) { array<int> a; }");  // no array type: build fails
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "x.bs");
    EXPECT_FALSE(reader->Load());

    // Dividing by zero raises a script exception during the run; FillResource returns false
    // instead of the process failing.
    engine.AddFile("Animation\\effects.as", "void FillResource(CResourceReader@ r) { int z = 0; int y = 1 / z; }");
    THolder<CResourceReader> second(new CResourceReader(registry.Get()));
    second->SetByteCodePath(dir / "y.bs");
    ASSERT_TRUE(second->Load());
    EXPECT_FALSE(second->FillResource());
}

TEST_F(ReaderMethods, GlobalVariablesRunUnderTheBudgetAndHoldNoReader)
{
    // An initialiser that never ends is stopped like a stuck FillResource,
    // whether the module came from the script or from its byte code.
    engine.AddFile("Animation\\effects.as", R"(
        int Forever() { while (true) {} return 0; }
        int g = Forever();
        void FillResource(CResourceReader@ r) { r.CreateModule("never"); })");
    // The first pass compiles from source and writes stuck.bs; the end of the pass installs that
    // file as Animation\effects.bs with its SHA-256 digest, so the second pass loads byte code.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "compiled" : "from byte code");
        THolder<CResource> registry(new CResource());
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "stuck.bs");
        ASSERT_TRUE(reader->Load());
        EXPECT_EQ(reader->GetLoadSource(),
                  run == 0 ? CResourceReader::ESource::Compiled : CResourceReader::ESource::ByteCode);
        EXPECT_FALSE(reader->FillResource());
        // The global initialiser is stopped before FillResource runs, so no module is created.
        EXPECT_EQ(registry->GetModuleCount(), 0);
        // Installed as the build would have recorded it.
        const std::string made = TempDir::ReadFile(dir / "stuck.bs");
        engine.AddFile("Animation\\effects.bs", made);
        // The digest is the lowercase hex SHA-256 of the exact bytes installed, the same bytes the
        // reader will find.
        CResourceReader::SetInstalledByteCodeDigest(
            GF::Sha256Hex(GF::Sha256({reinterpret_cast<const uint8_t*>(made.data()), made.size()})));
    }
    // The installed byte code and its digest are both removed, so the next load compiles from
    // source again.
    engine.RemoveFile("Animation\\effects.bs");
    CResourceReader::SetInstalledByteCodeDigest({});

    // Globals are initialised before the run, and a global handle to the
    // reader is let go once the script has run.
    engine.AddFile("Animation\\effects.as", R"(
        CResourceReader@ keep;
        string name = "from_global";
        void FillResource(CResourceReader@ r) { @keep = r; r.CreateModule(name); })");
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "keep.bs");
    ASSERT_TRUE(reader->Load());
    ASSERT_TRUE(reader->FillResource());
    EXPECT_EQ(registry->GetModuleName(0), "from_global");
    // A reference count of 1 means only this test's holder still owns the reader once the run is
    // over.
    EXPECT_EQ(reader->GetRefCount(), 1) << "the script's global no longer holds the reader";
}

TEST_F(ReaderMethods, SampleContentScriptBuildsAndFills)
{
    // The script as the content builder joined it from its fragments.
    const std::filesystem::path source = std::filesystem::path(ContentDir()) / "Animation" / "effects.as";
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in) << "no sample content at " << source;
    std::stringstream text;
    text << in.rdbuf();
    // The sample script is served under the same engine path the reader always loads.
    engine.AddFile("Animation\\effects.as", text.str());
    THolder<CResource> registry(new CResource());
    // The recording sink is used, so the sample's textures can be checked without loading any.
    registry->SetTextureSink(&textures);
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    ASSERT_TRUE(reader->Load());
    ASSERT_TRUE(reader->FillResource());
    EXPECT_GT(registry->GetModuleCount(), 0);
    EXPECT_FALSE(registry->Images().empty());
    // The sample registers at least one texture through AddTexture.
    EXPECT_FALSE(textures.names.empty());
}

// MeasureScriptNesting only scans the text: depth is the nesting it measures and conditionals
// counts ?: operators, and brackets inside comments and strings are skipped.
TEST(ScriptNesting, CountsWhatRecursesAndSkipsCommentsAndStrings)
{
    struct Case {
        const char* name;
        std::string text;
        size_t depth;
        size_t conditionals;
    };
    const Case cases[] = {
        {"flat calls", "void F(CResourceReader@ r) { r.A(1); r.B(2); r.C(3); }", 4, 0},
        {"brackets in comments and strings",
         "void F() { // ((((((\n /* [[[[ */ string s = \"((((\\\"((\"; string t = \"\"\"(((\"\"\"; }", 3, 0},
        {"for header semicolons", "void F() { for (int i = 0; i < 3; ++i) x = -i; }", 9, 0},
        {"nested blocks", "void F() { { { { x = 1; } } } }", 6, 0},
        {"else chain is one statement", "void F() { if (a) x; else if (b) x; else if (c) x; else x; y = 1; }", 11, 0},
        {"conditionals", "void F() { x = a ? b : c ? d : e; y = a ? b : c; }", 5, 2},
        {"statements reset", "void F() { x = 1; x = 1; x = 1; x = 1; x = 1; }", 3, 0},
        {"quotes inside a heredoc", "void F() { string t = \"\"\"a \"((((\" b\"\"\"; }", 3, 0},
        {"a name that starts with else", "void F() { if (a) x; elsewhere = 1; y = 1; }", 4, 0},
        {"a statement after a block", "void F() { if (a) { } x = - - - 1; }", 6, 0},
    };
    // Each case checks both counts for one kind of construct.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptNesting nesting = MeasureScriptNesting(c.text);
        EXPECT_EQ(nesting.depth, c.depth);
        EXPECT_EQ(nesting.conditionals, c.conditionals);
    }
}

// Scripts that exhaust the compiler's stack (or, for conditionals, its time)
// are refused before the compiler sees them, at start-up and in "/cr".
// An empty script file: nothing is read past its (empty) bytes, and with no
// FillResource there is nothing to fill.
TEST_F(ReaderMethods, AnEmptyScriptReadsNothingPastItsEnd)
{
    // The file exists but has zero bytes.
    Engine().AddFile("Animation\\effects.as", std::vector<uint8_t>{});
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    // Load is allowed to succeed or fail here; only if it succeeds must FillResource fail, since
    // the script has no FillResource function.
    if (reader->Load()) {
        EXPECT_FALSE(reader->FillResource());
    }
}

TEST_F(ReaderMethods, DeeplyNestedScriptsAreRefusedBeforeCompiling)
{
    // Builds n copies of s back to back.
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::string head = "void FillResource(CResourceReader@ r) { int x = 0; ";
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case nests one construct thousands of levels deep, or chains 2000 conditionals.
    const Case cases[] = {
        {"parentheses", head + "x = " + repeat("(", 30000) + "1" + repeat(")", 30000) + "; }"},
        {"blocks", head + repeat("{", 30000) + "x = 1;" + repeat("}", 30000) + " }"},
        {"nested ifs", head + repeat("if (x == 0) ", 30000) + "x = 1; }"},
        {"else-if chain", head + "if (x == 0) x = 1; " + repeat("else if (x == 1) x = 2; ", 30000) + "}"},
        {"assignments", head + repeat("x = ", 100000) + "1; }"},
        {"unary minus", head + "x = " + repeat("- ", 100000) + "1; }"},
        {"conditionals", head + "x = " + repeat("x == 0 ? 1 : ", 2000) + "1; }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.ClearRecords();
        engine.AddFile("Animation\\effects.as", c.text);
        THolder<CResource> registry(new CResource());
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "nested.bs");
        // Load refuses the text before compiling it and logs "nests too deeply".
        EXPECT_FALSE(reader->Load());
        EXPECT_TRUE(engine.ContainsLog("nests too deeply"));

        // The same text is written to a real file for the standalone Compile path.
        const auto source = dir.WriteFile("nested.as", c.text);
        EXPECT_FALSE(CResourceReader::Compile(source.string(), (dir / "nested-tool.bs").string()));
        // The standalone compile fails the same way and leaves no output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "nested-tool.bs"));
    }
}

// Scripts that would run on for ever, or fill memory, stop with an
// exception: recursion at the call-depth limit, registering loops at the
// run's budget of entries and bytes.
TEST_F(ReaderMethods, RunawayScriptsStopWithinTheirLimits)
{
    // log is the text the run must write; check, when set, looks at what the registry holds after
    // the stop.
    struct Case {
        const char* name;
        std::string text;
        const char* log;
        std::function<void(CResource&)> check;
    };
    const Case cases[] = {
        {"recursion", "void F(int n) { F(n + 1); }\nvoid FillResource(CResourceReader@ r) { F(0); }",
         "Stack overflow", nullptr},
        {"recursion through two functions",
         "void G(int n) { H(n); }\nvoid H(int n) { G(n + 1); }\nvoid FillResource(CResourceReader@ r) { G(0); }",
         "Stack overflow", nullptr},
        {"registering loop", "void FillResource(CResourceReader@ r) { for (;;) r.AddSoundInfo(\"s\"); }",
         "more than",
         [](CResource& r) { EXPECT_EQ(r.SoundNames().size(), CResourceReader::kMaxEntries); }},
        {"registering long names",
         "void FillResource(CResourceReader@ r) { string s = \"x\"; for (int i = 0; i < 20; ++i) s += s;\n"
         "for (;;) r.AddFont(s); }",
         "more than",
         [](CResource& r) {
             // Each name is 2^20 bytes, so the byte budget stops the loop after a couple of
             // hundred fonts, fewer than 257.
             EXPECT_LT(r.Fonts().size(), 257u);
             EXPECT_GT(r.Fonts().size(), 200u);
         }},
        {"doubling a string",
         "void FillResource(CResourceReader@ r) { string s = \"x\"; for (int i = 0; i < 40; ++i) s += s;\n"
         "r.AddFont(s); }",
         "a string grew past its length limit", [](CResource& r) { EXPECT_TRUE(r.Fonts().empty()); }},
        // The engine leaves the loop's string to no one as it stops; the
        // reader frees it (a leak otherwise).
        {"doubling a string in an endless loop",
         "void FillResource(CResourceReader@ r) { string s = \"x\"; for (;;) s += s; }",
         "a string grew past its length limit", [](CResource& r) { EXPECT_TRUE(r.Fonts().empty()); }},
        {"joining a string to itself",
         "void FillResource(CResourceReader@ r) { string s = \"x\"; for (int i = 0; i < 40; ++i) s = s + s + 1;\n"
         "r.AddFont(s); }",
         "a string grew past its length limit", [](CResource& r) { EXPECT_TRUE(r.Fonts().empty()); }},
        {"many long strings at once",
         "void F(const string &in s, int n) { string t = s; F(t, n + 1); }\n"
         "void FillResource(CResourceReader@ r) { string s = \"x\"; for (int i = 0; i < 21; ++i) s += s;\n"
         "F(s, 0); }",
         "the script's strings grew past their memory limit", nullptr},
        {"assigning long strings",
         "void FillResource(CResourceReader@ r) { string s = \"x\"; for (int i = 0; i < 22; ++i) s += s;\n"
         "string a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q;\n"
         "a = s; b = s; c = s; d = s; e = s; f = s; g = s; h = s; i = s; j = s; k = s; l = s; m = s; n = s;\n"
         "o = s; p = s; q = s; r.AddSoundInfo(\"all\"); }",
         "the script's strings grew past their memory limit",
         [](CResource& r) { EXPECT_TRUE(r.SoundNames().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.ClearRecords();
        engine.AddFile("Animation\\effects.as", c.text);
        THolder<CResource> registry(new CResource());
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "runaway.bs");
        std::filesystem::remove(dir / "runaway.bs");
        // Loading succeeds in every case; the limits are only reached while FillResource runs.
        ASSERT_TRUE(reader->Load());
        // Every runaway case ends with FillResource returning false.
        EXPECT_FALSE(reader->FillResource());
        EXPECT_TRUE(engine.ContainsLog(c.log));
        if (c.check)
            c.check(*registry);
        // The registry is cleared before the next case.
        registry->Clear();
    }
}
