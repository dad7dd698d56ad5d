#include "imagecodec/formats/RasterPNG.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "imagecodec/core/RasterFile.h"

namespace {

constexpr const char* kTextCreate = "Failed to create PNG structure";
constexpr const char* kTextInfo = "Failed to initialize PNG info structure";
constexpr const char* kTextSave = "Error saving PNG file";

void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<CRasterFile*>(png_get_io_ptr(png));
    if (file->Read(data, 1, length) != length)
        png_error(png, "Read Error");
}

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<CRasterFile*>(png_get_io_ptr(png));
    if (file->Write(data, 1, length) != length)
        png_error(png, "Write Error");
}

void FlushData(png_structp png)
{
    auto* file = static_cast<CRasterFile*>(png_get_io_ptr(png));
    if (!file->Flush())
        png_error(png, "Flush Error");
}

// Decoding: libpng's message goes into the last-error text given as the
// error pointer, then back to the recovery point.
void DecodeError(png_structp png, png_const_charp message)
{
    if (auto* text = static_cast<char*>(png_get_error_ptr(png))) {
        std::strncpy(text, message ? message : "", 255);
        text[255] = '\0';
    }
    png_longjmp(png, 1);
}

// Encoding reports its own text; libpng's message is not kept.
void EncodeError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp) {}

// libpng's own blocks while one file is read: their total is held under the
// image library's memory cap, whatever the file's chunks claim, and charged
// to the decode beside the image's block and planes. Each block keeps its
// size in front of it.
struct PngMemory {
    uint64_t live = 0;
    uint64_t limit = 0;
};

constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp CappedMalloc(png_structp png, png_alloc_size_t size)
{
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    if (!memory || size > memory->limit || memory->live + size > memory->limit || !CRaster::ChargeDecode(size))
        return nullptr;
    auto* block = static_cast<uint8_t*>(std::malloc(size + kBlockHeader));
    if (!block) {
        CRaster::ReleaseDecode(size);
        return nullptr;
    }
    std::memcpy(block, &size, sizeof(size));
    memory->live += size;
    return block + kBlockHeader;
}

void CappedFree(png_structp png, png_voidp ptr)
{
    if (!ptr)
        return;
    uint8_t* block = static_cast<uint8_t*>(ptr) - kBlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    if (auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png)))
        memory->live -= std::min<uint64_t>(size, memory->live);
    CRaster::ReleaseDecode(size);
    std::free(block);
}

// Ancillary chunks the decoder has no use for: libpng passes over them
// without reading them into memory.
constexpr png_byte kSkippedChunks[] = {
    'i', 'C', 'C', 'P', '\0', 'i', 'T', 'X', 't', '\0', 't', 'E', 'X', 't', '\0', 'z', 'T', 'X', 't', '\0',
    's', 'P', 'L', 'T', '\0', 'h', 'I', 'S', 'T', '\0', 't', 'I', 'M', 'E', '\0', 'p', 'C', 'A', 'L', '\0',
    's', 'C', 'A', 'L', '\0', 'o', 'F', 'F', 's', '\0', 'e', 'X', 'I', 'f', '\0', 's', 'T', 'E', 'R', '\0',
};

// Limits of libpng's own checks, from the image library's memory cap: no
// chunk kept in memory larger than the cap, a few hundred ancillary chunks
// at most, and no side longer than a row of one byte a pixel could be under
// the cap (nor than libpng's own default limit).
void LimitLibpng(png_structp png)
{
    const uint64_t cap = std::max<uint64_t>(CRaster::GetMaxMemory(), 1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                static_cast<int>(sizeof(kSkippedChunks) / 5));
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(cap));
    png_set_chunk_cache_max(png, 256);
    const auto side = static_cast<png_uint_32>(std::min<uint64_t>(cap, PNG_USER_WIDTH_MAX));
    png_set_user_limits(png, side, side);
}

} // namespace

// libpng's structures and the buffers of one call; they live outside the
// function that holds the recovery point so the jump skips no destructor.
struct CRasterPNG::DecodeState {
    PngMemory memory;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* row = nullptr;
    ~DecodeState()
    {
        std::free(row);
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

struct CRasterPNG::EncodeState {
    CRasterFile* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint8_t* row = nullptr;
    bool temporaryAlpha = false;
    ~EncodeState()
    {
        std::free(row);
        if (png)
            png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void CRasterPNG::Expand2to4bpp(uint8_t* row, uint32_t width)
{
    for (int64_t x = static_cast<int64_t>(width) - 1; x >= 0; --x) {
        const uint8_t src = static_cast<uint8_t>((row[x >> 2] >> (6 - 2 * (x & 3))) & 3);
        uint8_t& dst = row[x >> 1];
        if (x & 1)
            dst = static_cast<uint8_t>((dst & 0xF0) | src);
        else
            dst = static_cast<uint8_t>((dst & 0x0F) | (src << 4));
    }
}

bool CRasterPNG::Decode(CRasterFile* stream)
{
    if (!stream) {
        SetLastError("null file handler");
        return false;
    }
    DecodeState st;
    st.memory.limit = std::max<uint64_t>(GetMaxMemory(), 1u << 20);
    st.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, info.lastError, DecodeError, nullptr, &st.memory,
                                      CappedMalloc, CappedFree);
    if (!st.png) {
        SetLastError(kTextCreate);
        return false;
    }
    st.info = png_create_info_struct(st.png);
    if (!st.info) {
        SetLastError(kTextInfo);
        return false;
    }
    png_set_read_fn(st.png, stream, ReadData);
    LimitLibpng(st.png);
    const bool ok = DecodeBody(st);
    if (!ok)
        Destroy();
    return ok;
}

bool CRasterPNG::DecodeBody(DecodeState& st)
{
    png_structp png = st.png;
    png_infop pinfo = st.info;
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_read_info(png, pinfo);

    const uint32_t width = png_get_image_width(png, pinfo);
    const uint32_t height = png_get_image_height(png, pinfo);
    const int bitDepth = png_get_bit_depth(png, pinfo);
    const int colorType = png_get_color_type(png, pinfo);
    const int channels = png_get_channels(png, pinfo);
    const int pixelDepth = bitDepth * channels;

    // Transparency beyond a palette's: an alpha channel, or a grey or colour
    // key in tRNS. Such a picture keeps it in an alpha plane; only pictures
    // without it are composited over their background.
    const bool hasKey = (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_RGB) &&
                        png_get_valid(png, pinfo, PNG_INFO_tRNS) != 0;
    const bool withAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasKey;

    png_color_16p background = nullptr;
    const bool hasBackground = png_get_bKGD(png, pinfo, &background) != 0 && background;
    if (!withAlpha) {
        if (hasBackground) {
            png_set_background(png, background, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        } else {
            png_color_16 grey{};
            grey.red = grey.green = grey.blue = grey.gray = 192;
            png_set_background(png, &grey, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
    } else if (hasBackground) {
        // The picture keeps its alpha; the background colour is kept as the
        // image's transparent colour (what dropping the alpha blends over).
        const bool grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
        const auto to8 = [&](png_uint_16 v) {
            if (bitDepth == 16)
                return static_cast<uint8_t>(v >> 8);
            if (bitDepth < 8)
                return static_cast<uint8_t>(std::min<uint32_t>(v, (1u << bitDepth) - 1) * 255 / ((1u << bitDepth) - 1));
            return static_cast<uint8_t>(v);
        };
        const RGBQUAD c = grey ? RGBQUAD{to8(background->gray), to8(background->gray), to8(background->gray), 0}
                               : RGBQUAD{to8(background->blue), to8(background->green), to8(background->red), 0};
        SetTransColor(c);
    }
    if (bitDepth == 16)
        png_set_strip_16(png);

    uint32_t bpp = withAlpha         ? 24
                   : pixelDepth > 16  ? 24
                   : pixelDepth == 16 ? 8
                                      : static_cast<uint32_t>(pixelDepth);
    if (!Create(width, height, bpp, 4))
        png_longjmp(png, 1);

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, pinfo, &resX, &resY, &unit)) {
        if (unit == PNG_RESOLUTION_UNKNOWN) {
            SetXDPI(static_cast<int32_t>(std::min<png_uint_32>(resX, INT32_MAX)));
            SetYDPI(static_cast<int32_t>(std::min<png_uint_32>(resY, INT32_MAX)));
        } else if (unit == PNG_RESOLUTION_METER) {
            SetXDPI(static_cast<int32_t>(std::floor(resX * 0.0254 + 0.5)));
            SetYDPI(static_cast<int32_t>(std::floor(resY * 0.0254 + 0.5)));
        }
    }

    png_colorp palette = nullptr;
    int numPalette = 0;
    if (png_get_PLTE(png, pinfo, &palette, &numPalette) && palette) {
        static_assert(sizeof(png_color) == sizeof(rgb_color));
        SetPalette(reinterpret_cast<const rgb_color*>(palette), static_cast<uint32_t>(numPalette));
    } else if (bitDepth == 2 && !withAlpha) {
        SetPaletteColor(0, 0, 0, 0);
        SetPaletteColor(1, 0x55, 0x55, 0x55);
        SetPaletteColor(2, 0xAA, 0xAA, 0xAA);
        SetPaletteColor(3, 0xFF, 0xFF, 0xFF);
    } else {
        SetGrayPalette();
    }

    png_bytep trans = nullptr;
    int numTrans = 0;
    if (palette && png_get_tRNS(png, pinfo, &trans, &numTrans, nullptr) && trans && numTrans > 0) {
        RGBQUAD* pal = GetPalette();
        const int entries = static_cast<int>(GetNumColors());
        for (int i = 0; i < numTrans && i < entries; ++i)
            pal[i].rgbReserved = trans[i];
        if (numTrans == 1 && trans[0] == 0) {
            SetTransIndex(0);
        } else {
            AlphaPaletteEnable(true);
            for (int i = numTrans; i < entries; ++i)
                pal[i].rgbReserved = 255;
        }
    }

    if (withAlpha) {
        // Rows of blue, green, red and alpha at 8 bits: low depths expanded,
        // a key turned into an alpha channel (0 where it matches), grey
        // widened to colour.
        png_set_expand(png);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
            png_set_gray_to_rgb(png);
        if (!AlphaCreate()) {
            SetLastError("RASTER_MAX_MEMORY exceeded");
            png_longjmp(png, 1);
        }
        png_set_bgr(png);
    }
    if (!withAlpha && (colorType & PNG_COLOR_MASK_COLOR))
        png_set_bgr(png);

    if (GetEscape())
        png_longjmp(png, 1);

    const int passes = png_set_interlace_handling(png);
    SetCodecOption(passes > 1 ? kInterlaced : 0, 4);
    png_read_update_info(png, pinfo);

    // The row as libpng hands it over after its transformations (an alpha
    // row is four bytes a pixel): the buffer is sized from that, never from
    // the file's own pixel depth.
    const size_t rowBytes = png_get_rowbytes(png, pinfo);
    const size_t effWidth = GetEffWidth();
    const bool direct = !withAlpha && rowBytes <= effWidth;
    if (!direct) {
        st.row = static_cast<uint8_t*>(std::calloc(std::max(rowBytes, effWidth) + 10, 1));
        if (!st.row) {
            SetLastError("CRaster::Create can't allocate memory");
            png_longjmp(png, 1);
        }
    }

    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t i = 0; i < height; ++i) {
            if (GetEscape())
                png_longjmp(png, 1);
            const uint32_t y = height - 1 - i;
            uint8_t* dibRow = GetBits(y);
            if (direct) {
                // The row itself is the buffer: later passes complete it.
                png_read_row(png, dibRow, nullptr);
            } else if (!withAlpha) {
                std::memcpy(st.row, dibRow, effWidth);
                png_read_row(png, st.row, nullptr);
                std::memcpy(dibRow, st.row, effWidth);
            } else {
                uint8_t* a = AlphaGetPointer(0, static_cast<int32_t>(y));
                if (pass > 0) {
                    for (uint32_t x = 0; x < width; ++x) {
                        std::memcpy(st.row + 4 * x, dibRow + 3 * x, 3);
                        st.row[4 * x + 3] = a[x];
                    }
                }
                png_read_row(png, st.row, nullptr);
                for (uint32_t x = 0; x < width; ++x) {
                    std::memcpy(dibRow + 3 * x, st.row + 4 * x, 3);
                    a[x] = st.row[4 * x + 3];
                }
            }
            if (bitDepth == 2 && !withAlpha && pass == passes - 1)
                Expand2to4bpp(dibRow, width);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

bool CRasterPNG::Encode(CRasterFile* stream)
{
    if (EncodeSafeCheck(stream))
        return false;
    EncodeState st;
    st.file = stream;
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, EncodeError, QuietWarning);
    if (!st.png) {
        SetLastError(kTextCreate);
        return false;
    }
    st.info = png_create_info_struct(st.png);
    if (!st.info) {
        SetLastError(kTextInfo);
        return false;
    }
    const bool ok = EncodeBody(st);
    if (st.temporaryAlpha)
        AlphaDelete();
    if (!ok)
        SetLastError(kTextSave);
    return ok;
}

bool CRasterPNG::EncodeBody(EncodeState& st)
{
    png_structp png = st.png;
    png_infop pinfo = st.info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, st.file, WriteData, FlushData);

    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    const uint32_t bpp = GetBpp();
    const int channels = bpp > 8 ? 3 : 1;
    int bitDepth = static_cast<int>(bpp) / channels;
    int colorType = bpp > 8 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE;
    const int interlace = GetCodecOption(4) == kInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;

    // A 24-bit picture with a transparent colour is written with alpha 0 at
    // that colour, through a plane made for this call.
    if (bpp == 24 && GetTransIndex() >= 0) {
        if (!AlphaIsValid()) {
            if (!AlphaCreate())
                png_longjmp(png, 1);
            st.temporaryAlpha = true;
        }
        const RGBQUAD tc = GetTransColor();
        for (int32_t y = 0; y < static_cast<int32_t>(height); ++y) {
            for (int32_t x = 0; x < static_cast<int32_t>(width); ++x) {
                const RGBQUAD c = BlindGetPixelColor(x, y);
                if (c.rgbBlue == tc.rgbBlue && c.rgbGreen == tc.rgbGreen && c.rgbRed == tc.rgbRed)
                    AlphaSet(x, y, 0);
            }
        }
    }
    const bool withAlpha = AlphaIsValid();
    if (withAlpha) {
        bitDepth = 8;
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    }

    png_set_IHDR(png, pinfo, width, height, bitDepth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);

    png_set_pHYs(png, pinfo, static_cast<png_uint_32>(std::max(head.biXPelsPerMeter, 0)),
                 static_cast<png_uint_32>(std::max(head.biYPelsPerMeter, 0)), PNG_RESOLUTION_METER);

    png_color pngPalette[256];
    png_byte trans[256];
    png_color_16 background{};
    background.red = background.green = background.blue = 255;
    if (GetTransIndex() != -1) {
        const RGBQUAD tc = GetTransColor();
        background.red = tc.rgbRed;
        background.green = tc.rgbGreen;
        background.blue = tc.rgbBlue;
    }

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        if (GetTransIndex() > 0 && GetTransIndex() < static_cast<int32_t>(GetNumColors())) {
            // The transparent entry moves to 0 so that one tRNS value says it.
            SwapIndex(0, static_cast<uint8_t>(GetTransIndex()));
            if (info.ghost)
                info.ghost->SetTransIndex(0);
            SetTransIndex(0);
        }
        uint32_t numColors = GetNumColors();
        if (numColors > 2 && uint64_t{width} * height < 65536) {
            uint32_t highest = 0;
            for (int32_t y = 0; y < static_cast<int32_t>(height); ++y)
                for (int32_t x = 0; x < static_cast<int32_t>(width); ++x)
                    highest = std::max<uint32_t>(highest, BlindGetPixelIndex(x, y));
            numColors = highest + 1;
        }
        for (uint32_t i = 0; i < numColors; ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<uint8_t>(i));
            pngPalette[i] = png_color{c.rgbRed, c.rgbGreen, c.rgbBlue};
            trans[i] = c.rgbReserved;
        }
        png_set_PLTE(png, pinfo, pngPalette, static_cast<int>(numColors));
        if (AlphaPaletteIsEnabled()) {
            png_set_tRNS(png, pinfo, trans, static_cast<int>(numColors), nullptr);
        } else if (GetTransIndex() == 0) {
            trans[0] = 0;
            png_set_tRNS(png, pinfo, trans, 1, nullptr);
        }
        // A palette file's background is an entry: the transparent one, or
        // the one nearest to white.
        background.index = GetTransIndex() == 0 ? 0 : GetNearestIndex(RGBQUAD{255, 255, 255, 0});
        if (background.index < numColors)
            png_set_bKGD(png, pinfo, &background);
    } else {
        png_set_bKGD(png, pinfo, &background);
    }

    png_write_info(png, pinfo);
    const int passes = png_set_interlace_handling(png);

    if (!withAlpha) {
        // Colour rows are stored blue, green, red; libpng swaps them.
        if (colorType == PNG_COLOR_TYPE_RGB)
            png_set_bgr(png);
        for (int pass = 0; pass < passes; ++pass)
            for (uint32_t i = 0; i < height; ++i)
                png_write_row(png, GetBits(height - 1 - i));
    } else {
        st.row = static_cast<uint8_t*>(std::malloc(size_t{width} * 4 + 10));
        if (!st.row)
            png_longjmp(png, 1);
        const unsigned alphaMax = AlphaGetMax();
        for (int pass = 0; pass < passes; ++pass) {
            for (uint32_t i = 0; i < height; ++i) {
                const auto y = static_cast<int32_t>(height - 1 - i);
                const uint8_t* a = AlphaGetPointer(0, y);
                for (int32_t x = 0; x < static_cast<int32_t>(width); ++x) {
                    const RGBQUAD c = BlindGetPixelColor(x, y);
                    uint8_t* p = st.row + 4 * x;
                    p[0] = c.rgbRed;
                    p[1] = c.rgbGreen;
                    p[2] = c.rgbBlue;
                    p[3] = static_cast<uint8_t>(alphaMax * a[x] / 255);
                }
                png_write_row(png, st.row);
            }
        }
    }
    png_write_end(png, pinfo);
    return true;
}
