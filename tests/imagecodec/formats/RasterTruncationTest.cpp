// Every codec on every prefix of a small file: the decode fails cleanly (or,
// where a format allows an ending to be missing, succeeds) and never reads
// or writes outside its buffers; detection takes the same prefixes.
#include <gtest/gtest.h>


#include "tests/imagecodec/formats/CodecTestFiles.h"

namespace {

using codectest::Bytes;
using codectest::Encoded;

TEST(RasterTruncation, EveryPrefixFailsCleanly)
{
    struct Case {
        const char* name;
        uint32_t type;
        Bytes file;
        // Bytes at the end that may be missing (the icon's AND mask).
        size_t optionalTail;
    };
    CRaster palette8 = codectest::RandomImage(7, 5, 8, 1), rgb = codectest::RandomImage(7, 5, 24, 2),
            rgba = codectest::RandomImage(7, 5, 32, 3), mono = codectest::RandomImage(7, 5, 1, 4);
    // A 4 x 2 RLE8 bitmap: file header, info header, 2 colours, runs and a literal.
    Bytes rleBmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t info[] = {40, 4, 2, 1 | (8 << 16), 1, 0, 0, 0, 2, 0};
    for (uint32_t v : info)
        for (int k = 0; k < 4; ++k)
            rleBmp.push_back(uint8_t(v >> (8 * k)));
    rleBmp.insert(rleBmp.end(), {1, 2, 3, 0, 4, 5, 6, 0, 2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1});
    const Bytes rleTga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0,
                          0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    const Case cases[] = {
        {"bmp 8", 1, Encoded(palette8, 1), 0},
        {"bmp 24", 1, Encoded(rgb, 1), 0},
        {"bmp rle8", 1, rleBmp, 0},
        {"ico 8", 5, Encoded(palette8, 5), 20},
        {"ico 32", 5, Encoded(rgba, 5), 20},
        {"tga 8", 7, Encoded(palette8, 7), 0},
        {"tga 32", 7, Encoded(rgba, 7), 0},
        {"tga rle", 7, rleTga, 0},
        {"pcx 1", 8, Encoded(mono, 8), 0},
        {"pcx 8", 8, Encoded(palette8, 8), 0},
        {"pcx 32", 8, Encoded(rgba, 8), 0},
        {"wbmp", 9, Encoded(mono, 9), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster whole;
        ASSERT_TRUE(whole.Decode(c.file.data(), uint32_t(c.file.size()), c.type)) << whole.GetLastError();
        for (size_t n = 0; n < c.file.size(); ++n) {
            // A copy of exactly n bytes, so that reading past it is caught.
            const Bytes prefix(c.file.begin(), c.file.begin() + std::ptrdiff_t(n));
            CRaster image;
            const bool ok = image.Decode(prefix.data(), uint32_t(n), c.type);
            if (n + c.optionalTail < c.file.size()) {
                EXPECT_FALSE(ok) << n;
                EXPECT_FALSE(image.IsValid()) << n;
            }
            CRaster detected;
            detected.Decode(prefix.data(), uint32_t(n), 0);
        }
    }
}

} // namespace
