/*
 * Implements CRaster's storage: one zeroed block holding the 40-byte header, the palette and the
 * padded bottom-up rows, plus optional alpha and selection planes and a layer array, all freed by
 * Destroy unless the image is a ghost. Every block and plane is checked against a process-wide
 * cap. While a DecodeScope is open on a thread, charges add up in a thread-local account, so a
 * whole decode stays under the cap. Each image records its own share in decodeHeld and gives it
 * back when destroyed. Create, Copy, Transfer and Ghost set up or hand over buffers; the rest are
 * pixel-format helpers and info-block accessors.
 */
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>


namespace {

// Atomic, so a cap set on one thread is seen by decodes running on others.
std::atomic<uint64_t> g_maxMemory{CRaster::kDefaultMaxMemory};

// The decode running on this thread: how deep Decode calls are nested and
// the bytes charged to the outermost one.
struct DecodeAccount {
    int depth = 0;
    uint64_t held = 0;
};
// Thread-local, so decodes on different threads never charge each other's account.
thread_local DecodeAccount g_decode;

constexpr const char* kTextZeroSize = "CRaster::Create : width and height must be greater than zero";
constexpr const char* kTextMaxMemory = "RASTER_MAX_MEMORY exceeded";
constexpr const char* kTextNoMemory = "CRaster::Create can't allocate memory";

// Pixels per metre of a resolution in dots per inch, rounded.
int32_t PelsPerMeter(int32_t dpi)
{
    // Rounds to nearest: 96 dpi gives 960000 / 254 = 3779.53, plus 0.5, floored to 3780; huge
    // values are clamped so the cast cannot overflow.
    const double v = std::floor(static_cast<double>(dpi) * 10000.0 / 254.0 + 0.5);
    return static_cast<int32_t>(std::min(v, static_cast<double>(INT32_MAX)));
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

CRaster::CRaster(uint32_t imagetype)
{
    Startup(imagetype);
}

CRaster::CRaster(uint32_t width, uint32_t height, uint32_t bpp, uint32_t imagetype)
{
    Startup(imagetype);
    Create(width, height, bpp, imagetype);
}

CRaster::CRaster(const CRaster& src, bool copypixels, bool copyselection, bool copyalpha)
{
    Startup(src.info.type);
    Copy(src, copypixels, copyselection, copyalpha);
}

CRaster& CRaster::operator=(const CRaster& src)
{
    if (this != &src)
        Copy(src, true, true, true);
    return *this;
}

CRaster::~CRaster()
{
    Destroy();
}

void CRaster::Startup(uint32_t imagetype)
{
    // Pointers are nulled before anything can call Destroy, which frees them. Then the defaults
    // are set: no transparent index (-1), alpha max 255, JPEG quality 90, and 96 DPI set through
    // the setters so the header's pels-per-metre match.
    dib = nullptr;
    selection = nullptr;
    alpha = nullptr;
    layers = nullptr;
    std::memset(&head, 0, sizeof(head));
    std::memset(&info, 0, sizeof(info));
    info.type = imagetype;
    info.jpegQuality = 90;
    info.alphaMax = 255;
    info.transIndex = -1;
    info.enabled = true;
    SetXDPI(96);
    SetYDPI(96);
}

void CRaster::SetMaxMemory(uint64_t bytes)
{
    // Block sizes are reported as signed 32-bit numbers.
    g_maxMemory = std::min<uint64_t>(bytes, INT32_MAX);
}

uint64_t CRaster::GetMaxMemory()
{
    return g_maxMemory;
}

uint64_t CRaster::DecodeMemoryLeft()
{
    const uint64_t cap = g_maxMemory.load();
    // If the cap was lowered below what a decode already holds, the min keeps the subtraction from
    // wrapping: a cap of 100 with 120 held leaves 0.
    return cap - std::min(cap, g_decode.held);
}

bool CRaster::FitsMemory(uint64_t bytes)
{
    return bytes <= DecodeMemoryLeft();
}

bool CRaster::ChargeDecode(uint64_t bytes)
{
    if (!FitsMemory(bytes))
        return false;
    // Outside a decode nothing is recorded; the call is only a comparison with the cap.
    if (InDecode())
        g_decode.held += bytes;
    return true;
}

void CRaster::ReleaseDecode(uint64_t bytes)
{
    if (InDecode())
        g_decode.held -= std::min(bytes, g_decode.held);
}

bool CRaster::InDecode()
{
    return g_decode.depth > 0;
}

CRaster::DecodeScope::DecodeScope()
{
    if (g_decode.depth++ == 0)
        g_decode.held = 0;
}

CRaster::DecodeScope::~DecodeScope()
{
    // Closing the outermost scope empties the account, so bytes still held by images from that
    // decode stop counting against later ones.
    if (--g_decode.depth == 0)
        g_decode.held = 0;
}

bool CRaster::ChargeImage(uint64_t bytes)
{
    if (!ChargeDecode(bytes))
        return false;
    // decodeHeld grows only inside a decode, so an image created outside one never gives back a
    // charge it did not make.
    if (InDecode())
        info.decodeHeld += bytes;
    return true;
}

uint8_t* CRaster::NewPlane()
{
    const uint64_t bytes = static_cast<uint64_t>(GetWidth()) * GetHeight();
    // A 640 x 480 image charges 307200 bytes. Null comes back without a block, for a zero size, or
    // when the charge would pass the cap.
    if (!dib || bytes == 0 || !ChargeImage(bytes))
        return nullptr;
    auto* plane = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (!plane)
        ReleaseImage(bytes);
    return plane;
}

void CRaster::ReleaseImage(uint64_t bytes)
{
    // Clamped to what this image holds, so a larger request cannot drive decodeHeld or the decode
    // account negative.
    bytes = std::min(bytes, info.decodeHeld);
    info.decodeHeld -= bytes;
    ReleaseDecode(bytes);
}

void CRaster::SetLastError(const char* text)
{
    if (!text)
        text = "";
    // strncpy plus the explicit terminator cuts texts longer than 255 characters and always leaves
    // a valid string.
    std::strncpy(info.lastError, text, sizeof(info.lastError) - 1);
    info.lastError[sizeof(info.lastError) - 1] = '\0';
}

void* CRaster::Create(uint32_t width, uint32_t height, uint32_t bpp, uint32_t imagetype)
{
    // Destroy fails only for a ghost, whose borrowed buffers must not be freed or replaced.
    if (!Destroy())
        return nullptr;
    if (width == 0 || height == 0) {
        SetLastError(kTextZeroSize);
        return nullptr;
    }
    // The header keeps signed 32-bit dimensions; nothing that large could
    // fit the memory cap anyway.
    if (width > INT32_MAX || height > INT32_MAX) {
        SetLastError(kTextMaxMemory);
        return nullptr;
    }
    // Depths round up to a supported one: 2 becomes 4, 5 to 8 become 8, and 16 or 32 become 24; 0
    // is treated as 1.
    if (bpp <= 1)
        bpp = 1;
    else if (bpp <= 4)
        bpp = 4;
    else if (bpp <= 8)
        bpp = 8;
    else
        bpp = 24;

    const uint32_t colors = bpp == 1 ? 2 : bpp == 4 ? 16 : bpp == 8 ? 256 : 0;
    // Rows pad to whole 32-bit words: width 10 at 4 bpp is 40 bits, (40 + 31) / 32 = 2 words, so 8
    // bytes. With height 3 and 16 colours the total is 40 + 64 + 24 = 128 bytes.
    const uint64_t effWidth = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    const uint64_t imageSize = effWidth * height;
    const uint64_t total = sizeof(BITMAPINFOHEADER) + 4ull * colors + imageSize;
    // The whole block is charged before it is allocated; a refused charge is reported as the cap
    // being exceeded.
    if (!ChargeImage(total)) {
        SetLastError(kTextMaxMemory);
        return nullptr;
    }

    // Cleared memory: no decoder can hand out stale heap bytes in rows it
    // did not write.
    void* block = std::calloc(static_cast<size_t>(total), 1);
    if (!block) {
        ReleaseImage(total);
        SetLastError(kTextNoMemory);
        return nullptr;
    }

    info.effWidth = static_cast<uint32_t>(effWidth);
    info.type = imagetype;
    head.biSize = sizeof(BITMAPINFOHEADER);
    head.biWidth = static_cast<int32_t>(width);
    head.biHeight = static_cast<int32_t>(height);
    head.biPlanes = 1;
    head.biBitCount = static_cast<uint16_t>(bpp);
    head.biCompression = 0;
    head.biSizeImage = static_cast<uint32_t>(imageSize);
    head.biClrUsed = colors;
    head.biClrImportant = 0;

    dib = block;
    // The header is copied to the block's start so the block alone is a complete packed bitmap;
    // head keeps the same values for quick access.
    std::memcpy(dib, &head, sizeof(head));
    // Rows begin after the header and the palette, which is 4 bytes per colour and none at 24
    // bits.
    info.bits = static_cast<uint8_t*>(dib) + sizeof(BITMAPINFOHEADER) + 4ull * colors;
    // The cached nearest-colour answer belonged to the old palette.
    info.nearestValid = false;
    return dib;
}

bool CRaster::Destroy()
{
    if (info.ghost)
        return false;
    if (layers) {
        // Each layer is deleted before the pointer array itself is freed.
        for (int32_t i = 0; i < info.numLayers; ++i)
            delete layers[i];
        std::free(layers);
        layers = nullptr;
    }
    info.numLayers = 0;
    std::free(selection);
    std::free(alpha);
    std::free(dib);
    selection = nullptr;
    alpha = nullptr;
    dib = nullptr;
    // Gives back everything this image charged, to the running decode if there is one.
    ReleaseImage(info.decodeHeld);
    // The row pointer pointed into the freed block.
    info.bits = nullptr;
    return true;
}

void CRaster::Copy(const CRaster& src, bool copypixels, bool copyselection, bool copyalpha)
{
    if (this == &src)
        return;
    if (info.ghost)
        return;
    const InfoBlock saved = src.info;
    // What this image's own block holds of a decode goes when it does.
    const uint64_t held = info.decodeHeld;
    // Settings come from the source; the pointer fixes below stop this image from freeing or
    // writing the source's buffers.
    info = saved;
    // Buffers are never shared by a copy: pointers of the source's info
    // block do not belong to this image.
    info.ghost = nullptr;
    info.bits = nullptr;
    info.numLayers = 0;
    info.decodeHeld = held;
    // Create first destroys this image, freeing its old buffers and releasing the kept decodeHeld.
    // It then allocates at the source's size and depth; a source depth is already 1, 4, 8 or 24,
    // so it is kept.
    Create(src.GetWidth(), src.GetHeight(), src.GetBpp(), src.info.type);
    // On failure the copied settings stay but there are no pixels; the last error gives the
    // reason.
    if (!dib)
        return;
    if (copypixels && src.dib)
        std::memcpy(dib, src.dib, static_cast<size_t>(GetSize()));
    else if (src.GetPalette())
        SetPalette(src.GetPalette(), src.GetNumColors());

    const size_t planeBytes = static_cast<size_t>(GetWidth()) * GetHeight();
    if (copyselection && src.selection) {
        std::free(selection);
        // NewPlane charges the plane to any running decode; if it fails, the plane stays absent
        // and the copy goes on.
        selection = NewPlane();
        if (selection)
            std::memcpy(selection, src.selection, planeBytes);
    }
    if (copyalpha && src.alpha) {
        std::free(alpha);
        alpha = NewPlane();
        if (alpha)
            std::memcpy(alpha, src.alpha, planeBytes);
    }
}

bool CRaster::Transfer(CRaster& from)
{
    // A ghost source is refused because its buffers belong to another image.
    if (&from == this || from.info.ghost)
        return false;
    if (!Destroy())
        return false;
    head = from.head;
    info = from.info;
    dib = from.dib;
    selection = from.selection;
    alpha = from.alpha;
    layers = from.layers;

    // The source is left empty with decodeHeld 0, so its destructor frees and releases nothing;
    // the decode charge moves with the info block to this image.
    std::memset(&from.head, 0, sizeof(from.head));
    std::memset(&from.info, 0, sizeof(from.info));
    from.dib = nullptr;
    from.selection = nullptr;
    from.alpha = nullptr;
    from.layers = nullptr;
    return true;
}

void CRaster::Ghost(const CRaster* src)
{
    if (!src)
        return;
    head = src->head;
    info = src->info;
    dib = src->dib;
    selection = src->selection;
    alpha = src->alpha;
    layers = src->layers;
    // Shares the source's buffers without owning them; with info.ghost set, Destroy refuses, so
    // neither the destructor nor Create frees them.
    info.ghost = const_cast<CRaster*>(src);
}

void CRaster::CopyInfo(const CRaster& src)
{
    // Applies only to an image without a block, so settings such as effWidth never disagree with
    // an existing block.
    if (dib)
        return;
    info = src.info;
    // Only settings travel; pointers of the source stay with the source.
    info.ghost = nullptr;
    info.bits = nullptr;
    info.numLayers = 0;
    info.decodeHeld = 0;
}

void CRaster::ResetDecodeInfo()
{
    // Value-initialisation zeroes every field; only the caller's settings and the buffer
    // bookkeeping are copied back.
    InfoBlock fresh{};
    fresh.effWidth = info.effWidth;
    fresh.bits = info.bits;
    fresh.ghost = info.ghost;
    fresh.parent = info.parent;
    fresh.numLayers = info.numLayers;
    fresh.decodeHeld = info.decodeHeld;
    fresh.type = info.type;
    fresh.escape = info.escape;
    fresh.frame = info.frame;
    fresh.jpegQuality = info.jpegQuality;
    fresh.jpegScale = info.jpegScale;
    std::memcpy(fresh.codecOptions, info.codecOptions, sizeof(fresh.codecOptions));
    fresh.flags = info.flags;
    fresh.enabled = info.enabled;
    fresh.transIndex = -1;
    // These match Startup's defaults, and the DPI setters refresh the header's pels-per-metre too.
    fresh.alphaMax = 255;
    info = fresh;
    SetXDPI(96);
    SetYDPI(96);
}

template <class LineAt>
bool CRaster::CreateFromLines(uint32_t width, uint32_t height, uint32_t bitsperpixel, uint32_t bytesperline,
                              bool flip, LineAt lineAt)
{
    // 32 bits is accepted here although Create rounds it to 24: the fourth byte of each pixel goes
    // to the alpha plane.
    if (bitsperpixel != 1 && bitsperpixel != 4 && bitsperpixel != 8 && bitsperpixel != 24 &&
        bitsperpixel != 32)
        return false;
    if (!Create(width, height, bitsperpixel))
        return false;
    // Palette depths get a grey ramp, since source lines carry only indices.
    if (bitsperpixel < 24)
        SetGrayPalette();
    // The image is destroyed so a failed alpha plane does not leave a half-made image.
    if (bitsperpixel == 32 && !AlphaCreate()) {
        Destroy();
        SetLastError(kTextMaxMemory);
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* line = lineAt(y);
        // A null line keeps Create's zeroed row.
        if (!line)
            continue;
        const uint32_t row = flip ? height - 1 - y : y;
        uint8_t* dst = GetBits(row);
        if (bitsperpixel == 32) {
            for (uint32_t x = 0; x < width; ++x) {
                // The first three bytes keep their order; the fourth is the pixel's alpha.
                dst[3 * x] = line[4 * x];
                dst[3 * x + 1] = line[4 * x + 1];
                dst[3 * x + 2] = line[4 * x + 2];
                alpha[PlaneIndex(static_cast<int32_t>(x), static_cast<int32_t>(row))] = line[4 * x + 3];
            }
        } else {
            // At most one padded row is copied; a shorter bytesperline leaves the rest of the row
            // zero.
            std::memcpy(dst, line, std::min(info.effWidth, bytesperline));
        }
    }
    return true;
}

bool CRaster::CreateFromArray(const uint8_t* pArray, uint32_t width, uint32_t height,
                              uint32_t bitsperpixel, uint32_t bytesperline, bool flip)
{
    if (!pArray)
        return false;
    return CreateFromLines(width, height, bitsperpixel, bytesperline, flip,
                           [&](uint32_t y) { return pArray + static_cast<uint64_t>(y) * bytesperline; });
}

bool CRaster::CreateFromMatrix(uint8_t** ppMatrix, uint32_t width, uint32_t height, uint32_t bitsperpixel,
                               uint32_t bytesperline, bool flip)
{
    if (!ppMatrix)
        return false;
    return CreateFromLines(width, height, bitsperpixel, bytesperline, flip,
                           [&](uint32_t y) -> const uint8_t* { return ppMatrix[y]; });
}

uint8_t* CRaster::GetBits(uint32_t row) const
{
    if (!dib || !info.bits)
        return nullptr;
    if (row == 0)
        return info.bits;
    // Rows past the last give null; the offset is computed in 64 bits.
    if (row >= GetHeight())
        return nullptr;
    return info.bits + static_cast<uint64_t>(row) * info.effWidth;
}

int32_t CRaster::GetSize() const
{
    // Header plus pixel bytes plus 4 bytes per palette colour, clamped for the signed result: 40 +
    // 24 + 64 = 128 in the 4-bit example above.
    const uint64_t size = head.biSize + static_cast<uint64_t>(head.biSizeImage) + 4ull * head.biClrUsed;
    return static_cast<int32_t>(std::min<uint64_t>(size, INT32_MAX));
}

bool CRaster::IsInside(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < head.biWidth && y < head.biHeight;
}

void CRaster::Clear(uint8_t value)
{
    if (!dib || !info.bits)
        return;
    // At 1 bit any nonzero value sets every pixel to index 1 (byte 255); at 4 bits the index fills
    // both nibbles, so 3 becomes 51.
    if (head.biBitCount == 1 && value)
        value = 255;
    else if (head.biBitCount == 4)
        value = static_cast<uint8_t>((value & 15) * 17);
    std::memset(info.bits, value, head.biSizeImage);
}

void CRaster::Bitfield2RGB(const uint8_t* src, uint32_t redmask, uint32_t greenmask, uint32_t bluemask,
                           uint8_t bpp)
{
    if (!src || !dib || head.biBitCount != 24 || (bpp != 16 && bpp != 32))
        return;
    // Signed, so the loops can count down past 0.
    const int64_t width = head.biWidth;
    const int64_t height = head.biHeight;
    // Each channel is taken from wherever its mask lies in the word, moved
    // down to bit 0 and then aligned to 8 bits (its top bit to bit 7).
    struct Channel {
        uint32_t mask;
        int shift;
        int bits;
        uint8_t operator()(uint32_t w) const
        {
            if (!mask)
                return 0;
            const uint32_t v = (w & mask) >> shift;
            // A 5-bit value is shifted up 3, so 31 becomes 248; wider channels drop their low
            // bits.
            return static_cast<uint8_t>(bits <= 8 ? v << (8 - bits) : v >> (bits - 8));
        }
    };
    const auto channel = [](uint32_t mask) {
        if (!mask)
            return Channel{0, 0, 0};
        // For mask 0xF800: 11 trailing zeros, and 0xF800 >> 11 = 0x1F has 5 bits, so the channel
        // is 5 bits wide at shift 11.
        const int shift = __builtin_ctz(mask);
        return Channel{mask, shift, 32 - __builtin_clz(mask >> shift)};
    };
    const Channel red = channel(redmask), green = channel(greenmask), blue = channel(bluemask);
    const int64_t bytes = bpp / 8;
    // 16-bit source rows pad to 4 bytes: width 3 takes (4 / 2) * 4 = 8 bytes, while 32-bit rows
    // take exactly width * 4.
    const int64_t srcRow = bpp == 16 ? ((width + 1) / 2) * 4 : width * 4;
    // From the last pixel to the first, so the source may share memory with
    // the destination rows.
    for (int64_t y = height - 1; y >= 0; --y) {
        for (int64_t x = width - 1; x >= 0; --x) {
            const uint8_t* p = src + y * srcRow + bytes * x;
            const uint32_t w = bytes == 2 ? static_cast<uint32_t>(p[0] | (p[1] << 8))
                                          : static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                                (static_cast<uint32_t>(p[2]) << 16) |
                                                (static_cast<uint32_t>(p[3]) << 24);
            uint8_t* d = info.bits + y * info.effWidth + 3 * x;
            d[0] = blue(w);
            d[1] = green(w);
            d[2] = red(w);
        }
    }
}

int CRaster::CompareColors(const void* elem1, const void* elem2)
{
    const auto* c1 = static_cast<const RGBQUAD*>(elem1);
    const auto* c2 = static_cast<const RGBQUAD*>(elem2);
    // The weights sum to 1024, so shifting by 10 gives a 0 to 255 grey: white is 255. Colours are
    // ordered by that grey.
    const int g1 = (117 * c1->rgbBlue + 601 * c1->rgbGreen + 306 * c1->rgbRed) >> 10;
    const int g2 = (117 * c2->rgbBlue + 601 * c2->rgbGreen + 306 * c2->rgbRed) >> 10;
    return g1 - g2;
}

void CRaster::FreeMemory(void* block)
{
    std::free(block);
}

// Whether an encoder has nothing to write or nowhere to write it (with the
// reason as the last error).
bool CRaster::EncodeSafeCheck(CRasterFile* stream)
{
    // True means the encoder must stop; the reason is left in the last error.
    if (!stream) {
        SetLastError("null file handler");
        return true;
    }
    if (!dib) {
        SetLastError("null image!!!");
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Info block accessors

void CRaster::SetClrImportant(uint32_t ncolors)
{
    // 0 or more than 256 stores 0 (every colour counts). Otherwise the count is capped by the
    // palette size of the depth, and at 24 bits the field is left as it was.
    if (ncolors == 0 || ncolors > 256) {
        head.biClrImportant = 0;
        return;
    }
    switch (head.biBitCount) {
    case 1: head.biClrImportant = std::min(ncolors, 2u); break;
    case 4: head.biClrImportant = std::min(ncolors, 16u); break;
    case 8: head.biClrImportant = ncolors; break;
    default: break;
    }
    info.nearestValid = false;
}

uint8_t CRaster::GetColorType() const
{
    // An alpha plane decides first; then the depth separates 2 from 1.
    if (alpha)
        return 4;
    return head.biBitCount > 8 ? 2 : 1;
}

CRaster::RGBQUAD CRaster::GetTransColor() const
{
    // A palette image with a transparent index reports that entry's colour; otherwise the stored
    // colour is returned.
    if (head.biBitCount < 24 && info.transIndex != -1)
        return GetPaletteColor(static_cast<uint8_t>(info.transIndex));
    return info.transColor;
}

void CRaster::SetTransColor(RGBQUAD rgb)
{
    // The colour is stored with its reserved byte zero.
    rgb.rgbReserved = 0;
    info.transColor = rgb;
}

void CRaster::SetXDPI(int32_t dpi)
{
    // Non-positive resolutions fall back to 96.
    if (dpi <= 0)
        dpi = 96;
    info.xDPI = dpi;
    head.biXPelsPerMeter = PelsPerMeter(dpi);
}

void CRaster::SetYDPI(int32_t dpi)
{
    if (dpi <= 0)
        dpi = 96;
    info.yDPI = dpi;
    head.biYPelsPerMeter = PelsPerMeter(dpi);
}

void CRaster::SetFlags(uint32_t flags, bool lockReservedFlags)
{
    // Locking keeps only the low 16 bits: 0x12345678 is stored as 0x5678.
    info.flags = lockReservedFlags ? (flags & 0xFFFF) : flags;
}

void CRaster::GetOffset(int32_t* x, int32_t* y) const
{
    if (x)
        *x = info.xOffset;
    if (y)
        *y = info.yOffset;
}

void CRaster::SetOffset(int32_t x, int32_t y)
{
    info.xOffset = x;
    info.yOffset = y;
}

const char* CRaster::GetVersion()
{
    return "CRaster 5.99c";
}

float CRaster::GetVersionNumber()
{
    return 5.99f;
}

uint32_t CRaster::GetCodecOption(uint32_t imagetype) const
{
    // Type 0 means this image's own type; types at kMaxFormats or above have no slot, giving 0
    // here and false in the setter.
    if (imagetype == 0)
        imagetype = info.type;
    if (imagetype >= static_cast<uint32_t>(kMaxFormats))
        return 0;
    return info.codecOptions[imagetype];
}

bool CRaster::SetCodecOption(uint32_t opt, uint32_t imagetype)
{
    if (imagetype == 0)
        imagetype = info.type;
    if (imagetype >= static_cast<uint32_t>(kMaxFormats))
        return false;
    info.codecOptions[imagetype] = opt;
    return true;
}
