// The content builder's writers: script registrations, text table, particle
// records, bitmap fonts and the pack.
#include "tools/contentgen/FontBuilder.h"
#include "tools/contentgen/PackWriter.h"
#include "tools/contentgen/ParticleFile.h"
#include "tools/contentgen/ScriptManifest.h"
#include "tools/contentgen/TextLayouts.h"
#include "tools/contentgen/TextTableWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

TEST(ScriptManifest, ReadsRegistrationsInWrittenOrderSkippingComments)
{
    const std::string script = R"as(
        // r.AddTexture("commented");
        /* r.AddFont("block
           comment"); */
        void FillResource(CResourceReader@ r) {
            r.AddTexture("a");  r.AddSoundInfo( "click" );
            r.AddFont("main");
            string s = "r.AddTexture(\"in a string\")";
            r.AddTexture ("b");
            r.AddTextureX("not me");
            r.AddFont("title");
        })as";
    ScriptManifest m;
    std::string error;
    ASSERT_TRUE(ScriptManifest::parse(script, m, error)) << error;
    EXPECT_EQ(m.textures, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m.fonts, (std::vector<std::string>{"main", "title"}));
    EXPECT_EQ(m.sounds, (std::vector<std::string>{"click"}));
}

TEST(ScriptManifest, RefusesRegistrationsItCannotNumber)
{
    // An identifier, a concatenation and an unterminated literal each fail, because every
    // registration must be exactly one string literal.
    for (const char* script : {"r.AddTexture(name);", "r.AddFont(\"a\" + b);", "r.AddSoundInfo(\"unterminated"}) {
        ScriptManifest m;
        std::string error;
        EXPECT_FALSE(ScriptManifest::parse(script, m, error)) << script;
        EXPECT_NE(error.find("string literal"), std::string::npos) << script;
    }
}

// Reads little-endian 16-bit code units from byte from onwards; a trailing odd byte is ignored,
// and a surrogate pair stays as two units, as in a u16string literal.
std::u16string decodeUtf16le(const std::vector<uint8_t>& bytes, size_t from)
{
    std::u16string s;
    for (size_t i = from; i + 1 < bytes.size(); i += 2)
        s.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    return s;
}

TEST(TextTableWriter, WritesBomKeyLinesAndPrefixedTextLines)
{
    std::vector<TextTableWriter::Entry> entries;
    std::string error;
    // Comment and blank lines give no entry; the CR before LF is dropped, the space after "=" is
    // trimmed, "empty =" gives empty text, and multi-byte UTF-8, including a character outside the
    // Basic Multilingual Plane, is kept.
    ASSERT_TRUE(TextTableWriter::parse("# comment\n\nconfirm_quit = Quit?\r\nempty =\nwide = caf\xC3\xA9 \xF0\x9F\x8D\x9D\n",
                                       entries, error))
        << error;
    ASSERT_EQ(entries.size(), 3u);
    const std::vector<uint8_t> bytes = TextTableWriter::serialise(entries);
    ASSERT_GE(bytes.size(), 2u);
    // Output starts with the UTF-16 little-endian byte order mark FF FE.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    // Each entry becomes its key line, then a line of its eight-digit number followed by its text,
    // both ended by CR LF; numbers count entries from 0, so the appended text_table_end entry gets
    // 3.
    const std::u16string text = decodeUtf16le(bytes, 2);
    // The table ends with the entry the game requires last.
    EXPECT_EQ(text, u"confirm_quit\r\n00000000Quit?\r\nempty\r\n00000001\r\nwide\r\n00000002caf\u00E9 \U0001F35D\r\n"
                    u"text_table_end\r\n00000003end\r\n");
}

TEST(TextTableWriter, RefusesBadLines)
{
    struct Case {
        const char* source;
        const char* why;
    };
    const Case cases[] = {
        {"no equals sign\n", "line 1"},
        {"ok = fine\n = no key\n", "line 2"},
        {"k\xC3\xA9y = accented key\n", "ASCII"},
        {"two words = x\n", "ASCII"},
        {"k = \xC0\xAF\n", "UTF-8"},      // overlong
        {"k = \xE2\x82\n", "UTF-8"},      // cut short
        {"k = \xED\xA0\x80\n", "UTF-8"},  // surrogate
        {"a = one\nb = two\n# c\na = three\n", "line 4: the key \"a\" is on line 1 already"},
        {"text_table_end = end\n", "the builder's own"},
    };
    for (const Case& c : cases) {
        std::vector<TextTableWriter::Entry> entries;
        std::string error;
        EXPECT_FALSE(TextTableWriter::parse(c.source, entries, error)) << c.source;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.source << " -> " << error;
    }
}

// Layouts come from AddTextInfo calls outside comments; a comma inside the quoted name does not
// split arguments, and a call may run over two lines.
TEST(TextLayouts, FindsEveryLayoutAndItsKey)
{
    const std::string script = "void FillResource(CResourceReader@ r)\n{\n"
                               "    // r.AddTextInfo(\"commented\", 0, 0, 0, 0, TEXT(\"gone\"));\n"
                               "    r.AddTextInfo(\"title\", FONT_TITLE, 0, 0, ALIGN_CENTRE_MIDDLE, TEXT( \"title_main\" ));\n"
                               "    r.AddTextInfo(\"a, b\", 1, 0, 0, 0,\n                  108);\n"
                               "    r.AddTextInfo(\"c\", 1, 0, 0, 0, 100 + 8);\n}\n";
    const std::vector<TextLayouts::Layout> layouts = TextLayouts::find(script);
    ASSERT_EQ(layouts.size(), 3u);
    EXPECT_EQ(layouts[0].name, "title");
    EXPECT_EQ(layouts[0].key, "title_main");
    // Lines count from 1: the title call is the fourth line of the script.
    EXPECT_EQ(layouts[0].line, 4u);
    EXPECT_EQ(layouts[1].name, "a, b");
    // Without TEXT(...) the key stays empty and text holds the last argument verbatim, whether a
    // number or an expression such as "100 + 8".
    EXPECT_EQ(layouts[1].key, "");
    EXPECT_EQ(layouts[1].text, "108");
    EXPECT_EQ(layouts[1].line, 5u);
    EXPECT_EQ(layouts[2].text, "100 + 8");
}

TEST(TextLayouts, ReplacesKeysByTheirNumbersAndRefusesUnknownOnes)
{
    // TEXT("key") becomes the bare number looked up for key, while TEXT inside comments or strings
    // and the NEXT_TEXT in the trailing comment are left alone.
    const std::map<std::string, size_t> numbers = {{"blank", 0}, {"kitchen_closed", 109}};
    std::string out, error;
    ASSERT_TRUE(TextLayouts::resolve("r.AddTextInfo(\"hud\", 1, 0, 0, 0, TEXT(\"kitchen_closed\"));\n"
                                     "// TEXT(\"in a comment\") and \"TEXT(\\\"in a string\\\")\"\n"
                                     "r.AddTextInfo(\"x\", 1, 0, 0, 0, TEXT(\"blank\")); // NEXT_TEXT(1)\n",
                                     numbers, out, error))
        << error;
    EXPECT_EQ(out, "r.AddTextInfo(\"hud\", 1, 0, 0, 0, 109);\n"
                   "// TEXT(\"in a comment\") and \"TEXT(\\\"in a string\\\")\"\n"
                   "r.AddTextInfo(\"x\", 1, 0, 0, 0, 0); // NEXT_TEXT(1)\n");
    for (const auto& [script, why] : std::vector<std::pair<std::string, std::string>>{
             {"\n\nr.AddTextInfo(\"hud\", 1, 0, 0, 0, TEXT(\"kitchen_close\"));", "line 3: no text \"kitchen_close\""},
             {"r.AddTextInfo(\"hud\", 1, 0, 0, 0, TEXT(kitchen_closed));", "line 1: TEXT takes one quoted"}}) {
        EXPECT_FALSE(TextLayouts::resolve(script, numbers, out, error)) << script;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

// Assembles four little-endian bytes and copies their bits into a float with memcpy; the top byte
// is widened to uint32_t before the shift by 24 so it cannot overflow int.
float floatAt(const std::vector<uint8_t>& b, size_t at)
{
    const uint32_t v = b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

// The record is 128 bytes of little-endian fields at fixed offsets; the exact float comparisons
// hold because the bits are copied unchanged.
TEST(ParticleFile, RecordIsLittleEndianAtFixedOffsets)
{
    ParticleFile p;
    p.emission = 0x01020304;
    p.lifetime = 2.5f;
    p.relative = true;
    p.speedMin = 7.0f;
    p.sizeStart = 0.75f;
    p.colourStart = {0.1f, 0.2f, 0.3f, 0.4f};
    p.colourEnd = {0.5f, 0.6f, 0.7f, 0.8f};
    p.alphaVariation = 0.25f;
    const std::vector<uint8_t> b = p.serialise();
    ASSERT_EQ(b.size(), 128u);
    // emission 0x01020304 starts at offset 4 with its lowest byte first: 0x04 at 4, 0x01 at 7.
    EXPECT_EQ(b[4], 0x04);
    EXPECT_EQ(b[7], 0x01);
    EXPECT_EQ(floatAt(b, 8), 2.5f);
    // relative takes one byte at 28, followed by three zero bytes, so the next float starts at 32.
    EXPECT_EQ(b[28], 1);
    EXPECT_EQ(b[29] | b[30] | b[31], 0);
    EXPECT_EQ(floatAt(b, 32), 7.0f);
    EXPECT_EQ(floatAt(b, 64), 0.75f);
    // colourStart fills 88 to 103 and colourEnd 104 to 119, so colourEnd's fourth value, 0.8, sits
    // at 116; alphaVariation fills the last four bytes, 124 to 127.
    EXPECT_EQ(floatAt(b, 88), 0.1f);
    EXPECT_EQ(floatAt(b, 100), 0.4f);
    EXPECT_EQ(floatAt(b, 116), 0.8f);
    EXPECT_EQ(floatAt(b, 124), 0.25f);
}

TEST(ParticleFile, SampleSystemsAreSensible)
{
    // Three sample systems; each emission must fit the pool, life and speed ranges must be
    // ordered, and lifetime must be exactly -1 or positive.
    const auto systems = ParticleFile::samples();
    ASSERT_EQ(systems.size(), 3u);
    for (const ParticleFile& p : systems) {
        EXPECT_GT(p.emission, 0);
        EXPECT_LE(p.emission, 500);  // the pool holds 500 particles
        EXPECT_GT(p.particleLifeMin, 0.0f);
        EXPECT_LE(p.particleLifeMin, p.particleLifeMax);
        EXPECT_LE(p.speedMin, p.speedMax);
        EXPECT_TRUE(p.lifetime == -1.0f || p.lifetime > 0.0f);
    }
}

// Reads a big-endian 16-bit value as signed, so a descender's top offset comes out negative;
// callers cast codes and counts back to uint16_t to keep values above 32767.
int be16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int16_t>(b[at] << 8 | b[at + 1]);
}

// Uses the system DejaVu Sans at size 18, so the file must be installed. The .fnt has a 20-byte
// header (top at 8, baseline 10, bottom 12, page count 16, glyph count 18), then one 18-byte
// record per glyph: code, page, left, right, top, x, y, width, height.
TEST(FontBuilder, WritesEveryGlyphInsideItsPage)
{
    FontBuilder font;
    std::string error;
    ASSERT_TRUE(font.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18, error)) << error;
    FontBuilder::Result result;
    ASSERT_TRUE(font.build(result, error)) << error;
    const std::vector<uint8_t>& f = result.fnt;
    ASSERT_GE(f.size(), 20u);
    // The first eight bytes must be the format's signature.
    EXPECT_EQ(std::string(f.begin(), f.begin() + 8), std::string("\x07" "ENGFN10"));
    const int top = be16(f, 8), baseline = be16(f, 10), bottom = be16(f, 12), pages = be16(f, 16);
    const int count = static_cast<uint16_t>(be16(f, 18));
    EXPECT_EQ(top, 0);
    EXPECT_GT(baseline, 10);
    EXPECT_GT(bottom, baseline);
    EXPECT_EQ(pages, static_cast<int>(result.pages.size()));
    ASSERT_EQ(count, static_cast<int>(FontBuilder::characterSet().size()));
    // Nothing may follow the glyph records: for example, 95 glyphs would make 20 + 18 × 95 = 1730
    // bytes.
    ASSERT_EQ(f.size(), 20u + 18u * count);

    std::set<int> codes;
    for (int i = 0; i < count; ++i) {
        const size_t r = 20 + 18 * static_cast<size_t>(i);
        const int code = static_cast<uint16_t>(be16(f, r));
        const int page = be16(f, r + 2), left = be16(f, r + 4), right = be16(f, r + 6);
        const int x = be16(f, r + 10), y = be16(f, r + 12), w = be16(f, r + 14), h = be16(f, r + 16);
        // Codes must be unique, each glyph's rectangle must lie inside its page, and each advance
        // must be positive.
        EXPECT_TRUE(codes.insert(code).second) << code;
        ASSERT_GE(page, 0);
        ASSERT_LT(page, pages);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, FontBuilder::kPageSize);
        EXPECT_LE(y + h, FontBuilder::kPageSize);
        EXPECT_GT(right - left, 0) << "advance of " << code;
        // The pen's y is the baseline: the top offset reaches up from it, a
        // capital stands on it, a "g" hangs below it.
        const int glyphTop = be16(f, r + 8);
        if (code == 'A') {
            EXPECT_GT(glyphTop, baseline / 2);
            EXPECT_LE(glyphTop, baseline);
            // For 'A' the top offset is within one pixel of its height, so its bottom sits on the
            // baseline.
            EXPECT_LE(std::abs(glyphTop - h), 1);
        }
        if (code == 'g') {
            // glyphTop - h is the glyph's bottom relative to the baseline; for 'g' it must lie
            // more than two pixels below.
            EXPECT_LT(glyphTop - h, -2);
        }
        if (code == 'A' || code == u'\u00E9') {
            // The glyph's rectangle holds drawn pixels.
            int covered = 0;
            for (int py = y; py < y + h; ++py)
                for (int px = x; px < x + w; ++px)
                    covered += result.pages[page].at(px, py).a > 128;
            EXPECT_GT(covered, 10) << code;
        }
    }
    EXPECT_TRUE(codes.count(' '));
    EXPECT_TRUE(codes.count('~'));
}

TEST(FontBuilder, MissingFontFileIsAnError)
{
    FontBuilder font;
    std::string error;
    // The error from open names the missing path, and build after a failed open fails too.
    EXPECT_FALSE(font.open("/nonexistent/font.ttf", 18, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    FontBuilder::Result result;
    EXPECT_FALSE(font.build(result, error));
}

class PackWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so neither tests nor concurrent
        // runs share a folder.
        dir = fs::temp_directory_path() / ("ppp_pack_" + std::to_string(::getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PackWriterTest, RefusesUnsafeOrRepeatedNames)
{
    PackWriter pack;
    std::string error;
    EXPECT_TRUE(pack.add("Texture/0.png", {1}, error));
    // Refused: empty, absolute, backslash-separated, parent-relative and escaping names, and a
    // name already added; none of them changes the entries.
    for (const char* bad : {"", "/abs", "Texture\\0.png", "../up", "a/../../b", "Texture/0.png"})
        EXPECT_FALSE(pack.add(bad, {2}, error)) << bad;
    EXPECT_EQ(pack.entries().size(), 1u);
}

TEST_F(PackWriterTest, PackHoldsEveryEntryAndNoTemporaryRemains)
{
    PackWriter pack;
    std::string error;
    const std::vector<uint8_t> text(3000, 'x');
    ASSERT_TRUE(pack.add("Binary/textdata.txt", text, error));
    // Entries keep the order in which they were added.
    ASSERT_TRUE(pack.add("Sound/0", {'O', 'g', 'g', 'S'}, error));
    const std::string path = (dir / "resource.dat").string();
    ASSERT_TRUE(pack.writePack(path, error)) << error;
    // writePack writes through path + ".tmp"; no temporary may remain after success.
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    int zerr = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &zerr);
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(zip_get_num_entries(zip, 0), 2);
    EXPECT_STREQ(zip_get_name(zip, 0, 0), "Binary/textdata.txt");
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(zip, 0, 0, &st), 0);
    EXPECT_EQ(st.size, text.size());
    // The 3000 repeated bytes must be deflated, while the four-byte entry is expected to be stored
    // as is.
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    ASSERT_EQ(zip_stat_index(zip, 1, 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    zip_file_t* file = zip_fopen_index(zip, 0, 0);
    std::vector<uint8_t> back(text.size());
    EXPECT_EQ(zip_fread(file, back.data(), back.size()), static_cast<zip_int64_t>(back.size()));
    zip_fclose(file);
    zip_close(zip);
    EXPECT_EQ(back, text);

    // writeLoose writes the same entries as files, creating the folders their names contain.
    ASSERT_TRUE(pack.writeLoose((dir / "loose").string(), error)) << error;
    EXPECT_EQ(fs::file_size(dir / "loose" / "Binary" / "textdata.txt"), text.size());
}

TEST_F(PackWriterTest, FailedWriteLeavesTheOldPackAlone)
{
    const std::string path = (dir / "resource.dat").string();
    { std::ofstream(path) << "old"; }
    PackWriter pack;
    std::string error;
    ASSERT_TRUE(pack.add("a.txt", {'n', 'e', 'w'}, error));
    // The temporary cannot be made when a folder stands in its place.
    fs::create_directories(path + ".tmp/blocker");
    EXPECT_FALSE(pack.writePack(path, error));
    EXPECT_FALSE(error.empty());
    // The three-byte "old" pack stays exactly as it was.
    EXPECT_EQ(fs::file_size(path), 3u);
}

}  // namespace
