// The row-pointer paths of depth reduction, dithering, free rotation and
// kernel resampling checked pixel by pixel against plain reference versions
// written here with the image's public accessors (colour search by
// GetNearestIndex, reads by GetPixelColorInterpolated), on small images
// with odd sizes, alpha planes and every overflow rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/transforms/TransformTestImages.h"

namespace {

using namespace TransformTestImages;

// Smooth shading with noise and a few hard edges, like a small photograph.
CRaster Shaded(int w, int h, unsigned seed)
{
    // The generator is captured by the closure, so each pixel draws one noise value from -10 to
    // 10, which is added to every channel after its gradient.
    std::mt19937 rng(seed);
    return MakeRgb(w, h, [&](int x, int y) {
        const int n = int(rng() % 21) - 10;
        // Where (3x + 2y) mod 29 is below 9, red gains 70 and blue loses 70, making hard edges.
        const int edge = (x * 3 + y * 2) % 29 < 9 ? 70 : 0;
        // Each channel is clamped to 0..255 after the noise and the edge are added.
        const auto ch = [&](int v) { return uint32_t(std::clamp(v + n, 0, 255)); };
        return ch(x * 255 / w + edge) << 16 | ch(y * 255 / h) << 8 | ch(128 + (x - y) * 2 - edge);
    });
}

void AddAlpha(CRaster& image)
{
    // ASSERT_TRUE in a void helper returns from this helper only on failure; the calling test goes
    // on.
    ASSERT_TRUE(image.AlphaCreate());
    // The alpha of (x, y) is (37x + 91y) mod 256, so neighbouring pixels differ.
    for (int y = 0; y < int(image.GetHeight()); ++y)
        for (int x = 0; x < int(image.GetWidth()); ++x)
            image.AlphaSet(x, y, uint8_t((x * 37 + y * 91) & 0xFF));
}

// ---------------------------------------------------------------------------
// DecreaseBpp

// The reduction pixel by pixel: the nearest entry by GetNearestIndex of an
// image holding the result's palette, the error (7/16 right; 2/16, 4/16,
// 1/16 on the next stored row) written back into a copy of the source with
// SetPixelColor. Returns every pixel's index.
std::vector<int> ReferenceDecrease(const CRaster& source, uint32_t nbit, bool diffusion, const RGBQUAD* pal,
                                   uint32_t important)
{
    // The errors are written into this copy, so later pixels read the corrected colours and the
    // caller's source stays untouched.
    CRaster src(source);
    // A 1 x 1 image serves only to hold the target palette for GetNearestIndex and
    // GetPaletteColor.
    CRaster palette(1, 1, nbit);
    // Without a palette, 1 bit means black and white and any deeper target means the standard
    // palette. A given palette is read for 2, 16 or 256 entries, by depth.
    if (nbit == 1) {
        if (pal) {
            palette.SetPalette(pal, 2);
        } else {
            palette.SetPaletteColor(0, 0, 0, 0);
            palette.SetPaletteColor(1, 255, 255, 255);
        }
    } else if (pal) {
        palette.SetPalette(pal, nbit == 4 ? 16 : 256);
    } else {
        palette.SetStdPalette();
    }
    // A nonzero important count is set on the palette image, so the search sees the same count as
    // the reduction.
    if (important)
        palette.SetClrImportant(important);
    const int w = int(src.GetWidth()), h = int(src.GetHeight());
    std::vector<int> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const RGBQUAD c = src.GetPixelColor(x, y, false);
            const uint8_t index = palette.GetNearestIndex(c);
            out.push_back(index);
            if (!diffusion)
                continue;
            const RGBQUAD got = palette.GetPaletteColor(index);
            // Signed errors in blue, green, red order: the source colour minus the chosen entry.
            const int e[3] = {c.rgbBlue - got.rgbBlue, c.rgbGreen - got.rgbGreen, c.rgbRed - got.rgbRed};
            const auto spread = [&](int nx, int ny, int weight) {
                // Targets left or right of the image, or below the last row, are skipped; the
                // offsets never go up.
                if (nx < 0 || nx >= w || ny >= h)
                    return;
                const RGBQUAD n = src.GetPixelColor(nx, ny, false);
                // Integer division truncates toward zero, so an error of -20 with weight 7 adds
                // -8. The sum is clamped to a byte, so any error beyond the ends is lost.
                const auto add = [&](uint8_t v, int k) { return uint8_t(std::clamp(v + e[k] * weight / 16, 0, 255)); };
                src.SetPixelColor(nx, ny, RGBQUAD{add(n.rgbBlue, 0), add(n.rgbGreen, 1), add(n.rgbRed, 2), 0});
            };
            // Right, then below-left, below and below-right, in that order, all on the same copy.
            spread(x + 1, y, 7);
            spread(x - 1, y + 1, 2);
            spread(x, y + 1, 4);
            spread(x + 1, y + 1, 1);
        }
    }
    return out;
}

// The palette index of every pixel, in row-major order.
std::vector<int> Indexes(const CRaster& image)
{
    std::vector<int> out;
    for (int y = 0; y < int(image.GetHeight()); ++y)
        for (int x = 0; x < int(image.GetWidth()); ++x)
            out.push_back(image.GetPixelIndex(x, y));
    return out;
}

// Colours on a lattice through the whole cube (every 7th level, both ends
// included), one per pixel.
CRaster Lattice()
{
    // Levels 0, 7, ..., 252 and then 255 make 38 in all. The lattice is therefore 1444 x 38, with
    // blue from x mod 38, green from x / 38 and red from y.
    std::vector<int> levels;
    for (int v = 0; v < 255; v += 7)
        levels.push_back(v);
    levels.push_back(255);
    const int n = int(levels.size());
    return MakeRgb(n * n, n, [&](int x, int y) {
        return uint32_t(levels[size_t(y)]) << 16 | uint32_t(levels[size_t(x / n)]) << 8 | uint32_t(levels[size_t(x % n)]);
    });
}

// For each palette case, image and diffusion setting, DecreaseBpp must set the depth and give
// every pixel the same index as ReferenceDecrease.
TEST(RasterReference, DecreaseBppChoosesTheEntriesOfThePlainSearch)
{
    // A palette of random colours whose last 56 entries repeat the first
    // ones (ties must go to the lower index), holding some of the lattice's
    // colours exactly.
    std::mt19937 rng(5);
    std::vector<RGBQUAD> randomPal(256);
    // Entries 0..199 are random, and 200..255 copy 0..55.
    for (size_t i = 0; i < 200; ++i)
        randomPal[i] = Quad(rng() & 0xFFFFFF);
    for (size_t i = 200; i < 256; ++i)
        randomPal[i] = randomPal[i - 200];
    randomPal[7] = Quad(0x1C2A38); // 28, 42, 56: on the lattice
    // Index 9 is white, which the lattice also holds.
    randomPal[9] = Quad(0xFFFFFF);
    std::vector<RGBQUAD> twoGreys{Quad(0x404040), Quad(0xC0C0C0)};

    struct Case {
        std::string name;
        uint32_t nbit;
        const RGBQUAD* pal;
        uint32_t important;
    };
    // The 4-bit random case reads the first 16 entries of the same table; the 17-important case
    // passes the count to both sides.
    const Case cases[] = {
        {"standard 256", 8, nullptr, 0},
        {"random 256 with repeats", 8, randomPal.data(), 0},
        {"random, 17 important", 8, randomPal.data(), 17},
        {"standard 16", 4, nullptr, 0},
        {"random 16", 4, randomPal.data(), 0},
        {"black and white", 1, nullptr, 0},
        {"two greys", 1, twoGreys.data(), 0},
    };
    const CRaster images[] = {Shaded(41, 29, 1), RandomRgb(23, 17, 2), Lattice()};
    for (const Case& c : cases) {
        for (size_t i = 0; i < std::size(images); ++i) {
            for (bool diffusion : {false, true}) {
                SCOPED_TRACE(c.name + " image " + std::to_string(i) + (diffusion ? " diffusion" : " nearest"));
                // Each run takes a fresh copy, since DecreaseBpp changes the image in place.
                CRaster image(images[i]);
                ASSERT_TRUE(image.DecreaseBpp(c.nbit, diffusion, c.pal, c.important));
                ASSERT_EQ(image.GetBpp(), c.nbit);
                EXPECT_EQ(Indexes(image), ReferenceDecrease(images[i], c.nbit, diffusion, c.pal, c.important));
            }
        }
    }
}

// Palette pictures take the pixel-by-pixel path, whose error goes back into
// the source through its own palette: the same entries as the plain search.
TEST(RasterReference, DecreaseBppOfPalettePicturesChoosesTheEntriesOfThePlainSearch)
{
    // Random palettes and indexes, seeded so every run repeats.
    std::mt19937 rng(9);
    const auto randomIndexed = [&](int w, int h, uint32_t bpp) {
        CRaster image(uint32_t(w), uint32_t(h), bpp);
        // Every palette entry that the image reports gets a random colour, and every pixel gets a
        // random index below that count.
        for (uint32_t i = 0; i < image.GetNumColors(); ++i)
            image.SetPaletteColor(uint8_t(i), Quad(rng() & 0xFFFFFF));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.SetPixelIndex(x, y, uint8_t(rng() % image.GetNumColors()));
        return image;
    };
    const CRaster images[] = {randomIndexed(19, 13, 8), randomIndexed(14, 9, 4)};
    for (size_t i = 0; i < std::size(images); ++i) {
        for (uint32_t nbit : {4u, 1u}) {
            // Only reductions to a lower depth run: the 8-bit image goes to 4 and 1 bits, the
            // 4-bit image to 1 bit.
            if (nbit >= images[i].GetBpp())
                continue;
            for (bool diffusion : {false, true}) {
                SCOPED_TRACE("image " + std::to_string(i) + " to " + std::to_string(nbit) +
                             (diffusion ? " diffusion" : " nearest"));
                CRaster image(images[i]);
                ASSERT_TRUE(image.DecreaseBpp(nbit, diffusion));
                ASSERT_EQ(image.GetBpp(), nbit);
                EXPECT_EQ(Indexes(image), ReferenceDecrease(images[i], nbit, diffusion, nullptr, 0));
                // The result keeps the palette it was reduced to.
                CRaster palette(1, 1, nbit);
                if (nbit == 1) {
                    palette.SetPaletteColor(0, 0, 0, 0);
                    palette.SetPaletteColor(1, 255, 255, 255);
                } else {
                    palette.SetStdPalette();
                }
                for (uint32_t k = 0; k < palette.GetNumColors(); ++k)
                    EXPECT_EQ(Rgb(image.GetPaletteColor(uint8_t(k))), Rgb(palette.GetPaletteColor(uint8_t(k)))) << k;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Dither

// The methods' table: offsets and weights, divisor.
struct Spread {
    // Offset right and down from the current pixel, and the share of the error in units of the
    // divisor.
    int dx, dy, weight;
};

// In every table the weights add up to the divisor: 8 + 4 + 2 + 4 + 8 + 4 + 2 = 32 for method 2,
// and 32 + 12 + 26 + 30 + 16 + 12 + 26 + 12 + 5 + 12 + 12 + 5 = 200 for method 6.
std::vector<Spread> KernelOf(int method, int& divisor)
{
    switch (method) {
    case 2: divisor = 32; return {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};
    case 3:
        divisor = 42;
        return {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}};
    case 4:
        divisor = 48;
        return {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}};
    case 5:
        divisor = 32;
        return {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}};
    case 6:
        divisor = 200;
        return {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12},
                {0, 2, 26}, {2, 2, 12}, {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}};
    // Any method not listed falls here, including 1, 7 and the 9 and -1 of the test below.
    default: divisor = 16; return {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
    }
}

// Dithering of the grey levels (GrayScale of a copy) by the table, in a
// plain array; 1 where the result pixel is white.
std::vector<int> ReferenceDither(const CRaster& source, int method)
{
    // Method 1 compares each grey against a 4 x 4 threshold matrix of 0..15, and method 7 against
    // a matrix of multiples of 16 up to 240; neither spreads any error.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    static const int interleaved[4][4] = {
        {0, 192, 48, 240}, {128, 64, 176, 112}, {32, 224, 16, 208}, {160, 96, 144, 80}};
    // The greys are read back as the palette indexes of the GrayScale copy.
    CRaster grey(source);
    EXPECT_TRUE(grey.GrayScale());
    const int w = int(grey.GetWidth()), h = int(grey.GetHeight());
    std::vector<int> g;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            g.push_back(grey.GetPixelIndex(x, y));
    std::vector<int> out(g.size());
    int divisor = 16;
    const std::vector<Spread> kernel = KernelOf(method, divisor);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int v = g[size_t(y * w + x)];
            if (method == 1) {
                // The grey is scaled to 0..16 by integer division. 128 gives 8, so exactly the 8
                // cells below 8 turn white.
                out[size_t(y * w + x)] = bayer[y % 4][x % 4] < v * 16 / 255;
                continue;
            }
            if (method == 7) {
                out[size_t(y * w + x)] = v > interleaved[y % 4][x % 4];
                continue;
            }
            // The threshold is 128: a grey of 128 stays black and passes on +128, while 129 turns
            // white and passes on -126.
            const int error = v > 128 ? v - 255 : v;
            out[size_t(y * w + x)] = v > 128;
            for (const Spread& s : kernel) {
                const int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || nx >= w || ny >= h)
                    continue;
                int& n = g[size_t(ny * w + nx)];
                // Each neighbour is clamped to 0..255 at once, so a later pixel never sees a grey
                // outside a byte. With an error of 100 and a weight of 7 of 16, the neighbour
                // gains 43.
                n = std::clamp(n + error * s.weight / divisor, 0, 255);
            }
        }
    }
    return out;
}

// Each method must give a 1-bit image whose indexes equal ReferenceDither's bits, with index 1 for
// white.
TEST(RasterReference, DitherSetsTheBitsOfThePlainDiffusion)
{
    // Greys near black, near white and at the threshold, so that the spread
    // errors push neighbours past both ends and the clamps matter.
    std::mt19937 rng(11);
    // Levels 0, 10, 245, 255, 128 and 129, drawn at random for each pixel.
    const uint32_t harshLevels[] = {0x000000, 0x0A0A0A, 0xF5F5F5, 0xFFFFFF, 0x808080, 0x818181};
    const CRaster harsh = MakeRgb(31, 13, [&](int, int) { return harshLevels[rng() % 6]; });
    // The grey rows of a picture 16 wide fill their stride: no padding
    // byte stands between one row's last pixel and the next row.
    const CRaster images[] = {Shaded(37, 19, 3), RandomRgb(9, 6, 4), Shaded(1, 5, 5), harsh, Shaded(16, 7, 6)};
    // Methods 9 and -1 lie outside the numbered tables. Shaded(1, 5, 5) is one column wide, so
    // every sideways target falls outside the image.
    for (int method : {0, 1, 2, 3, 4, 5, 6, 7, 9, -1}) {
        for (size_t i = 0; i < std::size(images); ++i) {
            SCOPED_TRACE("method " + std::to_string(method) + " image " + std::to_string(i));
            CRaster image(images[i]);
            ASSERT_TRUE(image.Dither(method));
            ASSERT_EQ(image.GetBpp(), 1u);
            EXPECT_EQ(Indexes(image), ReferenceDither(images[i], method));
        }
    }
}

// ---------------------------------------------------------------------------
// Rotate2 and Resample2 against GetPixelColorInterpolated point by point

struct Expected {
    // Colours and alphas in row-major order. Alpha is -1 where the image has no alpha plane, so
    // the presence of alpha is compared too.
    std::vector<uint32_t> colours;
    std::vector<int> alphas;
};

// Reads the result back pixel by pixel into an Expected.
Expected Actual(const CRaster& image)
{
    Expected e;
    for (int y = 0; y < int(image.GetHeight()); ++y)
        for (int x = 0; x < int(image.GetWidth()); ++x) {
            e.colours.push_back(Rgb(image.GetPixelColor(x, y, false)));
            e.alphas.push_back(image.AlphaIsValid() ? image.AlphaGet(x, y) : -1);
        }
    return e;
}

// Rotate2's result size and source points, as it computes them, with each
// point read by GetPixelColorInterpolated (24-bit results).
Expected ReferenceRotate2(CRaster& src, float angle, CRaster::InterpolationMethod method,
                          CRaster::OverflowMethod overflow, bool keepSize, int& newW, int& newH)
{
    // Degrees to radians with the sign flipped: 1.57079637f / 90 is pi / 180 in float.
    const float ang = -angle * 1.57079637f / 90.0f;
    const auto c = float(std::cos(double(ang))), s = float(std::sin(double(ang)));
    const float w = float(src.GetWidth()), h = float(src.GetHeight());
    // The corners of the pixel area, half a pixel outside the first and last centres.
    float px[4] = {-0.5f, w - 0.5f, -0.5f, w - 0.5f}, py[4] = {-0.5f, -0.5f, h - 0.5f, h - 0.5f};
    // Without keepSize, the corners are rotated about the origin and their bounding box sets the
    // size. With keepSize the box stays the source, so newW = w and newH = h.
    if (!keepSize)
        for (int i = 0; i < 4; ++i) {
            const float x = px[i], y = py[i];
            px[i] = x * c - y * s;
            py[i] = y * c + x * s;
        }
    const float minX = *std::min_element(px, px + 4), maxX = *std::max_element(px, px + 4);
    const float minY = *std::min_element(py, py + 4), maxY = *std::max_element(py, py + 4);
    // The box sizes round to the nearest integer by adding 0.5 and flooring.
    newW = int(std::floor(maxX - minX + 0.5f));
    newH = int(std::floor(maxY - minY + 0.5f));
    // ox and oy place the result's pixel centres symmetrically in the box. For keepSize they come
    // to 0, so after the next lines each source point is (x - w/2, y - h/2) turned and moved back
    // by (w/2, h/2): a turn about (w/2, h/2).
    float ox = ((minX + maxX) - float(newW - 1)) * 0.5f, oy = ((minY + maxY) - float(newH - 1)) * 0.5f;
    float shiftX = 0, shiftY = 0;
    if (keepSize) {
        ox -= w * 0.5f;
        oy -= h * 0.5f;
        shiftX = float(newW) * 0.5f;
        shiftY = float(newH) * 0.5f;
    }
    // White with alpha 0, the colour that PixelWithOverflow shows the colour method gives when no
    // replacement is passed.
    const RGBQUAD replacement{255, 255, 255, 0};
    Expected e;
    for (int y = 0; y < newH; ++y) {
        const float fy = float(y) + oy;
        for (int x = 0; x < newW; ++x) {
            const float fx = float(x) + ox;
            // The inverse turn maps each result point back to a source point, which is read with
            // the method and overflow rule under test.
            const RGBQUAD q = src.GetPixelColorInterpolated(fx * c + fy * s + shiftX, fy * c - fx * s + shiftY, method,
                                                            overflow, &replacement);
            e.colours.push_back(Rgb(q));
            // Alpha comes from the read's reserved byte only when the source has an alpha plane.
            e.alphas.push_back(src.AlphaIsValid() ? q.rgbReserved : -1);
        }
    }
    return e;
}

const CRaster::OverflowMethod kOverflows[] = {CRaster::OverflowColor, CRaster::OverflowBackground,
                                               CRaster::OverflowTransparent, CRaster::OverflowWrap,
                                               CRaster::OverflowRepeat, CRaster::OverflowMirror};

// Three sources (plain, with alpha, and with a transparent index and colour) are turned by small,
// negative and past-180-degree angles. For each method, overflow rule and size option, the result
// must match the reference's size, colours and alphas exactly.
TEST(RasterReference, Rotate2MatchesPointReads)
{
    CRaster plain = Shaded(29, 17, 6);
    CRaster withAlpha = Shaded(16, 23, 7);
    AddAlpha(withAlpha);
    CRaster keyed = Shaded(13, 11, 8);
    keyed.SetTransIndex(0);
    keyed.SetTransColor(Quad(0x336699));
    for (CRaster* source : {&plain, &withAlpha, &keyed}) {
        for (float angle : {30.0f, -17.5f, 123.0f, 200.0f, 0.3f}) {
            for (auto method : {CRaster::Bilinear, CRaster::Bicubic, CRaster::NearestNeighbour}) {
                for (auto overflow : kOverflows) {
                    for (bool keepSize : {false, true}) {
                        SCOPED_TRACE(std::to_string(source->GetWidth()) + " angle " + std::to_string(angle) + " method " +
                                     std::to_string(method) + " overflow " + std::to_string(overflow) +
                                     (keepSize ? " keep size" : ""));
                        int w = 0, h = 0;
                        const Expected want = ReferenceRotate2(*source, angle, method, overflow, keepSize, w, h);
                        CRaster result;
                        ASSERT_TRUE(source->Rotate2(angle, &result, method, overflow, nullptr, false, keepSize));
                        ASSERT_EQ(int(result.GetWidth()), w);
                        ASSERT_EQ(int(result.GetHeight()), h);
                        const Expected got = Actual(result);
                        EXPECT_EQ(got.colours, want.colours);
                        EXPECT_EQ(got.alphas, want.alphas);
                    }
                }
            }
        }
    }
}

// Resample2's point interpolation: every result pixel the colour at
// ((x + 0.5) * xScale - 0.5, (y + 0.5) * yScale - 0.5).
Expected ReferenceResample2(CRaster& src, int newW, int newH, CRaster::InterpolationMethod method,
                            CRaster::OverflowMethod overflow)
{
    // Scale is source size over result size. On 23 -> 61, x = 0 maps to 0.5 * 23/61 - 0.5, about
    // -0.31, left of column 0, so the overflow rule matters at the edges.
    const float xScale = float(src.GetWidth()) / float(newW), yScale = float(src.GetHeight()) / float(newH);
    Expected e;
    for (int y = 0; y < newH; ++y)
        for (int x = 0; x < newW; ++x) {
            const RGBQUAD q = src.GetPixelColorInterpolated((float(x) + 0.5f) * xScale - 0.5f,
                                                            (float(y) + 0.5f) * yScale - 0.5f, method, overflow, nullptr);
            e.colours.push_back(Rgb(q));
            e.alphas.push_back(src.AlphaIsValid() ? q.rgbReserved : -1);
        }
    return e;
}

// Resample2 must match ReferenceResample2 exactly for enlargements and for reductions with
// averaging off, across eight methods and six overflow rules, with and without alpha.
TEST(RasterReference, Resample2KernelsMatchPointReads)
{
    CRaster plain = Shaded(23, 17, 9);
    CRaster withAlpha = Shaded(14, 19, 10);
    AddAlpha(withAlpha);
    struct Size {
        int w, h;
        bool noAveraging;
    };
    // Larger both ways, wider only, and smaller with averaging disabled
    // (a point read at every result pixel in each case).
    const Size sizes[] = {{61, 40, false}, {57, 0, false}, {9, 7, true}, {31, 5, true}};
    const CRaster::InterpolationMethod methods[] = {CRaster::Lanczos, CRaster::BSpline, CRaster::Bicubic,
                                                    CRaster::CatmullRom, CRaster::Mitchell, CRaster::Gaussian,
                                                    CRaster::Box, CRaster::Bilinear};
    for (CRaster* source : {&plain, &withAlpha}) {
        for (const Size& size : sizes) {
            const int newW = size.w, newH = size.h ? size.h : int(source->GetHeight());
            for (auto method : methods) {
                for (auto overflow : kOverflows) {
                    SCOPED_TRACE(std::to_string(source->GetWidth()) + " to " + std::to_string(newW) + "x" +
                                 std::to_string(newH) + " method " + std::to_string(method) + " overflow " +
                                 std::to_string(overflow));
                    CRaster result;
                    // size.noAveraging is passed last; it is set only for the shrinking sizes.
                    ASSERT_TRUE(source->Resample2(newW, newH, method, overflow, &result, size.noAveraging));
                    const Expected got = Actual(result);
                    const Expected want = ReferenceResample2(*source, newW, newH, method, overflow);
                    EXPECT_EQ(got.colours, want.colours);
                    EXPECT_EQ(got.alphas, want.alphas);
                }
            }
        }
    }
}

} // namespace
