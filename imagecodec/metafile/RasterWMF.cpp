#include "imagecodec/metafile/RasterWMF.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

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
constexpr const char* kTextTooMuchDrawing = "WMF: too much drawing for the picture's size";

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kStandardHeaderSize = 18;
constexpr uint32_t kEmfHeaderRecord = 1;
constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr size_t kEmfMinHeader = 88;
constexpr uint32_t kEmfEndRecord = 14;

// The drawing work a metafile may take, in pixels drawn (DrawWork below):
// about a thousand fills of a 1000 x 1000 picture, a few seconds at most.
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

// What playing a metafile's records costs once they are drawn into a
// picture of width x height, counted from the records before any is played.
// The unit is one pixel drawn (a few nanoseconds at most):
// - every record may fill the whole picture;
// - a path (a polygon, a polyline, a poly-polygon's polygons together, or
//   what an enhanced metafile draws between its path brackets) is turned
//   into edges, which each cross every row of the picture at most, and
//   whose crossings the renderer works out one by one at kStepsCrossing
//   each: at most one per pair of edges, and only for pairs that share a
//   band of the path's height (so a long outline of short edges costs far
//   less than as many edges zigzagging across the picture); a curve counts
//   as kCurveEdges edges;
// - a text costs its glyphs times the area of a glyph at the largest font
//   the metafile made, in pixels at the scale its mapping and transforms
//   give (each glyph is drawn as a picture of that size).
// It also keeps the largest working memory one path or glyph takes.
class DrawWork {
public:
    static constexpr uint64_t kStepsCrossing = 1024;
    static constexpr uint64_t kCurveEdges = 16;
    static constexpr uint64_t kBytesCrossing = 32;
    static constexpr uint64_t kBands = 1024;
    // Larger glyphs are filled as outlines, not kept as pictures.
    static constexpr uint64_t kLargestGlyphPicture = 10240;
    static constexpr double kLargestScale = 1e6;
    static constexpr size_t kStoredEdges = 1u << 18;

    DrawWork(int64_t width, int64_t height)
        : m_height(static_cast<uint64_t>(height)),
          m_pixels(static_cast<uint64_t>(width) * static_cast<uint64_t>(height))
    {
    }

    uint64_t Steps() const { return m_steps; }
    uint64_t Memory() const { return m_memory; }

    void Record() { Add(m_pixels); }

    // A new figure of the current path starts at (x, y).
    void MoveTo(double x, double y)
    {
        CloseFigure();
        m_figureStart = m_edges.size();
        m_start = m_last = {x, y};
        m_open = true;
    }
    void LineTo(double x, double y, uint64_t weight = 1)
    {
        if (!m_open)
            MoveTo(m_last.x, m_last.y);
        Push(Edge{m_last.y, y, weight});
        m_last = {x, y};
    }
    // The figure's closing edge, back to where it started.
    void CloseFigure()
    {
        if (m_open && m_edges.size() > m_figureStart)
            Push(Edge{m_last.y, m_start.y, 1});
        m_open = false;
    }
    void BeginPath()
    {
        EndPath();
        m_inPath = true;
    }
    // Counts the current path and starts the next one.
    void EndPath()
    {
        CloseFigure();
        m_inPath = false;
        if (m_edges.empty() && m_uncounted == 0)
            return;
        uint64_t edges = m_uncounted;
        double low = m_edges.front().y0, high = low;
        for (const Edge& e : m_edges) {
            edges += e.weight;
            low = std::min({low, e.y0, e.y1});
            high = std::max({high, e.y0, e.y1});
        }
        // Edges active in each band of the path's height: only they can
        // cross each other there.
        std::vector<uint64_t> starts(kBands + 1, 0);
        const double span = high > low ? high - low : 1.0;
        const auto band = [&](double y) {
            return std::min<uint64_t>(kBands - 1, static_cast<uint64_t>((y - low) / span * static_cast<double>(kBands)));
        };
        for (const Edge& e : m_edges) {
            const uint64_t a = band(e.y0), b = band(e.y1);
            starts[std::min(a, b)] += e.weight;
            starts[std::max(a, b) + 1] -= e.weight;
        }
        uint64_t active = 0;
        uint64_t sharing = 0;
        for (uint64_t i = 0; i < kBands; ++i) {
            active += starts[i];
            sharing = Sum(sharing, Product(active, active) / 2);
        }
        const uint64_t crossings = m_uncounted ? Product(edges, edges) / 2 : std::min(Product(edges, edges) / 2, sharing);
        Add(Product(edges, m_height));
        Add(Product(crossings, kStepsCrossing));
        m_memory = std::max(m_memory, Product(crossings, kBytesCrossing));
        m_edges.clear();
        m_uncounted = 0;
        m_figureStart = 0;
    }
    // Ends the path unless the points go into an open path bracket.
    void EndShape()
    {
        if (!m_inPath)
            EndPath();
    }
    // A whole shape's points as one figure (closed or not: the stroke of an
    // open one comes back along it).
    template <typename Point>
    void Figure(uint64_t count, Point point, uint64_t weight = 1)
    {
        for (uint64_t i = 0; i < count; ++i) {
            const auto [x, y] = point(i);
            if (i == 0)
                MoveTo(x, y);
            else
                LineTo(x, y, weight);
        }
        CloseFigure();
    }

    void Font(int64_t height) { m_font = std::max<uint64_t>(m_font, static_cast<uint64_t>(height < 0 ? -height : height)); }
    void Text(uint64_t glyphs, double scale)
    {
        if (glyphs == 0)
            return;
        if (!(scale >= 0.0) || scale > kLargestScale)
            scale = kLargestScale;
        // A font of height 0 is the default one, about 16 units high.
        const double side = std::ceil(static_cast<double>(m_font ? m_font : 16) * scale);
        const uint64_t glyph = side >= 4e9 ? UINT64_MAX : static_cast<uint64_t>(side);
        Add(Product(glyphs, Product(glyph, glyph)));
        const uint64_t picture = std::min(glyph, kLargestGlyphPicture);
        m_memory = std::max(m_memory, picture * picture);
    }

private:
    struct Edge {
        double y0, y1;
        uint64_t weight;
    };
    struct Point {
        double x, y;
    };

    // Edges past kStoredEdges are only counted: a path of that many costs
    // more than any picture allows whichever way they lie.
    void Push(const Edge& edge)
    {
        if (m_edges.size() < kStoredEdges)
            m_edges.push_back(edge);
        else
            m_uncounted = Sum(m_uncounted, edge.weight);
    }
    static uint64_t Sum(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
    static uint64_t Product(uint64_t a, uint64_t b) { return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b; }
    void Add(uint64_t steps) { m_steps = Sum(m_steps, steps); }

    uint64_t m_height, m_pixels;
    uint64_t m_steps = 0;
    uint64_t m_memory = 0;
    uint64_t m_font = 0;
    std::vector<Edge> m_edges;
    uint64_t m_uncounted = 0;
    size_t m_figureStart = 0;
    Point m_start{}, m_last{};
    bool m_open = false;
    bool m_inPath = false;
};

double Float32(const uint8_t* p)
{
    const uint32_t bits = Le32(p);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof(f));
    return static_cast<double>(f);
}

// How much larger than the metafile's units a ratio of extents makes the
// drawing; 1 when either extent is 0.
double Ratio(double to, double from)
{
    to = std::fabs(to);
    from = std::fabs(from);
    return to > 0.0 && from > 0.0 ? to / from : 1.0;
}

// The drawing work of a placeable WMF's records (`records` the standard
// header and the records, checked by RecordsFit) in a picture of width x
// height whose placeable box is boxWidth x boxHeight units: the window the
// records set is stretched over the picture.
DrawWork WmfWork(const uint8_t* records, size_t size, int64_t width, int64_t height, int64_t boxWidth,
                 int64_t boxHeight)
{
    DrawWork work(width, height);
    double windowX = static_cast<double>(boxWidth), windowY = static_cast<double>(boxHeight);
    size_t at = kStandardHeaderSize;
    while (size - at >= 6) {
        const size_t bytes = static_cast<size_t>(uint64_t{Le32(records + at)} * 2);
        const uint16_t function = Le16(records + at + 4);
        if (function == 0)
            break;
        const uint8_t* p = records + at + 6;
        const size_t words = (bytes - 6) / 2;
        const auto word = [&](size_t i) { return i < words ? static_cast<int16_t>(Le16(p + 2 * i)) : int16_t{0}; };
        const auto point = [&](size_t first) {
            return [&, first](uint64_t i) {
                return std::pair<double, double>{word(first + 2 * i), word(first + 2 * i + 1)};
            };
        };
        work.Record();
        switch (function) {
        case 0x0324: // Polygon
        case 0x0325: { // Polyline
            const uint64_t count = std::min<uint64_t>(static_cast<uint16_t>(word(0)), (words - 1) / 2);
            work.Figure(count, point(1));
            work.EndShape();
            break;
        }
        case 0x0538: { // PolyPolygon: one path of all its polygons
            const uint64_t polygons = std::min<uint64_t>(static_cast<uint16_t>(word(0)), words - 1);
            size_t next = 1 + polygons;
            for (uint64_t i = 0; i < polygons && next < words; ++i) {
                const uint64_t count = std::min<uint64_t>(static_cast<uint16_t>(word(1 + i)), (words - next) / 2);
                work.Figure(count, point(next));
                next += 2 * count;
            }
            work.EndShape();
            break;
        }
        case 0x02FB: // CreateFontIndirect
            work.Font(word(0));
            break;
        case 0x020C: // SetWindowExt (y, x)
            windowY = word(0);
            windowX = word(1);
            break;
        case 0x0410: // ScaleWindowExt (y denominator, y numerator, x denominator, x numerator)
            windowY = windowY * word(1) / (word(0) ? word(0) : 1);
            windowX = windowX * word(3) / (word(2) ? word(2) : 1);
            break;
        case 0x0521: // TextOut
        case 0x0A32: { // ExtTextOut
            const uint64_t glyphs = static_cast<uint16_t>(word(function == 0x0521 ? 0 : 2));
            work.Text(glyphs, std::max(Ratio(static_cast<double>(width), windowX),
                                       Ratio(static_cast<double>(height), windowY)));
            break;
        }
        default: break;
        }
        at += bytes;
    }
    work.EndPath();
    return work;
}

// The EMF+ records of one comment (`size` bytes from `p`): their shapes'
// points, each one path whose edges may all cross, and their texts at the
// largest font size (in pixels for its unit) and transform scale so far.
void EmfPlusWork(const uint8_t* p, size_t size, double stretch, double& scale, DrawWork& work)
{
    size_t at = 0;
    while (size - at >= 12) {
        const uint16_t type = Le16(p + at);
        const uint16_t flags = Le16(p + at + 2);
        const uint32_t recordSize = Le32(p + at + 4);
        const uint32_t dataSize = Le32(p + at + 8);
        if (recordSize < 12 || recordSize > size - at || dataSize > recordSize - 12)
            break;
        const uint8_t* d = p + at + 12;
        const auto u32 = [&](size_t offset) { return offset + 4 <= dataSize ? Le32(d + offset) : 0u; };
        const auto f32 = [&](size_t offset) { return offset + 4 <= dataSize ? std::fabs(Float32(d + offset)) : 0.0; };
        const auto shape = [&](uint64_t count, uint64_t weight) {
            // Points of at least four bytes each, as many as the record holds.
            count = std::min<uint64_t>(count, dataSize / 4);
            work.Figure(count, [](uint64_t i) { return std::pair<double, double>{0.0, static_cast<double>(i & 1)}; },
                        weight);
            work.EndShape();
        };
        const auto grow = [&](double factor) {
            scale = factor >= 0.0 ? std::min(std::max(scale, scale * factor), DrawWork::kLargestScale)
                                  : DrawWork::kLargestScale;
        };
        switch (type) {
        case 0x4008: { // Object: a path's points, a font's size
            const int object = (flags >> 8) & 0x7F;
            if (object == 3)
                shape(u32(4), 1);
            else if (object == 6) {
                // Size units: world, display, pixel, point, inch, document, millimetre.
                static constexpr double kPixels[] = {1, 1, 1, 96.0 / 72, 96, 96.0 / 300, 96 / 25.4};
                const uint32_t unit = u32(8);
                const double em = f32(4) * (unit < 7 ? kPixels[unit] : 96.0);
                work.Font(em < 1e9 ? static_cast<int64_t>(em) : int64_t{1000000000});
            }
            break;
        }
        case 0x400C: shape(u32(4), 1); break;  // FillPolygon
        case 0x400D: shape(u32(0), 1); break;  // DrawLines
        case 0x4016: shape(u32(8), DrawWork::kCurveEdges); break;  // FillClosedCurve
        case 0x4017: shape(u32(4), DrawWork::kCurveEdges); break;  // DrawClosedCurve
        case 0x4018: shape(u32(12), DrawWork::kCurveEdges); break; // DrawCurve
        case 0x4019: shape(u32(0), DrawWork::kCurveEdges); break;  // DrawBeziers
        case 0x401C: work.Text(u32(8), stretch * scale); break;     // DrawString
        case 0x4036: work.Text(u32(12), stretch * scale); break;    // DrawDriverString
        case 0x402A: case 0x402C: // Set, MultiplyWorldTransform
            grow(std::max(f32(0) + f32(8), f32(4) + f32(12)));
            break;
        case 0x402E: grow(std::max(f32(0), f32(4))); break; // ScaleWorldTransform
        case 0x4030: grow(f32(0) * 96); break;              // SetPageTransform (in inches at most)
        default: break;
        }
        at += recordSize;
    }
}

// The drawing work of an enhanced metafile's records in a picture of width x
// height. Logical units become pixels through the map mode's extents (or
// the reference device's pixels per millimetre for the metric ones), the
// world transform and the stretch of the header's bounds over the picture;
// the scale of a text is the product of the largest of each that the
// records have set by then.
DrawWork EmfWork(const std::vector<uint8_t>& bytes, int64_t width, int64_t height)
{
    DrawWork work(width, height);
    const uint8_t* b = bytes.data();
    const double boundsX = static_cast<double>(Signed32(b + 16)) - Signed32(b + 8);
    const double boundsY = static_cast<double>(Signed32(b + 20)) - Signed32(b + 12);
    const double stretch = std::max(Ratio(static_cast<double>(width), boundsX), Ratio(static_cast<double>(height), boundsY));
    // Pixels of the reference device per millimetre, times the largest
    // metric unit (0.01 inch).
    double metric = 0.254;
    if (bytes.size() >= kEmfMinHeader)
        metric *= std::max(Ratio(Signed32(b + 72), Signed32(b + 80)), Ratio(Signed32(b + 76), Signed32(b + 84)));
    uint32_t mapMode = 1;
    double windowX = 1, windowY = 1, viewportX = 1, viewportY = 1;
    double world = 1;
    double plusScale = 1;
    const auto norm = [](const uint8_t* m) {
        const double n = std::max(std::fabs(Float32(m)) + std::fabs(Float32(m + 8)),
                                  std::fabs(Float32(m + 4)) + std::fabs(Float32(m + 12)));
        return n >= 0.0 ? std::min(n, DrawWork::kLargestScale) : DrawWork::kLargestScale;
    };
    const auto scale = [&] {
        double map = 1;
        if (mapMode == 7 || mapMode == 8)
            map = std::max(Ratio(viewportX, windowX), Ratio(viewportY, windowY));
        else if (mapMode >= 2 && mapMode <= 6)
            map = metric;
        return stretch * map * world;
    };

    size_t at = 0;
    while (bytes.size() - at >= 8) {
        const uint32_t type = Le32(b + at);
        const uint32_t length = Le32(b + at + 4);
        if (type == kEmfEndRecord || length < 8 || length > bytes.size() - at)
            break;
        const uint8_t* r = b + at;
        const auto u32 = [&](size_t offset) { return offset + 4 <= length ? Le32(r + offset) : 0u; };
        const auto s32 = [&](size_t offset) { return static_cast<double>(static_cast<int32_t>(u32(offset))); };
        const auto s16 = [&](size_t offset) {
            return offset + 2 <= length ? static_cast<double>(static_cast<int16_t>(Le16(r + offset))) : 0.0;
        };
        // Points of 8 (32-bit) or 4 (16-bit) bytes from `offset`, as many as
        // the record holds.
        const auto points = [&](size_t offset, uint64_t count, bool small) {
            const size_t size = small ? 4 : 8;
            const uint64_t room = length > offset ? (length - offset) / size : 0;
            return std::min(count, room);
        };
        const auto point = [&](size_t offset, bool small) {
            return [&, offset, small](uint64_t i) {
                const size_t o = offset + i * (small ? 4 : 8);
                return small ? std::pair<double, double>{s16(o), s16(o + 2)} : std::pair<double, double>{s32(o), s32(o + 4)};
            };
        };
        work.Record();
        switch (type) {
        case 2: case 3: case 4: case 5: case 6: case 56: // PolyBezier, Polygon, Polyline, ...To, PolyDraw
        case 85: case 86: case 87: case 88: case 89: case 92: { // their 16-bit forms
            const bool small = type >= 85;
            const bool curve = type == 2 || type == 5 || type == 85 || type == 88 || type == 56 || type == 92;
            const uint64_t count = points(28, u32(24), small);
            const bool continues = type == 5 || type == 6 || type == 88 || type == 89;
            if (continues) {
                for (uint64_t i = 0; i < count; ++i) {
                    const auto [x, y] = point(28, small)(i);
                    work.LineTo(x, y, curve ? DrawWork::kCurveEdges : 1);
                }
            } else {
                work.Figure(count, point(28, small), curve ? DrawWork::kCurveEdges : 1);
            }
            work.EndShape();
            break;
        }
        case 7: case 8: case 90: case 91: { // PolyPolyline, PolyPolygon and their 16-bit forms
            const bool small = type >= 90;
            const uint64_t figures = std::min<uint64_t>(u32(24), length / 4);
            size_t next = 32 + static_cast<size_t>(figures) * 4;
            for (uint64_t i = 0; i < figures && next < length; ++i) {
                const uint64_t count = points(next, u32(32 + static_cast<size_t>(i) * 4), small);
                work.Figure(count, point(next, small));
                next += static_cast<size_t>(count) * (small ? 4 : 8);
            }
            work.EndShape();
            break;
        }
        case 27: work.MoveTo(s32(8), s32(12)); break;   // MoveToEx
        case 54: work.LineTo(s32(8), s32(12)); work.EndShape(); break; // LineTo
        case 59: work.BeginPath(); break;
        case 60: case 68: work.EndPath(); break;        // EndPath, AbortPath
        case 61: work.CloseFigure(); break;
        case 82: work.Font(static_cast<int32_t>(u32(12))); break; // ExtCreateFontIndirectW
        case 83: case 84: work.Text(u32(44), scale()); break;      // ExtTextOutA, W
        case 96: case 97: { // PolyTextOutA, W
            const uint64_t strings = std::min<uint64_t>(u32(36), length / 40);
            for (uint64_t i = 0; i < strings; ++i)
                work.Text(u32(40 + static_cast<size_t>(i) * 40 + 8), scale());
            break;
        }
        case 108: work.Text(u32(16), scale()); break; // SmallTextOut
        case 9: windowX = s32(8); windowY = s32(12); break;     // SetWindowExtEx
        case 11: viewportX = s32(8); viewportY = s32(12); break; // SetViewportExtEx
        case 31: windowX = windowX * s32(8) / (s32(12) ? s32(12) : 1); windowY = windowY * s32(16) / (s32(20) ? s32(20) : 1); break;
        case 32: viewportX = viewportX * s32(8) / (s32(12) ? s32(12) : 1); viewportY = viewportY * s32(16) / (s32(20) ? s32(20) : 1); break;
        case 17: mapMode = u32(8); break;
        case 35: if (length >= 32) world = norm(r + 8); break; // SetWorldTransform
        case 36: // ModifyWorldTransform: 1 resets, 2 and 3 multiply, 4 sets
            if (length >= 36) {
                const uint32_t mode = u32(32);
                world = mode == 1 ? 1.0 : mode == 4 ? norm(r + 8) : std::min(world * norm(r + 8), DrawWork::kLargestScale);
            }
            break;
        case 70: // Comment: EMF+ records
            if (length >= 16 && Le32(r + 12) == 0x2B464D45)
                EmfPlusWork(r + 16, length - 16, stretch, plusScale, work);
            break;
        default: break;
        }
        at += length;
    }
    work.EndPath();
    return work;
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

void CRasterWMF::Install()
{
    static constexpr InstalledCodec kCodec = {
        [] { return static_cast<CRaster*>(new CRasterWMF()); },
        [](CRaster* codec) { delete codec; },
        [](CRaster& codec, CRasterFile* stream) { return static_cast<CRasterWMF&>(codec).Decode(stream); },
        [](CRaster& codec, CRasterFile* stream) { return static_cast<CRasterWMF&>(codec).Encode(stream); },
    };
    InstallMetafileCodec(&kCodec);
}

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
    // The header's description (a count of UTF-16 units at an offset): the
    // converter reads it up to its terminating zero, so it must lie in the
    // header record, the zero included.
    const uint32_t descriptionUnits = Le32(bytes.data() + 60);
    const uint32_t descriptionAt = Le32(bytes.data() + 64);
    if (descriptionUnits != 0 || descriptionAt != 0) {
        if (descriptionAt < kEmfMinHeader || descriptionAt >= headerSize ||
            descriptionUnits > (headerSize - descriptionAt) / 2)
            return false;
        bool terminated = false;
        for (size_t at = descriptionAt; at + 1 < headerSize && !terminated; at += 2)
            terminated = bytes[at] == 0 && bytes[at + 1] == 0;
        if (!terminated)
            return false;
    }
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

// libemf2svg finishes fontconfig (FcFini) after each text it converts,
// although fontconfig is a service of the whole process: the pattern just
// matched, or pango's font map that librsvg keeps, may still hold its caches,
// and fontconfig then aborts the program on its own assertion. Finishing it
// is left to the end of the process instead: this definition stands in for
// fontconfig's in every program that links the metafile codec, and the
// converter's calls reach it.
extern "C" void FcFini(void) {}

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
    Placeable box{};
    const DrawWork work =
        isWmf && CheckPlaceableHeader(metafile.data(), metafile.size(), &box)
            ? WmfWork(metafile.data() + kPlaceableSize, metafile.size() - kPlaceableSize, width, height,
                      static_cast<int64_t>(box.right) - box.left, static_cast<int64_t>(box.bottom) - box.top)
            : EmfWork(bytes, width, height);
    if (work.Steps() > kMaxDrawWork) {
        SetLastError(kTextTooMuchDrawing);
        return false;
    }
    // The whole decode under the cap at once: the file and its copy, the
    // records on their way, the renderer's work on the largest path or
    // glyph, the drawing surface (4 bytes a pixel) and the image (3 bytes a
    // pixel, rows padded; charged when it is made).
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) / 4 * 4;
    const uint64_t working = bytes.size() + metafile.size() + records * kRecordBytes + work.Memory() + pixels * 4;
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
