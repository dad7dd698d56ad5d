/*
 * Checks the byte layout and round trip of the GF data encodings: 7-bit lengths, big- and
 * little-endian integers, floats, and narrow and wide strings. It also checks how readers fail on
 * malformed or truncated input, the memory and file stream classes, and UTF-8/UTF-16 conversion.
 * Encoders write into a CMemoryOutputStream whose bytes are either compared exactly or fed to a
 * CMemoryInputStream for the matching reader, in write order. File tests work in a temporary
 * directory and check both the bytes on disk and the stream's failed state after open, write and
 * close.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/DataEncoding.h"
#include "framework/core/DataInputStream.h"
#include "framework/core/DataOutputStream.h"
#include "framework/core/MemoryInputStream.h"
#include "framework/core/MemoryOutputStream.h"
#include "framework/core/TextConvert.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using GF::CMemoryInputStream;
using GF::CMemoryOutputStream;

// Runs one encoder on an empty memory stream and returns what it wrote; a false return is
// reported, but the bytes are still returned for the comparison.
template <class F>
Bytes Encode(F write)
{
    CMemoryOutputStream out;
    EXPECT_TRUE(write(out));
    return out.GetBytes();
}

TEST(DataEncoding, ByteExactEncodings)
{
    using Out = CMemoryOutputStream;
    // 300 is binary 1_0010_1100. Its low seven bits 0x2C go first with 0x80 set to say more
    // follows, giving 0xAC; then 300 >> 7 = 2 is the last byte.
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteLength7Bit(o, 300); }), (Bytes{0xAC, 0x02}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteLength7Bit(o, 127); }), (Bytes{0x7F}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteLength7Bit(o, 128); }), (Bytes{0x80, 0x01}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteLength7Bit(o, 0); }), (Bytes{0x00}));
    // 32 bits need five 7-bit groups; the last holds only the top four bits, hence 0x0F.
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteLength7Bit(o, 0xFFFFFFFFu); }),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteWString(o, u""); }), (Bytes{0x00}));
    // Wide strings take their length in 16-bit units, then each unit high byte first.
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteWString(o, u"A"); }), (Bytes{0x01, 0x00, 0x41}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteWString(o, u"\u0102"); }), (Bytes{0x01, 0x01, 0x02}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteString(o, "ab"); }), (Bytes{0x02, 'a', 'b'}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteInt32BE(o, 0x23); }), (Bytes{0, 0, 0, 0x23}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteInt32BE(o, -2); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteInt16BE(o, 0x1234); }), (Bytes{0x12, 0x34}));
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteInt32LE(o, 0x01020304); }), (Bytes{4, 3, 2, 1}));
    // 1.0f has the bit pattern 0x3F800000, stored lowest byte first.
    EXPECT_EQ(Encode([](Out& o) { return GF::WriteFloatLE(o, 1.0f); }), (Bytes{0, 0, 0x80, 0x3F}));
    // WriteFiller returns how many zero bytes it wrote.
    EXPECT_EQ(Encode([](Out& o) { return o.WriteFiller(3) == 3; }), (Bytes{0, 0, 0}));
}

TEST(DataEncoding, RoundTrips)
{
    CMemoryOutputStream out;
    // Includes a character beyond U+FFFF, stored as two UTF-16 units, so the unit count differs
    // from the character count.
    const std::u16string wide = u"Pasta \u00e0 la \u30d1\U0001F35D";
    // 100000 bytes needs a three-byte length prefix.
    std::string bigNarrow(100000, 'x');
    // Each pair straddles a change in encoded size: 127/128 go from one byte to two and
    // 16383/16384 from two to three. 2097151 is the largest three-byte value, 0x0FFFFFFF the
    // largest four-byte one, and 0x10000000 and up need five.
    for (uint32_t len : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097151u, 0x0FFFFFFFu, 0x10000000u, 0xFFFFFFFFu})
        ASSERT_TRUE(GF::WriteLength7Bit(out, len));
    ASSERT_TRUE(GF::WriteInt32BE(out, -123456789));
    ASSERT_TRUE(GF::WriteInt16BE(out, -2));
    ASSERT_TRUE(GF::WriteInt32LE(out, 987654321));
    ASSERT_TRUE(GF::WriteInt16LE(out, -300));
    ASSERT_TRUE(GF::WriteFloatLE(out, -2.5f));
    ASSERT_TRUE(GF::WriteWString(out, wide));
    ASSERT_TRUE(GF::WriteString(out, bigNarrow));

    CMemoryInputStream in(out.GetBytes());
    for (uint32_t len : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097151u, 0x0FFFFFFFu, 0x10000000u, 0xFFFFFFFFu}) {
        // Starts nonzero so that reading back 0 proves the reader wrote it.
        uint32_t got = 1;
        ASSERT_TRUE(GF::ReadLength7Bit(in, got));
        EXPECT_EQ(got, len);
    }
    int32_t i32 = 0;
    int16_t i16 = 0;
    float f = 0;
    ASSERT_TRUE(GF::ReadInt32BE(in, i32));
    EXPECT_EQ(i32, -123456789);
    ASSERT_TRUE(GF::ReadInt16BE(in, i16));
    EXPECT_EQ(i16, -2);
    ASSERT_TRUE(GF::ReadInt32LE(in, i32));
    EXPECT_EQ(i32, 987654321);
    ASSERT_TRUE(GF::ReadInt16LE(in, i16));
    EXPECT_EQ(i16, -300);
    ASSERT_TRUE(GF::ReadFloatLE(in, f));
    EXPECT_EQ(f, -2.5f);
    std::u16string w;
    ASSERT_TRUE(GF::ReadWString(in, w));
    EXPECT_EQ(w, wide);
    std::string n;
    ASSERT_TRUE(GF::ReadString(in, n));
    EXPECT_EQ(n, bigNarrow);
    EXPECT_EQ(in.Remaining(), 0u);
    // Nothing is left, so a further read must fail.
    EXPECT_FALSE(GF::ReadInt32BE(in, i32));
}

TEST(DataEncoding, MalformedLengthsFail)
{
    // In the six-byte case the fifth byte still carries the continuation bit. In the last two the
    // fifth byte sets bits above bit 31, since only 0x0F fits there.
    const Bytes cases[] = {
        {},                                  // no byte at all
        {0x80},                              // ends inside the length
        {0xFF, 0xFF},                        // ends inside the length
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x00},  // more than five bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0x10},      // does not fit in 32 bits
        {0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    LogCapture log;
    for (const Bytes& bytes : cases) {
        CMemoryInputStream in(bytes);
        // Seeded with 7 so the check below proves a failed read resets the output to 0.
        uint32_t len = 7;
        EXPECT_FALSE(GF::ReadLength7Bit(in, len)) << bytes.size();
        EXPECT_EQ(len, 0u);
    }
    // Failures are also logged; the capture only checks that the word appears.
    EXPECT_TRUE(log.Contains("length"));
}

TEST(DataEncoding, TruncatedStringsFailWithoutAllocating)
{
    struct Case {
        Bytes bytes;
        bool wide;
    };
    // Lengths claiming 4 or 8 GiB from a few bytes must fail by reaching the data's end, not by
    // reserving that much first.
    const Case cases[] = {
        {{0x03, 'a', 'b'}, false},                            // one byte short
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}, false},         // 4 GiB claimed
        {{0x02, 0x00, 0x41, 0x00}, true},                     // half a unit short
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x41}, true},   // 8 GiB claimed
        {{0x80}, true},                                       // length itself cut
    };
    for (const Case& c : cases) {
        CMemoryInputStream in(c.bytes);
        if (c.wide) {
            // Seeded with old text: a failed read must leave the string empty, neither keeping it
            // nor holding a partial read.
            std::u16string s = u"old";
            EXPECT_FALSE(GF::ReadWString(in, s));
            EXPECT_TRUE(s.empty());
        } else {
            std::string s = "old";
            EXPECT_FALSE(GF::ReadString(in, s));
            EXPECT_TRUE(s.empty());
        }
    }
}

// A stream that cannot tell how much is left: readers must still stop at
// the end of the data rather than trust the length.
class UnsizedStream : public GF::CInputStream {
public:
    // Takes the bytes by value and moves them into the inner memory stream it owns.
    explicit UnsizedStream(Bytes bytes) : m_inner(std::move(bytes)) {}
    // Only Read and Skip reach the inner stream; any other member comes from CInputStream.
    size_t Read(void* buffer, size_t count) override { return m_inner.Read(buffer, count); }
    size_t Skip(size_t count) override { return m_inner.Skip(count); }

private:
    CMemoryInputStream m_inner;
};

TEST(DataEncoding, HugeLengthOnUnsizedStreamFailsAtTheEnd)
{
    UnsizedStream narrow(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a', 'b'});
    std::string s;
    EXPECT_FALSE(GF::ReadString(narrow, s));
    UnsizedStream wide(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x41});
    std::u16string w;
    EXPECT_FALSE(GF::ReadWString(wide, w));
    // Two units, 0x0041 and 0x0042 high byte first, read as "AB": readers still work when no size
    // is known.
    UnsizedStream fine(Bytes{0x02, 0x00, 0x41, 0x00, 0x42});
    EXPECT_TRUE(GF::ReadWString(fine, w));
    EXPECT_EQ(w, u"AB");
}

// A wide string longer than one read buffer (8 KiB, 4096 units) is read in
// several parts, each filling the buffer to its end and no further.
TEST(DataEncoding, WideStringsLongerThanTheReadBufferRoundTrip)
{
    // 4095, 4096 and 4097 sit on the buffer's end; 10000 units take two full buffers of 4096 and a
    // last part of 1808.
    for (size_t units : {4095u, 4096u, 4097u, 10000u}) {
        std::u16string text(units, u'a');
        for (size_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>(0x20 + (i * 7919) % 0xD000);
        CMemoryOutputStream out;
        ASSERT_TRUE(GF::WriteWString(out, text));
        // A marker after the string: reading it back intact proves the string reader took exactly
        // the string's bytes.
        ASSERT_TRUE(GF::WriteInt16BE(out, 0x5A5A));
        CMemoryInputStream in(out.GetBytes());
        std::u16string back;
        ASSERT_TRUE(GF::ReadWString(in, back)) << units;
        EXPECT_EQ(back, text) << units;
        int16_t after = 0;
        ASSERT_TRUE(GF::ReadInt16BE(in, after));
        EXPECT_EQ(after, 0x5A5A) << units;
    }
}

TEST(MemoryInputStream, ShortReadsReportTheBytesRead)
{
    CMemoryInputStream in(Bytes{1, 2, 3, 4, 5});
    uint8_t buf[8] = {};
    EXPECT_EQ(in.Read(buf, 2), 2u);
    EXPECT_EQ(in.Skip(1), 1u);
    // After 2 bytes read and 1 skipped only 2 of 5 remain, so asking for 8 returns 2.
    EXPECT_EQ(in.Read(buf, 8), 2u);
    EXPECT_EQ(buf[0], 4);
    EXPECT_EQ(buf[1], 5);
    EXPECT_EQ(in.Read(buf, 1), 0u);
    EXPECT_EQ(in.Skip(10), 0u);
    int32_t v = 9;
    EXPECT_FALSE(GF::ReadInt32BE(in, v));
    // A failed integer read still sets its output to 0.
    EXPECT_EQ(v, 0);
}

TEST(MemoryInputStream, NoDataIsAnEmptyStream)
{
    for (size_t size : {size_t{0}, size_t{5}}) {
        // A null pointer reads as empty whatever size is given.
        CMemoryInputStream in(nullptr, size);
        uint8_t buf[4] = {};
        EXPECT_EQ(in.Remaining(), 0u) << size;
        EXPECT_EQ(in.Read(buf, 4), 0u) << size;
    }
    const uint8_t bytes[] = {9, 8, 7};
    // A real buffer with size 0 is empty too.
    CMemoryInputStream copy(bytes, 0);
    EXPECT_EQ(copy.Remaining(), 0u);
}

TEST(FileStreams, WriteReadSkipAndTruncate)
{
    TempDir dir;
    const std::u16string path = GF::Utf8ToUtf16((dir / "Setting").string());
    // Longer than what is written below, so the exact-content check proves Open truncates.
    dir.WriteFile("Setting", "previous content that must disappear");

    auto out = GF::CreateDataOutputStream();
    ASSERT_TRUE(out->Open(path));
    EXPECT_TRUE(GF::WriteInt32BE(*out, 50));
    EXPECT_TRUE(GF::WriteWString(*out, u"Anna"));
    EXPECT_TRUE(out->Close());
    // 13 bytes: 4 for 50 big-endian, 1 for the length 4, then four units at 2 bytes each.
    EXPECT_EQ(TempDir::ReadFile(dir / "Setting"), std::string("\0\0\0\x32\x04\0A\0n\0n\0a", 13));

    auto in = GF::CreateDataInputStream();
    ASSERT_TRUE(in->Open(path));
    EXPECT_EQ(in->Remaining(), 13u);
    int32_t v = 0;
    ASSERT_TRUE(GF::ReadInt32BE(*in, v));
    EXPECT_EQ(v, 50);
    EXPECT_EQ(in->Remaining(), 9u);  // counted from the place reached
    std::u16string name;
    ASSERT_TRUE(GF::ReadWString(*in, name));
    EXPECT_EQ(name, u"Anna");
    uint8_t byte = 0;
    EXPECT_EQ(in->Read(&byte, 1), 0u);

    auto again = GF::CreateDataInputStream();
    // Each call makes a new stream object.
    EXPECT_NE(again.Get(), in.Get());
    ASSERT_TRUE(again->Open(path));
    EXPECT_EQ(again->Skip(4), 4u);
    // Only 9 bytes remain after the first 4, so a larger skip returns 9.
    EXPECT_EQ(again->Skip(100), 9u);
}

TEST(FileStreams, OpenFailures)
{
    TempDir dir;
    auto in = GF::CreateDataInputStream();
    EXPECT_FALSE(in->Open(GF::Utf8ToUtf16((dir / "missing").string())));
    uint8_t b;
    // A stream whose Open failed reads and skips nothing.
    EXPECT_EQ(in->Read(&b, 1), 0u);
    EXPECT_EQ(in->Skip(1), 0u);
    auto out = GF::CreateDataOutputStream();
    EXPECT_FALSE(out->Open(GF::Utf8ToUtf16((dir / "no" / "such" / "folder").string())));
    EXPECT_EQ(out->Write("x", 1), 0u);
    EXPECT_EQ(out->WriteFiller(3), 0u);  // none of the filler was written
    // A write to a stream that never opened sets the failed flag.
    EXPECT_TRUE(out->Failed());
}

// A stream that failed to open and is then opened on a good path starts
// afresh: what it writes there is reported written.
TEST(FileStreams, ReopeningAfterAFailureStartsAfresh)
{
    TempDir dir;
    auto out = GF::CreateDataOutputStream();
    // The parent folders do not exist, so Open fails and marks the stream failed.
    EXPECT_FALSE(out->Open(GF::Utf8ToUtf16((dir / "no" / "folder").string())));
    EXPECT_TRUE(out->Failed());
    ASSERT_TRUE(out->Open(GF::Utf8ToUtf16((dir / "Setting").string())));
    EXPECT_FALSE(out->Failed());
    EXPECT_TRUE(GF::WriteInt16BE(*out, 7));
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(TempDir::ReadFile(dir / "Setting"), std::string("\0\x07", 2));
}

// Buffered bytes that cannot reach the disk fail at the close, which must
// say so (the save would otherwise be reported written).
TEST(FileStreams, CloseReportsAFailedFlush)
{
    auto out = GF::CreateDataOutputStream();
    // On Linux every write to /dev/full fails for lack of space; where the device cannot be opened
    // the test is skipped.
    if (!out->Open(u"/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Returns true because the 4 bytes only reach the buffer.
    EXPECT_TRUE(GF::WriteInt32BE(*out, 50));  // still in the buffer
    EXPECT_FALSE(out->Close());
    EXPECT_TRUE(out->Failed());
    EXPECT_FALSE(out->IsOpen());
    EXPECT_FALSE(out->Close());  // stays failed
}

TEST(TextConvert, RoundTripAndMalformedInput)
{
    const std::u16string text = u"Caf\u00e9 \u30d1\U0001F35D";
    EXPECT_EQ(GF::Utf8ToUtf16(GF::Utf16ToUtf8(text)), text);
    // A lone high surrogate becomes the three UTF-8 bytes of U+FFFD; the letters on each side
    // survive.
    EXPECT_EQ(GF::Utf16ToUtf8(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
    // A two-byte lead with no continuation before the input ends.
    EXPECT_EQ(GF::Utf8ToUtf16("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(GF::Utf8ToUtf16("\xE0\x80\x80z"), u"\uFFFDz");  // overlong
    EXPECT_EQ(GF::Utf8ToUtf16("\xFF"), u"\uFFFD");
}

// Each encoding's first and last code points, in both directions.
TEST(TextConvert, CodePointsAtTheEncodingBoundaries)
{
    // Pairs sit where the UTF-8 length changes: 0x7F/0x80 one to two bytes, 0x7FF/0x800 two to
    // three, 0xFFFF/0x10000 three to four. 0xD7FF and 0xE000 border the surrogate range, and
    // 0x10FFFF is the last code point.
    const struct {
        std::u16string wide;
        std::string narrow;
    } cases[] = {
        {u"\u007F", "\x7F"},
        {u"\u0080", "\xC2\x80"},
        {u"\u07FF", "\xDF\xBF"},
        {u"\u0800", "\xE0\xA0\x80"},
        {u"\uD7FF", "\xED\x9F\xBF"},
        {u"\uE000", "\xEE\x80\x80"},
        {u"\uFFFF", "\xEF\xBF\xBF"},
        {u"\U00010000", "\xF0\x90\x80\x80"},
        {u"\U0001F35D", "\xF0\x9F\x8D\x9D"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GF::Utf16ToUtf8(c.wide), c.narrow) << int(c.wide[0]);
        EXPECT_EQ(GF::Utf8ToUtf16(c.narrow), c.wide) << int(c.wide[0]);
    }
}

// A unit or byte sequence that is no character becomes one U+FFFD, and the
// text after it is kept.
TEST(TextConvert, MalformedSequencesBecomeOneReplacementEach)
{
    const struct {
        std::u16string wide;
        std::string narrow;
    } wideCases[] = {
        {std::u16string{u'a', char16_t(0xDC00), u'b'}, "a\uFFFDb"},  // lone low half
        {std::u16string{char16_t(0xDFFF)}, "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xDBFF), u'b'}, "\uFFFDb"},                               // high half before a letter
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // halves reversed
    };
    for (const auto& c : wideCases)
        EXPECT_EQ(GF::Utf16ToUtf8(c.wide), c.narrow) << int(c.wide[0]);

    // The five-byte case gives five replacements: one for the lead byte, which starts no valid
    // form, and one for each of the four continuation bytes that are then left standing alone.
    const struct {
        std::string narrow;
        std::u16string wide;
    } narrowCases[] = {
        {"\x80z", u"\uFFFDz"},              // stray continuation byte
        {"\xC1\xBFz", u"\uFFFDz"},          // overlong two-byte form of U+007F
        {"\xF0\x8F\xBF\xBFz", u"\uFFFDz"},  // overlong four-byte form of U+FFFF
        {"\xED\xA0\x80z", u"\uFFFDz"},      // an encoded surrogate half
        {"\xED\xBF\xBFz", u"\uFFFDz"},
        {"\xF4\x90\x80\x80z", u"\uFFFDz"},  // past U+10FFFF
        {"\xE2\x82z", u"\uFFFDz"},          // cut short by a letter
        {"\xF0\x9F\x8Dz", u"\uFFFDz"},
        {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // five-byte lead: no such form
    };
    for (const auto& c : narrowCases)
        EXPECT_EQ(GF::Utf8ToUtf16(c.narrow), c.wide) << c.narrow.size();
}

// A view that ends inside a character reads nothing past its end, whatever
// follows it in memory.
TEST(TextConvert, ViewsCutInsideACharacterStopAtTheirEnd)
{
    const std::u16string pair = u"a\U0001F35D";
    // Two units keep "a" and only the high half of the pair, which must become U+FFFD rather than
    // pair with memory past the view.
    EXPECT_EQ(GF::Utf16ToUtf8(std::u16string_view(pair).substr(0, 2)), "a\xEF\xBF\xBD");
    const std::string euro = "a\xE2\x82\xAC";
    EXPECT_EQ(GF::Utf8ToUtf16(std::string_view(euro).substr(0, 3)), u"a\uFFFD");
    // Cut after the lead byte or after one continuation byte, both give a single replacement.
    EXPECT_EQ(GF::Utf8ToUtf16(std::string_view(euro).substr(0, 2)), u"a\uFFFD");
    EXPECT_EQ(GF::Utf8ToUtf16(euro), u"a\u20AC");
}

TEST(TextConvert, WholeNumbersAsDecimalText)
{
    const struct {
        int64_t value;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {10, u"10"},
        {-1, u"-1"},
        {1234567, u"1234567"},
        {INT32_MAX, u"2147483647"},
        {INT32_MIN, u"-2147483648"},
        {INT64_MAX, u"9223372036854775807"},
        {INT64_MIN, u"-9223372036854775808"},
    };
    // INT64_MIN is the one value whose magnitude does not fit in int64_t, so negating it before
    // converting would overflow.
    for (const auto& c : cases)
        EXPECT_EQ(GF::IntToUtf16(c.value), c.text) << c.value;
}

}  // namespace
