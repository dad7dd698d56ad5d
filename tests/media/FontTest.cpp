/*
 * Exercises CFont against the recording engine, using font files built in memory by FontFile: a
 * length-prefixed magic, then big-endian 16-bit fields for three metrics, spacing, page count,
 * glyph count and nine fields per glyph record. Tests load through LoadFont, which registers the
 * file and stores Load's result in loaded. StandardFont does the same and then clears the load's
 * records and opens a scene, so only the test's own quads are seen. Damaged files must be refused
 * and reported through GF::TakeDamagedData. The rest covers glyph lookup, line metrics, width,
 * layout with alignment, scale and turn, colour and blend, kept quads that match fresh ones, and
 * Printf.
 */
#include "framework/media/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/DamagedData.h"
#include "framework/core/Holder.h"
#include "framework/core/MemoryInputStream.h"
#include "tests/support/ScopedEngine.h"

using GF::THolder;
using GF::TPoint;
using GF::Eng::CFont;
using GF::Eng::tagChar;

namespace {

using Points = std::vector<std::pair<float, float>>;

// One glyph record in file field order: code, page, left and right edges, top offset, then the x,
// y, w, h rectangle on its page.
struct Glyph {
    int code, page, left, right, top, x, y, w, h;
};

// A font file: magic, metrics, spacing, page count, glyph count, records.
struct FontFile {
    // Written after a single length byte holding its character count.
    std::string magic = "ENGFN10";
    int metric1 = 2, metric2 = 14, metric3 = 20, spacing = 1, pages = 1;
    std::vector<Glyph> glyphs;
    int announcedGlyphs = -1;  // glyph count field; -1: the real count

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        // High byte first.
        auto put16 = [&](int v) {
            out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
            out.push_back(static_cast<uint8_t>(v & 0xFF));
        };
        out.push_back(static_cast<uint8_t>(magic.size()));
        for (const char ch : magic)
            out.push_back(static_cast<uint8_t>(ch));
        for (int v : {metric1, metric2, metric3, spacing, pages})
            put16(v);
        // Kept apart from the records, so a file can claim more glyphs than it holds.
        put16(announcedGlyphs >= 0 ? announcedGlyphs : static_cast<int>(glyphs.size()));
        for (const Glyph& g : glyphs)
            for (int v : {g.code, g.page, g.left, g.right, g.top, g.x, g.y, g.w, g.h})
                put16(v);
        return out;
    }
};

// A: advance 8, B: advance 10 (right edge left of the offset: absolute
// difference), C: advance 6.
const Glyph kA{'A', 0, 1, 9, 12, 0, 0, 8, 12};
// The rectangles sit side by side on the 64 x 32 page at x 0, 8 and 18, and StandardFont's
// backslash sits at 30.
const Glyph kB{'B', 0, 4, -6, 11, 8, 0, 10, 12};
const Glyph kC{'C', 0, 0, 6, 12, 18, 0, 6, 12};

class FontTest : public RecordingEngineTest {
protected:
    // Pages are looked up by the name pattern Font\N\N_PPP.png, so only page 0 of font 3 has a
    // picture here.
    FontTest() { engine.AddTexture("Font\\3\\3_000.png", 64, 32); }

    // Loads into a fresh CFont and stores the result instead of asserting it, so tests that expect
    // refusal can use it too.
    THolder<CFont> LoadFont(const FontFile& file, int number = 3)
    {
        engine.AddFile("Font\\" + std::to_string(number) + ".fnt", file.Bytes());
        THolder<CFont> font(new CFont());
        loaded = font->Load(number);
        return font;
    }

    THolder<CFont> StandardFont()
    {
        FontFile file;
        file.glyphs = {kA, kB, kC, {'\\', 0, 0, 3, 12, 30, 0, 3, 12}};
        THolder<CFont> font = LoadFont(file);
        EXPECT_TRUE(loaded);
        // Drops the load's records so Drawn sees only the test's quads; the scene opened next is
        // left open for them.
        engine.ClearRecords();
        engine.Gfx_BeginScene(0);
        return font;
    }

    // Top-left corners of the quads drawn.
    Points Drawn() const
    {
        // Keeps only corner 0 of each quad, its top left before any turn.
        std::vector<std::pair<float, float>> out;
        for (const EngineQuad& q : engine.Quads())
            out.emplace_back(q.v[0].x, q.v[0].y);
        return out;
    }

    bool loaded = false;
};


TEST_F(FontTest, LoadReadsMetricsPagesAndGlyphs)
{
    FontFile file;
    file.pages = 2;  // the second page has no texture
    // B sits on page 1, which has no picture. A appears twice, and its second record (left 2,
    // right 7, top 9, rectangle 20, 4, 5 x 9) must win.
    file.glyphs = {kA, {'B', 1, 0, 5, 10, 1, 2, 5, 10}, {'A', 0, 2, 7, 9, 20, 4, 5, 9}};
    THolder<CFont> font = LoadFont(file);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(engine.ContainsLog("Font\\3.fnt"));

    EXPECT_EQ(font->GetMetric(0), 2);
    EXPECT_EQ(font->GetMetric(1), 14);
    EXPECT_EQ(font->GetMetric(2), 20);
    EXPECT_EQ(font->GetFontCharSpacing(), 1);
    // Line height is metric3 − metric1 = 20 − 2, and lower height is metric3 − metric2 = 20 − 14.
    EXPECT_FLOAT_EQ(font->GetLineHeight(), 18.0f);
    EXPECT_EQ(font->GetLowerHeight(), 6);

    ASSERT_EQ(font->GetPageCount(), 2u);
    const GF::Eng::CTexture* first = font->GetPage(0);
    const GF::Eng::CTexture* second = font->GetPage(1);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->GetTexture(), 0u);
    // Page names carry no extension.
    EXPECT_EQ(first->GetFileName(), "Font\\3\\3_000");
    EXPECT_EQ(second->GetTexture(), 0u);
    EXPECT_EQ(second->GetFileName(), "Font\\3\\3_001");
    // The missing page is named in the log, the present one is not.
    EXPECT_TRUE(engine.ContainsLog("Texture Font\\3\\3_001 not found"));
    EXPECT_FALSE(engine.ContainsLog("Font\\3\\3_000 not found"));

    // The later record of a code wins.
    const tagChar* a = font->GetGlyph(u'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->leftOffset, 2);
    EXPECT_EQ(a->rightEdge, 7);
    EXPECT_EQ(a->topOffset, 9);
    float x, y, w, h;
    a->sprite->Sprite().GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<float>({x, y, w, h}), std::vector<float>({20, 4, 5, 9}));
    EXPECT_EQ(a->sprite->Sprite().GetTexture(), font->GetPage(0)->GetTexture());
    EXPECT_EQ(a->sprite->Sprite().GetBlendMode(), BLEND_DEFAULT);

    // A glyph on a page without texture draws with texture 0.
    ASSERT_NE(font->GetGlyph(u'B'), nullptr);
    EXPECT_EQ(font->GetGlyph(u'B')->sprite->Sprite().GetTexture(), 0u);
    EXPECT_EQ(font->GetGlyph(u'C'), nullptr);
    EXPECT_TRUE(font->IsReady(0));
}

TEST_F(FontTest, BadFilesAreRefusedAndLeaveTheFontEmpty)
{
    FontFile good;
    good.glyphs = {kA, kB};
    const std::vector<uint8_t> goodBytes = good.Bytes();
    // cut(n) keeps the first n bytes. The magic takes 1 + 7 = 8 bytes, the five header fields 10
    // more, the glyph count 2 and each record 18. So 8 + 10 stops just before the count, and size
    // − 18 drops the whole second record.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + static_cast<long>(n)); };

    FontFile wrongMagic = good;
    wrongMagic.magic = "ENGFN11";
    FontFile negativePages = good;
    negativePages.pages = -1;
    FontFile mostNegativePages = good;
    mostNegativePages.pages = -32768;
    FontFile tooManyGlyphs = good;
    // 65535 records are announced for two present; longMagic below claims 255 magic bytes but
    // holds seven.
    tooManyGlyphs.announcedGlyphs = 65535;
    std::vector<uint8_t> longMagic = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'E', 'N', 'G'};
    // Damage that keeps the file's shape: one flipped bit in a metric or a
    // glyph record would lay every text out of sight or over its neighbour.
    auto with = [&](auto edit) {
        FontFile file = good;
        edit(file);
        return file.Bytes();
    };

    // Rows from the field edits go just past the ranges the next test accepts: a line up to 255
    // high, spacing, offsets and advances up to 255 in size, and rectangles within the page side
    // of 4096.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool logsName;
    } cases[] = {
        {"wrong magic", wrongMagic.Bytes(), true},
        {"negative page count", negativePages.Bytes(), true},
        {"page count -32768", mostNegativePages.Bytes(), true},
        {"more glyphs announced than present", tooManyGlyphs.Bytes(), true},
        {"empty file", {}, true},
        {"magic length past the end", longMagic, true},
        {"cut in the magic", cut(4), true},
        {"cut in the header", cut(8 + 5), true},
        {"cut before the glyph count", cut(8 + 10), true},
        {"cut in the last glyph record", cut(goodBytes.size() - 1), true},
        {"cut after the first glyph record", cut(goodBytes.size() - 18), true},
        {"line bottom with a flipped high byte", with([](FontFile& f) { f.metric3 |= 0x100; }), true},
        {"line top with a flipped sign bit", with([](FontFile& f) { f.metric1 |= 0x8000; }), true},
        {"line taller than the range", with([](FontFile& f) { f.metric1 = -200; f.metric3 = 200; }), true},
        {"spacing past the range", with([](FontFile& f) { f.spacing = -256; }), true},
        {"glyph advance past the range", with([](FontFile& f) { f.glyphs[1].right = 300; }), true},
        {"glyph top with a flipped high byte", with([](FontFile& f) { f.glyphs[0].top |= 0x4000; }), true},
        {"glyph left of its page", with([](FontFile& f) { f.glyphs[0].x = -1; }), true},
        {"glyph past a page's side", with([](FontFile& f) { f.glyphs[1].y = 4000; f.glyphs[1].h = 200; }), true},
        {"glyph of negative width", with([](FontFile& f) { f.glyphs[0].w = -8; }), true},
        {"glyph of negative height", with([](FontFile& f) { f.glyphs[1].h = -1; }), true},
        {"glyph above its page", with([](FontFile& f) { f.glyphs[1].y = -3; }), true},
        {"glyph advance past the range from edges within it",
         with([](FontFile& f) { f.glyphs[0] = {'A', 0, -200, 200, 12, 0, 0, 8, 12}; }), true},
        {"glyph left offset past the range",
         with([](FontFile& f) { f.glyphs[0] = {'A', 0, 256, 250, 12, 0, 0, 8, 12}; }), true},
    };
    for (const auto& c : cases) {
        engine.ClearRecords();
        engine.AddFile("Font\\4.fnt", c.bytes);
        THolder<CFont> font(new CFont());
        // A refused load must leave no pages, no glyphs, no texture loads and no outstanding
        // engine resources.
        EXPECT_FALSE(font->Load(4)) << c.what;
        EXPECT_EQ(font->GetPageCount(), 0u) << c.what;
        EXPECT_EQ(font->GetGlyph(u'A'), nullptr) << c.what;
        EXPECT_TRUE(engine.TextureLoads().empty()) << c.what;
        EXPECT_EQ(engine.ContainsLog("Font\\4.fnt"), c.logsName) << c.what;
        EXPECT_EQ(engine.OutstandingResources(), 0u) << c.what;
    }

    // No file at all: false, and reported by name as damaged game data (the
    // font's texts would vanish).
    engine.ClearRecords();
    // Taking the report first empties any earlier one, so the take after Load sees only this
    // load's report.
    GF::TakeDamagedData();
    THolder<CFont> font(new CFont());
    EXPECT_FALSE(font->Load(77));
    EXPECT_TRUE(engine.ContainsLog("Font\\77.fnt: it is missing or cannot be read"));
    const std::optional<std::string> told = GF::TakeDamagedData();
    ASSERT_TRUE(told);
    EXPECT_NE(told->find("\"Font\\77.fnt\""), std::string::npos) << *told;
}

// Values at the very ends of their ranges are still a font.
TEST_F(FontTest, ValuesAtTheEndsOfTheirRangesAreAccepted)
{
    FontFile file;
    file.metric1 = -127;
    file.metric2 = 0;
    file.metric3 = 128;  // a line 255 high
    file.spacing = -255;
    file.glyphs = {{'A', 0, -255, 0, 255, 0, 0, 4096, 4096}, {'B', 0, 0, 255, -255, 4095, 4095, 1, 1}};
    // The glyphs cover a page of the largest side.
    engine.AddTexture("Font\\5\\5_000.png", 4096, 4096);
    // Metrics −127 and 128 make the 255-high line; A's rectangle fills a 4096 x 4096 page and B's
    // 1 x 1 sits on its last pixel.
    THolder<CFont> font = LoadFont(file, 5);
    EXPECT_TRUE(loaded);
    EXPECT_FLOAT_EQ(font->GetLineHeight(), 255.0f);
    EXPECT_EQ(font->GetFontCharSpacing(), -255);
    ASSERT_NE(font->GetGlyph(u'A'), nullptr);
    EXPECT_EQ(font->GetGlyph(u'A')->leftOffset, -255);
    EXPECT_EQ(font->GetGlyph(u'A')->topOffset, 255);
    ASSERT_NE(font->GetGlyph(u'B'), nullptr);
    EXPECT_EQ(font->GetGlyph(u'B')->rightEdge, 255);
    EXPECT_EQ(font->GetGlyph(u'B')->topOffset, -255);
}

// A glyph's rectangle lies on its page's picture: one past its right or
// bottom edge (a flipped bit, or pages of another font) is damaged data,
// reported by the font's name, and the font stays empty. A glyph on a page
// that did not load is left to that page's own report.
TEST_F(FontTest, GlyphOffItsPagePictureIsDamagedData)
{
    // Font 6 has a 64 x 32 page 0 and a 16 x 256 page 1; in the three-page row, page 2 has no
    // picture.
    engine.AddTexture("Font\\6\\6_000.png", 64, 32);
    engine.AddTexture("Font\\6\\6_001.png", 16, 256);
    // The accepted corners end exactly on the edges (56 + 8 = 64, 20 + 12 = 32, and 8 + 8 = 16,
    // 244 + 12 = 256), while 57 + 8 = 65 or 21 + 12 = 33 is one past them.
    const struct {
        const char* what;
        Glyph glyph;
        int pages;
        const char* told;  // null: loads
    } cases[] = {
        {"on the first page's corner", {'P', 0, 0, 8, 12, 56, 20, 8, 12}, 2, nullptr},
        {"on the second page's corner", {'P', 1, 0, 8, 12, 8, 244, 8, 12}, 2, nullptr},
        {"one past the right edge", {'P', 0, 0, 8, 12, 57, 20, 8, 12}, 2, "character 80 at 57, 20 of 8 x 12 lies off its page 0 of 64 x 32"},
        {"x with a flipped bit", {'P', 0, 0, 8, 12, 81 | 256, 0, 8, 12}, 2, "lies off its page 0 of 64 x 32"},
        {"one past the bottom edge", {'P', 0, 0, 8, 12, 0, 21, 8, 12}, 2, "lies off its page 0 of 64 x 32"},
        {"height with a flipped bit", {'y', 0, 0, 8, 12, 0, 0, 8, 15 | 512}, 2, "lies off its page 0 of 64 x 32"},
        {"past the second page, within the first's width", {'P', 1, 0, 8, 12, 16, 0, 8, 12}, 2, "lies off its page 1 of 16 x 256"},
        {"on a page that does not load", {'P', 2, 0, 8, 12, 4000, 0, 8, 12}, 3, "\"Font\\6\\6_002.png\" is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.ClearRecords();
        GF::TakeDamagedData();
        FontFile file;
        file.pages = c.pages;
        file.glyphs = {kA, c.glyph};
        THolder<CFont> font = LoadFont(file, 6);
        const std::optional<std::string> told = GF::TakeDamagedData();
        // Rows that load report nothing and keep the glyph.
        if (!c.told) {
            EXPECT_TRUE(loaded);
            EXPECT_NE(font->GetGlyph(c.glyph.code), nullptr);
            EXPECT_FALSE(told);
            continue;
        }
        ASSERT_TRUE(told);
        EXPECT_NE(told->find(c.told), std::string::npos) << *told;
        // Only glyphs on pages that loaded refuse the whole font; the page-2 row checks just that
        // page's own report.
        if (c.glyph.page < 2) {
            EXPECT_FALSE(loaded);
            EXPECT_NE(told->find("\"Font\\6.fnt\""), std::string::npos) << *told;
            EXPECT_EQ(font->GetPageCount(), 0u);
            EXPECT_EQ(font->GetGlyph(u'A'), nullptr);
            EXPECT_TRUE(engine.ContainsLog("Font Font\\6.fnt refused"));
        }
        // Whether the font loaded or was refused, releasing it must return every engine resource.
        font.Reset();
        EXPECT_EQ(engine.OutstandingResources(), 0u);
    }
}

TEST_F(FontTest, RecordsForCode65535OrAMissingPageAreSkipped)
{
    const struct {
        const char* what;
        Glyph bad;
    } cases[] = {
        {"code 65535", {65535, 0, 0, 5, 10, 0, 0, 5, 10}},
        {"page past the count", {'Z', 1, 0, 5, 10, 0, 0, 5, 10}},
        {"page 65535", {'Z', 65535, 0, 5, 10, 0, 0, 5, 10}},
    };
    // Each bad record is skipped with a log line, while the records on either side of it still
    // load.
    for (const auto& c : cases) {
        engine.ClearRecords();
        FontFile file;
        file.glyphs = {kA, c.bad, kC};
        THolder<CFont> font = LoadFont(file);
        EXPECT_TRUE(loaded) << c.what;
        EXPECT_NE(font->GetGlyph(u'A'), nullptr) << c.what;
        EXPECT_NE(font->GetGlyph(u'C'), nullptr) << c.what;
        EXPECT_EQ(font->GetGlyph(u'Z'), nullptr) << c.what;
        EXPECT_EQ(font->GetGlyph(char16_t(0xFFFF)), nullptr) << c.what;
        EXPECT_TRUE(engine.ContainsLog("skipped")) << c.what;
    }
}

TEST_F(FontTest, GlyphsAreFoundAnywhereInTheCodeRangeAndNoneBesideThem)
{
    // Codes at the ends of the range and on either side of the table's
    // block edges, each with its own rectangle.
    const int codes[] = {0, 255, 256, 511, 0x4E2D, 65534};
    // Each glyph's x equals its index, so the rectangle read back shows which record was found.
    FontFile file;
    for (int i = 0; i < static_cast<int>(std::size(codes)); ++i)
        file.glyphs.push_back({codes[i], 0, 0, 5, 10, i, 0, 5, 10});
    THolder<CFont> font = LoadFont(file);
    ASSERT_TRUE(loaded);
    for (int i = 0; i < static_cast<int>(std::size(codes)); ++i) {
        const tagChar* glyph = font->GetGlyph(static_cast<char16_t>(codes[i]));
        ASSERT_NE(glyph, nullptr) << codes[i];
        float x, y, w, h;
        glyph->sprite->Sprite().GetTextureRect(&x, &y, &w, &h);
        EXPECT_EQ(x, static_cast<float>(i)) << codes[i];
    }
    // Neighbours of every stored code, and 65535, find nothing.
    for (int code : {1, 254, 257, 510, 512, 0x4E2C, 0x4E2E, 65533, 65535})
        EXPECT_EQ(font->GetGlyph(static_cast<char16_t>(code)), nullptr) << code;
}

TEST_F(FontTest, LoadingAgainReplacesTheOldContents)
{
    FontFile first;
    first.glyphs = {kA, kB};
    THolder<CFont> font = LoadFont(first);
    ASSERT_TRUE(loaded);
    FontFile second;
    second.glyphs = {kC};
    // Overwrites the registered file, so Load(3) reads the new version.
    engine.AddFile("Font\\3.fnt", second.Bytes());
    ASSERT_TRUE(font->Load(3));
    EXPECT_EQ(font->GetGlyph(u'A'), nullptr);
    EXPECT_NE(font->GetGlyph(u'C'), nullptr);
    EXPECT_EQ(font->GetPageCount(), 1u);
    // A refused file leaves nothing of what was loaded before.
    engine.AddFile("Font\\3.fnt", std::vector<uint8_t>{1, 'X'});
    // {1, 'X'} is a one-character magic that does not match.
    EXPECT_FALSE(font->Load(3));
    EXPECT_EQ(font->GetGlyph(u'C'), nullptr);
    EXPECT_EQ(font->GetPageCount(), 0u);
    font.Reset();
    // No texture of either load outlives the font.
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
}

// The line height and the part below the base line are distances, whichever
// of their two metrics is the larger.
TEST_F(FontTest, LineHeightsAreDistancesWhicheverMetricIsLarger)
{
    // Line height is |metric3 − metric1| and lower height is |metric3 − metric2|: for (20, 14, 2)
    // they are 18 and 12, and for (−5, 10, −20) they are 15 and 30.
    const struct {
        int metric1, metric2, metric3;
        float lineHeight;
        int lowerHeight;
    } cases[] = {
        {2, 14, 20, 18.0f, 6},
        {20, 14, 2, 18.0f, 12},
        {-5, 10, -20, 15.0f, 30},
    };
    for (const auto& c : cases) {
        FontFile file;
        file.metric1 = c.metric1;
        file.metric2 = c.metric2;
        file.metric3 = c.metric3;
        THolder<CFont> font = LoadFont(file);
        ASSERT_TRUE(loaded) << c.metric1;
        EXPECT_FLOAT_EQ(font->GetLineHeight(), c.lineHeight) << c.metric1;
        EXPECT_EQ(font->GetLowerHeight(), c.lowerHeight) << c.metric1;
    }
}

TEST_F(FontTest, WidthCoversTheFirstLineWithSpacingAfterEveryGlyph)
{
    THolder<CFont> font = StandardFont();
    font->SetCharSpacing(2);
    // Per glyph: extra 2 + font spacing 1 + advance.
    const struct {
        std::u16string text;
        float width;
    } cases[] = {
        {u"", 0.0f},
        {u"A", 11.0f},
        {u"AB", 11.0f + 13.0f},
        {u"A\\nBB", 11.0f},
        {u"A\\B", 11.0f + 6.0f + 13.0f},  // a lone backslash is a glyph
        {u"AxA", 22.0f},                    // no glyph: no width
        {std::u16string(u"A") + char16_t(0xFFFF) + u"C", 11.0f + 9.0f},
    };
    // In these literals "\\n" is a backslash then n, which ends the line, so "A\\nBB" measures
    // only A. The backslash glyph takes 2 + 1 + 3 = 6, 0xFFFF adds nothing, and C takes 2 + 1 + 6
    // = 9.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(font->GetWidth(c.text.c_str()), c.width) << std::string(c.text.begin(), c.text.end());
    font->SetScale(TPoint<float>(2.0f, 1.0f));
    // Horizontal scale 2 doubles A's whole step, 11 to 22.
    EXPECT_FLOAT_EQ(font->GetWidth(u"A"), 22.0f);
    EXPECT_FLOAT_EQ(font->GetWidth(nullptr), 0.0f);
}

TEST_F(FontTest, HugeSpacingsAreSummedWithoutOverflow)
{
    THolder<CFont> font = StandardFont();
    // Each step is 2^30 + 1 + 8: two of them pass the largest int.
    font->SetCharSpacing(1 << 30);
    // Two steps reach 2^31 + 18, past the largest 32-bit int, so the sum must not wrap.
    const double step = double(1 << 30) + 9.0;
    EXPECT_FLOAT_EQ(font->GetWidth(u"AAA"), float(3.0 * step));
    float x = 0.0f, y = 0.0f;
    font->Render(x, y, u"AAA", 0);
    const Points got = Drawn();
    ASSERT_EQ(got.size(), 3u);
    // The third glyph starts two steps on, less A's left offset 1.
    EXPECT_FLOAT_EQ(got[2].first, float(2.0 * step) - 1.0f);
}

TEST_F(FontTest, RenderBreaksLinesAndAligns)
{
    THolder<CFont> font = StandardFont();
    font->SetLineSpacing(4);
    // Left alignment: A lands at 100 − 1 and 50 − 12; the pen moves 1 + 8 to 109, so B lands at
    // 109 − 4 and 50 − 11; C lands at y 50 + 22 − 12. Right alignment shifts each line back by its
    // width (1 + 8 + 1 + 10 = 20 for AB, 1 + 6 = 7 for C), and centre alignment by half of it,
    // truncated.
    float x = 100.0f, y = 50.0f;
    // Line step: line height 18 + extra 4.
    const struct {
        int alignment;
        Points corners;
    } cases[] = {
        {0, {{99, 38}, {105, 39}, {100, 60}}},
        // Right: the pen after each line's last glyph stands at x.
        {2, {{100 - 20 - 1, 38}, {100 - 20 + 9 - 4, 39}, {100 - 7, 60}}},
        // Centre: half of each line's width.
        {1, {{89, 38}, {95, 39}, {float(std::trunc(100 - 3.5f)), 60}}},
    };
    for (const auto& c : cases) {
        engine.ClearRecords();
        font->Render(x, y, u"AB\\nC", c.alignment);
        EXPECT_EQ(Drawn(), c.corners) << "alignment " << c.alignment;
    }
    engine.ClearRecords();
    font->Render(x, y, u"", 0);
    font->Render(x, y, nullptr, 2);
    // Empty, null and glyphless texts draw nothing.
    font->Render(x, y, u"xyz\xFFFF", 0);
    EXPECT_TRUE(engine.Quads().empty());
}

TEST_F(FontTest, ScaleKeepsFractionsAndAppliesTwiceToTheLineStep)
{
    THolder<CFont> font = StandardFont();
    // At scale 1, 10.7 truncates to 10, less A's left offset 1, giving 9; 20.6 truncates to 20,
    // less its top 12, giving 8.
    float x = 10.7f, y = 20.6f;
    font->Render(x, y, u"A", 0);
    // Scale 1: whole numbers, truncated toward zero.
    EXPECT_EQ(Drawn(), (Points{{9.0f, 8.0f}}));

    engine.ClearRecords();
    font->SetScale(TPoint<float>(2.0f, 2.0f));
    font->SetLineSpacing(3);
    x = 10.5f;
    y = 20.25f;
    // At scale 2 the fractions stay: x is 10.5 − 1 × 2 = 8.5.
    font->Render(x, y, u"A\\nA", 0);
    // Step: (18 × 2 + 3) × 2 = 78.
    EXPECT_EQ(Drawn(), (Points{{8.5f, 8.25f}, {8.5f, 86.25f}}));
    ASSERT_EQ(engine.Quads().size(), 2u);
    // A's 8-pixel width doubles to 16.
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[2].x - engine.Quads()[0].v[0].x, 16.0f);
}

TEST_F(FontTest, ColourAlphaAndBlendReachEveryCorner)
{
    THolder<CFont> font = StandardFont();
    // The colour keeps its own alpha 0.1, but the drawn alpha comes from SetAlpha: 0.5 × 255 gives
    // 127, as green 0.5 does.
    font->SetColor(engColor(1.0f, 0.5f, 0.0f, 0.1f));
    float alpha = 0.5f;
    font->SetAlpha(alpha);
    font->SetBlendMode(1);
    float x = 0, y = 0;
    font->Render(x, y, u"AB", 0);
    ASSERT_EQ(engine.Quads().size(), 2u);
    for (const EngineQuad& q : engine.Quads()) {
        for (const EngineVertex& v : q.v)
            EXPECT_EQ(v.col, 0x7FFF7F00u);  // alpha 127, red 255, green 127, blue 0
        // Blend mode 1 reaches the engine as 3.
        EXPECT_EQ(q.blend, 3);
    }
    EXPECT_FLOAT_EQ(font->GetColor().a, 0.1f);
    EXPECT_FLOAT_EQ(font->GetAlpha(), 0.5f);
}

TEST_F(FontTest, BlendModesMapToEngineValues)
{
    const struct {
        int mode;
        int blend;
        bool whiteAfter;
    } cases[] = {{1, 3, false}, {2, 2, false}, {0, 2, true}, {5, 3, false}, {-1, 3, false}};
    THolder<CFont> font(new CFont());
    EXPECT_EQ(font->GetBlendMode(), 2);
    for (const auto& c : cases) {
        // Mode 5 and -1 change nothing: start them from mode 1.
        if (c.mode == 5 || c.mode == -1)
            font->SetBlendMode(1);
        font->SetColor(engColor(0.2f, 0.3f, 0.4f, 0.5f));
        // Mode 1 maps to 3, and modes 2 and 0 map to 2. Only mode 0 also resets the colour to
        // white, and 5 or −1 keep mode 1's value of 3.
        font->SetBlendMode(c.mode);
        EXPECT_EQ(font->GetBlendMode(), c.blend) << c.mode;
        EXPECT_EQ(font->GetColor() == engColor(1, 1, 1, 1), c.whiteAfter) << c.mode;
    }
}

TEST_F(FontTest, RotationTurnsGlyphsAboutTheCallPoint)
{
    THolder<CFont> font = StandardFont();
    const float angle = 1.5707963705062866f;  // a quarter turn
    font->SetRotation(angle);
    EXPECT_FLOAT_EQ(font->GetRotation(), angle);
    float x = 100.0f, y = 100.0f;
    font->Render(x, y, u"AB", 0);
    // Unturned corners (99, 88) and (105, 89): d = (-1, -12) and (5, -11).
    const Points got = Drawn();
    ASSERT_EQ(got.size(), 2u);
    // A quarter turn maps (a, b) to (−b, a): (−1, −12) becomes (12, −1) and (5, −11) becomes (11,
    // 5), both about (100, 100).
    EXPECT_NEAR(got[0].first, 100 + 12, 1e-3);
    EXPECT_NEAR(got[0].second, 100 - 1, 1e-3);
    EXPECT_NEAR(got[1].first, 100 + 11, 1e-3);
    EXPECT_NEAR(got[1].second, 100 + 5, 1e-3);
}

// Where each glyph's corner lands for a place, a scale and a turn: whole
// numbers toward zero at scale 1 (left of and above the screen too), the
// pen stepping by the scaled advance, and a half turn about the call point.
TEST_F(FontTest, GlyphCornersFollowThePlaceTheScaleAndTheTurn)
{
    // In the first row, −10.7 truncates toward zero to −10, less 1 giving −11; −20.6 truncates to
    // −20, less 12 giving −32.
    const struct {
        const char* what;
        float x, y, scaleX, scaleY, turn;
        const char16_t* text;
        Points corners;
    } cases[] = {
        {"left of and above the screen", -10.7f, -20.6f, 1.0f, 1.0f, 0.0f, u"A", {{-11.0f, -32.0f}}},
        // A: 100 - 1 × 2; B: after A's step (1 + 8) × 2, less its offset 4 × 2.
        {"twice as wide", 100.0f, 50.0f, 2.0f, 1.0f, 0.0f, u"AB", {{98.0f, 38.0f}, {110.0f, 39.0f}}},
        // Unturned corner (99, 88): d = (-1, -12), turned to (1, 12).
        {"a half turn", 100.0f, 100.0f, 1.0f, 1.0f, 3.14159265f, u"A", {{101.0f, 112.0f}}},
    };
    for (const auto& c : cases) {
        // A fresh font per row, so scale and turn do not carry over from earlier rows.
        THolder<CFont> font = StandardFont();
        font->SetScale(TPoint<float>(c.scaleX, c.scaleY));
        font->SetRotation(c.turn);
        font->Render(c.x, c.y, c.text, 0);
        const Points got = Drawn();
        ASSERT_EQ(got.size(), c.corners.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.corners[i].first, 1e-3) << c.what << ", glyph " << i;
            EXPECT_NEAR(got[i].second, c.corners[i].second, 1e-3) << c.what << ", glyph " << i;
        }
    }
}

TEST_F(FontTest, KeptQuadsAreWhatRenderDrawsAfterEveryChange)
{
    THolder<CFont> font = StandardFont();
    // Kept between RenderKept calls; after each change below, its quads must match Render's byte
    // for byte.
    GF::CTextQuads kept;
    std::u16string text = u"AB\\nCA";
    float x = 10.5f;
    float y = 20.0f;
    int alignment = 1;
    // Draws once from the kept quads, once afresh, and compares the quads.
    auto check = [&](const char* what) {
        // Quad counts before, between and after the two draws split the records into the kept half
        // and the fresh half.
        const size_t start = engine.Quads().size();
        font->RenderKept(x, y, text.c_str(), alignment, kept);
        const size_t middle = engine.Quads().size();
        font->Render(x, y, text.c_str(), alignment);
        const size_t end = engine.Quads().size();
        // An ASSERT here returns only from the lambda, so the loop goes on to the next change.
        ASSERT_EQ(middle - start, end - middle) << what;
        for (size_t i = 0; i < middle - start; ++i)
            EXPECT_EQ(std::memcmp(&engine.Quads()[start + i], &engine.Quads()[middle + i], sizeof(EngineQuad)), 0)
                << what << ", quad " << i;
        EXPECT_TRUE(kept.IsValid()) << what;
    };
    // The changes accumulate, so each check runs with every earlier setting still in force.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"first draw", [] {}},
        {"the same again", [] {}},
        {"the text", [&] { text = u"CB"; }},
        {"a longer text", [&] { text = u"CBA\\nAB"; }},
        {"the place",
         [&] {
             x = 31.25f;
             y = -4.0f;
         }},
        {"the height alone", [&] { y = 12.5f; }},
        {"the place along the line alone", [&] { x = 40.75f; }},
        {"the alignment", [&] { alignment = 2; }},
        {"the colour", [&] { font->SetColor(engColor(1.0f, 0.5f, 0.0f, 1.0f)); }},
        {"the alpha", [&] { font->SetAlpha(0.25f); }},
        {"the blend", [&] { font->SetBlendMode(1); }},
        {"the scale",
         [&] {
             font->SetScale({1.5f, 2.0f});
         }},
        {"the vertical scale alone",
         [&] {
             font->SetScale({1.5f, 3.0f});
         }},
        {"the horizontal scale alone",
         [&] {
             font->SetScale({2.5f, 3.0f});
         }},
        {"the rotation", [&] { font->SetRotation(0.5f); }},
        {"the character spacing", [&] { font->SetCharSpacing(3); }},
        {"the line spacing", [&] { font->SetLineSpacing(5); }},
        {"the font's contents",
         [&] {
             FontFile other;
             other.glyphs = {{'A', 0, 0, 4, 10, 40, 0, 4, 10}, kB, kC};
             engine.AddFile("Font\\3.fnt", other.Bytes());
             ASSERT_TRUE(font->Load(3));
         }},
        {"an empty text", [&] { text.clear(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        check(what);
    }
    // Another font set up alike: its own glyphs are drawn, not the kept ones.
    text = u"AB";
    check("the text before the font changes");
    // Set up through the same setters, so only the font itself differs.
    THolder<CFont> second = StandardFont();
    second->SetColor(font->GetColor());
    second->SetAlpha(font->GetAlpha());
    second->SetBlendMode(1);
    second->SetScale(font->GetScale());
    second->SetRotation(font->GetRotation());
    second->SetCharSpacing(font->GetCharSpacing());
    second->SetLineSpacing(font->GetLineSpacing());
    font = second;
    check("another font");
}

TEST_F(FontTest, PrintfFormatsAndStaysWithinItsBuffer)
{
    THolder<CFont> font = StandardFont();
    // The same A and B corners that Render gives at (100, 50).
    font->Printf(100.0f, 50.0f, u"%d%ls", 7, L"AB");  // "7" has no glyph
    EXPECT_EQ(Drawn(), (Points{{99, 38}, {105, 39}}));

    engine.ClearRecords();
    // Formatting 300 characters must give between 200 and 255 quads: the text is cut short, not
    // run past Printf's buffer.
    std::u16string many(300, u'A');
    font->Printf(0.0f, 0.0f, u"%ls", std::wstring(many.begin(), many.end()).c_str());
    EXPECT_LE(engine.Quads().size(), 255u);
    EXPECT_GE(engine.Quads().size(), 200u);

    engine.ClearRecords();
    // A null format draws nothing.
    font->Printf(0.0f, 0.0f, nullptr);
    EXPECT_TRUE(engine.Quads().empty());
}

}  // namespace
