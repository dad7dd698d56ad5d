// The level reader on the built sample pack, in a program that links no
// engine: every restaurant level loads with its recipes, object kinds and
// animation lengths, and bad packs, files and scripts are refused with a log
// line instead of a crash or a half-read level.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/load/AnimationFrames.h"
#include "game/kitchen/load/KitchenLevelSource.h"
#include "platform/ZipReader.h"
#include "tests/support/EngineLibraries.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::string BuiltPack()
{
    return std::string(PPP_CONTENT_BUILD_DIR) + "/resource.dat";
}

// A folder of its own under the system's temporary folder, removed after.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ppp-load-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The process log goes to a file of the test's while it lives.
class CapturedLog {
public:
    CapturedLog() : m_file(m_folder.Path() / "log.txt")
    {
        if (const char* old = std::getenv("PPP_LOG"))
            m_old = old;
        ::setenv("PPP_LOG", m_file.c_str(), 1);
    }
    ~CapturedLog()
    {
        if (m_old)
            ::setenv("PPP_LOG", m_old->c_str(), 1);
        else
            ::unsetenv("PPP_LOG");
    }
    std::string Text() const
    {
        std::ifstream in(m_file);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    ScratchFolder m_folder;
    std::filesystem::path m_file;
    std::optional<std::string> m_old;
};

// Every entry of a zip archive, read whole.
Entries ReadZip(const std::string& path)
{
    Entries entries;
    ZipReader zip;
    std::string error;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !zip.Open(fd, error))
        return entries;
    for (size_t i = 0; i < zip.Entries().size(); ++i) {
        std::vector<uint8_t> bytes;
        if (zip.Read(i, uint64_t{1} << 30, "", bytes, error))
            entries.emplace_back(zip.Entries()[i].name, std::move(bytes));
    }
    return entries;
}

void Put16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// A zip archive of the entries, stored without compression.
std::string MakeZip(const Entries& entries)
{
    std::string data;
    std::string directory;
    for (const auto& [name, bytes] : entries) {
        const uint32_t crc = static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
        const auto size = static_cast<uint32_t>(bytes.size());
        const auto offset = static_cast<uint32_t>(data.size());
        std::string header;
        Put32(header, 0x04034b50);
        Put16(header, 20);
        Put16(header, 0);
        Put16(header, 0);
        Put16(header, 0);
        Put16(header, 0);
        Put32(header, crc);
        Put32(header, size);
        Put32(header, size);
        Put16(header, static_cast<uint32_t>(name.size()));
        Put16(header, 0);
        data += header + name;
        data.append(bytes.begin(), bytes.end());
        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, static_cast<uint32_t>(name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += name;
    }
    std::string end;
    Put32(end, 0x06054b50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<uint32_t>(entries.size()));
    Put16(end, static_cast<uint32_t>(entries.size()));
    Put32(end, static_cast<uint32_t>(directory.size()));
    Put32(end, static_cast<uint32_t>(data.size()));
    Put16(end, 0);
    return data + directory + end;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<uint8_t>* FindEntry(Entries& entries, const std::string& name)
{
    for (auto& [entryName, bytes] : entries)
        if (entryName == name)
            return &bytes;
    return nullptr;
}

// The source opened once on the built pack: its script is compiled once.
class KitchenLevelSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_source = new KitchenLevelSource();
        s_opened = s_source->Open(BuiltPack());
    }
    static void TearDownTestSuite()
    {
        delete s_source;
        s_source = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_opened) << BuiltPack() << ": " << s_source->GetFailure(); }

    static KitchenLevelSource* s_source;
    static bool s_opened;
};

KitchenLevelSource* KitchenLevelSourceTest::s_source = nullptr;
bool KitchenLevelSourceTest::s_opened = false;

// Every level of the sample content loads: its record, the recipes of its
// orders, its objects' kinds as the steps need them, its floor, and the
// animation lengths, each one a frame count at the game's frame times.
TEST_F(KitchenLevelSourceTest, EveryRestaurantLevelLoads)
{
    EXPECT_GT(s_source->RecipeCount(), 0u);
    EXPECT_GT(s_source->ObjectDescriptCount(), 0u);
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        KitchenLevelSource::Level level;
        ASSERT_TRUE(s_source->LoadLevel(n, level));
        EXPECT_EQ(level.number, n);
        const LevelData& record = level.record;
        EXPECT_GT(record.time, 0.0f);
        EXPECT_FALSE(record.orders.empty());
        EXPECT_FALSE(record.objects.empty());
        EXPECT_EQ(record.restColumn, 8);
        EXPECT_EQ(record.restRow, record.hasSpecialOrder ? 10 : 9);
        EXPECT_TRUE(std::equal(level.floor.begin(), level.floor.end(), record.floorBlock.begin()));

        std::set<std::string> stores;
        std::set<std::string> devices;
        const KitchenObjects::KindLookup kinds = s_source->Kinds();
        for (const ObjectRecord& object : record.objects) {
            const KitchenObjects::Kind kind = kinds(object.name);
            if (kind == KitchenObjects::Kind::Store)
                stores.insert(object.name);
            else if (KitchenObjects::IsDevice(kind))
                devices.insert(object.name);
        }
        const OrderBook::RecipeLookup recipes = s_source->Recipes();
        for (const OrderRecord& order : record.orders) {
            const GF::THolder<CRecept> recipe = recipes(order.recipe);
            ASSERT_TRUE(recipe) << order.recipe;
            for (const RecipeIngredient& step : recipe->ingredients) {
                const std::set<std::string>& from = step.workTime == 0 ? stores : devices;
                EXPECT_EQ(from.count(step.objectName), 1u) << order.recipe << " needs " << step.objectName;
            }
        }

        const AnimationLengths& timings = level.timings.animations;
        for (const float length : {timings.plateOpenMs, timings.plateShowMs, timings.flapWorkMs,
                                   timings.levelCompleteMs[1], timings.levelCompleteMs[4]}) {
            EXPECT_GT(length, 0.0f);
            EXPECT_LE(length, 10000.0f);
            EXPECT_GT(AnimationFinishFrame(length, 40.0f), 0);
            EXPECT_GT(AnimationFinishFrame(length, 16.0f), 0);
        }

        const KitchenSession session = s_source->MakeSession(level);
        EXPECT_EQ(session.GetObjects().Count(), static_cast<int>(record.objects.size()));
        EXPECT_EQ(session.GetTimings().animations.plateOpenMs, timings.plateOpenMs);
        EXPECT_EQ(session.GetTimings().animations.LevelCompleteMs(2), timings.levelCompleteMs[2]);
    }
}

// The sample content's lengths, and the frame each animation reports its end
// at the game's 40 ms frame and at a 16 ms one.
TEST_F(KitchenLevelSourceTest, AnimationLengthsOfTheSampleContent)
{
    KitchenLevelSource::Level level;
    ASSERT_TRUE(s_source->LoadLevel(1, level));
    struct Case {
        const char* what;
        float length;
        float expected;
        int at40;
        int at16;
    };
    const Case cases[] = {
        {"plate _open", level.timings.animations.plateOpenMs, 300.0f, 9, 20},
        {"plate _show", level.timings.animations.plateShowMs, 300.0f, 9, 20},
        {"order flap _work", level.timings.animations.flapWorkMs, 100.0f, 4, 8},
        {"level-complete banner all, rank 1", level.timings.animations.levelCompleteMs[1], 2500.0f, 64, 158},
        {"level-complete banner all, rank 4", level.timings.animations.levelCompleteMs[4], 2500.0f, 64, 158},
        {"plate _closed", level.timings.animations.plateClosedMs, 100.0f, 4, 8},
        {"plate _work", level.timings.animations.plateWorkMs, 800.0f, 21, 51},
        {"plate _swich", level.timings.animations.plateSwitchMs, 300.0f, 9, 20},
        // The award text's length, which the level clock stands for.
        {"star award text all, rank 1", level.timings.animations.starTextMs[1], 2500.0f, 64, 158},
        {"star award text all, rank 4", level.timings.animations.starTextMs[4], 2500.0f, 64, 158},
        // The order card's opening, which its list's scroll waits on, and
        // its closing.
        {"order card _scrollup", level.timings.orders.card.openMs, 200.0f, 6, 14},
        {"order card _scrolldown", level.timings.orders.card.closeMs, 200.0f, 6, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.length, c.expected);
        EXPECT_EQ(AnimationFinishFrame(c.length, 40.0f), c.at40);
        EXPECT_EQ(AnimationFinishFrame(c.length, 16.0f), c.at16);
    }
    // The card comes looping its idle; each patience bar has seven parts.
    const CardLooks& card = level.timings.orders.card;
    EXPECT_EQ(card.idleMs, 100.0f);
    EXPECT_TRUE(card.idleLoops);
    EXPECT_EQ(card.ordinaryBarParts, 7);
    EXPECT_EQ(card.silverBarParts, 7);
    EXPECT_EQ(card.goldBarParts, 7);
    // The game's defaults are the sample content's.
    const CardLooks game;
    EXPECT_EQ(game.idleMs, card.idleMs);
    EXPECT_EQ(game.idleLoops, card.idleLoops);
    EXPECT_EQ(game.openMs, card.openMs);
    EXPECT_EQ(game.closeMs, card.closeMs);
    EXPECT_EQ(game.ordinaryBarParts, card.ordinaryBarParts);
    EXPECT_EQ(game.silverBarParts, card.silverBarParts);
    EXPECT_EQ(game.goldBarParts, card.goldBarParts);
}

// The frame count at its edges: a part of 1 ms or none, repeats, a start
// away from 0, and frame times or bounds that would never end.
TEST(AnimationFinishFrameTest, Edges)
{
    struct Case {
        float start;
        float end;
        float frame;
        int repeats;
        int expected;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0.0f, 1.0f, 40.0f, 1, 1},                                      // the clock starts at its end
        {0.0f, 0.0f, 40.0f, 1, 2},                                      // held at the end first
        {0.0f, 41.0f, 40.0f, 1, 2},                                     // one frame reaches the end exactly
        {0.0f, 42.0f, 40.0f, 1, 3},                                     // one frame short of it
        {1400.0f, 1700.0f, 40.0f, 1, 9}, {0.0f, 300.0f, 40.0f, 2, 18},  // starting again takes a frame
        {0.0f, 300.0f, 40.0f, 0, -1},                                   // no repeat left: it loops
        {0.0f, 300.0f, 40.0f, -1, -1},   {0.0f, 300.0f, 0.0f, 1, -1},  {0.0f, 300.0f, -16.0f, 1, -1},
        {0.0f, 300.0f, nan, 1, -1},      {0.0f, nan, 16.0f, 1, -1},    {0.0f, INFINITY, 16.0f, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnimationFinishFrame(c.start, c.end, c.frame, c.repeats), c.expected)
            << c.start << ".." << c.end << " at " << c.frame << " x" << c.repeats;
}

// Bad level numbers and a source without a pack fail with a log line.
TEST_F(KitchenLevelSourceTest, LevelsOutOfRangeAreRefused)
{
    for (const int n : {0, -1, kLevelCount + 1}) {
        CapturedLog log;
        KitchenLevelSource::Level level;
        level.number = 99;
        EXPECT_FALSE(s_source->LoadLevel(n, level)) << n;
        EXPECT_EQ(level.number, 99) << "left as it was";
        EXPECT_NE(log.Text().find("is not one of 1 to"), std::string::npos) << log.Text();
    }
    CapturedLog log;
    const KitchenLevelSource closed;
    KitchenLevelSource::Level level;
    EXPECT_FALSE(closed.LoadLevel(1, level));
    EXPECT_NE(log.Text().find("no pack is open"), std::string::npos) << log.Text();
}

// A pack changed one way at a time: each change is refused where it shows
// (opening the pack, or loading the level it touches), with a log line that
// names what is wrong.
TEST(KitchenLevelSourceBadInputTest, DamagedPacksAreRefused)
{
    const Entries original = ReadZip(BuiltPack());
    ASSERT_FALSE(original.empty()) << BuiltPack();

    const auto remove = [](const char* name) {
        return [name](Entries& entries) {
            const size_t before = entries.size();
            std::erase_if(entries, [&](const auto& entry) { return entry.first == name; });
            return entries.size() < before;
        };
    };
    const auto cut = [](const char* name, size_t keep) {
        return [name, keep](Entries& entries) {
            std::vector<uint8_t>* bytes = FindEntry(entries, name);
            if (!bytes || bytes->size() <= keep)
                return false;
            bytes->resize(keep);
            return true;
        };
    };
    const auto replace = [](const char* name, std::vector<uint8_t> bytes) {
        return [name, bytes](Entries& entries) {
            std::vector<uint8_t>* entry = FindEntry(entries, name);
            if (!entry)
                return false;
            *entry = bytes;
            return true;
        };
    };
    // The script's text with `from` replaced by `to` (the case fails when
    // the sample script no longer holds `from`).
    const auto script = [](std::string from, std::string to) {
        return [from, to](Entries& entries) {
            std::vector<uint8_t>* bytes = FindEntry(entries, "Animation/effects.as");
            if (!bytes)
                return false;
            std::string text(bytes->begin(), bytes->end());
            const size_t at = text.find(from);
            if (at == std::string::npos)
                return false;
            text.replace(at, from.size(), to);
            bytes->assign(text.begin(), text.end());
            return true;
        };
    };
    struct Case {
        const char* what;
        std::function<bool(Entries&)> change;
        // 0: the pack does not open; otherwise this level does not load.
        int level;
        const char* logged;
    };
    const Case cases[] = {
        {"no recipes", remove("Binary/recepts.bin"), 0, "recepts.bin"},
        {"recipes cut short", cut("Binary/recepts.bin", 40), 0, "recepts.bin"},
        {"recipes counting none", replace("Binary/recepts.bin", {0, 0}), 0, "holds no recipes"},
        {"objects cut short", cut("Binary/objects.obj", 10), 0, "objects.obj"},
        {"no script", remove("Animation/effects.as"), 0, "effects.as"},
        // Past the script's own limit, however little it would inflate from.
        {"a script larger than a script may be",
         [](Entries& entries) {
             std::vector<uint8_t>* bytes = FindEntry(entries, "Animation/effects.as");
             if (!bytes)
                 return false;
             bytes->resize(bytes->size() + (std::size_t{5} << 20), ' ');
             return true;
         },
         0, "effects.as is too large"},
        {"a script that does not build", script("void Kitchen(CResourceReader@ r)", "void Kitchen(CResourceReader@ r"),
         0, "does not build"},
        {"a script stopped by an exception",
         script("void Kitchen(CResourceReader@ r)\n{",
                "void Kitchen(CResourceReader@ r)\n{\n    int z = 0; z = 1 / z;"),
         0, "stopped"},
        {"level 1 missing", remove("Binary/level_1.bin"), 1, "level_1.bin"},
        {"level 2 cut short", cut("Binary/level_2.bin", 30), 2, "level_2.bin"},
        {"the plate's _open misnamed",
         script("r.AddNamedPart(\"_open\", 1400, 1700, 1);", "r.AddNamedPart(\"_opened\", 1400, 1700, 1);"), 1,
         "\"_open\""},
        {"the plate's _show looping",
         script("r.AddNamedPart(\"_show\", 300, 600, 1);", "r.AddNamedPart(\"_show\", 300, 600, -1);"), 1, "not once"},
        {"the plate's _show played twice",
         script("r.AddNamedPart(\"_show\", 300, 600, 1);", "r.AddNamedPart(\"_show\", 300, 600, 2);"), 1, "not once"},
        {"the order flap misnamed",
         script("r.CreateAnimationData(\"order_flap\");", "r.CreateAnimationData(\"order_flap_x\");"), 1, "_flip"},
        {"the plate's _swich misnamed",
         script("r.AddNamedPart(\"_swich\", 1800, 2100, 1);", "r.AddNamedPart(\"_switch\", 1800, 2100, 1);"), 1,
         "\"_swich\""},
        {"a star award text misnamed",
         script("AwardText(r, \"star_text_3\", TXT_STAR_3, IMG_K_STAR_GOLD);",
                "AwardText(r, \"star_text_x\", TXT_STAR_3, IMG_K_STAR_GOLD);"),
         1, "star_text_3"},
        {"the order card's _scrollup misnamed",
         script("r.AddNamedPart(\"_scrollup\", 100, 300, 1);", "r.AddNamedPart(\"_scroll_up\", 100, 300, 1);"), 1,
         "\"_scrollup\""},
        {"the order card's _scrolldown looping",
         script("r.AddNamedPart(\"_scrolldown\", 300, 500, 1);", "r.AddNamedPart(\"_scrolldown\", 300, 500, -1);"), 1,
         "not once"},
        {"the order card without its _idle",
         script("r.CreateAnimationData(\"zakaz\");\n    r.AddNamedPart(\"_idle\", 0, 100, -1);",
                "r.CreateAnimationData(\"zakaz\");"),
         1, "\"_idle\""},
        {"the silver patience bar misnamed",
         script("Bar(r, \"progres_silver\", \"progres_silver_segment\");",
                "Bar(r, \"progres_silverx\", \"progres_silver_segment\");"),
         1, "interfaces.progres_silver is not described"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entries entries = original;
        ASSERT_TRUE(c.change(entries)) << "the sample pack no longer has what this case changes";
        ScratchFolder folder;
        const std::filesystem::path pack = folder.Path() / "resource.dat";
        ASSERT_TRUE(WriteFile(pack, MakeZip(entries)));
        CapturedLog log;
        KitchenLevelSource source;
        if (c.level == 0) {
            EXPECT_FALSE(source.Open(pack.string()));
            EXPECT_FALSE(source.IsOpen());
            EXPECT_FALSE(source.GetFailure().empty());
        } else {
            ASSERT_TRUE(source.Open(pack.string())) << source.GetFailure();
            KitchenLevelSource::Level level;
            EXPECT_FALSE(source.LoadLevel(c.level, level));
            EXPECT_EQ(level.number, 0) << "left as it was";
        }
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

// A missing pack and one that is not a whole archive are refused when
// opened; the unchanged pack written again opens (the writer above is sound).
TEST(KitchenLevelSourceBadInputTest, MissingOrCutPacksAreRefused)
{
    ScratchFolder folder;
    {
        CapturedLog log;
        KitchenLevelSource source;
        EXPECT_FALSE(source.Open((folder.Path() / "none.dat").string()));
        EXPECT_NE(log.Text().find("none.dat"), std::string::npos) << log.Text();
    }
    std::ifstream in(BuiltPack(), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string whole = all.str();
    ASSERT_FALSE(whole.empty());
    const std::filesystem::path cut = folder.Path() / "cut.dat";
    ASSERT_TRUE(WriteFile(cut, whole.substr(0, whole.size() / 2)));
    {
        CapturedLog log;
        KitchenLevelSource source;
        EXPECT_FALSE(source.Open(cut.string()));
        EXPECT_NE(log.Text().find("cut.dat"), std::string::npos) << log.Text();
    }
    const std::filesystem::path copy = folder.Path() / "copy.dat";
    ASSERT_TRUE(WriteFile(copy, MakeZip(ReadZip(BuiltPack()))));
    KitchenLevelSource source;
    ASSERT_TRUE(source.Open(copy.string())) << source.GetFailure();
    KitchenLevelSource::Level level;
    EXPECT_TRUE(source.LoadLevel(kLevelCount, level));
}

// The program links the level reader with --as-needed and nothing of the
// engine: none of its shared libraries may be in its memory.
TEST(KitchenLevelSourceLinkTest, NoSdlOrGlLibraryIsLoaded)
{
    bool mapsRead = false;
    for (const std::string& line : EngineLibrariesLoaded(mapsRead))
        ADD_FAILURE() << "an engine library is loaded: " << line;
    EXPECT_TRUE(mapsRead) << "/proc/self/maps";
}

}  // namespace
