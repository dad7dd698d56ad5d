#include "imagecodec/formats/RasterWMF.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/formats/RasterCodecStream.h"

// After the library's own headers: libwmf defines short macro names.
#include <cairo.h>
#include <librsvg/rsvg.h>
extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace {

constexpr const char* kTextCorrupted = "corrupted WMF";
constexpr const char* kTextEmpty = "empty WMF";
constexpr const char* kTextCancelled = "Cancelled";
constexpr const char* kTextNotSupported = "Save WMF not supported";
constexpr const char* kTextRender = "WMF render failed";
constexpr const char* kTextTooMuchDrawing = "WMF: too many records for the picture's size";

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kStandardHeaderSize = 18;
constexpr uint32_t kEmfHeaderRecord = 1;
constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr size_t kEmfMinHeader = 88;
constexpr uint32_t kEmfEndRecord = 14;

// Each record may draw over the whole picture: the records times the
// picture's pixels bound the drawing work (about a thousand fills of a
// 1000 x 1000 picture, a few seconds at most).
constexpr uint64_t kMaxDrawWork = uint64_t{1} << 30;
// Memory a record takes on its way to the picture: its element in the SVG
// text and in the renderer's document.
constexpr uint64_t kRecordBytes = 8192;

uint16_t Le16(const uint8_t* p)
{
    return CRasterCodecStream::Le16(p);
}

uint32_t Le32(const uint8_t* p)
{
    return CRasterCodecStream::Le32(p);
}

int32_t Signed32(const uint8_t* p)
{
    return static_cast<int32_t>(Le32(p));
}

constexpr const char* kTextMaxMemory = "RASTER_MAX_MEMORY exceeded";

// The standard header's fields the player sizes its buffers from, and the
// records after it: every length must lie inside the metafile. `records`
// is the standard header and the records, `size` their length in bytes;
// `count` is how many records there are.
bool RecordsFit(const uint8_t* records, size_t size, uint64_t& count)
{
    count = 0;
    constexpr size_t kHeaderWords = kStandardHeaderSize / 2;
    if (size < kStandardHeaderSize || Le16(records + 2) != kHeaderWords)
        return false;
    // The largest record, in 16-bit words: libwmf allocates a buffer of it.
    if (uint64_t{Le32(records + 12)} * 2 > size)
        return false;
    size_t at = kStandardHeaderSize;
    while (size - at >= 6) {
        const uint64_t bytes = uint64_t{Le32(records + at)} * 2;
        if (bytes < 6 || bytes > size - at)
            return false;
        if (Le16(records + at + 4) == 0) // end of the metafile
            break;
        ++count;
        at += static_cast<size_t>(bytes);
    }
    return true;
}

// The records of an enhanced metafile after its header, up to its end
// record or the first record whose length does not fit the file.
uint64_t CountEmfRecords(const std::vector<uint8_t>& bytes)
{
    uint64_t count = 0;
    size_t at = 0;
    while (bytes.size() - at >= 8) {
        const uint32_t type = Le32(bytes.data() + at);
        const uint32_t length = Le32(bytes.data() + at + 4);
        if (type == kEmfEndRecord || length < 8 || length > bytes.size() - at)
            break;
        ++count;
        at += length;
    }
    return count;
}

// libwmf's blocks while one metafile is played: their total is held under
// the image library's memory cap. Each block keeps its size in front of it.
struct WmfMemory {
    uint64_t live = 0;
    uint64_t limit = 0;
};

constexpr size_t kBlockHeader = alignof(std::max_align_t);

size_t BlockSize(void* mem)
{
    size_t size = 0;
    std::memcpy(&size, static_cast<uint8_t*>(mem) - kBlockHeader, sizeof(size));
    return size;
}

void* CappedRealloc(void* context, void* mem, size_t size)
{
    auto* memory = static_cast<WmfMemory*>(context);
    const size_t old = mem ? BlockSize(mem) : 0;
    if (size > memory->limit || memory->live - old + size > memory->limit)
        return nullptr;
    void* base = mem ? static_cast<uint8_t*>(mem) - kBlockHeader : nullptr;
    auto* block = static_cast<uint8_t*>(std::realloc(base, size + kBlockHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof(size));
    memory->live = memory->live - old + size;
    return block + kBlockHeader;
}

void* CappedMalloc(void* context, size_t size)
{
    return CappedRealloc(context, nullptr, size);
}

void CappedFree(void* context, void* mem)
{
    if (!mem)
        return;
    auto* memory = static_cast<WmfMemory*>(context);
    memory->live -= std::min<uint64_t>(BlockSize(mem), memory->live);
    std::free(static_cast<uint8_t*>(mem) - kBlockHeader);
}

} // namespace

CRasterWMF::CRasterWMF() : CRaster(10) {}

void CRasterWMF::FitMetafileSize(int64_t& width, int64_t& height)
{
    if (width > kMaxSide) {
        height = height * kMaxSide / width;
        width = kMaxSide;
    }
    if (height > kMaxSide) {
        width = width * kMaxSide / height;
        height = kMaxSide;
    }
    width = std::max<int64_t>(width, 1);
    height = std::max<int64_t>(height, 1);
}

bool CRasterWMF::CheckPlaceableHeader(const uint8_t* bytes, size_t size, Placeable* header)
{
    if (size < kPlaceableSize || Le32(bytes) != kPlaceableKey)
        return false;
    uint16_t checksum = 0;
    for (size_t i = 0; i < 10; ++i)
        checksum ^= Le16(bytes + 2 * i);
    if (checksum != Le16(bytes + 20))
        return false;
    const uint16_t inch = Le16(bytes + 14);
    if (inch < 1 || inch > 2540)
        return false;
    if (header) {
        header->left = static_cast<int16_t>(Le16(bytes + 6));
        header->top = static_cast<int16_t>(Le16(bytes + 8));
        header->right = static_cast<int16_t>(Le16(bytes + 10));
        header->bottom = static_cast<int16_t>(Le16(bytes + 12));
        header->inch = inch;
    }
    return true;
}

bool CRasterWMF::ReadWmf(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& metafile, int64_t& width,
                         int64_t& height, uint64_t& records)
{
    Placeable header{};
    if (!CheckPlaceableHeader(bytes.data(), bytes.size(), &header) ||
        bytes.size() < kPlaceableSize + kStandardHeaderSize)
        return false;
    const uint8_t* standard = bytes.data() + kPlaceableSize;
    const uint16_t type = Le16(standard);
    if (type != 1 && type != 2)
        return false;
    // The records' length in 16-bit words, checked against what the file holds.
    const uint64_t recordBytes = static_cast<uint64_t>(Le32(standard + 6)) * 2;
    if (recordBytes < kStandardHeaderSize || recordBytes > bytes.size() - kPlaceableSize)
        return false;
    // The largest record and each record's length are checked here, before
    // the player trusts them.
    if (!RecordsFit(standard, static_cast<size_t>(recordBytes), records))
        return false;
    metafile.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kPlaceableSize + recordBytes));
    // 64-bit arithmetic: 16-bit extents times the resolution cannot wrap.
    width = (static_cast<int64_t>(header.right) - header.left) * kScreenDpi / header.inch;
    height = (static_cast<int64_t>(header.bottom) - header.top) * kScreenDpi / header.inch;
    return true;
}

bool CRasterWMF::ReadEmfHeader(const std::vector<uint8_t>& bytes, int64_t& width, int64_t& height,
                               uint64_t& records)
{
    if (bytes.size() < kEmfMinHeader || Le32(bytes.data()) != kEmfHeaderRecord ||
        Le32(bytes.data() + 40) != kEmfSignature)
        return false;
    const uint32_t headerSize = Le32(bytes.data() + 4);
    if (headerSize < kEmfMinHeader || headerSize > bytes.size())
        return false;
    const int64_t left = Signed32(bytes.data() + 8);
    const int64_t top = Signed32(bytes.data() + 12);
    const int64_t right = Signed32(bytes.data() + 16);
    const int64_t bottom = Signed32(bytes.data() + 20);
    width = right - left;
    height = bottom - top;
    records = CountEmfRecords(bytes);
    return true;
}

bool CRasterWMF::WmfToSvg(std::vector<uint8_t>& metafile, int64_t width, int64_t height, std::string& svg)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    WmfMemory memory;
    memory.limit = std::max<uint64_t>(DecodeMemoryLeft(), 1u << 20);
    options.context = &memory;
    options.malloc = CappedMalloc;
    options.realloc = CappedRealloc;
    options.free = CappedFree;
    const unsigned long flags =
        WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return false;
    }
    bool ok = false;
    wmfD_Rect bbox{};
    Placeable header{};
    if (CheckPlaceableHeader(metafile.data(), metafile.size(), &header) &&
        wmf_mem_open(api, metafile.data(), static_cast<long>(metafile.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = nullptr;
        // The page is the placeable header's box, in the library's device
        // units of 1/72 inch from its top left corner; the scanned box only
        // covers what is drawn.
        device->bbox.TL = {0.0f, 0.0f};
        device->bbox.BR = {static_cast<float>((static_cast<double>(header.right) - header.left) * 72.0 / header.inch),
                           static_cast<float>((static_cast<double>(header.bottom) - header.top) * 72.0 / header.inch)};
        device->width = static_cast<unsigned int>(width);
        device->height = static_cast<unsigned int>(height);
        device->flags |= WMF_SVG_INLINE_IMAGES;
        if (device->out) {
            const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
            char* text = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &text, &length);
            device->out = nullptr;
            // The text belongs to the library's allocator: copied before the
            // library is closed.
            if (played && text && length > 0) {
                svg.assign(text, length);
                ok = true;
            }
        }
    }
    wmf_api_destroy(api);
    return ok;
}

bool CRasterWMF::EmfToSvg(std::vector<uint8_t>& metafile, int64_t width, int64_t height, std::string& svg)
{
    generatorOptions options{};
    char nameSpace[] = "";
    options.nameSpace = nameSpace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = static_cast<double>(width);
    options.imgHeight = static_cast<double>(height);
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(reinterpret_cast<char*>(metafile.data()), metafile.size(), &out, &length, &options);
    if (ok && out && length > 0)
        svg.assign(out, length);
    std::free(out);
    return ok && !svg.empty();
}

bool CRasterWMF::RenderSvg(const std::string& svg, int64_t width, int64_t height)
{
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error)
            g_error_free(error);
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    cairo_t* cr = cairo_create(surface);
    // The window background the metafile is played over.
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error)
        g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = false;
    if (rendered && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 10)) {
        const uint8_t* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int64_t y = 0; y < height; ++y) {
            // Cairo's rows run from the top; the image's from the bottom.
            const auto* src = reinterpret_cast<const uint32_t*>(data + y * stride);
            uint8_t* dst = GetBits(static_cast<uint32_t>(height - 1 - y));
            for (int64_t x = 0; x < width; ++x) {
                const uint32_t p = src[x];
                dst[3 * x] = static_cast<uint8_t>(p);
                dst[3 * x + 1] = static_cast<uint8_t>(p >> 8);
                dst[3 * x + 2] = static_cast<uint8_t>(p >> 16);
            }
        }
        ok = true;
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

bool CRasterWMF::Decode(CRasterFile* stream, int32_t forcedWidth, int32_t forcedHeight)
{
    if (!stream)
        return false;
    // The whole metafile from the position on, within the memory cap.
    const int64_t start = stream->Tell();
    const int64_t size = stream->Size();
    if (start < 0 || size < start || !FitsMemory(static_cast<uint64_t>(size - start))) {
        SetLastError(kTextCorrupted);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size - start));
    bytes.resize(stream->Read(bytes.data(), 1, bytes.size()));

    std::vector<uint8_t> metafile;
    int64_t width = 0;
    int64_t height = 0;
    uint64_t records = 0;
    bool isWmf = ReadWmf(bytes, metafile, width, height, records);
    if (!isWmf && !ReadEmfHeader(bytes, width, height, records)) {
        SetLastError(kTextCorrupted);
        return false;
    }
    if (info.escape) {
        SetLastError(kTextCancelled);
        return false;
    }
    if (width <= 0 || height <= 0) {
        SetLastError(kTextEmpty);
        return false;
    }
    if (forcedWidth > 0)
        width = forcedWidth;
    if (forcedHeight > 0)
        height = forcedHeight;
    FitMetafileSize(width, height);
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (records * pixels > kMaxDrawWork) {
        SetLastError(kTextTooMuchDrawing);
        return false;
    }
    // The whole decode under the cap at once: the file and its copy, the
    // records on their way, the drawing surface (4 bytes a pixel) and the
    // image (3 bytes a pixel, rows padded; charged when it is made).
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
    const uint64_t working = bytes.size() + metafile.size() + records * kRecordBytes + pixels * 4;
    if (!FitsMemory(working + rowBytes * static_cast<uint64_t>(height) + sizeof(BITMAPINFOHEADER)) ||
        !ChargeDecode(working)) {
        SetLastError(kTextMaxMemory);
        return false;
    }
    const bool rendered = Render(isWmf, bytes, metafile, width, height);
    ReleaseDecode(working);
    return rendered;
}

bool CRasterWMF::Render(bool isWmf, std::vector<uint8_t>& bytes, std::vector<uint8_t>& metafile, int64_t width,
                        int64_t height)
{
    std::string svg;
    const bool converted = isWmf ? WmfToSvg(metafile, width, height, svg) : EmfToSvg(bytes, width, height, svg);
    if (info.escape) {
        SetLastError(kTextCancelled);
        return false;
    }
    if (!converted || !RenderSvg(svg, width, height)) {
        Destroy();
        SetLastError(kTextRender);
        return false;
    }
    return true;
}

bool CRasterWMF::Decode(FILE* stream, int32_t forcedWidth, int32_t forcedHeight)
{
    CRasterIOFile file(stream);
    return Decode(stream ? &file : nullptr, forcedWidth, forcedHeight);
}

bool CRasterWMF::Encode(CRasterFile* stream)
{
    if (stream)
        SetLastError(kTextNotSupported);
    return false;
}

bool CRasterWMF::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}
