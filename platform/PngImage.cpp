/*
 * Reads and writes PNG images with libpng, as 32-bit pixels whose bytes are blue, green, red and
 * alpha. ReadSize parses only the header bytes. Decode runs libpng over a memory buffer and
 * converts every color type and depth to that layout within size limits. Encode writes rows into a
 * byte vector, and WriteFile stores that vector through AtomicReplaceFile. libpng reports errors
 * through OnPngError, which logs and longjmps back to the setjmp in Decode or Encode; there the
 * libpng structures are destroyed and false is returned.
 */
#include "platform/PngImage.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Running out of data raises a libpng error, so a truncated file ends in the setjmp branch instead
// of returning short data.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (length > src->size - src->pos)
        png_error(png, "unexpected end of data");
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

// Must not return to libpng: the longjmp lands in the setjmp of whichever call set up this
// handler.
void OnPngError(png_structp png, png_const_charp message)
{
    LogLine("PNG: %s", message ? message : "error");
    std::longjmp(png_jmpbuf(png), 1);
}

// Warnings are dropped; only errors stop a read or a write.
void OnPngWarning(png_structp, png_const_charp) {}

void WriteToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

bool PngImage::ReadSize(const void* data, size_t size, int* width, int* height)
{
    // Signature, the header chunk's length and name, then its width and
    // height (big-endian, at most 2^31 - 1).
    constexpr size_t kHeaderEnd = 24;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!data || size < kHeaderEnd || png_sig_cmp(bytes, 0, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    // Reads a big-endian 32-bit value: bytes 00 00 01 00 give 256.
    const auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
               uint32_t{bytes[at + 3]};
    };
    const uint32_t w = be32(16);
    const uint32_t h = be32(20);
    // Zero sides are refused, as are values above INT32_MAX that would not fit in an int.
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool PngImage::Decode(const void* data, size_t size)
{
    width_ = height_ = 0;
    pixels_.clear();
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) {
        LogLine("PNG: not a PNG file");
        return false;
    }

    ReadSource src{static_cast<const uint8_t*>(data), size, 0};
    // Everything that must survive a longjmp lives outside the protected
    // region and has trivial state changes inside it.
    std::vector<uint32_t> pixels;
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    uint32_t width = 0, height = 0;
    // A libpng error anywhere below returns here; the structures are destroyed and the image stays
    // empty, as it was cleared at the start.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, ReadFromMemory);
    // Sides over kMaxSide and oversized chunk allocations become libpng errors before the pixel
    // buffer is sized.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, 16u << 20);
    png_read_info(png, info);

    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Each output pixel takes four bytes: a 1000 by 1000 image needs 4,000,000 bytes, which must
    // not exceed kMaxBytes.
    if (width == 0 || height == 0 || size_t{width} * height * 4 > kMaxBytes) {
        LogLine("PNG: image size %ux%u refused", width, height);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    // The transforms below bring every input to 8-bit BGRA. They reduce or expand the depth to 8
    // bits, turn palette and gray into RGB, turn transparency chunks into alpha, add an opaque
    // 0xFF alpha where there is none, and swap red and blue.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms, each row must be exactly four bytes per pixel, because the rows point
    // straight into the uint32_t pixel buffer.
    if (png_get_rowbytes(png, info) != size_t{width} * 4) {
        LogLine("PNG: unexpected row layout");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    pixels.resize(size_t{width} * height);
    rows.resize(height);
    // Each row pointer points at that row's first pixel, so png_read_image, which also undoes
    // interlacing, writes straight into the final buffer.
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(pixels.data() + size_t{y} * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_ = std::move(pixels);
    return true;
}

bool PngImage::Encode(const uint32_t* bgra, int width, int height, size_t stride, bool alpha,
                      std::vector<uint8_t>& out)
{
    out.clear();
    // stride is in bytes and must cover a row of width four-byte pixels; it may be larger for
    // padded rows.
    if (!bgra || width <= 0 || height <= 0 || stride < size_t(width) * 4)
        return false;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(reinterpret_cast<const uint8_t*>(bgra) + stride * y);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // A failed encode leaves out empty instead of holding a partial file.
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    // Without alpha, the fourth byte of each input pixel is dropped on writing, so three-byte RGB
    // rows are stored.
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool PngImage::WriteFile(const std::string& path, const uint32_t* bgra, int width, int height,
                         size_t stride, bool alpha)
{
    std::vector<uint8_t> bytes;
    if (!Encode(bgra, width, height, stride, alpha, bytes)) {
        LogLine("Can't encode PNG %s", path.c_str());
        return false;
    }
    // Written through a temporary of its own and renamed into place: a link
    // under the name is refused rather than followed, a FIFO never blocks the
    // frame, and a reader never sees half a picture.
    if (!AtomicReplaceFile(path, bytes)) {
        LogLine("Can't write PNG %s", path.c_str());
        return false;
    }
    return true;
}
