/*
 * Turns SVG text into a Canvas in two steps: load parses it into an rsvg handle, and draw renders
 * that handle with cairo into an ARGB32 image surface, then copies the pixels out as straight
 * RGBA. Both render overloads go through load and then draw. The intrinsic-size overload first
 * works out the size from the picture's pixel dimensions or, failing that, its view box. The
 * handle, surface and context are each owned by a unique_ptr with a matching deleter, so every
 * early return releases them.
 */
#include "tools/contentgen/SvgRenderer.h"

#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>
#include <memory>

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle load(const std::string& name, const std::string& svg, std::string& error)
{
    GError* gerror = nullptr;
    // On a parse failure the library returns null and may set gerror; the null handle is still
    // returned, and callers test it before use.
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror));
    if (!handle) {
        error = name + ": " + (gerror ? gerror->message : "not an SVG picture");
        if (gerror)
            g_error_free(gerror);
    }
    return handle;
}

std::optional<Canvas> draw(const std::string& name, RsvgHandle* handle, int width, int height, std::string& error)
{
    // This range check serves both overloads, so a caller-given size of 0 or above kMaxSide fails
    // here before any surface is created.
    if (width < 1 || height < 1 || width > SvgRenderer::kMaxSide || height > SvgRenderer::kMaxSide) {
        error = name + ": size " + std::to_string(width) + " x " + std::to_string(height) + " is out of range";
        return std::nullopt;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // The viewport spans the whole surface, so the document is scaled to fill width x height.
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    GError* gerror = nullptr;
    if (!rsvg_handle_render_document(handle, cr.get(), &viewport, &gerror)) {
        error = name + ": " + (gerror ? gerror->message : "cannot be rendered");
        if (gerror)
            g_error_free(gerror);
        return std::nullopt;
    }
    // Flushed before the pixel data is read directly from memory.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB words; the canvas wants
    // straight R, G, B, A bytes.
    Canvas canvas(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are addressed through the stride, which cairo may make larger than width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t px = row[x];
            const uint8_t a = px >> 24;
            auto unpremultiply = [a](uint32_t c) {
                // Rounded division back to straight colour, capped at 255. For example a = 128 and
                // c = 64 gives (16320 + 64) / 128 = 128. A fully transparent pixel becomes 0
                // instead of dividing by zero.
                return a == 0 ? uint8_t(0) : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            canvas.set(x, y, {unpremultiply((px >> 16) & 0xFF), unpremultiply((px >> 8) & 0xFF),
                              unpremultiply(px & 0xFF), a});
        }
    }
    return canvas;
}

}  // namespace

std::optional<Canvas> SvgRenderer::render(const std::string& name, const std::string& svg, std::string& error)
{
    Handle handle = load(name, svg, error);
    if (!handle)
        return std::nullopt;
    double width = 0, height = 0;
    // When the intrinsic size cannot be given in pixels, the view box's width and height are used
    // instead.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength w{}, h{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (!hasViewBox) {
            error = name + ": the picture has neither a pixel size nor a view box";
            return std::nullopt;
        }
        width = viewBox.width;
        height = viewBox.height;
    }
    // Written as a negation so a NaN size is rejected too. A fractional size just over kMaxSide,
    // which ceil rounds to 4097, and a zero size still reach draw's range check.
    if (!(width < kMaxSide + 1 && height < kMaxSide + 1)) {
        error = name + ": the picture is too large";
        return std::nullopt;
    }
    // Rounded up, so a width of 100.2 becomes 101 pixels.
    return draw(name, handle.get(), static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)), error);
}

std::optional<Canvas> SvgRenderer::render(const std::string& name, const std::string& svg, int width, int height,
                                          std::string& error)
{
    Handle handle = load(name, svg, error);
    if (!handle)
        return std::nullopt;
    return draw(name, handle.get(), width, height, error);
}
