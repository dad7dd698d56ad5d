#include "game/common/files/ObjectDescriptRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/MemoryInputStream.h"
#include "tests/game/kitchen/files/KitchenBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEngine.h"

namespace {

struct Record {
    std::string name;
    uint8_t kind = 0;
    std::u16string display = u"Tomato";
    std::string sound = "";
    int32_t width = 3;
    int32_t height = 2;
    int32_t originX = 0;
    int32_t originY = 0;
    std::vector<uint8_t> bytes = {0, 1, 0, 1, 0, 1};
};

void Append(KitchenBytes& b, const Record& r)
{
    b.I32(0x1234).Str(r.name).Byte(r.kind).WStr(r.display).Str(r.sound);
    b.I32(r.width).I32(r.height).I32(r.originX).I32(r.originY).Raw(r.bytes);
}

std::vector<uint8_t> FileBytes(const std::vector<Record>& records)
{
    KitchenBytes b;
    b.I32(static_cast<int32_t>(records.size()));
    for (const Record& r : records)
        Append(b, r);
    return b.Bytes();
}

bool Read(const std::vector<uint8_t>& bytes, std::vector<GF::THolder<CObjectDescript>>& out)
{
    GF::CMemoryInputStream in(bytes.data(), bytes.size());
    return ReadObjectDescripts(in, "objects_test.obj", out);
}

TEST(ObjectDescript, ReadsEveryField)
{
    Record device{"Devices.saucepan", 0xFF, u"Sauce\u00e9pan", "boil", 2, 3, -4, 5, {1, 0, 0, 1, 1, 1}};
    std::vector<GF::THolder<CObjectDescript>> read;
    ASSERT_TRUE(Read(FileBytes({device}), read));
    ASSERT_EQ(read.size(), 1u);
    const CObjectDescript& d = *read[0];
    EXPECT_EQ(d.name, "Devices.saucepan");
    EXPECT_EQ(d.deviceKind, -1);  // the kind is a signed byte
    EXPECT_EQ(d.displayName, u"Sauce\u00e9pan");
    EXPECT_EQ(d.soundName, "boil");
    ASSERT_TRUE(d.mask);
    EXPECT_EQ(d.mask->Width(), 2);
    EXPECT_EQ(d.mask->Height(), 3);
    EXPECT_EQ(d.mask->OriginX(), -4);
    EXPECT_EQ(d.mask->OriginY(), 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(d.mask->Solid(x, y), device.bytes[static_cast<size_t>(y * 2 + x)] == 0) << x << ", " << y;

    // A side of the bound itself is still a mask.
    const Record wide{"Props.bench", 0, u"Bench", "", CMask::kMaxSide, 1, 0, 0,
                      std::vector<uint8_t>(CMask::kMaxSide, 0)};
    ASSERT_TRUE(Read(FileBytes({wide}), read));
    EXPECT_EQ(read[0]->mask->Width(), CMask::kMaxSide);
}

TEST(ObjectDescript, DamagedFilesAreRefusedWithTheirName)
{
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"negative count", KitchenBytes().I32(-1).Bytes()},
        {"count past the data", [] { auto b = FileBytes({Record{"a"}}); b[0] = 0xFF; b[1] = 0xFF; b[2] = 0xFF; b[3] = 0x7F; return b; }()},
        {"mask larger than its bytes", FileBytes({Record{"a", 0, u"A", "", 1000, 1000, 0, 0, {0}}})},
        {"mask side too large", FileBytes({Record{"a", 0, u"A", "", CMask::kMaxSide + 1, 0, 0, 0, {}}})},
        {"negative mask size", FileBytes({Record{"a", 0, u"A", "", -1, -6, 0, 0, {0, 0, 0, 0, 0, 0}}})},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        std::vector<GF::THolder<CObjectDescript>> read;
        EXPECT_FALSE(Read(c.bytes, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        EXPECT_TRUE(log.Contains("objects_test.obj")) << c.what;
    }
}

// The record count is held against the smallest records there can be before
// anything is allocated for them: records of no names and no mask filling
// the file to its end read, and a count of one record more is refused for
// its count.
TEST(ObjectDescript, CountsOfTheSmallestRecordsFillingTheFileRead)
{
    const auto file = [](int records, int32_t count) {
        KitchenBytes b;
        b.I32(count);
        for (int i = 0; i < records; ++i)
            Append(b, Record{"", 0, u"", "", 0, 0, 0, 0, {}});
        return b.Bytes();
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t records;
        const char* refused;  // the log's reason, nullptr when read
    } cases[] = {
        {"three of the smallest records", file(3, 3), 3, nullptr},
        {"one record more counted", file(3, 4), 0, "does not fit the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        std::vector<GF::THolder<CObjectDescript>> read;
        EXPECT_EQ(Read(c.bytes, read), c.refused == nullptr);
        EXPECT_EQ(read.size(), c.records);
        if (c.refused) {
            EXPECT_TRUE(log.Contains(c.refused));
        }
    }
}

TEST(ObjectDescript, TruncationAtEveryByteIsRefused)
{
    const std::vector<uint8_t> whole = FileBytes({Record{"a"}, Record{"b", 1, u"Stove", "fry"}});
    for (size_t size = 0; size < whole.size(); ++size) {
        std::vector<GF::THolder<CObjectDescript>> read;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(Read(cut, read)) << size;
    }
}

// A 3 x 3 mask with origin (10, 20): solid (0) everywhere except the
// centre and the top-right corner. The centre lies inside the outline (the
// hull of the solid pixels) and is hit though nothing is drawn there; the
// corner lies outside it.
TEST(ObjectDescript, MaskHitRule)
{
    const CMask mask(3, 3, 10, 20, {0, 0, 1, 0, 1, 0, 0, 0, 0});
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        {10, 20, true},     {11.9f, 20.5f, true}, {12, 20, false},  // top row, last column empty
        {11, 21, true},     {12, 21, true},                         // centre empty but enclosed, last column solid
        {10, 22, true},     {12.99f, 22.99f, true},                 // the last row is tested too
        {9.99f, 20, false}, {10, 19.99f, false},                    // left of and above the origin
        {13, 21, false},    {11, 23, false},                        // past the last column and row
        {std::numeric_limits<float>::quiet_NaN(), 21, false},
        {1e30f, 21, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mask.Hit(c.x, c.y), c.hit) << c.x << ", " << c.y;
    // The picture itself is empty at the centre and the corner.
    EXPECT_FALSE(mask.Covers(11, 21));
    EXPECT_FALSE(mask.Covers(12, 20));
    EXPECT_TRUE(mask.Covers(12, 21));
    EXPECT_EQ(mask.HoleCount(), 1u);
    // Coordinates are cut toward zero: -0.5 is column 0.
    const CMask origin(1, 1, 0, 0, {0});
    EXPECT_TRUE(origin.Hit(-0.5f, -0.5f));
    EXPECT_FALSE(origin.Hit(-1.0f, 0.0f));
    // An empty mask never hits.
    EXPECT_FALSE(CMask(0, 0, 0, 0, {}).Hit(0, 0));
}

// A click takes the outline of the picture: the hull of its solid pixels.
// Shapes drawn as rows ('#' solid), origin at their top-left pixel.
CMask MaskOf(const std::vector<std::string>& rows)
{
    std::vector<uint8_t> bytes;
    for (const std::string& row : rows)
        for (const char c : row)
            bytes.push_back(c == '#' ? 0 : 1);
    return CMask(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), 0, 0, bytes);
}

TEST(ObjectDescript, ClicksTakeTheOutlineOfThePicture)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int x, y;
        bool hit;
    } cases[] = {
        {"a ring's hole", {"#####", "#...#", "#...#", "#####"}, 2, 1, true},
        {"a curl's open middle", {".###.", "#...#", "#....", "#...#", ".###."}, 2, 2, true},
        {"the curl's mouth, closed by the hull", {".###.", "#...#", "#....", "#...#", ".###."}, 4, 2, true},
        {"the curl's cut corner, outside the hull", {".###.", "#...#", "#....", "#...#", ".###."}, 0, 0, false},
        {"a corner beside a bar", {"##...", "##...", "#####"}, 4, 0, false},
        {"the inside of an L's bend", {"#....", "#....", "#####"}, 2, 1, true},
        {"beside a diagonal", {"#...", ".#..", "..#.", "...#"}, 2, 1, false},
        {"on a diagonal", {"#...", ".#..", "..#.", "...#"}, 2, 2, true},
        {"an empty mask", {"....", "...."}, 1, 1, false},
    };
    for (const auto& c : cases) {
        const CMask mask = MaskOf(c.rows);
        EXPECT_EQ(mask.Hit(static_cast<float>(c.x), static_cast<float>(c.y)), c.hit) << c.what;
        EXPECT_EQ(mask.Hole(c.x, c.y), c.hit && !mask.Solid(c.x, c.y)) << c.what;
    }
}

// A placed object is hit through its placement: inside its rectangle (edges
// count), turned back by its angle and unscaled; PlaceAt gives the box its
// picture covers.
TEST(ObjectDescript, PlacedObjectsAreHitThroughTheirPlacement)
{
    // A 4 x 2 bar, origin in its middle.
    const CMask bar(4, 2, -2, -1, std::vector<uint8_t>(8, 0));
    const CMask::Placement flat = bar.PlaceAt(100.0f, 50.0f, 2.0f, 2.0f, 0.0f);
    EXPECT_EQ(flat.left, 96);
    EXPECT_EQ(flat.right, 104);
    EXPECT_EQ(flat.top, 48);
    EXPECT_EQ(flat.bottom, 52);
    EXPECT_TRUE(bar.HitPlaced(flat, 96, 48));
    EXPECT_TRUE(bar.HitPlaced(flat, 103, 51));
    EXPECT_FALSE(bar.HitPlaced(flat, 100, 53));
    EXPECT_FALSE(bar.HitPlaced(flat, 95, 50));
    // Inside the rectangle, past the mask.
    EXPECT_FALSE(bar.HitPlaced(flat, 104, 52));
    // Turned a quarter: the bar stands upright.
    const CMask::Placement upright = bar.PlaceAt(100.0f, 50.0f, 1.0f, 1.0f, 1.5707964f);
    EXPECT_TRUE(bar.HitPlaced(upright, 100, 51));
    EXPECT_TRUE(bar.HitPlaced(upright, 101, 48));
    EXPECT_FALSE(bar.HitPlaced(upright, 99, 50));
    EXPECT_FALSE(bar.HitPlaced(upright, 102, 50));
    // A rectangle narrower than the mask cuts it; no scale hits nothing.
    CMask::Placement cut = flat;
    cut.right = 99;
    EXPECT_FALSE(bar.HitPlaced(cut, 101, 50));
    CMask::Placement none = flat;
    none.scaleX = 0.0f;
    EXPECT_FALSE(bar.HitPlaced(none, 100, 50));
}

// Rows of widths that do not fill whole bytes keep each pixel where it is,
// both read from a file and made from bytes: a pattern that differs along
// every row and between rows comes back pixel for pixel.
TEST(ObjectDescript, MasksOfEveryRowWidthKeepTheirPixels)
{
    for (const int32_t width : {1, 7, 8, 9, 15, 17, 64, 65}) {
        const int32_t height = 3;
        std::vector<uint8_t> bytes(static_cast<size_t>(width * height));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>((i * 7 + i / 3) % 5 == 0 ? 0 : 1 + i % 200);
        std::vector<GF::THolder<CObjectDescript>> read;
        ASSERT_TRUE(Read(FileBytes({Record{"a", 0, u"A", "", width, height, 0, 0, bytes}}), read)) << width;
        const CMask made(width, height, 0, 0, bytes);
        for (const CMask* mask : {static_cast<const CMask*>(read[0]->mask.Get()), &made})
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    EXPECT_EQ(mask->Covers(static_cast<float>(x), static_cast<float>(y)),
                              bytes[static_cast<size_t>(y * width + x)] == 0)
                        << width << ": " << x << ", " << y;
    }
    // Bytes that do not cover the area make an empty mask.
    const CMask short_(4, 2, 0, 0, {0, 0, 0});
    EXPECT_EQ(short_.Width(), 0);
    EXPECT_FALSE(short_.Hit(0, 0));
}

class ObjectRegistryTest : public RecordingEngineTest {
protected:
    ObjectRegistryTest() { ReleaseObjectDescripts(); }
    ~ObjectRegistryTest() override
    {
        ReleaseObjectDescripts();
        GF::GetGameProperties()->SetString("TestLevelFromLevelEditor", u"");
    }
};

TEST_F(ObjectRegistryTest, LaterRecordWinsAndKeepsTheFirstPlace)
{
    engine.AddFile("Binary\\objects.obj",
                   FileBytes({Record{"a", 0, u"First"}, Record{"b"}, Record{"a", 0, u"Second"}}));
    LoadObjectDescripts();
    ASSERT_TRUE(GetObjectDescript("a"));
    EXPECT_EQ(GetObjectDescript("a")->displayName, u"Second");
    ASSERT_EQ(GetObjectDescripts().size(), 2u);
    EXPECT_EQ(GetObjectDescripts()[0]->name, "a");
    EXPECT_EQ(GetObjectDescripts()[1]->name, "b");
    EXPECT_FALSE(GetObjectDescript("unknown"));
}

TEST_F(ObjectRegistryTest, LoadsOnceEvenWhenTheTestLevelChanges)
{
    engine.AddFile("Binary\\objects.obj", FileBytes({Record{"a"}}));
    engine.AddFile("editor\\objects.obj", FileBytes({Record{"b"}}));
    LoadObjectDescripts();
    GF::GetGameProperties()->SetString("TestLevelFromLevelEditor", u"editor\\level.bin");
    LoadObjectDescripts();
    EXPECT_TRUE(GetObjectDescript("a"));
    EXPECT_FALSE(GetObjectDescript("b"));

    // After a release the redirect is followed.
    ReleaseObjectDescripts();
    LoadObjectDescripts();
    EXPECT_FALSE(GetObjectDescript("a"));
    EXPECT_TRUE(GetObjectDescript("b"));
}

TEST_F(ObjectRegistryTest, MissingOrDamagedFileLeavesItEmptyAndTriesAgain)
{
    LoadObjectDescripts();
    EXPECT_TRUE(GetObjectDescripts().empty());
    EXPECT_TRUE(engine.ContainsLog("Binary\\objects.obj"));

    std::vector<uint8_t> damaged = FileBytes({Record{"a"}, Record{"b"}});
    damaged.resize(damaged.size() - 1);
    engine.AddFile("Binary\\objects.obj", damaged);
    LoadObjectDescripts();
    EXPECT_TRUE(GetObjectDescripts().empty());

    engine.AddFile("Binary\\objects.obj", FileBytes({Record{"a"}, Record{"b"}}));
    LoadObjectDescripts();
    EXPECT_EQ(GetObjectDescripts().size(), 2u);
}

}  // namespace
