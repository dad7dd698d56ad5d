// The guarded byte code of the description script: header checks, the
// compile → save → load round trip, fallbacks from damaged or stale byte
// code, and the "/cr" compile tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "framework/resources/ByteCodeFile.h"
#include "framework/resources/BinaryStreamCompilerHelp.h"
#include "framework/resources/BinaryStreamHelp.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceReader.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/TempDir.h"

using namespace GF;
using namespace GF::Eng;

namespace {

const std::string kScript = R"(
void FillResource(CResourceReader@ r)
{
    r.AddFont("main");
    r.AddSoundInfo("click");
    r.AddEngSpriteInfo("logo", 0, 1.0f, 2.0f, 30.0f, 40.0f);
    r.CreateModule("menu");
    r.CreateAnimationData("title");
    r.AddNamedPart("show", 0, 500, 1);
    r.CreateSpriteObjectData("logo");
    r.AddSpriteIDResource(0, 100);
    r.AddOffset(10, 20, 0, 100);
}
)";

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

struct Snapshot {
    std::vector<std::string> modules;
    std::vector<std::string> animations;
    size_t fonts = 0, images = 0, sounds = 0;

    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(CResource& r)
{
    Snapshot s;
    for (int m = 0; m < r.GetModuleCount(); ++m) {
        s.modules.push_back(r.GetModuleName(m));
        for (int a = 0; a < r.GetAnimationCount(r.GetModuleName(m)); ++a)
            s.animations.push_back(r.GetAnimationName(r.GetModuleName(m), a));
    }
    s.fonts = r.Fonts().size();
    s.images = r.Images().size();
    s.sounds = r.SoundNames().size();
    return s;
}

}  // namespace

TEST(ByteCodeFile, WrapUnwrapAndRefusals)
{
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint64_t hash = CByteCodeFile::HashScript("script");
    const auto good = CByteCodeFile::Wrap(payload, hash);
    ASSERT_EQ(good.size(), CByteCodeFile::kHeaderSize + payload.size());

    auto ok = CByteCodeFile::Unwrap(good, true, hash);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::vector<uint8_t>(ok.payload.begin(), ok.payload.end()), payload);
    EXPECT_TRUE(CByteCodeFile::Unwrap(good, false, 0)) << "without a script the hash is not compared";

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"header cut", [](auto& b) { b.resize(CByteCodeFile::kHeaderSize - 1); }},
        {"payload cut", [](auto& b) { b.pop_back(); }},
        {"extra byte", [](auto& b) { b.push_back(0); }},
        {"bad magic", [](auto& b) { b[0] ^= 0xFF; }},
        {"payload flipped", [](auto& b) { b.back() ^= 0x01; }},
        {"length field huge", [](auto& b) { b[7] = 0xFF; }},
        {"stale script", [](auto& b) { b[12] ^= 0x01; }},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(CByteCodeFile::Unwrap(bytes, true, hash)) << c.what;
    }
}

TEST(BinaryStreamHelp, ReadsStopAtTheEndOfData)
{
    const std::vector<uint8_t> data = {1, 2, 3};
    CBinaryStreamHelp stream(data);
    uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(stream.Read(buffer, 2), 2);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_LT(stream.Read(buffer, 2), 0) << "only one byte remains";
    EXPECT_EQ(buffer[0], 0) << "a refused read leaves no stale bytes";
    EXPECT_EQ(stream.Read(buffer, 1), 1);
    EXPECT_LT(stream.Read(buffer, 1), 0);
    EXPECT_EQ(stream.Write(data.data(), 3), 3);
    EXPECT_EQ(stream.Output(), data);
}

TEST(BinaryStreamHelp, CompilerStreamHasNothingToReadAndCollectsWrites)
{
    CBinaryStreamCompilerHelp stream;
    uint8_t buffer[2] = {9, 9};
    EXPECT_EQ(stream.Read(buffer, 0), 0);
    EXPECT_LT(stream.Read(buffer, 2), 0);
    EXPECT_LT(stream.Write(nullptr, 2), 0);
    const std::vector<uint8_t> data = {4, 5};
    EXPECT_EQ(stream.Write(data.data(), 2), 2);
    EXPECT_EQ(stream.Write(data.data(), 2), 2);
    EXPECT_EQ(stream.Output(), (std::vector<uint8_t>{4, 5, 4, 5}));
}

class ByteCodeLoad : public RecordingEngineTest {
protected:
    // Runs a reader over the engine's files into a fresh registry.
    CResourceReader::ESource Run(CResource& registry)
    {
        THolder<CResourceReader> reader(new CResourceReader(&registry));
        reader->SetByteCodePath(dir / "effects.bs");
        EXPECT_TRUE(reader->Load());
        EXPECT_TRUE(reader->FillResource());
        return reader->GetLoadSource();
    }

    std::vector<uint8_t> Written() const
    {
        const std::string s = TempDir::ReadFile(dir / "effects.bs");
        return Bytes(s);
    }

    TempDir dir;
};

TEST_F(ByteCodeLoad, RoundTripGivesTheSameRegistry)
{
    engine.AddFile("Animation\\effects.as", kScript);
    THolder<CResource> first(new CResource());
    EXPECT_EQ(Run(*first), CResourceReader::ESource::Compiled);
    const auto byteCode = Written();
    ASSERT_FALSE(byteCode.empty());
    ASSERT_TRUE(CByteCodeFile::Unwrap(byteCode, true, CByteCodeFile::HashScript(kScript)));

    engine.AddFile("Animation\\effects.bs", byteCode);
    THolder<CResource> second(new CResource());
    EXPECT_EQ(Run(*second), CResourceReader::ESource::ByteCode);
    EXPECT_EQ(Take(*first), Take(*second));
    EXPECT_EQ(Take(*second).animations, std::vector<std::string>{"title"});
}

TEST_F(ByteCodeLoad, DamagedOrStaleByteCodeFallsBackToCompiling)
{
    engine.AddFile("Animation\\effects.as", kScript);
    {
        THolder<CResource> registry(new CResource());
        Run(*registry);
    }
    const auto good = Written();
    ASSERT_GT(good.size(), CByteCodeFile::kHeaderSize + 16);

    // Damage inside the payload with a header rewritten to match would reach
    // the library; these are the damages the header must catch.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged;
    auto truncated = good;
    truncated.resize(good.size() / 2);
    damaged.emplace_back("truncated", truncated);
    auto flipped = good;
    flipped[good.size() - 5] ^= 0x40;
    damaged.emplace_back("flipped", flipped);
    damaged.emplace_back("raw library byte code", std::vector<uint8_t>(good.begin() + CByteCodeFile::kHeaderSize, good.end()));
    damaged.emplace_back("garbage", std::vector<uint8_t>(300, 0xAB));

    for (const auto& [what, bytes] : damaged) {
        engine.AddFile("Animation\\effects.bs", bytes);
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), CResourceReader::ESource::Compiled) << what;
        EXPECT_EQ(registry->GetModuleCount(), 1) << what;
        EXPECT_EQ(Written(), good) << what << ": fresh byte code replaces the damaged one";
    }

    // The script changed since the byte code was made: the new script wins.
    engine.AddFile("Animation\\effects.bs", good);
    std::string changed = kScript;
    changed.replace(changed.find("\"menu\""), 6, "\"game\"");
    engine.AddFile("Animation\\effects.as", changed);
    THolder<CResource> registry(new CResource());
    EXPECT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
    EXPECT_EQ(registry->GetModuleName(0), "game");
}

TEST_F(ByteCodeLoad, FailedBuildWritesNoByteCode)
{
    engine.AddFile("Animation\\effects.as", "void FillResource(CResourceReader@ r) { r.NoSuchMethod(); }");
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    EXPECT_FALSE(reader->Load());
    EXPECT_FALSE(reader->FillResource());
    EXPECT_FALSE(std::filesystem::exists(dir / "effects.bs"));
    EXPECT_EQ(registry->GetModuleCount(), 0);
}

TEST(CompileTool, WritesGuardedByteCodeOnlyOnSuccess)
{
    TempDir dir;
    const auto source = dir.WriteFile("effects.as", kScript);
    const auto destination = dir / "effects.bs";
    ASSERT_TRUE(CResourceReader::Compile(source.string(), destination.string()));
    const auto bytes = Bytes(TempDir::ReadFile(destination));
    // Lines are joined with "\n", as the tool reads them.
    EXPECT_TRUE(CByteCodeFile::Unwrap(bytes, true, CByteCodeFile::HashScript(kScript)));

    struct Case {
        const char* what;
        std::string source;
    };
    const Case failures[] = {
        {"missing source", (dir / "missing.as").string()},
        {"script that does not build", dir.WriteFile("bad.as", "void FillResource(int").string()},
    };
    for (const Case& c : failures) {
        const auto out = dir / (std::string(c.what) + ".bs");
        EXPECT_FALSE(CResourceReader::Compile(c.source, out.string())) << c.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
    const auto unwritable = dir / "no-such-folder" / "out.bs";
    EXPECT_FALSE(CResourceReader::Compile(source.string(), unwritable.string()));
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

class CompileToolAndGame : public ByteCodeLoad {};

TEST_F(CompileToolAndGame, ToolByteCodeIsTakenForTheSameScriptWhateverItsLineEnds)
{
    std::string crlf;
    for (char c : kScript)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"line feeds", kScript},
        {"carriage returns and line feeds", crlf},
        {"no line end after the last line", kScript.substr(0, kScript.size() - 1)},
    };
    for (const Case& c : cases) {
        const auto source = dir.WriteFile("tool.as", c.script);
        const auto made = dir / "tool.bs";
        ASSERT_TRUE(CResourceReader::Compile(source.string(), made.string())) << c.what;
        engine.AddFile("Animation\\effects.as", c.script);
        engine.AddFile("Animation\\effects.bs", TempDir::ReadFile(made));
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), CResourceReader::ESource::ByteCode) << c.what;
        EXPECT_EQ(Take(*registry).animations, std::vector<std::string>{"title"}) << c.what;
    }
}
