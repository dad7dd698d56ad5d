// The exact geometric transforms of CRaster: flip, mirror, quarter and half
// turns, crop, expand and thumbnail; and the working-image helpers that
// every transform shares.
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Edge of the square blocks the quarter turns copy in: a block of source and
// result rows stays in cache while it is read and written.
constexpr int32_t kBlock = 64;

} // namespace

// ---------------------------------------------------------------------------
// Working images

bool CRaster::CreateWorking(CRaster& work, uint32_t width, uint32_t height, uint32_t bpp, bool withAlpha) const
{
    // Any failure of Destroy ends the call with false before anything of this image is copied into
    // the working image.
    if (!work.Destroy())
        return false;
    // The info block is copied before Create, so the working image starts from this image's
    // settings and is then sized with this image's info.type.
    work.CopyInfo(*this);
    if (!work.Create(width, height, bpp, info.type))
        return false;
    // Every caller in this file passes this image's own bit depth, so an indexed result normally
    // keeps the source palette and its indices stay meaningful.
    if (work.head.biBitCount == head.biBitCount)
        work.SetPalette(GetPalette(), GetNumColors());
    // The result is true when no plane is wanted or the source has none; otherwise it is whatever
    // AlphaCreate returns. Crop does not ask for a plane here and makes its own later.
    return !(withAlpha && alpha) || work.AlphaCreate();
}

// A null or self destination needs no copy and counts as success.
bool CRaster::CopyInto(CRaster* dst) const
{
    if (!dst || dst == this)
        return true;
    // Success is judged by the validity of the copy, not by any return from Copy.
    dst->Copy(*this);
    return dst->IsValid();
}

// The colour is written without its reserved byte, which instead becomes the pixel's alpha at the
// same plane position. With no plane, that byte is dropped.
void CRaster::StoreColor(int32_t x, int32_t y, RGBQUAD c)
{
    BlindSetPixelColor(x, y, c, false);
    if (alpha)
        alpha[PlaneIndex(x, y)] = c.rgbReserved;
}

// With a palette (biClrUsed nonzero) the index itself is moved, so no nearest-colour match can
// alter the pixel. Only true-colour pixels go through RGB.
void CRaster::MovePixel(CRaster& work, int32_t x, int32_t y, int32_t sx, int32_t sy) const
{
    if (head.biClrUsed)
        work.SetPixelIndex(x, y, GetPixelIndex(sx, sy));
    else
        work.SetPixelColor(x, y, GetPixelColor(sx, sy, true), false);
    // The alpha is copied whenever the working image has a plane, whether or not this image had
    // one.
    if (work.alpha)
        work.AlphaSet(x, y, AlphaGet(sx, sy));
}

bool CRaster::HandOver(CRaster& work, CRaster* dst)
{
    // A working image without a selection plane gets a fresh selection box before it replaces
    // anything.
    if (!work.selection)
        work.SelectionResetBox();
    // The progress and escape words are the caller's, live on this image.
    work.info.progress = info.progress;
    // A later check of escape on the target therefore sees the caller's current request, not the
    // zeroed word of the new image.
    work.info.escape = info.escape;
    // With a null dst the transform replaces this image in place; otherwise this image is left
    // unchanged and dst receives the result.
    CRaster& target = dst ? *dst : *this;
    return target.Transfer(work);
}

void CRaster::SelectionArea(int32_t& left, int32_t& bottom, int32_t& right, int32_t& top) const
{
    // The four outputs are inclusive pixel bounds. For example, a 100x50 image with no selection
    // yields 0, 0, 99, 49.
    const int32_t w = head.biWidth;
    const int32_t h = head.biHeight;
    if (!selection) {
        left = 0;
        bottom = 0;
        right = w - 1;
        top = h - 1;
        return;
    }
    // Boxes grown by rectangles end one past the last pixel, boxes grown by
    // colours and outlines end on it: the area reaches the box's far edge
    // inclusively (clamped to the image) and the plane itself decides which
    // of its pixels are selected.
    const RECT& box = info.selectionBox;
    // Each edge is clamped separately. A box with right 120 on a 100-wide image gives right 99,
    // and a negative left gives 0.
    left = std::max(box.left, 0);
    bottom = std::max(box.bottom, 0);
    right = std::min(box.right, w - 1);
    top = std::min(box.top, h - 1);
}

bool CRaster::KeepGoing(int64_t done, int64_t total)
{
    // A nonzero escape stops the work at once and leaves progress unchanged.
    if (info.escape)
        return false;
    // Progress is a whole percentage computed in 64 bits. For example, done 25 of total 200 gives
    // 12. A total of zero or less gives 0 instead of a division by zero.
    info.progress = total > 0 ? static_cast<int32_t>(100 * done / total) : 0;
    return true;
}

// ---------------------------------------------------------------------------
// Flip and mirror

bool CRaster::Flip()
{
    if (!dib)
        return false;
    CRaster work(*this, false, false, true);
    // A copy that lacks the plane the source has is a failure. Otherwise the loop below would
    // write through a null plane.
    if (!work.IsValid() || (alpha && !work.alpha))
        return false;
    const int32_t height = head.biHeight;
    // Whole stored rows, padding included (effWidth bytes), are swapped end for end. Result row y
    // takes source row height-1-y, so with height 4, row 0 takes row 3.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(work.GetBits(static_cast<uint32_t>(y)), GetBits(static_cast<uint32_t>(height - 1 - y)),
                    info.effWidth);
    if (alpha) {
        // Alpha rows hold one byte per pixel with no padding, so each one is copied as width
        // bytes.
        const size_t w = GetWidth();
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(work.alpha + PlaneIndex(0, y), alpha + PlaneIndex(0, height - 1 - y), w);
    }
    return HandOver(work, nullptr);
}

bool CRaster::Mirror()
{
    if (!dib)
        return false;
    CRaster work(*this, false, false, true);
    if (!work.IsValid() || (alpha && !work.alpha))
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = GetBits(static_cast<uint32_t>(y));
        uint8_t* dst = work.GetBits(static_cast<uint32_t>(y));
        // Pixels of 24 and 8 bits occupy whole bytes and are reversed directly. For example, with
        // width 5, result x 0 takes source x 4.
        switch (head.biBitCount) {
        case 24:
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(dst + 3 * x, src + 3 * (width - 1 - x), 3);
            break;
        case 8:
            for (int32_t x = 0; x < width; ++x)
                dst[x] = src[width - 1 - x];
            break;
        // Depths below 8 bits pack several pixels into a byte, so these pixels go through the
        // index accessors one at a time.
        default:
            for (int32_t x = 0; x < width; ++x)
                work.SetPixelIndex(x, y, BlindGetPixelIndex(width - 1 - x, y));
            break;
        }
        if (alpha) {
            // The alpha row is reversed together with its pixel row, using the same x mapping.
            const uint8_t* a = alpha + PlaneIndex(0, y);
            uint8_t* b = work.alpha + PlaneIndex(0, y);
            for (int32_t x = 0; x < width; ++x)
                b[x] = a[width - 1 - x];
        }
    }
    return HandOver(work, nullptr);
}

// ---------------------------------------------------------------------------
// Quarter and half turns

namespace {

// The source pixel of result pixel (x', y') of a quarter turn, as a base and
// a step along y': left turn (y', H - 1 - x'), right turn (W - 1 - y', x').
struct QuarterTurn {
    // When left is true the turn is counterclockwise; srcW and srcH are the source image's width
    // and height.
    bool left;
    int32_t srcW, srcH;
    // For W 4 and H 3, result pixel (0, 0) comes from source (0, 2) on a left turn and from source
    // (3, 0) on a right turn.
    int32_t SourceX(int32_t xr, int32_t yr) const { return left ? yr : srcW - 1 - yr; }
    int32_t SourceY(int32_t xr, int32_t yr) const { return left ? srcH - 1 - xr : xr; }
};

// Copies `bytes`-wide cells (1 or 3 bytes) of one plane into another by the
// quarter turn, block by block.
void TurnPlane(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int bytes, const QuarterTurn& turn,
               int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    // Three-byte cells take their own path so that the source is always read forward.
    if (bytes == 3) {
        // Column by column of the result, each read forward along a source
        // row: down the result column for a left turn, up it for a right
        // turn (reading a source row backwards is markedly slower).
        for (int32_t xr = x0; xr < x1; ++xr) {
            // Both turns advance the source by 3 bytes per cell. On a right turn, SourceX = W-1-yr
            // grows as yr falls, so the result column is written from y1-1 downward.
            const int32_t first = turn.left ? y0 : y1 - 1;
            const std::ptrdiff_t rowStep = turn.left ? static_cast<std::ptrdiff_t>(dstStride)
                                                     : -static_cast<std::ptrdiff_t>(dstStride);
            const uint8_t* s = src + static_cast<size_t>(turn.SourceY(xr, first)) * srcStride +
                               static_cast<size_t>(turn.SourceX(xr, first)) * 3;
            uint8_t* d = dst + static_cast<size_t>(first) * dstStride + static_cast<size_t>(xr) * 3;
            // k only counts the y1-y0 cells of the block column; the positions are carried by s
            // and d.
            for (int32_t k = y0; k < y1; ++k, s += 3, d += rowStep) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
        return;
    }
    // For one-byte cells the source step follows the sign of dSourceX/dyr: forward on a left turn,
    // backward on a right one.
    const std::ptrdiff_t step = turn.left ? bytes : -bytes;
    for (int32_t xr = x0; xr < x1; ++xr) {
        const uint8_t* s = src + static_cast<size_t>(turn.SourceY(xr, y0)) * srcStride +
                           static_cast<size_t>(turn.SourceX(xr, y0)) * bytes;
        // Each result column of the block starts at row y0 and moves up one result row per cell.
        uint8_t* d = dst + static_cast<size_t>(y0) * dstStride + static_cast<size_t>(xr) * bytes;
        if (bytes == 3) {
            for (int32_t yr = y0; yr < y1; ++yr, s += step, d += dstStride) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        } else {
            for (int32_t yr = y0; yr < y1; ++yr, s += step, d += dstStride)
                d[0] = s[0];
        }
    }
}

} // namespace

bool CRaster::RotateLeft(CRaster* dst)
{
    return QuarterTurnInto(dst, true);
}

bool CRaster::RotateRight(CRaster* dst)
{
    return QuarterTurnInto(dst, false);
}

// A quarter turn swaps the dimensions, so the result is height wide and width high.
bool CRaster::QuarterTurnInto(CRaster* dst, bool left)
{
    if (!dib)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    const int32_t newWidth = height;
    const int32_t newHeight = width;
    CRaster work;
    // The working image gets a plane whenever this image has one, so the alpha turns below always
    // have a target.
    if (!CreateWorking(work, static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight), head.biBitCount,
                       true))
        return false;
    const QuarterTurn turn{left, width, height};

    if (head.biBitCount == 1) {
        // Bit by bit: every set source bit sets its result bit; the result
        // starts cleared and the source row's padding bits are never read.
        for (int32_t y = 0; y < height; ++y) {
            // Only whole bytes that cover real pixels are visited. Zero bytes are skipped
            // outright, which is cheap on mostly blank images.
            const uint8_t* row = GetBits(static_cast<uint32_t>(y));
            for (int32_t b = 0; 8 * b < width; ++b) {
                const uint8_t byte = row[b];
                if (!byte)
                    continue;
                for (int32_t j = 0; j < 8 && 8 * b + j < width; ++j) {
                    if (!(byte & (0x80 >> j)))
                        continue;
                    const int32_t x = 8 * b + j;
                    // For a left turn with height 3, the source bit at (5, 0) lands at xr 2, yr 5,
                    // which matches the SourceX and SourceY mapping.
                    const int32_t xr = left ? newWidth - 1 - y : y;
                    const int32_t yr = left ? x : newHeight - 1 - x;
                    // Bits are most significant first: byte xr>>3, mask 0x80>>(xr&7).
                    work.GetBits(static_cast<uint32_t>(yr))[xr >> 3] |= static_cast<uint8_t>(0x80 >> (xr & 7));
                }
            }
        }
        // The strides passed show that plane rows are width bytes apart in the source and newWidth
        // bytes apart in the result.
        if (alpha)
            TurnPlane(alpha, static_cast<size_t>(width), work.alpha, static_cast<size_t>(newWidth), 1, turn, 0,
                      newWidth, 0, newHeight);
        return HandOver(work, dst);
    }

    for (int32_t bx = 0; bx < newWidth; bx += kBlock) {
        const int32_t x1 = std::min(bx + kBlock, newWidth);
        // Progress advances once per band of up to 64 result columns.
        info.progress = static_cast<int32_t>(100ll * bx / newWidth);
        // The blocks of a band walk along the source rows from their start:
        // upward through the result for a left turn, downward for a right
        // turn (whose result rows run backwards along the source rows).
        const int32_t blocks = (newHeight + kBlock - 1) / kBlock;
        for (int32_t b = 0; b < blocks; ++b) {
            // On a right turn, b counts down from the top block, so blocks are still visited in
            // increasing source x.
            const int32_t by = (left ? b : blocks - 1 - b) * kBlock;
            const int32_t y1 = std::min(by + kBlock, newHeight);
            if (head.biBitCount == 24 || head.biBitCount == 8) {
                // The cell width is bits/8: 3 bytes for 24-bit images and 1 byte for 8-bit images.
                TurnPlane(info.bits, info.effWidth, work.info.bits, work.info.effWidth, head.biBitCount / 8, turn, bx,
                          x1, by, y1);
            } else {
                // Other depths have no whole-byte cells, so each result pixel fetches its source
                // index through the QuarterTurn mapping.
                for (int32_t xr = bx; xr < x1; ++xr)
                    for (int32_t yr = by; yr < y1; ++yr)
                        work.SetPixelIndex(xr, yr, BlindGetPixelIndex(turn.SourceX(xr, yr), turn.SourceY(xr, yr)));
            }
            if (alpha)
                TurnPlane(alpha, static_cast<size_t>(width), work.alpha, static_cast<size_t>(newWidth), 1, turn, bx,
                          x1, by, y1);
        }
    }
    return HandOver(work, dst);
}

bool CRaster::Rotate180(CRaster* dst)
{
    if (!dib)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    CRaster work;
    // The dimensions stay the same, and the plane is requested so the alpha loop below can write
    // into it.
    if (!CreateWorking(work, GetWidth(), GetHeight(), head.biBitCount, true))
        return false;
    for (int32_t y = 0; y < height; ++y) {
        info.progress = static_cast<int32_t>(100ll * y / height);
        const uint8_t* src = GetBits(static_cast<uint32_t>(y));
        // Source row y becomes result row height-1-y, and within it pixel x becomes width-1-x.
        uint8_t* out = work.GetBits(static_cast<uint32_t>(height - 1 - y));
        switch (head.biBitCount) {
        case 24:
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(out + 3 * (width - 1 - x), src + 3 * x, 3);
            break;
        case 8:
            for (int32_t x = 0; x < width; ++x)
                out[width - 1 - x] = src[x];
            break;
        default:
            for (int32_t x = 0; x < width; ++x)
                work.SetPixelIndex(width - 1 - x, height - 1 - y, BlindGetPixelIndex(x, y));
            break;
        }
        if (alpha) {
            const uint8_t* a = alpha + PlaneIndex(0, y);
            uint8_t* b = work.alpha + PlaneIndex(0, height - 1 - y);
            for (int32_t x = 0; x < width; ++x)
                b[width - 1 - x] = a[x];
        }
    }
    return HandOver(work, dst);
}

// ---------------------------------------------------------------------------
// Crop and expand

bool CRaster::Crop(const RECT& rect, CRaster* dst)
{
    // RECT fields are passed top-down as given; the five-argument Crop converts them to stored
    // rows.
    return Crop(rect.left, rect.top, rect.right, rect.bottom, dst);
}

bool CRaster::Crop(int32_t left, int32_t top, int32_t right, int32_t bottom, CRaster* dst)
{
    if (!dib)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    // Coordinates are clamped to 0..size because right and bottom are one past the last kept
    // pixel. Equal edges leave nothing to crop and give false.
    left = std::clamp(left, 0, width);
    right = std::clamp(right, 0, width);
    top = std::clamp(top, 0, height);
    bottom = std::clamp(bottom, 0, height);
    if (left == right || top == bottom)
        return false;
    // Top-down rows to stored (bottom-up) rows.
    int32_t startRow = height - top;
    int32_t endRow = height - bottom;
    // Reversed edges are accepted and put in order here.
    if (right < left)
        std::swap(left, right);
    if (endRow < startRow)
        std::swap(startRow, endRow);
    const int32_t newWidth = right - left;

    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newWidth), static_cast<uint32_t>(endRow - startRow),
                       head.biBitCount))
        return false;

    const uint32_t bpp = head.biBitCount;
    for (int32_t y = startRow; y < endRow; ++y) {
        info.progress = static_cast<int32_t>(100ll * y / endRow);
        const uint8_t* src = GetBits(static_cast<uint32_t>(y));
        uint8_t* out = work.GetBits(static_cast<uint32_t>(y - startRow));
        if (bpp == 8 || bpp == 24) {
            // Whole-byte depths copy a span starting at byte left*bpp/8. For example, at 24 bits
            // with left 5, the span starts at byte 15 and is newWidth*3 bytes long.
            std::memcpy(out, src + bpp * static_cast<size_t>(left) / 8, bpp * static_cast<size_t>(newWidth) / 8);
        } else {
            // At packed depths the left edge may fall inside a byte, so these pixels are moved one
            // index at a time.
            for (int32_t x = 0; x < newWidth; ++x)
                work.SetPixelIndex(x, y - startRow, BlindGetPixelIndex(left + x, y));
        }
    }
    if (alpha) {
        // The plane is made only after the pixels are copied, and a failure to create it fails the
        // whole crop.
        if (!work.AlphaCreate())
            return false;
        for (int32_t y = startRow; y < endRow; ++y)
            std::memcpy(work.alpha + work.PlaneIndex(0, y - startRow), alpha + PlaneIndex(left, y),
                        static_cast<size_t>(newWidth));
    }
    return HandOver(work, dst);
}

bool CRaster::Expand(int32_t left, int32_t top, int32_t right, int32_t bottom, RGBQUAD canvascolor, CRaster* dst)
{
    // Margins are added around the image, so a negative margin is refused rather than treated as a
    // crop.
    if (!dib || left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    // The sums are done in 64 bits so that large margins are caught by the range check below
    // instead of wrapping.
    const int64_t newWidth = static_cast<int64_t>(left) + width + right;
    const int64_t newHeight = static_cast<int64_t>(bottom) + height + top;
    if (newWidth > INT32_MAX || newHeight > INT32_MAX)
        return false;

    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight), head.biBitCount))
        return false;
    // The copy of the info block brought this image's alpha maximum and
    // nothing else of its alpha: the result has no plane.

    const uint32_t bpp = head.biBitCount;
    if (bpp == 8 || bpp == 24) {
        if (bpp == 8) {
            // At 8 bits the whole stored image, padding included, is filled with the palette index
            // nearest the canvas colour.
            std::memset(work.info.bits, work.GetNearestIndex(canvascolor), work.head.biSizeImage);
        } else {
            for (int64_t y = 0; y < newHeight; ++y) {
                uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
                for (int64_t x = 0; x < newWidth; ++x) {
                    // The 24-bit canvas is written pixel by pixel in the stored blue, green, red
                    // order.
                    out[3 * x] = canvascolor.rgbBlue;
                    out[3 * x + 1] = canvascolor.rgbGreen;
                    out[3 * x + 2] = canvascolor.rgbRed;
                }
            }
        }
        const size_t bytes = bpp / 8;
        for (int32_t y = 0; y < height; ++y) {
            info.progress = static_cast<int32_t>(100ll * (bottom + y) / height);
            // Stored rows run bottom-up, so source row y lands on row bottom+y, left*bytes bytes
            // in. This places the bottom margin at the image's bottom edge.
            std::memcpy(work.GetBits(static_cast<uint32_t>(bottom + y)) + static_cast<size_t>(left) * bytes,
                        GetBits(static_cast<uint32_t>(y)), bytes * static_cast<size_t>(width));
        }
    } else {
        const uint8_t canvas = work.GetNearestIndex(canvascolor);
        for (int64_t y = 0; y < newHeight; ++y) {
            info.progress = static_cast<int32_t>(100 * y / newHeight);
            for (int64_t x = 0; x < newWidth; ++x) {
                // A pixel is outside when it falls in any margin. For example, with bottom 2 and
                // height 3, rows 2 to 4 take source rows 0 to 2.
                const bool outside = y < bottom || y > bottom + height - 1 || x < left || x > left + width - 1;
                const auto xi = static_cast<int32_t>(x);
                const auto yi = static_cast<int32_t>(y);
                work.SetPixelIndex(xi, yi, outside ? canvas : BlindGetPixelIndex(xi - left, yi - bottom));
            }
        }
    }
    return HandOver(work, dst);
}

bool CRaster::Expand(int32_t newx, int32_t newy, RGBQUAD canvascolor, CRaster* dst)
{
    // The target size may not be smaller than the image; an equal size adds no margins.
    if (!dib || newx < head.biWidth || newy < head.biHeight)
        return false;
    const int32_t dx = newx - head.biWidth;
    const int32_t dy = newy - head.biHeight;
    // An odd remainder goes to the right and bottom. For example, growing 10 pixels wide to 15
    // gives left 2 and right 3.
    const int32_t left = dx / 2;
    const int32_t right = dx - left;
    const int32_t top = dy / 2;
    const int32_t bottom = dy - top;
    return Expand(left, top, right, bottom, canvascolor, dst);
}

bool CRaster::Thumbnail(int32_t newx, int32_t newy, RGBQUAD canvascolor, CRaster* dst)
{
    if (!dib || newx <= 0 || newy <= 0)
        return false;
    CRaster work(*this, true, true, true);
    if (!work.IsValid())
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    // Only an image too large in either direction is scaled; a smaller one is only padded with
    // canvas.
    if (width > newx || height > newy) {
        const float ratio = static_cast<float>(newx) / static_cast<float>(newy);
        // The axis whose limit binds sets the scale. For example, 400x200 into 100x100 has ratio
        // 1; 400 is not less than 200, so the scale is 0.25 and the fit is 100x50.
        const float scale = static_cast<float>(width) < static_cast<float>(height) * ratio
                                ? static_cast<float>(newy) / static_cast<float>(height)
                                : static_cast<float>(newx) / static_cast<float>(width);
        // A sliver of an image keeps at least one pixel across.
        const auto fitW = std::max<int32_t>(1, static_cast<int32_t>(static_cast<float>(width) * scale));
        const auto fitH = std::max<int32_t>(1, static_cast<int32_t>(static_cast<float>(height) * scale));
        // The min guards against the float products overshooting the target size by a pixel.
        if (!work.Resample(std::min(fitW, newx), std::min(fitH, newy), 0))
            return false;
    }
    // The fitted image is centred on the canvas in place. In the example above, this adds 25 rows
    // above and 25 below.
    if (!work.Expand(newx, newy, canvascolor, nullptr))
        return false;
    return HandOver(work, dst);
}
