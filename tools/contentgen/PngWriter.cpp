#include "tools/contentgen/PngWriter.h"

#include <png.h>

namespace {

void appendData(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

void onError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The libpng calls that may jump back here on an error, kept apart from any
// C++ object, so that the jump leaves no object of the caller's half made
// (and nothing of this frame is changed between the setjmp and a jump).
bool writeImage(png_structp png, png_infop info, const Canvas& canvas, std::vector<uint8_t>* out, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendData, flushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, canvas.width(), canvas.height(), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool PngWriter::encode(const Canvas& canvas, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    if (!png) {
        error = "cannot create the PNG writer";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<size_t>(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y)
        rows[y] = const_cast<png_bytep>(canvas.pixels().data() + static_cast<size_t>(y) * canvas.width() * 4);
    if (!info || !writeImage(png, info, canvas, &out, rows.data())) {
        png_destroy_write_struct(&png, &info);
        if (error.empty())
            error = "PNG encoding failed";
        out.clear();
        return false;
    }
    png_destroy_write_struct(&png, &info);
    return true;
}
