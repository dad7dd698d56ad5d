// The memory cap holds for a whole decode: the image's block, its alpha plane
// and the codec library's own blocks together, not each on its own.
#include <gtest/gtest.h>

#include <string>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"
#include "tests/imagecodec/formats/PeakMemory.h"

namespace {

using codectest::Bytes;

// A 512 x 512 colour picture with an alpha ramp, written in the format.
Bytes WithAlpha(uint32_t type)
{
    CRaster image;
    codectest::FillColour(image, 512, 512);
    EXPECT_TRUE(image.AlphaCreate());
    for (int32_t y = 0; y < 512; ++y)
        for (int32_t x = 0; x < 512; ++x)
            image.AlphaSet(x, y, static_cast<uint8_t>((x + y) & 255));
    return codectest::EncodeBytes(image, type);
}

// The picture's block (786 KB) and its alpha plane (262 KB) each fit a cap of
// 900,000 bytes, together they do not: the decode is refused and holds no
// more than the cap at any time. Under a cap of 1.2 MB the same file decodes
// with its alpha.
TEST(DecodeMemory, TheCapHoldsForTheWholeDecode)
{
    struct Case {
        const char* name;
        uint32_t type;
        const char* error;
    };
    const Case cases[] = {{"PNG", 4, "RASTER_MAX_MEMORY exceeded"}, {"TGA", 7, "TGA Create failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = WithAlpha(c.type);
        ASSERT_FALSE(file.empty());

        constexpr uint64_t kTight = 900000;
        CRaster::SetMaxMemory(kTight);
        const uint64_t peak = codectest::PeakHeapDuring([&] {
            CRaster image;
            image.Decode(file.data(), static_cast<uint32_t>(file.size()), c.type);
        });
        CRaster refused;
        const bool decoded = refused.Decode(file.data(), static_cast<uint32_t>(file.size()), c.type);
        const std::string error = refused.GetLastError();
        CRaster::SetMaxMemory(1200000);
        CRaster image;
        const bool decodedUnderTheLargerCap = image.Decode(file.data(), static_cast<uint32_t>(file.size()), c.type);
        CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);

        EXPECT_FALSE(decoded);
        EXPECT_EQ(error, c.error);
        EXPECT_LT(peak, kTight);
        ASSERT_TRUE(decodedUnderTheLargerCap) << image.GetLastError();
        ASSERT_TRUE(image.AlphaIsValid());
        EXPECT_EQ(image.AlphaGet(10, 20), 30);
        EXPECT_EQ(image.AlphaGet(300, 100), (300 + 100) & 255);
    }
}

} // namespace
