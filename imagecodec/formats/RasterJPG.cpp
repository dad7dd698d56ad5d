#include "imagecodec/formats/RasterJPG.h"

// libjpeg's header needs size_t and FILE declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "imagecodec/core/ImageIterator.h"
#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"

namespace {

constexpr size_t kBufferSize = 4096;
// libjpeg message codes used by the stream glue.
constexpr int kErrFileWrite = JERR_FILE_WRITE;
constexpr int kErrInputEmpty = JERR_INPUT_EMPTY;
constexpr int kWarnJpegEof = JWRN_JPEG_EOF;

// libjpeg's standard error manager with a way back into the codec: errors
// are formatted into the image's last-error text and end the call through a
// jump to the codec's recovery point.
struct JpegErrorTrap {
    jpeg_error_mgr pub;
    jmp_buf setjmp_buffer;
    char* buffer;
};

void ErrorExit(j_common_ptr cinfo)
{
    auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
    // JMSG_LENGTH_MAX (200) fits the 256-character last-error text.
    trap->pub.format_message(cinfo, trap->buffer);
    longjmp(trap->setjmp_buffer, 1);
}

void RaiseError(j_common_ptr cinfo, int code)
{
    cinfo->err->msg_code = code;
    cinfo->err->error_exit(cinfo);
}

// Source and destination manager over a CRasterFile, through a buffer of
// 4096 bytes.
struct CRasterFileJpg : jpeg_destination_mgr, jpeg_source_mgr {
    explicit CRasterFileJpg(CRasterFile* file) : m_file(file)
    {
        jpeg_destination_mgr::init_destination = InitDestination;
        jpeg_destination_mgr::empty_output_buffer = EmptyOutputBuffer;
        jpeg_destination_mgr::term_destination = TermDestination;
        jpeg_destination_mgr::next_output_byte = nullptr;
        jpeg_destination_mgr::free_in_buffer = 0;
        jpeg_source_mgr::init_source = InitSource;
        jpeg_source_mgr::fill_input_buffer = FillInputBuffer;
        jpeg_source_mgr::skip_input_data = SkipInputData;
        jpeg_source_mgr::resync_to_restart = jpeg_resync_to_restart;
        jpeg_source_mgr::term_source = TermSource;
        jpeg_source_mgr::next_input_byte = nullptr;
        jpeg_source_mgr::bytes_in_buffer = 0;
    }

    static CRasterFileJpg* Of(j_decompress_ptr cinfo) { return &static_cast<CRasterFileJpg&>(*cinfo->src); }
    static CRasterFileJpg* Of(j_compress_ptr cinfo) { return &static_cast<CRasterFileJpg&>(*cinfo->dest); }

    static void InitDestination(j_compress_ptr cinfo)
    {
        CRasterFileJpg* self = Of(cinfo);
        self->next_output_byte = self->m_buffer;
        self->free_in_buffer = kBufferSize;
    }

    static boolean EmptyOutputBuffer(j_compress_ptr cinfo)
    {
        CRasterFileJpg* self = Of(cinfo);
        if (self->m_file->Write(self->m_buffer, 1, kBufferSize) != kBufferSize)
            RaiseError(reinterpret_cast<j_common_ptr>(cinfo), kErrFileWrite);
        self->next_output_byte = self->m_buffer;
        self->free_in_buffer = kBufferSize;
        return TRUE;
    }

    static void TermDestination(j_compress_ptr cinfo)
    {
        CRasterFileJpg* self = Of(cinfo);
        const size_t count = kBufferSize - self->free_in_buffer;
        // A short write of the last block is as much a failure as a full one.
        if (count > 0 && self->m_file->Write(self->m_buffer, 1, count) != count)
            RaiseError(reinterpret_cast<j_common_ptr>(cinfo), kErrFileWrite);
        self->m_file->Flush();
        if (self->m_file->Error())
            RaiseError(reinterpret_cast<j_common_ptr>(cinfo), kErrFileWrite);
    }

    static void InitSource(j_decompress_ptr cinfo) { Of(cinfo)->m_startOfFile = true; }

    static boolean FillInputBuffer(j_decompress_ptr cinfo)
    {
        CRasterFileJpg* self = Of(cinfo);
        size_t nbytes = self->m_file->Read(self->m_buffer, 1, kBufferSize);
        if (nbytes == 0) {
            if (self->m_startOfFile)
                RaiseError(reinterpret_cast<j_common_ptr>(cinfo), kErrInputEmpty);
            // A file that ends early reads as if an end-of-image marker followed.
            WARNMS(cinfo, kWarnJpegEof);
            self->m_buffer[0] = 0xFF;
            self->m_buffer[1] = JPEG_EOI;
            nbytes = 2;
        }
        self->jpeg_source_mgr::next_input_byte = self->m_buffer;
        self->jpeg_source_mgr::bytes_in_buffer = nbytes;
        self->m_startOfFile = false;
        return TRUE;
    }

    static void SkipInputData(j_decompress_ptr cinfo, long num_bytes)
    {
        CRasterFileJpg* self = Of(cinfo);
        if (num_bytes <= 0)
            return;
        while (num_bytes > static_cast<long>(self->jpeg_source_mgr::bytes_in_buffer)) {
            num_bytes -= static_cast<long>(self->jpeg_source_mgr::bytes_in_buffer);
            FillInputBuffer(cinfo);
        }
        self->jpeg_source_mgr::next_input_byte += num_bytes;
        self->jpeg_source_mgr::bytes_in_buffer -= static_cast<size_t>(num_bytes);
    }

    static void TermSource(j_decompress_ptr) {}

    CRasterFile* m_file;
    JOCTET m_buffer[kBufferSize];
    bool m_startOfFile = false;
};

void SetUpTrap(JpegErrorTrap& trap, char* buffer)
{
    jpeg_std_error(&trap.pub);
    trap.pub.error_exit = ErrorExit;
    trap.buffer = buffer;
}

// Scans a decode takes, per component of the picture. An encoder's
// progressive script takes a handful for each (ten in all for a colour
// picture); each scan is a pass over the whole picture, so a file that
// repeats scans would cost work out of all proportion to its size.
constexpr int kMaxScansPerComponent = 32;

// libjpeg's progress monitor, which it calls before each step of reading
// the file: it ends the decode once the file starts a scan beyond the bound.
void CheckScanCount(j_common_ptr common)
{
    if (common->is_decompressor == FALSE)
        return;
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    const int limit = kMaxScansPerComponent * std::max(cinfo->num_components, 1);
    if (cinfo->input_scan_number <= limit)
        return;
    auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
    std::snprintf(trap->buffer, JMSG_LENGTH_MAX, "JPEG: more than %d scans for %d components", limit,
                  cinfo->num_components);
    longjmp(trap->setjmp_buffer, 1);
}

// DPI from a resolution that may be anything a file says.
int32_t ClampDpi(double v)
{
    if (!(v > 0))
        return 0;
    return static_cast<int32_t>(std::min(v, 2147483647.0));
}

} // namespace

// libjpeg's objects for one call. They live in the caller of the function
// that holds the recovery point, so nothing with a destructor is skipped by
// the jump and nothing the jump needs is kept in registers.
struct CRasterJPG::DecodeState {
    explicit DecodeState(CRasterFile* file) : source(file) {}
    jpeg_decompress_struct cinfo{};
    JpegErrorTrap trap{};
    CRasterFileJpg source;
    jpeg_progress_mgr scans{};
    // What the coefficient buffer holds of the decode's memory.
    uint64_t charged = 0;
    bool hasExif = false;
};

struct CRasterJPG::EncodeState {
    explicit EncodeState(CRasterFile* file) : destination(file) {}
    jpeg_compress_struct cinfo{};
    JpegErrorTrap trap{};
    CRasterFileJpg destination;
};

CRasterJPG::CRasterJPG() : CRaster(3)
{
    std::memset(&m_exifinfo, 0, sizeof(m_exifinfo));
}

CRasterJPG::CRasterJPG(const CRasterJPG& src) : CRaster(src, true, true, true)
{
    // The reader's sections belong to the object that decoded them; a copy
    // keeps the camera record only.
    std::memcpy(&m_exifinfo, &src.m_exifinfo, sizeof(m_exifinfo));
    m_exifinfo.ThumbnailPointer = nullptr;
    m_exifinfo.ThumbnailSize = 0;
    m_nSmoothing = src.m_nSmoothing;
    m_nDither = src.m_nDither;
}

CRasterJPG& CRasterJPG::operator=(const CRasterJPG& src)
{
    if (this != &src) {
        CRaster::operator=(src);
        m_exif.reset();
        std::memcpy(&m_exifinfo, &src.m_exifinfo, sizeof(m_exifinfo));
        m_exifinfo.ThumbnailPointer = nullptr;
        m_exifinfo.ThumbnailSize = 0;
        m_nSmoothing = src.m_nSmoothing;
        m_nDither = src.m_nDither;
    }
    return *this;
}

CRasterJPG::~CRasterJPG() = default;

bool CRasterJPG::DecodeExif(CRasterFile* stream)
{
    if (!stream)
        return false;
    try {
        m_exif.reset();
        std::memset(&m_exifinfo, 0, sizeof(m_exifinfo));
        m_exif = std::make_unique<CRasterExifInfo>(&m_exifinfo);
        const int32_t pos = stream->Tell();
        m_exif->DecodeExif(stream, CRasterExifInfo::kReadExif);
        stream->Seek(pos, 0);
        return m_exifinfo.IsExif;
    } catch (const std::bad_alloc&) {
        m_exif.reset();
        return false;
    }
}

bool CRasterJPG::DecodeExif(FILE* stream)
{
    if (!stream)
        return false;
    CRasterIOFile file(stream);
    return DecodeExif(&file);
}

bool CRasterJPG::Decode(FILE* stream)
{
    if (!stream)
        return false;
    CRasterIOFile file(stream);
    return Decode(&file);
}

bool CRasterJPG::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

bool CRasterJPG::Decode(CRasterFile* stream)
{
    if (!stream) {
        SetLastError("null file handler");
        return false;
    }
    std::unique_ptr<DecodeState> st;
    try {
        const bool hasExif = DecodeExif(stream);
        st = std::make_unique<DecodeState>(stream);
        st->hasExif = hasExif;
    } catch (const std::bad_alloc&) {
        SetLastError("JPEG: out of memory");
        return false;
    }
    const bool ok = DecodeBody(*st);
    jpeg_destroy_decompress(&st->cinfo);
    ReleaseDecode(st->charged);
    return ok;
}

bool CRasterJPG::DecodeBody(DecodeState& st)
{
    jpeg_decompress_struct& cinfo = st.cinfo;
    SetUpTrap(st.trap, info.lastError);
    cinfo.err = &st.trap.pub;
    if (setjmp(st.trap.setjmp_buffer))
        return false;

    jpeg_create_decompress(&cinfo);
    cinfo.src = static_cast<jpeg_source_mgr*>(&st.source);
    st.scans.progress_monitor = CheckScanCount;
    cinfo.progress = &st.scans;
    jpeg_read_header(&cinfo, TRUE);

    const uint32_t options = GetCodecOption(3);
    if (options & kDecodeGrayScale)
        cinfo.out_color_space = JCS_GRAYSCALE;
    if (options & kDecodeQuantize) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = GetJpegQuality();
    }
    if (options & kDecodeDither)
        cinfo.dither_mode = static_cast<J_DITHER_MODE>(m_nDither);
    if (options & kDecodeOnePass)
        cinfo.two_pass_quantize = FALSE;
    if (options & kDecodeNoFancyUpsampling)
        cinfo.do_fancy_upsampling = FALSE;

    // A scale of 0 means full size: libjpeg-turbo would take a denominator
    // of 0 as the largest scale-up and decode at twice the size.
    cinfo.scale_num = 1;
    cinfo.scale_denom = GetJpegScale() == 0 ? 1 : GetJpegScale();

    if (GetEscape() == -1) {
        jpeg_calc_output_dimensions(&cinfo);
        head.biWidth = static_cast<int32_t>(cinfo.output_width);
        head.biHeight = static_cast<int32_t>(cinfo.output_height);
        return true;
    }

    // Colour pictures come out blue, green, red: libjpeg writes them in the
    // image's own byte order, straight into its rows.
    if (!cinfo.quantize_colors && cinfo.out_color_space == JCS_RGB)
        cinfo.out_color_space = JCS_EXT_BGR;

    // A progressive file keeps every coefficient of the picture while it is
    // decoded: refuse a header that promises more than the memory cap, the
    // coefficients and the image together.
    jpeg_calc_output_dimensions(&cinfo);
    const uint64_t coefficients =
        uint64_t{cinfo.image_width} * cinfo.image_height * static_cast<uint64_t>(cinfo.num_components) * 2;
    if (cinfo.progressive_mode || cinfo.quantize_colors) {
        const uint64_t image = uint64_t{cinfo.output_width} * cinfo.output_height *
                               static_cast<uint64_t>(std::max(cinfo.out_color_components, 1));
        if (!FitsMemory(coefficients + image) || !ChargeDecode(coefficients)) {
            SetLastError("RASTER_MAX_MEMORY exceeded");
            return false;
        }
        st.charged = coefficients;
    }
    cinfo.mem->max_memory_to_use = static_cast<long>(DecodeMemoryLeft());

    jpeg_start_decompress(&cinfo);
    if (!Create(cinfo.output_width, cinfo.output_height, 8 * static_cast<uint32_t>(cinfo.output_components), 3))
        return false;

    if (st.hasExif) {
        if (m_exifinfo.Xresolution != 0 && m_exifinfo.ResolutionUnit != 0)
            SetXDPI(ClampDpi(m_exifinfo.Xresolution / m_exifinfo.ResolutionUnit));
        if (m_exifinfo.Yresolution != 0 && m_exifinfo.ResolutionUnit != 0)
            SetYDPI(ClampDpi(m_exifinfo.Yresolution / m_exifinfo.ResolutionUnit));
    } else if (cinfo.density_unit == 2) {
        SetXDPI(static_cast<int32_t>(std::floor(cinfo.X_density * 2.54 + 0.5)));
        SetYDPI(static_cast<int32_t>(std::floor(cinfo.Y_density * 2.54 + 0.5)));
    } else {
        SetXDPI(cinfo.X_density);
        SetYDPI(cinfo.Y_density);
    }

    if (cinfo.out_color_space == JCS_GRAYSCALE && !cinfo.quantize_colors) {
        SetGrayPalette();
    } else if (cinfo.quantize_colors) {
        const auto n = static_cast<uint32_t>(cinfo.actual_number_of_colors);
        if (cinfo.out_color_components >= 3)
            SetPalette(n, cinfo.colormap[0], cinfo.colormap[1], cinfo.colormap[2]);
        else
            SetPalette(n, cinfo.colormap[0]);
        // An 8-bit image keeps 256 entries; the ones the quantiser used
        // lead and are the important colours (nearest-colour matching
        // looks at them only).
        SetClrImportant(n);
    }

    const uint32_t height = cinfo.output_height;
    const int components = cinfo.output_components;
    // One sample per pixel or three in the image's order: rows are decoded
    // in place. Anything else passes through a sample row.
    if (components == 1 || components == 3) {
        constexpr int kBatch = 16;
        JSAMPROW rows[kBatch];
        while (cinfo.output_scanline < height) {
            if (GetEscape())
                return false;
            const uint32_t first = cinfo.output_scanline;
            const uint32_t n = std::min<uint32_t>(kBatch, height - first);
            for (uint32_t i = 0; i < n; ++i)
                rows[i] = GetBits(height - 1 - (first + i));
            jpeg_read_scanlines(&cinfo, rows, n);
        }
    } else {
        const uint32_t rowSamples = cinfo.output_width * static_cast<uint32_t>(components);
        JSAMPARRAY buffer =
            (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, rowSamples, 1);
        CImageIterator iter(this);
        iter.StartAtTop();
        const bool cmyk = components == 4 && !cinfo.quantize_colors;
        while (cinfo.output_scanline < height) {
            if (GetEscape())
                return false;
            jpeg_read_scanlines(&cinfo, buffer, 1);
            if (cmyk) {
                const uint8_t* src = buffer[0];
                uint8_t* dst = iter.GetRow();
                const int64_t rowBytes = GetEffWidth();
                for (int64_t x = 0, d = 0; x < cinfo.output_width && d + 2 < rowBytes; ++x, d += 3) {
                    const uint8_t* p = src + 4 * x;
                    const unsigned k = p[3];
                    dst[d] = static_cast<uint8_t>(p[2] * k / 255);
                    dst[d + 1] = static_cast<uint8_t>(p[1] * k / 255);
                    dst[d + 2] = static_cast<uint8_t>(p[0] * k / 255);
                }
            } else {
                iter.StoreRow(buffer[0], static_cast<int32_t>(rowSamples));
            }
            iter.StepDown();
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

bool CRasterJPG::Encode(CRasterFile* stream)
{
    if (EncodeSafeCheck(stream))
        return false;
    if (GetNumColors() != 0 && !IsGrayScale()) {
        SetLastError("JPEG can save only RGB or GreyScale images");
        return false;
    }
    const int32_t pos = stream->Tell();
    std::unique_ptr<EncodeState> st;
    try {
        st = std::make_unique<EncodeState>(stream);
    } catch (const std::bad_alloc&) {
        SetLastError("JPEG: out of memory");
        return false;
    }
    const bool ok = EncodeBody(*st);
    jpeg_destroy_compress(&st->cinfo);
    if (!ok)
        return false;

    // The EXIF data of a file this object decoded goes into the new file.
    if (m_exif && m_exifinfo.IsExif) {
        try {
            m_exif->DiscardAllButExif();
            stream->Seek(pos, 0);
            m_exif->DecodeExif(stream, CRasterExifInfo::kReadImage);
            stream->Seek(pos, 0);
            m_exif->EncodeExif(stream);
        } catch (const std::bad_alloc&) {
            // The plain file stays as written.
        }
    }
    return true;
}

bool CRasterJPG::EncodeBody(EncodeState& st)
{
    jpeg_compress_struct& cinfo = st.cinfo;
    SetUpTrap(st.trap, info.lastError);
    cinfo.err = &st.trap.pub;
    if (setjmp(st.trap.setjmp_buffer))
        return false;

    jpeg_create_compress(&cinfo);
    cinfo.dest = static_cast<jpeg_destination_mgr*>(&st.destination);
    cinfo.image_width = GetWidth();
    cinfo.image_height = GetHeight();
    const bool gray = IsGrayScale();
    if (gray) {
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
    } else {
        // Rows are handed over as stored: blue, green, red.
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_EXT_BGR;
    }
    jpeg_set_defaults(&cinfo);

    const uint32_t options = GetCodecOption(3);
    if (options & kEncodeArithmetic)
        cinfo.arith_code = TRUE;
    if (options & kEncodeGrayScale)
        jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
    if (options & kEncodeOptimize)
        cinfo.optimize_coding = TRUE;
    if (options & kEncodeSmoothing)
        cinfo.smoothing_factor = std::clamp(m_nSmoothing, 0, 100);
    jpeg_set_quality(&cinfo, GetJpegQuality(), (options & kEncodeForceBaseline) ? TRUE : FALSE);
    if (options & kEncodeProgressive)
        jpeg_simple_progression(&cinfo);

    cinfo.density_unit = 1;
    cinfo.X_density = static_cast<UINT16>(GetXDPI());
    cinfo.Y_density = static_cast<UINT16>(GetYDPI());

    jpeg_start_compress(&cinfo, TRUE);

    const uint32_t height = GetHeight();
    const uint32_t bpp = GetBpp();
    if (bpp == 1 || bpp == 4) {
        // Grey images of 1 or 4 bits are written one 8-bit sample per pixel
        // (the palette is the grey ramp, so the index is the grey level);
        // their packed rows are shorter than the samples libjpeg reads.
        JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                       GetWidth(), 1);
        const auto width = static_cast<int32_t>(GetWidth());
        for (uint32_t i = 0; i < height; ++i) {
            const auto y = static_cast<int32_t>(height - 1 - i);
            for (int32_t x = 0; x < width; ++x)
                buffer[0][x] = BlindGetPixelIndex(x, y);
            jpeg_write_scanlines(&cinfo, buffer, 1);
        }
    } else {
        while (cinfo.next_scanline < height) {
            JSAMPROW row = GetBits(height - 1 - cinfo.next_scanline);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
    }
    jpeg_finish_compress(&cinfo);
    return true;
}
