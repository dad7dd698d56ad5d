// The guarded byte code of the description script: header checks, the
// compile → save → load round trip, fallbacks from damaged or stale byte
// code, and the "/cr" compile tool.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "framework/core/Sha256.h"
#include "framework/resources/ByteCodeFile.h"
#include "framework/resources/BinaryStreamCompilerHelp.h"
#include "framework/resources/BinaryStreamHelp.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceReader.h"
#include "tests/support/ChildRun.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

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

// Damages a module's byte code so that the script library's loader dies on
// it (found by trying every byte): a count early in the module's data set to
// 0 makes the loader index an empty array, which aborts the process.
void CrashingPayload(std::vector<uint8_t>& payload)
{
    ASSERT_GT(payload.size(), 6u);
    payload[6] = 0;
}

// The stamp byte code of `script` made by this build carries.
CByteCodeFile::Stamp StampOf(const std::string& script)
{
    THolder<CResourceReader> reader(new CResourceReader(nullptr));
    EXPECT_TRUE(reader->RegisterInterface());
    return reader->GetStamp(CByteCodeFile::HashScript(script));
}

}  // namespace

TEST(ByteCodeFile, WrapUnwrapAndRefusals)
{
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5, 6, 7, 8};
    const CByteCodeFile::Stamp stamp{CByteCodeFile::HashScript("script"), 0x1111, 0x2222};
    const auto good = CByteCodeFile::Wrap(payload, stamp);
    ASSERT_EQ(good.size(), CByteCodeFile::kHeaderSize + payload.size());

    auto ok = CByteCodeFile::Unwrap(good, stamp, true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::vector<uint8_t>(ok.payload.begin(), ok.payload.end()), payload);
    CByteCodeFile::Stamp noScript = stamp;
    noScript.script = 0;
    EXPECT_TRUE(CByteCodeFile::Unwrap(good, noScript, false)) << "without a script the hash is not compared";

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
        {"another library build", [](auto& b) { b[20] ^= 0x01; }},
        {"another interface", [](auto& b) { b[35] ^= 0x80; }},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(CByteCodeFile::Unwrap(bytes, stamp, true)) << c.what;
    }
    // Library and interface are compared even without a script.
    for (size_t at : {20u, 28u}) {
        auto bytes = good;
        bytes[at] ^= 0x01;
        EXPECT_FALSE(CByteCodeFile::Unwrap(bytes, noScript, false)) << at;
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

// The installed byte code this build would have recorded: `bytes` (none
// when empty).
void RecordInstalled(const std::vector<uint8_t>& bytes)
{
    CResourceReader::SetInstalledByteCodeDigest(bytes.empty() ? std::string() : GF::Sha256Hex(GF::Sha256(bytes)));
}

class ByteCodeLoad : public RecordingEngineTest {
protected:
    ByteCodeLoad() { RecordInstalled({}); }
    ~ByteCodeLoad() override { RecordInstalled({}); }

    // Runs a reader over the engine's files into a fresh registry, with
    // `dir` as its cache.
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
    ASSERT_TRUE(CByteCodeFile::Unwrap(byteCode, StampOf(kScript), true));

    // The next start takes the cached byte code.
    THolder<CResource> second(new CResource());
    EXPECT_EQ(Run(*second), CResourceReader::ESource::CachedByteCode);
    EXPECT_EQ(Take(*first), Take(*second));

    // Byte code installed with the game comes first (when it is the file
    // the build recorded).
    std::filesystem::remove(dir / "effects.bs");
    engine.AddFile("Animation\\effects.bs", byteCode);
    RecordInstalled(byteCode);
    THolder<CResource> third(new CResource());
    EXPECT_EQ(Run(*third), CResourceReader::ESource::ByteCode);
    EXPECT_EQ(Take(*first), Take(*third));
    EXPECT_EQ(Take(*third).animations, std::vector<std::string>{"title"});
    EXPECT_FALSE(std::filesystem::exists(dir / "effects.bs")) << "nothing compiled, nothing cached";
}

TEST_F(ByteCodeLoad, DamagedStaleOrForeignByteCodeFallsBackToCompiling)
{
    engine.AddFile("Animation\\effects.as", kScript);
    {
        THolder<CResource> registry(new CResource());
        Run(*registry);
    }
    const auto good = Written();
    ASSERT_GT(good.size(), CByteCodeFile::kHeaderSize + 16);
    const std::vector<uint8_t> payload(good.begin() + CByteCodeFile::kHeaderSize, good.end());

    // Damage inside the payload with a header rewritten to match would reach
    // the library; these are the damages the header must catch.
    std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged;
    auto truncated = good;
    truncated.resize(good.size() / 2);
    damaged.emplace_back("truncated", truncated);
    auto flipped = good;
    flipped[good.size() - 5] ^= 0x40;
    damaged.emplace_back("flipped", flipped);
    damaged.emplace_back("raw library byte code", payload);
    damaged.emplace_back("garbage", std::vector<uint8_t>(300, 0xAB));
    CByteCodeFile::Stamp other = StampOf(kScript);
    other.library ^= 1;
    damaged.emplace_back("another library build", CByteCodeFile::Wrap(payload, other));
    other = StampOf(kScript);
    other.interface ^= 1;
    damaged.emplace_back("another interface", CByteCodeFile::Wrap(payload, other));

    for (const bool fromInstall : {true, false}) {
        for (const auto& [what, bytes] : damaged) {
            SCOPED_TRACE(std::string(what) + (fromInstall ? " installed" : " cached"));
            if (fromInstall) {
                // Even a file the build had recorded must pass the header.
                std::filesystem::remove(dir / "effects.bs");
                engine.AddFile("Animation\\effects.bs", bytes);
                RecordInstalled(bytes);
            } else {
                engine.RemoveFile("Animation\\effects.bs");
                dir.WriteFile("effects.bs", std::string(bytes.begin(), bytes.end()));
            }
            THolder<CResource> registry(new CResource());
            EXPECT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
            EXPECT_EQ(registry->GetModuleCount(), 1);
            EXPECT_EQ(Written(), good) << "fresh byte code goes to the cache";
        }
    }

    // The script changed since the byte code was made: the new script wins.
    engine.AddFile("Animation\\effects.bs", good);
    RecordInstalled(good);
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

// An empty script file (a block of no bytes, with nothing after it) is a
// script without descriptions: nothing is read past the block, and there is
// nothing to fill the registry with.
TEST_F(ByteCodeLoad, AnEmptyScriptIsReadWithinItsBlock)
{
    engine.AddFile("Animation\\effects.as", "");
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    if (reader->Load()) {
        EXPECT_FALSE(reader->FillResource());
    }
    EXPECT_EQ(registry->GetModuleCount(), 0);
}

// The game's own byte code lives in the user's cache folder, private to the
// user, never in the data folder.
TEST_F(ByteCodeLoad, CompiledByteCodeIsCachedInThePrivateCacheFolder)
{
    engine.AddFile("Animation\\effects.as", kScript);
    const std::filesystem::path cache = dir / "cache";
    ScopedEnv xdg("XDG_CACHE_HOME", cache.string());
    const std::filesystem::path folder = cache / "Pan Pan Pasta";
    auto start = [&] {
        THolder<CResource> registry(new CResource());
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        EXPECT_TRUE(reader->Load());
        EXPECT_TRUE(reader->FillResource());
        EXPECT_EQ(registry->GetModuleCount(), 1);
        return reader->GetLoadSource();
    };
    EXPECT_EQ(start(), CResourceReader::ESource::Compiled);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "effects.bs"));
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(start(), CResourceReader::ESource::CachedByteCode);

    // A folder the game made with wider rights is narrowed again.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    EXPECT_EQ(start(), CResourceReader::ESource::CachedByteCode);
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // A link in the folder's place is not a cache: nothing is read or
    // written through it.
    std::filesystem::remove_all(folder);
    const std::filesystem::path elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, folder);
    EXPECT_EQ(start(), CResourceReader::ESource::Compiled);
    EXPECT_EQ(start(), CResourceReader::ESource::Compiled);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

// Byte code whose header checks out (stamps and checksum made for it) but
// whose payload makes the script library's loader die: the first start dies
// in the library, the next one finds the cache marked as being loaded,
// throws it away with a log line and compiles the script.
TEST_F(ByteCodeLoad, ACacheThatKillsTheLibraryIsThrownAwayAtTheNextStart)
{
    engine.AddFile("Animation\\effects.as", kScript);
    {
        THolder<CResource> registry(new CResource());
        ASSERT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
    }
    const auto good = Written();
    ASSERT_GT(good.size(), CByteCodeFile::kHeaderSize + 16);
    std::vector<uint8_t> payload(good.begin() + CByteCodeFile::kHeaderSize, good.end());
    CrashingPayload(payload);
    dir.WriteFile("effects.bs", [&] {
        const auto crafted = CByteCodeFile::Wrap(payload, StampOf(kScript));
        return std::string(crafted.begin(), crafted.end());
    }());
    const auto mark = dir / "effects.bs.loading";

    // The first start, in a child: it does not come back from the library.
    const int first = RunInChild(
        [&] {
            THolder<CResource> registry(new CResource());
            THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
            reader->SetByteCodePath(dir / "effects.bs");
            reader->Load();
            reader->FillResource();
            return 0;
        },
        60);
    EXPECT_NE(first, 0) << "the crafted byte code no longer kills the library's loader";
    EXPECT_TRUE(std::filesystem::exists(mark)) << "the mark stays behind a start that died";

    // The second start recovers and leaves a good cache and no mark.
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        engine.ClearRecords();
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), start == 2 ? CResourceReader::ESource::Compiled
                                             : CResourceReader::ESource::CachedByteCode);
        EXPECT_EQ(Take(*registry).animations, std::vector<std::string>{"title"});
        EXPECT_EQ(engine.ContainsLog("the last start stopped while it loaded the cached byte code"), start == 2);
        EXPECT_FALSE(std::filesystem::exists(mark));
        EXPECT_EQ(Written(), good);
    }

    // A mark left over beside a good cache is trusted as well: the cache
    // goes whatever it holds.
    dir.WriteFile("effects.bs.loading", "");
    THolder<CResource> registry(new CResource());
    EXPECT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
    EXPECT_FALSE(std::filesystem::exists(mark));
}

// Installed byte code that is not the file this build recorded never
// reaches the script library, whatever its header says: a forgery with its
// stamps and checksum made to match (whose payload would stop the process
// inside the library) leaves the first start playing on the compiled
// script; without a script the start fails naming the byte code. The
// recorded file loads, and a start that died on it (its mark left behind)
// makes the next one compile instead.
TEST_F(ByteCodeLoad, InstalledByteCodeLoadsOnlyWhenItIsTheFileTheBuildRecorded)
{
    engine.AddFile("Animation\\effects.as", kScript);
    {
        THolder<CResource> registry(new CResource());
        ASSERT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
    }
    const auto good = Written();
    std::filesystem::remove(dir / "effects.bs");
    ASSERT_GT(good.size(), CByteCodeFile::kHeaderSize + 16);
    std::vector<uint8_t> payload(good.begin() + CByteCodeFile::kHeaderSize, good.end());
    CrashingPayload(payload);
    const auto forged = CByteCodeFile::Wrap(payload, StampOf(kScript));
    ASSERT_TRUE(CByteCodeFile::Unwrap(forged, StampOf(kScript), true)) << "the forgery passes the header";
    const auto mark = dir / "effects.bs.installed.loading";
    const auto start = [&] {
        THolder<CResource> registry(new CResource());
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "effects.bs");
        const bool played = reader->Load() && reader->FillResource();
        return played && reader->GetLoadSource() == CResourceReader::ESource::Compiled ? 0 : 1;
    };

    // The build recorded the good file, or none at all.
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "the good file recorded" : "none recorded");
        RecordInstalled(recorded ? good : std::vector<uint8_t>());
        std::filesystem::remove(dir / "effects.bs");
        engine.ClearRecords();
        engine.AddFile("Animation\\effects.bs", forged);
        // The first start (in a child, so that a start that dies shows here).
        EXPECT_EQ(RunInChild(start, 60), 0) << "the forged byte code reached the library";
        EXPECT_FALSE(std::filesystem::exists(mark));
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), CResourceReader::ESource::CachedByteCode);
        EXPECT_EQ(Take(*registry).animations, std::vector<std::string>{"title"});
        EXPECT_TRUE(engine.ContainsLog("Animation\\effects.bs is not the byte code this game was built with"));

        // Without the script there is nothing to play: the start fails,
        // naming the installed byte code.
        engine.RemoveFile("Animation\\effects.as");
        THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
        reader->SetByteCodePath(dir / "effects.bs");
        EXPECT_FALSE(reader->Load());
        EXPECT_STREQ(reader->GetFailureFile(), CResourceReader::kByteCodeName);
        EXPECT_NE(reader->GetFailure().find("not the byte code this game was installed with"), std::string::npos);
        engine.AddFile("Animation\\effects.as", kScript);

        // The good file itself loads only when it is the one recorded.
        engine.AddFile("Animation\\effects.bs", good);
        THolder<CResource> again(new CResource());
        EXPECT_EQ(Run(*again), recorded ? CResourceReader::ESource::ByteCode
                                        : CResourceReader::ESource::CachedByteCode);
        EXPECT_FALSE(std::filesystem::exists(mark));
    }

    // A start that died on the recorded file left its mark: the next one
    // does not load it again, and compiles.
    RecordInstalled(good);
    std::filesystem::remove(dir / "effects.bs");
    dir.WriteFile("effects.bs.installed.loading",
                  std::to_string(CByteCodeFile::HashScript(
                      std::string_view(reinterpret_cast<const char*>(good.data()), good.size()))) +
                      "\n");
    engine.ClearRecords();
    THolder<CResource> registry(new CResource());
    EXPECT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
    EXPECT_TRUE(engine.ContainsLog("the last start stopped while it loaded the installed byte code"));
    engine.RemoveFile("Animation\\effects.as");
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    EXPECT_FALSE(reader->Load());
    EXPECT_NE(reader->GetFailure().find("stopped the game's last start"), std::string::npos);
}

// The cache is read only when it may be the game's own: a mark that is not
// a file goes for good instead of making every start compile; a cache that
// another user may write is not loaded; a huge cache is refused on its
// header, before it is read whole.
TEST_F(ByteCodeLoad, TheCacheIsReadOnlyWhenItMayBeTheGamesOwn)
{
    engine.AddFile("Animation\\effects.as", kScript);
    {
        THolder<CResource> registry(new CResource());
        ASSERT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
    }
    const auto good = Written();

    // A folder in the mark's place.
    const auto mark = dir / "effects.bs.loading";
    std::filesystem::create_directories(mark / "inside");
    for (const auto expected : {CResourceReader::ESource::Compiled, CResourceReader::ESource::CachedByteCode}) {
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), expected);
        EXPECT_FALSE(std::filesystem::exists(mark));
    }

    // Writable by the group or by anyone: compiled, and written anew.
    for (const auto wide : {std::filesystem::perms::group_write, std::filesystem::perms::others_write}) {
        std::filesystem::permissions(dir / "effects.bs", wide, std::filesystem::perm_options::add);
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), CResourceReader::ESource::Compiled);
        EXPECT_TRUE(engine.ContainsLog("another user owns it or may write it"));
        EXPECT_EQ(Written(), good);
    }

    // A cache just under the size cap whose header is not ours: refused
    // without reading it (the child's memory stays far below its size).
    const int child = RunInChild(
        [&] {
            const std::filesystem::path big = dir / "effects.bs";
            std::filesystem::remove(big);
            dir.WriteFile("effects.bs", std::string(CByteCodeFile::kHeaderSize, 'x'));
            std::filesystem::resize_file(big, CResourceReader::kMaxByteCodeSize - 1);
            struct rusage before{};
            getrusage(RUSAGE_SELF, &before);
            THolder<CResource> registry(new CResource());
            THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
            reader->SetByteCodePath(big);
            if (!reader->Load() || reader->GetLoadSource() != CResourceReader::ESource::Compiled)
                return 1;
            struct rusage after{};
            getrusage(RUSAGE_SELF, &after);
            // ru_maxrss is in KiB: the file is 256 MiB.
            return after.ru_maxrss - before.ru_maxrss < 64 * 1024 ? 0 : 2;
        },
        60);
    EXPECT_EQ(child, 0);
}

// A script far larger than any description is refused before the library
// compiles it (a script of a million calls aborts the library's compiler).
TEST_F(ByteCodeLoad, AScriptOverTheSizeCapIsNotCompiled)
{
    std::string script = "void FillResource(CResourceReader@ r)\n{\n";
    const std::string call = "    r.AddFont(\"main\");\n";
    while (script.size() <= CResourceReader::kMaxScriptSize)
        script += call;
    script += "}\n";
    engine.AddFile("Animation\\effects.as", script);
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    EXPECT_FALSE(reader->Load());
    EXPECT_TRUE(engine.ContainsLog("more than the"));
    EXPECT_FALSE(std::filesystem::exists(dir / "effects.bs"));
    // The cap stands well above the game's own description.
    const std::string content = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Animation" / "effects.as");
    EXPECT_LT(content.size() * 8, CResourceReader::kMaxScriptSize);
}

TEST(CompileTool, WritesGuardedByteCodeOnlyOnSuccess)
{
    TempDir dir;
    const auto source = dir.WriteFile("effects.as", kScript);
    const auto destination = dir / "effects.bs";
    ASSERT_TRUE(CResourceReader::Compile(source.string(), destination.string()));
    const auto bytes = Bytes(TempDir::ReadFile(destination));
    // Lines are joined with "\n", as the tool reads them.
    EXPECT_TRUE(CByteCodeFile::Unwrap(bytes, StampOf(kScript), true));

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
    // The byte code's rights follow the umask, as a tool's output does.
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t old = umask(mask);
        const auto out = dir / ("umask" + std::to_string(mask) + ".bs");
        EXPECT_TRUE(CResourceReader::Compile(source.string(), out.string()));
        umask(old);
        EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(out).permissions()) & 0777, 0666 & ~mask) << mask;
    }
    const auto unwritable = dir / "no-such-folder" / "out.bs";
    EXPECT_FALSE(CResourceReader::Compile(source.string(), unwritable.string()));
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

// A FIFO as the source would block the tool for ever, and the source named
// as the destination would be replaced by its byte code.
TEST(CompileTool, RefusesAFifoSourceAndWritingOverTheSource)
{
    TempDir dir;
    const auto source = dir.WriteFile("effects.as", kScript);
    EXPECT_FALSE(CResourceReader::Compile(source.string(), source.string()));
    EXPECT_EQ(TempDir::ReadFile(source), kScript);
    const auto link = dir / "link.as";
    std::filesystem::create_symlink(source, link);
    EXPECT_FALSE(CResourceReader::Compile(source.string(), link.string()));
    EXPECT_EQ(TempDir::ReadFile(source), kScript);
    EXPECT_FALSE(std::filesystem::exists(dir / "effects.as.bak"));

    const auto fifo = dir / "fifo.as";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(RunInChild([&] { return CResourceReader::Compile(fifo.string(), (dir / "out.bs").string()) ? 1 : 0; }, 10),
              0)
        << "the tool blocked on the FIFO";
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bs"));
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
        RecordInstalled(Bytes(TempDir::ReadFile(made)));
        THolder<CResource> registry(new CResource());
        EXPECT_EQ(Run(*registry), CResourceReader::ESource::ByteCode) << c.what;
        EXPECT_EQ(Take(*registry).animations, std::vector<std::string>{"title"}) << c.what;
    }
}
