/*
 * Tests CTextTable, which reads a little-endian UTF-16 table in which each key line is followed by
 * a text line, drops the first eight units of that text line, and keeps the first entry of a
 * repeated key. The tests cover plain parsing, the length cap, rejected input and number lookup.
 * They then load the table through the engine's file, where a cut-off table and a missing needed
 * text are reported as damaged data. Last, CTextKey objects register themselves in a list that
 * FirstMissingTextKey checks a parsed table against.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/DamagedData.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEngine.h"

namespace {

// The bytes of a UTF-16 little-endian text, optionally after a BOM.
std::vector<uint8_t> Utf16Le(const std::u16string& text, bool bom = true)
{
    // Each unit is written low byte first. For example, u'A' (0x0041) becomes 0x41 0x00 and U+0141
    // becomes 0x41 0x01, after the FF FE byte-order mark when bom is set.
    std::vector<uint8_t> bytes;
    if (bom) {
        bytes.push_back(0xFF);
        bytes.push_back(0xFE);
    }
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// The keys in expected must map to their texts. Each key in absent must fail Contains and still
// yield an empty string. count is what Size must return.
struct TableCase {
    const char* name;
    std::u16string text;
    std::vector<std::pair<std::string, std::u16string>> expected;  // key, text
    std::vector<std::string> absent;
    size_t count;
};

TEST(TextTable, ParsesKeyAndTextLines)
{
    // The text line's first eight units are skipped, so "12345678Hello" gives "Hello", and a
    // seven-unit line gives "". An empty line is the key "". A key line with no text line after it
    // adds nothing. A repeated key still counts toward Size, so the count is 3 for two distinct
    // keys. Only the low byte of each key unit is kept, so U+0141 reads as 'A'. A lone CR inside a
    // text stays, and only the CR before LF is removed.
    const TableCase fixtures[] = {
        {"CRLF", u"key1\r\n12345678Hello\r\n", {{"key1", u"Hello"}}, {"key2", "Hello", ""}, 1},
        {"no final newline", u"key1\r\n12345678Hello", {{"key1", u"Hello"}}, {}, 1},
        {"LF only", u"a\nxxxxxxxxA\nb\nxxxxxxxxB\n", {{"a", u"A"}, {"b", u"B"}}, {}, 2},
        {"lone key line", u"a\r\n12345678A\r\nlonely\r\n", {{"a", u"A"}}, {"lonely"}, 1},
        {"lone key without newline", u"a\r\n12345678A\r\nlonely", {{"a", u"A"}}, {"lonely"}, 1},
        {"duplicate key", u"k\n12345678first\nk\n12345678second\nz\n12345678last\n",
         {{"k", u"first"}, {"z", u"last"}}, {}, 3},
        {"short text lines", u"a\n1234567\nb\n12345678\nc\n\n", {{"a", u""}, {"b", u""}, {"c", u""}}, {}, 3},
        {"blank lines count", u"\n12345678nokey\na\n12345678A\n", {{"", u"nokey"}, {"a", u"A"}}, {}, 2},
        {"wide text and CR kept inside", u"w\n12345678\u00e9\u30d1\rx\r\n", {{"w", u"\u00e9\u30d1\rx"}}, {}, 1},
        {"key keeps low bytes", u"\u0141b\n12345678t\n", {{"Ab", u"t"}}, {}, 1},
        {"empty after BOM", u"", {}, {"a"}, 0},
    };
    for (const TableCase& f : fixtures) {
        SCOPED_TRACE(f.name);
        CTextTable table;
        const auto bytes = Utf16Le(f.text);
        // Parse succeeds even when nothing follows the BOM.
        EXPECT_TRUE(table.Parse(bytes.data(), bytes.size()));
        EXPECT_EQ(table.Size(), f.count);
        for (const auto& [key, text] : f.expected)
            EXPECT_EQ(std::u16string(table.GetText(key)), text) << key;
        for (const std::string& key : f.absent) {
            EXPECT_FALSE(table.Contains(key)) << key;
            // A lookup of an absent key returns a non-null pointer to an empty string, so callers
            // can build a std::u16string from it without checking.
            ASSERT_NE(table.GetText(key), nullptr);
            EXPECT_EQ(table.GetText(key)[0], u'\0');
        }
    }
}

// A megabyte of text would be laid out and drawn every frame; texts are cut
// at the cap, never inside a surrogate pair, and the cut is logged.
TEST(TextTable, LongTextsAreCutAtTheCap)
{
    constexpr size_t cap = CTextTable::kMaxTextLength;
    // U+1F35D lies outside the basic plane, so it takes a high and a low surrogate unit.
    const std::u16string pair = u"\U0001F35D";  // two units
    const struct {
        const char* name;
        std::u16string text;
        std::u16string kept;
        bool logged;
    } cases[] = {
        {"at the cap", std::u16string(cap, u'a'), std::u16string(cap, u'a'), false},
        {"one past", std::u16string(cap + 1, u'b'), std::u16string(cap, u'b'), true},
        {"a megabyte", std::u16string(size_t{1} << 19, u'c'), std::u16string(cap, u'c'), true},
        {"pair across the cap", std::u16string(cap - 1, u'd') + pair + u"e", std::u16string(cap - 1, u'd'), true},
        {"pair ending at the cap", std::u16string(cap - 2, u'f') + pair + u"g", std::u16string(cap - 2, u'f') + pair,
         true},
    };
    // In "pair across the cap", the pair fills units cap-1 and cap. Keeping cap units would leave
    // a lone high surrogate, so the cut falls at cap-1. In "pair ending at the cap", cap-2 plus 2
    // is exactly cap, so the pair stays whole, but the trailing "g" is cut and logged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CTextTable table;
        // The "next" entry after the long text shows that parsing carries on past a cut line.
        const auto bytes = Utf16Le(u"long\n12345678" + c.text + u"\nnext\n12345678short\n");
        ASSERT_TRUE(table.Parse(bytes.data(), bytes.size()));
        EXPECT_EQ(std::u16string(table.GetText("long")), c.kept);
        EXPECT_EQ(std::u16string(table.GetText("next")), u"short");
        // The cut is logged only when units were removed, so a text of exactly cap units is not
        // logged.
        EXPECT_EQ(log.Contains("Text table: text \"long\" cut"), c.logged);
    }
}

TEST(TextTable, RejectsFilesWithoutTheLittleEndianBom)
{
    CTextTable table;
    // The rejected inputs are no bytes, a single byte, a big-endian BOM and UTF-16LE without a
    // BOM.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {0xFF},
        {0xFE, 0xFF, 0x00, 'k', 0x00, '\n'},  // big-endian BOM
        Utf16Le(u"k\n12345678t\n", false),
    };
    for (const auto& bytes : bad) {
        EXPECT_FALSE(table.Parse(bytes.data(), bytes.size()));
        // The same table is reused, so this also shows that a rejected parse adds no entries.
        EXPECT_EQ(table.Size(), 0u);
    }
    // A null pointer is rejected even with a non-zero size.
    EXPECT_FALSE(table.Parse(nullptr, 10));
}

TEST(TextTable, OddTrailingByteIsIgnored)
{
    CTextTable table;
    auto bytes = Utf16Le(u"k\n12345678ab");
    bytes.push_back('c');
    // Seven bytes hold three whole units plus half of one, and the odd last byte is dropped rather
    // than failing the parse.
    ASSERT_TRUE(table.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(std::u16string(table.GetText("k")), u"ab");
}

TEST(TextTable, TextsByNumberAreBoundedAndStable)
{
    CTextTable table;
    const auto first = Utf16Le(u"a\n12345678zero\nb\n12345678one\n");
    ASSERT_TRUE(table.Parse(first.data(), first.size()));
    // Numbers follow parse order, so entry 0 is "a"→"zero" and entry 1 is "b"→"one".
    const char16_t* zero = table.GetTextByNumber(0);
    EXPECT_EQ(std::u16string(zero), u"zero");
    EXPECT_EQ(std::u16string(table.GetTextByNumber(1)), u"one");
    // A negative number or one at or past Size gives an empty string, not a null pointer.
    for (int n : {-1, 2, 1000000})
        EXPECT_EQ(table.GetTextByNumber(n)[0], u'\0') << n;

    // Adding more texts keeps the ones handed out valid, and the first entry
    // of a key keeps winning.
    std::u16string many;
    for (int i = 0; i < 2000; ++i)
        many += u"a\n12345678later\n";
    const auto second = Utf16Le(many);
    // A second Parse appends to the table rather than replacing it. The 2000 repeats of "a" raise
    // Size to 2002, yet lookup of "a" still returns the first text. The pointer zero taken earlier
    // must still read "zero", so growth must not move stored texts.
    ASSERT_TRUE(table.Parse(second.data(), second.size()));
    EXPECT_EQ(std::u16string(zero), u"zero");
    EXPECT_EQ(std::u16string(table.GetText("a")), u"zero");
    EXPECT_EQ(table.Size(), 2002u);

    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.GetText("a")[0], u'\0');
}

}  // namespace

namespace {

// RecordingEngineTest supplies the engine member, whose AddFile serves files to LoadTextData and
// whose OutstandingResources counts unfreed loads.
class TextTableEngineTest : public RecordingEngineTest {};

TEST_F(TextTableEngineTest, LoadsTheFileFromTheEngineAndFreesIt)
{
    // The file is read from "Binary\\textdata.txt". A trailing key with no text line is not added,
    // and the resource is released after loading.
    const auto bytes = Utf16Le(u"confirm_quit\r\n00000000Quit the game?\r\ntext_table_end\r\n00000001end\r\nlone");
    engine.AddFile("Binary\\textdata.txt", std::string(bytes.begin(), bytes.end()));
    CTextTable table;
    table.LoadTextData();
    EXPECT_EQ(std::u16string(table.GetText("confirm_quit")), u"Quit the game?");
    EXPECT_FALSE(table.Contains("lone"));
    EXPECT_EQ(engine.OutstandingResources(), 0u);
}

// A table cut short (its last key line without its text) would leave the
// texts past the cut empty on screen: the file is told as damaged, by the
// key that lost its text. A text a screen exists to show that the table
// lacks is told as well; an ordinary lookup of an absent key is not.
TEST_F(TextTableEngineTest, ACutTableOrAMissingNeededTextIsDamagedData)
{
    // A table loads only when its last entry is "text_table_end" with the text "end". A final CR
    // or CR LF may be missing. Any other ending is reported, with the reason text naming the file.
    const struct {
        const char* what;
        std::u16string text;
        bool loads;
        const char* told;  // part of the damaged-data text, or null
    } cases[] = {
        {"whole", u"a\r\n00000000A\r\nhelp_text_1\r\n00000001Page\r\ntext_table_end\r\n00000002end\r\n", true, nullptr},
        {"whole without a final newline", u"a\r\n00000000A\r\ntext_table_end\r\n00000001end", true, nullptr},
        {"whole without its final CR LF", u"a\r\n00000000A\r\ntext_table_end\r\n00000001end\r", true, nullptr},
        // Cut anywhere in its last entries: the end entry is gone or short.
        {"cut inside the end's text", u"a\r\n00000000A\r\ntext_table_end\r\n00000001en", false, "it is cut short"},
        {"cut inside the end's number", u"a\r\n00000000A\r\ntext_table_end\r\n000", false, "it is cut short"},
        {"cut at an entry's end", u"a\r\n00000000A\r\nb\r\n00000001B\r\n", false,
         "it does not end with its entry \"text_table_end\""},
        {"end entry not last", u"text_table_end\r\n00000000end\r\na\r\n00000001A\r\n", false, "it is cut short"},
        {"end entry with another text", u"a\r\n00000000A\r\ntext_table_end\r\n00000001ends\r\n", false,
         "it is cut short"},
        {"cut after a key line", u"a\r\n00000000A\r\nhelp_text_1\r\n", false, "the key \"help_text_1\" has no text"},
        {"cut inside a key line", u"a\r\n00000000A\r\nhelp_te", false, "the key \"help_te\" has no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This drains any earlier report, so each case sees only what its own load reported.
        GF::TakeDamagedData();
        const auto bytes = Utf16Le(c.text);
        engine.AddFile("Binary\\textdata.txt", std::string(bytes.begin(), bytes.end()));
        CTextTable table;
        EXPECT_EQ(table.LoadTextData(), c.loads);
        // Even when LoadTextData returns false, the entries parsed before the cut stay in the
        // table.
        EXPECT_EQ(std::u16string(table.GetText("a")), u"A") << "the entries before the cut are kept";
        const std::optional<std::string> told = GF::TakeDamagedData();
        ASSERT_EQ(told.has_value(), c.told != nullptr);
        if (c.told) {
            EXPECT_NE(told->find("\"Binary\\textdata.txt\""), std::string::npos) << *told;
            EXPECT_NE(told->find(c.told), std::string::npos) << *told;
        }
    }

    // The process-wide table, as the screens read it.
    GetTextTable().Clear();
    // On an empty process-wide table, GetNeededText returns an empty string and reports nothing,
    // because the loader has already reported its failure.
    EXPECT_EQ(GetNeededText("help_text_1")[0], u'\0');
    EXPECT_FALSE(GF::TakeDamagedData()) << "no table loaded: its loader has told what is wrong";
    const auto bytes = Utf16Le(u"help_title_1\r\n00000000Title\r\ntext_table_end\r\n00000001end\r\n");
    engine.AddFile("Binary\\textdata.txt", std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(GetTextTable().LoadTextData());
    // Once a table is loaded, GetNeededText reports a key the table lacks, while GetText of the
    // same key stays silent.
    EXPECT_EQ(std::u16string(GetNeededText("help_title_1")), u"Title");
    EXPECT_EQ(GetText("help_text_1")[0], u'\0');
    EXPECT_FALSE(GF::TakeDamagedData()) << "an ordinary lookup is not told";
    EXPECT_EQ(GetNeededText("help_text_1")[0], u'\0');
    const std::optional<std::string> told = GF::TakeDamagedData();
    ASSERT_TRUE(told);
    EXPECT_NE(told->find("it has no text \"help_text_1\""), std::string::npos) << *told;
    GetTextTable().Clear();
}

// The keys the code lists where it asks for them: each listed object stands
// for its keys, and a table lacking a required one is found; an optional
// one is only logged, a content-named one not asked for.
TEST(TextKeys, ListedKeysAreRequiredOfTheTableUnlessOptional)
{
    // A CTextKey builds a key by filling each {} from its arguments. Its ranges expand to every
    // combination, with the first placeholder outermost. For example, {{1,2},{1,2}} gives
    // lose_1_1, lose_1_2, lose_2_1, lose_2_2. A ContentNamed key lists no keys.
    const GF::CTextKey one("tips_many");
    const GF::CTextKey pairs("lose_{}_{}", {{1, 2}, {1, 2}});
    const GF::CTextKey optional("trofy_name_{}", {{1, 2}}, GF::ETextNeed::Optional);
    const GF::CTextKey named("item_{}", {}, GF::ETextNeed::ContentNamed);
    EXPECT_EQ(one.Key(), "tips_many");
    EXPECT_EQ(pairs(7, 2), "lose_7_2");
    EXPECT_EQ(named("play"), "item_play");
    EXPECT_EQ(GF::CTextKey("help_{}_{}", {}, GF::ETextNeed::ContentNamed)("title", 3), "help_title_3");
    EXPECT_EQ(pairs.Keys(), (std::vector<std::string>{"lose_1_1", "lose_1_2", "lose_2_1", "lose_2_2"}));
    EXPECT_TRUE(named.Keys().empty());
    // Constructing a CTextKey puts it in ListedTextKeys exactly once, which the count check
    // confirms for all four objects.
    const auto& listed = GF::ListedTextKeys();
    for (const GF::CTextKey* key : {&one, &pairs, &optional, &named})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), key), 1);

    struct Case {
        const char* what;
        std::u16string text;
        const char* missing;
        bool logged;
    };
    const std::u16string all = u"tips_many\n00000000Tip\nlose_1_1\n00000001a\nlose_1_2\n00000002b\n"
                               u"lose_2_1\n00000003c\nlose_2_2\n00000004d\n";
    // FirstMissingTextKey returns "" when every required key is present, and a missing optional
    // key is only logged. In the last two cases trofy_name_2 is absent as well, yet no log is
    // expected beside the required key returned. In the last case tips_many is returned although
    // lose_1_2 to lose_2_2 are missing too.
    const Case cases[] = {
        {"every key", all + u"trofy_name_1\n00000005e\ntrofy_name_2\n00000006f\n", "", false},
        {"an optional key missing", all + u"trofy_name_1\n00000005e\n", "", true},
        {"a required key of a range missing",
         u"tips_many\n00000000Tip\nlose_1_1\n00000001a\nlose_1_2\n00000002b\nlose_2_1\n00000003c\n", "lose_2_2",
         false},
        {"a single key missing", u"lose_1_1\n00000001a\n", "tips_many", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextTable table;
        const auto bytes = Utf16Le(c.text);
        ASSERT_TRUE(table.Parse(bytes.data(), bytes.size()));
        // The capture starts after Parse, so only what FirstMissingTextKey logs is checked.
        LogCapture log;
        EXPECT_EQ(GF::FirstMissingTextKey(table), c.missing);
        EXPECT_EQ(log.Contains("no text \"trofy_name_2\" (an optional one)"), c.logged);
    }
}

TEST_F(TextTableEngineTest, MissingOrWrongFileLeavesTheTableAsItWas)
{
    CTextTable table;
    const auto first = Utf16Le(u"a\n12345678A\n");
    ASSERT_TRUE(table.Parse(first.data(), first.size()));

    // With no file served, LoadTextData leaves the parsed entry in place.
    table.LoadTextData();  // no file
    EXPECT_EQ(table.Size(), 1u);

    const auto bigEndian = std::string("\xFE\xFF\x00k\x00\n", 6);
    engine.AddFile("Binary\\textdata.txt", bigEndian);
    // A big-endian file is rejected without clearing the table, and its bytes are still released.
    table.LoadTextData();
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(std::u16string(table.GetText("a")), u"A");
    EXPECT_EQ(engine.OutstandingResources(), 0u);
}

}  // namespace
