/*
 * These tests cover the reader for the binary level format. LevelBytes turns a Level description
 * into file bytes through KitchenBytes, and Read feeds those bytes to ReadLevelData from a memory
 * stream. The checks cover field order, how group markers shuffle the orders, which order kinds
 * are kept, how counts are bounded, truncated files, and values no level could hold. The engine
 * fixture tests ReadLevelFile, the rest cell, and how the TestLevelFromLevelEditor property
 * redirects paths; its destructor clears that property again. Every test that expects a shuffled
 * order calls GameSrand(1) first so that the permutation is fixed.
 */
#include "game/common/files/LevelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "framework/core/CoreSingletons.h"
#include "framework/core/MemoryInputStream.h"
#include "game/common/files/KitchenFilePaths.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/files/KitchenBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEngine.h"

namespace {

// One order as the builder writes it. In these tests an empty recipe with kind 1 opens a shuffle
// group and one with kind 2 closes it, and the reader never stores either marker as an order.
struct Order {
    std::string recipe;
    int32_t kind;
};

// The defaults describe a file the reader accepts: a positive time under an hour, strictly rising
// thresholds, and a floor quad with nonzero width and height. Each refusal test breaks just one of
// these fields.
struct Level {
    float time = 90000.0f;
    int32_t thresholds[3] = {100, 200, 300};
    float quad[8] = {100, 200, 700, 200, 50, 550, 750, 550};
    std::vector<Order> orders;
    int16_t orderCount = -1;  // -1: the number of orders
    int objects = 1;
    int16_t objectCount = -1;     // -1: the number of objects
    bool unnamedObjects = false;  // objects of no name, the smallest there are
    // When set, the first object's values (its name stays "store_0").
    std::optional<ObjectRecord> first;
};

// A level file with the given header values, orders (patience A 30, B 60,
// customer 7) and objects ("store_i" at (i, 2i), angle 0.5, scale 1 x 2,
// layer 10 + i, alpha 0.75).
std::vector<uint8_t> LevelBytes(const Level& level)
{
    // Fields go out in the order the reader expects: name, time, three thresholds, eight quad
    // floats, one byte, 256 floor bytes, the order count and orders, then the object count and
    // objects.
    KitchenBytes b;
    b.Str("Trattoria 1").F32(level.time);
    for (int32_t t : level.thresholds)
        b.I32(t);
    for (float v : level.quad)
        b.F32(v);
    b.Byte(0xAB);
    std::vector<uint8_t> floor(256);
    for (size_t i = 0; i < floor.size(); ++i)
        floor[i] = i % 3 == 0 ? 1 : 0;
    b.Raw(floor);
    // A count of 0 or more is written as given, even when it disagrees with the orders that
    // follow, so tests can claim more entries than the file holds. Only a negative count is
    // replaced by the real size.
    b.I16(level.orderCount >= 0 ? level.orderCount : static_cast<int16_t>(level.orders.size()));
    for (const Order& o : level.orders)
        b.Str(o.recipe).I32(30).I32(60).I32(7).I32(o.kind);
    b.I16(level.objectCount >= 0 ? level.objectCount : static_cast<int16_t>(level.objects));
    for (int i = 0; i < level.objects; ++i) {
        // The default object i sits at (i, 2i) with layer 10 + i; for example, i = 1 gives (1, 2)
        // and layer 11.
        ObjectRecord o{"store_" + std::to_string(i), float(i), 2.0f * i, 0.5f, 1.0f, 2.0f, 10 + i, 0.75f};
        if (i == 0 && level.first)
            o = *level.first;
        // The name comes from unnamedObjects and the index, never from o.name, so an override in
        // first cannot change the written name. Empty names give the smallest record the count
        // checks allow for.
        b.Str(level.unnamedObjects ? "" : "store_" + std::to_string(i)).F32(o.x).F32(o.y).F32(o.angle).F32(o.scaleX).F32(o.scaleY).I32(o.layer).F32(o.alpha);
    }
    return b.Bytes();
}

// The fixed name "level_test.bin" is what the refusal tests look for in the log.
bool Read(const std::vector<uint8_t>& bytes, LevelData& level)
{
    GF::CMemoryInputStream in(bytes.data(), bytes.size());
    return ReadLevelData(in, "level_test.bin", level);
}

// Recipe names in the order they were read, for comparing shuffled results.
std::vector<std::string> Recipes(const LevelData& level)
{
    std::vector<std::string> names;
    for (const OrderRecord& o : level.orders)
        names.push_back(o.recipe);
    return names;
}

Level WithOrders(std::vector<Order> orders)
{
    Level level;
    level.orders = std::move(orders);
    return level;
}

TEST(LevelFile, ReadsEveryFieldInFileOrder)
{
    Level source = WithOrders({{"recepts.recepts_001", 0}, {"recepts.recepts_002", 3}});
    source.objects = 2;
    LevelData level;
    ASSERT_TRUE(Read(LevelBytes(source), level));

    EXPECT_EQ(level.name, "Trattoria 1");
    EXPECT_EQ(level.time, 90000.0f);
    EXPECT_EQ(level.threshold1, 100);
    EXPECT_EQ(level.threshold2, 200);
    EXPECT_EQ(level.threshold3, 300);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(level.floorQuad[i], source.quad[i]) << i;
    EXPECT_EQ(level.floorBlock[0], 1);
    EXPECT_EQ(level.floorBlock[1], 0);
    EXPECT_EQ(level.floorBlock[255], 1);

    ASSERT_EQ(level.orders.size(), 2u);
    EXPECT_EQ(level.orders[1].recipe, "recepts.recepts_002");
    EXPECT_EQ(level.orders[1].patienceA, 30);
    EXPECT_EQ(level.orders[1].patienceB, 60);
    EXPECT_EQ(level.orders[1].customer, 7);
    // Kind 3 on the wire is read back as OrderKind::Silver.
    EXPECT_EQ(level.orders[1].kind, OrderKind::Silver);

    ASSERT_EQ(level.objects.size(), 2u);
    const ObjectRecord& o = level.objects[1];
    EXPECT_EQ(o.name, "store_1");
    EXPECT_EQ(o.x, 1.0f);
    EXPECT_EQ(o.y, 2.0f);
    EXPECT_EQ(o.angle, 0.5f);
    EXPECT_EQ(o.scaleX, 1.0f);
    EXPECT_EQ(o.scaleY, 2.0f);
    EXPECT_EQ(o.layer, 11);
    EXPECT_EQ(o.alpha, 0.75f);
}

// The classic rand() from seed 1 gives 41, 18467, 6334, 26500: in a group of
// five, i = 2 and 3 swap an element with itself, i = 4 swaps the last two
// of the first four (6334 % 4 = 2) and i = 5 swaps the fifth with the first
// (26500 % 5 = 0).
TEST(LevelFile, ShufflesGroupsWithTheGameRand)
{
    GameSrand(1);
    LevelData level;
    ASSERT_TRUE(Read(LevelBytes(WithOrders({{"a", 0}, {"", 1}, {"c", 0}, {"d", 0}, {"e", 0}, {"g", 0}, {"h", 0},
                                            {"", 2}, {"z", 0}})),
                     level));
    // Trace: "a" comes before the group; the group is c d e g h; i = 4 swaps index 3 with 2,
    // giving c d g e h; i = 5 swaps index 4 with 0, giving h d g e c; the close marker ends the
    // group, and "z" follows.
    EXPECT_EQ(Recipes(level), (std::vector<std::string>{"a", "h", "d", "g", "e", "c", "z"}));
}

TEST(LevelFile, GroupMarkers)
{
    struct Case {
        const char* what;
        std::vector<Order> orders;
        std::vector<std::string> expected;
    };
    // Seed 1 again: a group of two never swaps (41 % 2 = 1), a group of
    // four ends as 1, 2, 4, 3 (see above).
    const Case cases[] = {
        {"a close without an open group does nothing", {{"a", 0}, {"", 2}, {"b", 0}}, {"a", "b"}},
        {"an open group runs to the end", {{"a", 0}, {"", 1}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}},
         {"a", "1", "2", "4", "3"}},
        {"a second open moves the start",
         {{"", 1}, {"x", 0}, {"", 1}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 0}, {"", 2}},
         {"x", "1", "2", "4", "3"}},
        {"markers are not orders", {{"", 1}, {"", 2}}, {}},
    };
    // Reseeding for each case makes every case start from the same rand() sequence, so the
    // expected lists hold whatever order the cases run in.
    for (const Case& c : cases) {
        GameSrand(1);
        LevelData level;
        ASSERT_TRUE(Read(LevelBytes(WithOrders(c.orders)), level)) << c.what;
        EXPECT_EQ(Recipes(level), c.expected) << c.what;
    }
}

TEST(LevelFile, KindsKeptAndDropped)
{
    const struct {
        int32_t kind;
        bool kept;
        bool special;
    } cases[] = {{0, true, false}, {3, true, false}, {4, true, false}, {100, true, true},
                 {5, false, false}, {99, false, false}, {-1, false, false}, {101, false, false}};
    for (const auto& c : cases) {
        LevelData level;
        // Dropped kinds do not fail the read; the order is just left out.
        ASSERT_TRUE(Read(LevelBytes(WithOrders({{"r", c.kind}})), level)) << c.kind;
        ASSERT_EQ(level.orders.size(), c.kept ? 1u : 0u) << c.kind;
        if (c.kept) {
            EXPECT_EQ(static_cast<int32_t>(level.orders[0].kind), c.kind);
        }
        // Only kind 100 sets hasSpecialOrder; every other kept kind leaves it false.
        EXPECT_EQ(level.hasSpecialOrder, c.special) << c.kind;
    }
}

TEST(LevelFile, NoOrdersForAZeroOrNegativeCountButObjectsStillRead)
{
    // A zero or negative order count means no orders are read, and reading goes on to the objects
    // instead of failing.
    for (int16_t count : {int16_t(0), int16_t(-5)}) {
        Level source;
        source.orderCount = count;
        source.objects = 3;
        LevelData level;
        ASSERT_TRUE(Read(LevelBytes(source), level)) << count;
        EXPECT_TRUE(level.orders.empty());
        EXPECT_EQ(level.objects.size(), 3u);
    }
}

// The counts are held against the smallest entries there can be before
// anything is allocated for them: orders and objects of no name filling the
// file to its end still read, and a count of one entry more is refused.
TEST(LevelFile, CountsOfTheSmallestEntriesFillingTheFileRead)
{
    // Builds a level whose objects have no names, so both the orders and the objects take the
    // fewest bytes possible.
    const auto level = [](std::vector<Order> orders, int objects, int16_t orderCount = -1, int16_t objectCount = -1) {
        Level l = WithOrders(std::move(orders));
        l.objects = objects;
        l.unnamedObjects = true;
        l.orderCount = orderCount;
        l.objectCount = objectCount;
        return l;
    };
    const struct {
        const char* what;
        Level level;
        size_t orders;
        size_t objects;
        const char* refused;  // the log's reason, nullptr when read
    } cases[] = {
        {"group markers and no objects", level({{"", 1}, {"", 2}}, 0), 0, 0, nullptr},
        {"orders of no name", level({{"", 0}, {"", 3}, {"", 4}}, 0), 3, 0, nullptr},
        {"objects of no name", level({}, 3), 0, 3, nullptr},
        {"both", level({{"", 0}, {"", 1}}, 2), 1, 2, nullptr},
        {"one marker more counted", level({{"", 1}, {"", 2}}, 0, 3), 0, 0, "order count exceeds the data"},
        {"one object more counted", level({}, 3, -1, 4), 0, 0, "object count exceeds the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        LevelData read;
        // The read succeeds exactly when no reason is given; a refused case only checks the logged
        // reason, since the record's contents are not specified then.
        ASSERT_EQ(Read(LevelBytes(c.level), read), c.refused == nullptr);
        if (c.refused) {
            EXPECT_TRUE(log.Contains(c.refused));
            continue;
        }
        EXPECT_EQ(read.orders.size(), c.orders);
        EXPECT_EQ(read.objects.size(), c.objects);
    }
}

class LevelFileOnEngine : public RecordingEngineTest {
protected:
    // The property is global engine state, so it is reset here to keep one test's redirect out of
    // later tests.
    ~LevelFileOnEngine() override { GF::GetGameProperties()->SetString("TestLevelFromLevelEditor", u""); }
};

TEST_F(LevelFileOnEngine, RestCellRow9OrRow10WithASpecialOrder)
{
    // Level 1 has only an ordinary order; level 2 starts with a kind-100 order.
    engine.AddFile("Binary\\level_1.bin", LevelBytes(WithOrders({{"r", 0}})));
    engine.AddFile("Binary\\level_2.bin", LevelBytes(WithOrders({{"r", 100}, {"s", 0}})));
    LevelData level;
    ASSERT_TRUE(ReadLevelFile(LevelFilePath(1), level));
    // Without a special order the rest cell is column 8, row 9; with one it moves to row 10.
    EXPECT_EQ(level.restColumn, 8);
    EXPECT_EQ(level.restRow, 9);
    ASSERT_TRUE(ReadLevelFile(LevelFilePath(2), level));
    EXPECT_EQ(level.restRow, 10);
    // The special flag stays once set, and so does row 10.
    ASSERT_TRUE(ReadLevelFile(LevelFilePath(1), level));
    EXPECT_TRUE(level.hasSpecialOrder);
    EXPECT_EQ(level.restRow, 10);
}

TEST_F(LevelFileOnEngine, MissingFileFailsAndStillSetsTheRestCell)
{
    LevelData level;
    // No bonus_3 file is registered, so the read fails, but the rest cell is still set and the log
    // names the missing path.
    EXPECT_FALSE(ReadLevelFile(BonusFilePath(3), level));
    EXPECT_EQ(level.restColumn, 8);
    EXPECT_EQ(level.restRow, 9);
    EXPECT_TRUE(engine.ContainsLog("Binary\\bonus_3.bin"));
}

TEST_F(LevelFileOnEngine, TestLevelRedirectsTheLevelAndItsFolder)
{
    const struct {
        const char16_t* property;
        const char* level;
        const char* objects;
    } cases[] = {
        {u"", "Binary\\level_4.bin", "Binary\\objects.obj"},
        {u"C:\\editor\\my.bin", "C:\\editor\\my.bin", "C:\\editor\\objects.obj"},
        {u"/home/cook/levels/my.bin", "/home/cook/levels/my.bin", "/home/cook/levels/objects.obj"},
        {u"levels/sub\\my.bin", "levels/sub\\my.bin", "levels/sub\\objects.obj"},
        {u"my.bin", "my.bin", "objects.obj"},
        {u"caf\u00e9/my.bin", "caf\xc3\xa9/my.bin", "caf\xc3\xa9/objects.obj"},
    };
    for (const auto& c : cases) {
        // A non-empty property replaces the level path as it stands (UTF-16 becomes UTF-8, so é
        // becomes C3 A9). The objects file moves to the folder before the last '/' or '\', and
        // with no separator it is a bare name.
        GF::GetGameProperties()->SetString("TestLevelFromLevelEditor", c.property);
        EXPECT_EQ(LevelFilePath(4), c.level);
        EXPECT_EQ(KitchenFilePath("objects.obj"), c.objects);
        // Bonus levels are never redirected.
        EXPECT_EQ(BonusFilePath(2), "Binary\\bonus_2.bin");
    }
}

TEST_F(LevelFileOnEngine, OverlongTestLevelPathIsRefusedNotCut)
{
    // One character past kMaxTestLevelPath makes the reader ignore the property entirely and keep
    // the default path, rather than shortening the path.
    GF::GetGameProperties()->SetString("TestLevelFromLevelEditor", std::u16string(kMaxTestLevelPath + 1, u'a'));
    EXPECT_EQ(LevelFilePath(4), "Binary\\level_4.bin");
    EXPECT_TRUE(engine.ContainsLog("test level path"));
}

TEST(LevelFile, TruncationAtEveryByteIsRefusedAndLeavesTheRecord)
{
    const std::vector<uint8_t> whole = LevelBytes(WithOrders({{"r", 0}, {"", 1}, {"s", 4}, {"t", 100}}));
    // Every proper prefix, including the empty one, must be refused; only the whole file is read.
    for (size_t size = 0; size < whole.size(); ++size) {
        LevelData level;
        level.name = "before";
        // This prefilled record shows that a refused read leaves the caller's data untouched:
        // name, orders and flag all stay as they were, even when the cut falls after the kind-100
        // order.
        level.orders.push_back({"kept", 1, 2, 3, OrderKind::Ordinary});
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_FALSE(Read(cut, level)) << size;
        EXPECT_EQ(level.name, "before") << size;
        ASSERT_EQ(level.orders.size(), 1u) << size;
        EXPECT_FALSE(level.hasSpecialOrder) << size;
    }
    LevelData level;
    EXPECT_TRUE(Read(whole, level));
}

TEST(LevelFile, RefusesLevelsThatCouldNeverBePlayed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        Level level;
    } cases[] = {
        {"zero time", [] { Level l; l.time = 0.0f; return l; }()},
        {"negative time", [] { Level l; l.time = -1.0f; return l; }()},
        {"NaN time", [&] { Level l; l.time = nan; return l; }()},
        {"infinite time", [&] { Level l; l.time = inf; return l; }()},
        {"equal thresholds", [] { Level l; l.thresholds[1] = 100; return l; }()},
        {"equal top thresholds", [] { Level l; l.thresholds[2] = 200; return l; }()},
        {"falling thresholds", [] { Level l; l.thresholds[2] = 150; return l; }()},
        {"zero first threshold", [] { Level l; l.thresholds[0] = 0; return l; }()},
        {"zero-width top", [] { Level l; l.quad[2] = l.quad[0]; return l; }()},
        {"zero-width bottom", [] { Level l; l.quad[6] = l.quad[4]; return l; }()},
        {"zero height", [] { Level l; l.quad[7] = l.quad[1]; return l; }()},
        {"NaN corner", [&] { Level l; l.quad[3] = nan; return l; }()},
        {"order count past the data", [] { Level l; l.orderCount = 32000; return l; }()},
        {"object count past the data", [] { Level l; l.objects = 0; return l; }()},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = LevelBytes(c.level);
        // With no objects written, the file ends with the 16-bit object count, so its two bytes
        // are the last two.
        if (std::string(c.what) == "object count past the data") {
            bytes[bytes.size() - 2] = 0xFF;  // 65535 objects, none there
            bytes[bytes.size() - 1] = 0xFF;
        }
        const LogCapture log;
        LevelData level;
        EXPECT_FALSE(Read(bytes, level)) << c.what;
        // Every refusal logs the file name, whatever the reason.
        EXPECT_TRUE(log.Contains("level_test.bin")) << c.what;
    }
}

// Numbers no level holds, each alone in an otherwise good file: a level
// clock of an instant or of ages, coordinates at the float's ends, and an
// object's values that are not numbers or that the field's sums would
// overflow. Each is refused with the reader's line; the bounds themselves
// are still read.
TEST(LevelFile, HostileNumbersAreRefusedWithTheReadersLine)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int32_t intMax = std::numeric_limits<int32_t>::max();
    const int32_t intMin = std::numeric_limits<int32_t>::min();
    const auto time = [](float ms) { Level l; l.time = ms; return l; };
    const auto corner = [](int i, float v) { Level l; l.quad[i] = v; return l; };
    // Starts from an object the reader accepts and changes one field. The result is stored in
    // first, so it is written as object 0 of an otherwise valid file.
    const auto object = [](auto change) {
        Level l;
        ObjectRecord o{"store_0", 100.0f, 200.0f, 0.5f, 1.0f, 1.0f, 120, 1.0f};
        change(o);
        l.first = o;
        return l;
    };
    const struct {
        const char* what;
        Level level;
        bool read;
        const char* says;
    } cases[] = {
        {"time of 3e38 ms", time(3e38f), false, "level time"},
        {"time of 1e-30 ms", time(1e-30f), false, "level time"},
        {"time just over an hour", time(3'600'001.0f), false, "level time"},
        {"time of one second", time(1000.0f), true, ""},
        {"time of an hour", time(3'600'000.0f), true, ""},
        {"corner at 3e38", corner(2, 3e38f), false, "floor quad"},
        {"corner at -3e38", corner(5, -3e38f), false, "floor quad"},
        {"NaN x", object([&](ObjectRecord& o) { o.x = nan; }), false, "position"},
        {"infinite y", object([&](ObjectRecord& o) { o.y = -inf; }), false, "position"},
        {"x at 3e38", object([](ObjectRecord& o) { o.x = 3e38f; }), false, "position"},
        {"NaN angle", object([&](ObjectRecord& o) { o.angle = nan; }), false, "angle"},
        {"infinite angle", object([&](ObjectRecord& o) { o.angle = inf; }), false, "angle"},
        {"NaN scale x", object([&](ObjectRecord& o) { o.scaleX = nan; }), false, "scale"},
        {"scale y of 1e30", object([](ObjectRecord& o) { o.scaleY = 1e30f; }), false, "scale"},
        {"NaN alpha", object([&](ObjectRecord& o) { o.alpha = nan; }), false, "alpha"},
        {"layer INT_MAX", object([&](ObjectRecord& o) { o.layer = intMax; }), false, "layer"},
        {"layer INT_MIN", object([&](ObjectRecord& o) { o.layer = intMin; }), false, "layer"},
        {"position at its bound", object([](ObjectRecord& o) { o.x = 100'000.0f; o.y = -100'000.0f; }), true, ""},
        {"layer of minus a million", object([](ObjectRecord& o) { o.layer = -1'000'000; }), true, ""},
        {"layer of a million", object([](ObjectRecord& o) { o.layer = 1'000'000; }), true, ""},
        {"layer just over a million", object([](ObjectRecord& o) { o.layer = 1'000'001; }), false, "layer"},
        {"layer just under minus a million", object([](ObjectRecord& o) { o.layer = -1'000'001; }), false, "layer"},
        {"negative scale and angle", object([](ObjectRecord& o) { o.scaleX = -2.0f; o.angle = -6.0f; }), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        LevelData level;
        level.name = "before";
        // A refused read must leave "before" in place; an accepted one overwrites it with the
        // file's name.
        EXPECT_EQ(Read(LevelBytes(c.level), level), c.read);
        if (c.read) {
            EXPECT_EQ(level.name, "Trattoria 1");
            continue;
        }
        EXPECT_EQ(level.name, "before");
        EXPECT_TRUE(log.Contains("level_test.bin"));
        // Each refusal also names the field at fault, such as "layer" or "scale"; accepted cases
        // skip this through the continue above, so their empty text is never checked.
        EXPECT_TRUE(log.Contains(c.says));
    }
}

}  // namespace
