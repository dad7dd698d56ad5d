// The outline reader: the description script run for its animations' named
// and drawn parts alone, beside the registry's reader on the sample content,
// its look-ups as the registry looks up, and scripts it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/resources/AnimationData.h"
#include "framework/resources/AnimationDataMap.h"
#include "framework/resources/AnimationOutline.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceReader.h"
#include "framework/resources/TextureSink.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

using namespace GF;
using namespace GF::Eng;

namespace {

// Only counts: each added texture takes the next index from 0, and every lookup gives texture 0,
// so the registry fills without real images.
class OutlineTextures : public ITextureSink {
public:
    int AddTexture(const std::string&, const std::string&) override { return m_count++; }
    int GetTextureCount() const override { return m_count; }
    void AddToGroup(const std::string&, int) override {}
    EngTexture GetTexture(int) override { return 0; }

private:
    int m_count = 0;
};

// Returns an empty string when the sample file is missing, which the test reports.
std::string SampleScript()
{
    std::ifstream in(std::filesystem::path(ContentDir()) / "Animation" / "effects.as", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct OutlineBesideRegistry : RecordingEngineTest {
    TempDir dir;
};

// Every animation the registry's reader makes from the sample script is in
// the outline, and none besides, with the same named parts.
TEST_F(OutlineBesideRegistry, SampleScriptGivesTheRegistrysAnimationsAndParts)
{
    const std::string script = SampleScript();
    ASSERT_FALSE(script.empty()) << "no sample content in " << ContentDir();
    // The registry's reader loads through the engine's file map, so the script is stored under the
    // name it reads.
    engine.AddFile("Animation\\effects.as", script);
    OutlineTextures textures;
    THolder<CResource> registry(new CResource());
    registry->SetTextureSink(&textures);
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    // Any byte code the reader writes goes into the test's temporary folder.
    reader->SetByteCodePath(dir / "effects.bs");
    ASSERT_TRUE(reader->Load());
    ASSERT_TRUE(reader->FillResource());

    CAnimationOutlines outlines;
    ASSERT_TRUE(outlines.Read(script)) << outlines.GetFailure();
    size_t animations = 0;
    // Counting every animation in the registry and comparing the total with the outline's count at
    // the end shows the outline holds no extras.
    for (int m = 0; m < registry->GetModuleCount(); ++m) {
        const std::string& module = registry->GetModuleName(m);
        const CAnimationDataMap* map = registry->FindModule(module);
        ASSERT_NE(map, nullptr) << module;
        for (int a = 0; a < map->GetCount(); ++a) {
            ++animations;
            const std::string& name = map->GetName(a);
            SCOPED_TRACE(module + "." + name);
            const THolder<IAnimationData> data = map->Find(name);
            const auto* described = dynamic_cast<const CAnimationData*>(data.Get());
            ASSERT_NE(described, nullptr);
            const AnimationOutline* outline = outlines.Find(module, name);
            ASSERT_NE(outline, nullptr);
            EXPECT_EQ(static_cast<int>(outline->parts.size()), described->GetNamedPartCount());
            for (const OutlinePart& part : outline->parts) {
                const THolder<INamedPart> named = data->FindNamedPart(part.name.c_str());
                ASSERT_TRUE(named) << part.name;
                // Part names can repeat, so the registry's answer is compared with the first part
                // of that name.
                const OutlinePart& first = *outline->FindPart(part.name);
                EXPECT_EQ(first.start, named->GetStartTime()) << part.name;
                EXPECT_EQ(first.end, named->GetEndTime()) << part.name;
                EXPECT_EQ(first.repeat, named->GetRepeatCount()) << part.name;
            }
        }
    }
    EXPECT_GT(animations, 0u);
    EXPECT_EQ(outlines.AnimationCount(), animations);
}

// Modules made again, animations described again, names with and without
// a module, the first part of a name, and a drawn part's first described
// substitution.
TEST(AnimationOutline, LooksUpAsTheRegistryDoes)
{
    // "orphan" comes before any module. Module "a" is opened twice, "x" is in both modules, and
    // "w" is described in "a" twice. The part's substitutions name a missing animation, then b.y,
    // then x.
    const std::string script = R"(
void FillResource(CResourceReader@ r)
{
    r.CreateAnimationData("orphan");
    r.CreateModule("a");
    r.CreateAnimationData("x");
    r.AddNamedPart("p", 0, 100, 1);
    r.AddNamedPart("p", 5, 6, 2);
    r.CreateSpriteObjectData("_part");
    r.AddSubstAnimation("b", "missing");
    r.AddSubstAnimation("b", "y");
    r.CreateSoundObjectData("_sound");
    r.AddSubstAnimation("b", "x");
    r.CreateTextSpriteObjectData("_label");
    r.CreateAnimationData("w");
    r.AddNamedPart("old", 0, 10, 1);
    r.CreateModule("b");
    r.CreateAnimationData("y");
    r.AddNamedPart("q", 10, 20, -1);
    r.CreateAnimationData("x");
    r.CreateModule("a");
    r.CreateAnimationData("w");
    r.AddNamedPart("new", 0, 50, 1);
}
)";
    LogCapture log;
    CAnimationOutlines outlines;
    ASSERT_TRUE(outlines.Read(script)) << outlines.GetFailure();
    EXPECT_TRUE(log.Contains("\"orphan\" outside a module"));
    // The orphan is logged and dropped, leaving four animations.
    EXPECT_EQ(outlines.AnimationCount(), 4u) << "a.x, a.w, b.y, b.x";

    const AnimationOutline* ax = outlines.Find("a.x");
    ASSERT_NE(ax, nullptr);
    ASSERT_NE(ax->FindPart("p"), nullptr);
    EXPECT_EQ(ax->FindPart("p")->end, 100.0f) << "the first part of a name";
    EXPECT_EQ(ax->FindPart("p")->repeat, 1);
    // Only sprite and text parts become children, in order; the sound part does not.
    ASSERT_EQ(ax->children.size(), 2u) << "sprites and texts only";
    EXPECT_EQ(ax->children[0].name, "_part");
    EXPECT_EQ(ax->children[1].name, "_label");
    // "missing" is skipped as not described, so b.y is taken, and the later "x" is never reached.
    EXPECT_EQ(outlines.Content(*ax, "_part"), outlines.Find("b", "y")) << "the first substitution described";
    EXPECT_EQ(outlines.Content(*ax, "_label"), nullptr) << "no substitution";
    EXPECT_EQ(outlines.Content(*ax, "_sound"), nullptr) << "not a drawn part";

    // Without a module, modules are searched in creation order, so "a" comes first.
    EXPECT_EQ(outlines.Find("x"), ax) << "without a module: the first module that has it";
    EXPECT_EQ(outlines.Find("y"), outlines.Find("b.y"));
    ASSERT_NE(outlines.Find("b.x"), nullptr);
    EXPECT_NE(outlines.Find("b.x"), ax);
    EXPECT_EQ(outlines.Find("b.w"), nullptr);
    EXPECT_EQ(outlines.Find("c.x"), nullptr);
    EXPECT_EQ(outlines.Find("orphan"), nullptr);

    const AnimationOutline* aw = outlines.Find("a", "w");
    ASSERT_NE(aw, nullptr);
    // The second description of "w", after "a" is reopened, replaces the first.
    EXPECT_EQ(aw->FindPart("old"), nullptr) << "described again: the later description replaces it";
    ASSERT_NE(aw->FindPart("new"), nullptr);
    EXPECT_EQ(outlines.Find("b.y")->FindPart("q")->repeat, -1);
}

// Scripts that cannot be had: each one fails with a logged reason and
// leaves no outline, also after an earlier read that succeeded.
TEST(AnimationOutline, RefusedScriptsLeaveNothing)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each case pairs a script with the text its failure must contain: missing entry point, build
    // errors, a runtime stop, an endless loop, deep nesting and oversize input.
    const Case cases[] = {
        {"no FillResource", "void Other(CResourceReader@ r) {}", "no FillResource"},
        {"not a script", "void FillResource(CResourceReader@ r) { r.CreateModule(\"a\") }", "does not build"},
        {"an unknown method", "void FillResource(CResourceReader@ r) { r.CreateModul(\"a\"); }", "does not build"},
        {"an exception half way",
         "void FillResource(CResourceReader@ r) { r.CreateModule(\"a\"); r.CreateAnimationData(\"x\");\n"
         "int z = 0; z = 1 / z; }",
         "stopped"},
        {"a registering loop",
         "void FillResource(CResourceReader@ r) { r.CreateModule(\"a\"); for (;;) r.AddLayer(0, 0); }", "stopped"},
        {"nested too deeply",
         "void FillResource(CResourceReader@ r) { int x = " + std::string(400, '(') + "1" + std::string(400, ')') +
             "; }",
         "nests too deeply"},
        {"too large", std::string(CResourceReader::kMaxScriptSize + 1, ' '), "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAnimationOutlines outlines;
        // A successful read comes first, so each case also shows that a failed read discards
        // earlier results.
        ASSERT_TRUE(outlines.Read("void FillResource(CResourceReader@ r) { r.CreateModule(\"m\"); "
                                  "r.CreateAnimationData(\"kept\"); }"));
        ASSERT_EQ(outlines.AnimationCount(), 1u);
        LogCapture log;
        EXPECT_FALSE(outlines.Read(c.text));
        EXPECT_EQ(outlines.AnimationCount(), 0u);
        EXPECT_EQ(outlines.Find("m.kept"), nullptr);
        EXPECT_NE(outlines.GetFailure().find(c.reason), std::string::npos) << outlines.GetFailure();
        EXPECT_TRUE(log.Contains("Animation outline")) << "logged";
    }
}

}  // namespace
