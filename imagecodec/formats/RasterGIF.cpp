#include "imagecodec/formats/RasterGIF.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "imagecodec/core/ImageIterator.h"
#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;
constexpr int kHashSize = 5003;
constexpr const char* kTextWrite = "Write Error in GIF file";
// LZW minimum code sizes outside 2..9: no picture can be made of the data.
constexpr const char* kTextCodeSize = "GIF: LZW minimum code size not supported";

// Failures inside the codec travel as a text to the public entry.
struct GifFailure {
    const char* text;
};

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int TableBpp(int entries)
{
    if (entries <= 2)
        return 1;
    if (entries <= 16)
        return 4;
    return 8;
}

} // namespace

// ---------------------------------------------------------------------------
// Buffered reading: the stream is read in 16 KiB steps and handed out byte by
// byte; the logical position is kept so the stream can be left right after
// the last byte used.

class CRasterGIF::Reader {
public:
    explicit Reader(CRasterFile* stream) : m_stream(stream), m_base(stream->Tell()) {}

    int Get()
    {
        if (m_index >= m_filled && !Refill())
            return -1;
        return m_buffer[m_index++];
    }

    // Copies up to n bytes; returns how many were available.
    size_t ReadSome(uint8_t* dst, size_t n)
    {
        size_t done = 0;
        while (done < n) {
            if (m_index >= m_filled && !Refill())
                break;
            const size_t k = std::min(n - done, m_filled - m_index);
            std::memcpy(dst + done, m_buffer.data() + m_index, k);
            m_index += k;
            done += k;
        }
        return done;
    }

    // Reads exactly n bytes; false on a short read.
    bool Read(uint8_t* dst, size_t n) { return ReadSome(dst, n) == n; }

    bool Skip(size_t n)
    {
        while (n > 0) {
            if (m_index >= m_filled && !Refill())
                return false;
            const size_t k = std::min(n, m_filled - m_index);
            m_index += k;
            n -= k;
        }
        return true;
    }

    // Skips data sub-blocks up to and including their zero terminator.
    void SkipSubBlocks()
    {
        for (;;) {
            const int n = Get();
            if (n <= 0 || !Skip(static_cast<size_t>(n)))
                return;
        }
    }

    int64_t Tell() const { return m_base + m_consumedBefore + m_index; }

    // Moves to an absolute stream position, dropping the look-ahead.
    bool Rewind(int64_t position)
    {
        if (position < 0 || position > INT32_MAX || !m_stream->Seek(static_cast<int32_t>(position), 0))
            return false;
        m_base = position;
        m_consumedBefore = 0;
        m_index = m_filled = 0;
        return true;
    }

    // Leaves the stream right after the last byte handed out.
    void Settle()
    {
        const int64_t pos = Tell();
        if (pos <= INT32_MAX)
            m_stream->Seek(static_cast<int32_t>(pos), 0);
    }

private:
    bool Refill()
    {
        m_consumedBefore += m_filled;
        m_index = 0;
        m_filled = m_stream->Read(m_buffer.data(), 1, m_buffer.size());
        return m_filled > 0;
    }

    CRasterFile* m_stream;
    int64_t m_base;
    int64_t m_consumedBefore = 0;
    std::array<uint8_t, 16384> m_buffer{};
    size_t m_index = 0;
    size_t m_filled = 0;
};

// ---------------------------------------------------------------------------
// Checked writing: every failed write ends the encode.

class CRasterGIF::Writer {
public:
    explicit Writer(CRasterFile* stream) : m_stream(stream) {}

    void Byte(uint8_t b)
    {
        if (!m_stream->PutC(b))
            throw GifFailure{kTextWrite};
    }
    void Bytes(const void* data, size_t n)
    {
        if (n && m_stream->Write(data, 1, n) != n)
            throw GifFailure{kTextWrite};
    }
    void Word(uint32_t w)
    {
        Byte(static_cast<uint8_t>(w & 0xFF));
        Byte(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    void Finish()
    {
        if (!m_stream->Flush() || m_stream->Error())
            throw GifFailure{kTextWrite};
    }

private:
    CRasterFile* m_stream;
};

namespace {

// Packs variable-width codes into data sub-blocks and follows the decoder's
// table (next free slot, code width), so that every code is written at the
// width the decoder will read it with.
class CodeWriter {
public:
    template <class W>
    CodeWriter(W& out, int initBits, int maxBlock)
        : m_put([&out](const uint8_t* data, size_t n) { out.Bytes(data, n); }),
          m_initBits(initBits), m_bits(initBits), m_clear(1 << (initBits - 1)), m_maxBlock(maxBlock)
    {
        m_nextSlot = m_clear + 2;
    }

    int Clear() const { return m_clear; }
    int End() const { return m_clear + 1; }
    int First() const { return m_clear + 2; }
    int NextSlot() const { return m_nextSlot; }
    bool AfterClear() const { return m_afterClear; }

    void Emit(int code)
    {
        m_acc |= static_cast<uint64_t>(code) << m_accBits;
        m_accBits += m_bits;
        while (m_accBits >= 8) {
            Char(static_cast<uint8_t>(m_acc & 0xFF));
            m_acc >>= 8;
            m_accBits -= 8;
        }
        if (code == m_clear) {
            m_bits = m_initBits;
            m_nextSlot = First();
            m_afterClear = true;
            return;
        }
        if (!m_afterClear && m_nextSlot < kMaxCodes)
            ++m_nextSlot;
        m_afterClear = false;
        if (m_nextSlot >= (1 << m_bits) && m_bits < kMaxCodeBits)
            ++m_bits;
    }

    // Writes the end code, the last bits and sub-block, and the terminator.
    void Finish()
    {
        Emit(End());
        if (m_accBits > 0)
            Char(static_cast<uint8_t>(m_acc & 0xFF));
        m_acc = 0;
        m_accBits = 0;
        FlushBlock();
        const uint8_t zero = 0;
        m_put(&zero, 1);
    }

private:
    void Char(uint8_t c)
    {
        m_block[1 + m_blockLen++] = c;
        if (m_blockLen >= m_maxBlock)
            FlushBlock();
    }
    void FlushBlock()
    {
        if (m_blockLen == 0)
            return;
        m_block[0] = static_cast<uint8_t>(m_blockLen);
        m_put(m_block.data(), static_cast<size_t>(m_blockLen) + 1);
        m_blockLen = 0;
    }

    std::function<void(const uint8_t*, size_t)> m_put;
    int m_initBits;
    int m_bits;
    int m_clear;
    int m_maxBlock;
    int m_nextSlot;
    bool m_afterClear = true;
    uint64_t m_acc = 0;
    int m_accBits = 0;
    std::array<uint8_t, 256> m_block{};
    int m_blockLen = 0;
};

} // namespace

// ---------------------------------------------------------------------------

CRasterGIF::CRasterGIF() : CRaster(2) {}

CRasterGIF::CRasterGIF(const CRasterGIF& src) : CRaster(src, true, true, true)
{
    m_gce = src.m_gce;
    std::memcpy(m_comment, src.m_comment, sizeof(m_comment));
    m_loops = src.m_loops;
    m_disposal = src.m_disposal;
}

CRasterGIF& CRasterGIF::operator=(const CRasterGIF& src)
{
    if (this != &src) {
        CRaster::operator=(src);
        m_gce = src.m_gce;
        std::memcpy(m_comment, src.m_comment, sizeof(m_comment));
        m_loops = src.m_loops;
        m_disposal = src.m_disposal;
    }
    return *this;
}

void CRasterGIF::SetComment(const char* text)
{
    if (!text)
        return;
    std::strncpy(m_comment, text, sizeof(m_comment) - 1);
    m_comment[sizeof(m_comment) - 1] = '\0';
}

void CRasterGIF::GetComment(char* buffer) const
{
    if (!buffer)
        return;
    const size_t length = strnlen(m_comment, sizeof(m_comment) - 1);
    std::memcpy(buffer, m_comment, length);
    buffer[length] = '\0';
}

// ---------------------------------------------------------------------------
// Decoding

namespace {

// Work limit of one decode, in frame pixels decoded and composed: a few
// canvases for free, and beyond that as many pixels as the frames' data
// can hold at best (an LZW code stands for at most 4096 pixels and takes at
// least 12 bits once strings that long exist). A file of many large frames
// with next to no data would otherwise cost frames x screen.
constexpr uint64_t kWorkCanvases = 4;
constexpr uint64_t kWorkPixelsPerByte = 4096;
constexpr const char* kTextWork = "GIF: work limit exceeded (the frames cover far more pixels than the file holds)";

// Work limit of one decode whatever the file's size, in steps of about a
// quarter of a nanosecond (about a second of processor time): what
// decoding and composing the frames up to the one asked for really costs,
// counted pixel by pixel per frame. Decoding a frame's pixels costs
// kStepsDecode each; painting them on the canvas, and filling a rectangle
// with the background for disposal method 2, costs kStepsByteRow on a canvas
// of whole bytes, kStepsTrueColour on a 24-bit one and kStepsPacked on one
// of packed 1 or 4-bit pixels (set one at a time); disposal method 3 keeps
// and restores the rectangle, kStepsRestore (kStepsRestoreTrueColour with
// 24 bits and alpha).
constexpr uint64_t kMaxWorkSteps = uint64_t{1} << 32;
constexpr uint64_t kStepsDecode = 4;
constexpr uint64_t kStepsByteRow = 1;
constexpr uint64_t kStepsTrueColour = 4;
constexpr uint64_t kStepsPacked = 20;
constexpr uint64_t kStepsRestore = 2;
constexpr uint64_t kStepsRestoreTrueColour = 8;
constexpr const char* kTextWorkSteps = "GIF: work limit exceeded (too many large frames to compose)";
constexpr const char* kTextMemory = "RASTER_MAX_MEMORY exceeded";

bool SameTable(const CRasterGIF::tag_TabCol* a, const CRasterGIF::tag_TabCol* b)
{
    if (!a || !b)
        return a == b;
    return a->sogct == b->sogct &&
           std::memcmp(a->paleta, b->paleta, sizeof(CRaster::rgb_color) * static_cast<size_t>(a->sogct)) == 0;
}

bool IsLoopApplication(const uint8_t* ident)
{
    return std::memcmp(ident, "NETSCAPE2.0", 11) == 0 || std::memcmp(ident, "ANIMEXTS1.0", 11) == 0;
}

} // namespace

// The block structure after the screen descriptor and the global colour
// table: extensions are taken in on the way, image descriptors and their
// colour tables handed out one frame at a time. Decoding and frame counting
// both walk the file with this class, so they agree on where every block
// begins and where the file ends.
class CRasterGIF::BlockWalker {
public:
    struct Frame {
        tag_image desc{};
        // Not empty and inside the screen; other frames are passed over.
        bool inside = false;
        // The graphic control block that precedes the frame (zero if none).
        tag_gifgce gce{};
        int32_t transIndex = -1;
        int32_t disposal = 0;
        // The colour table in force, or null when the file has none.
        const tag_TabCol* table = nullptr;
    };

    BlockWalker(Reader& in, const tag_dscgif& screen, const tag_TabCol* global)
        : m_in(in), m_screen(screen), m_global(global)
    {
    }

    // Reads up to the next image descriptor and its local colour table; the
    // reader is left at the frame's image data. False at the trailer, at
    // the end of the input, at a damaged extension and at a truncated
    // descriptor or table: the file ends there.
    bool Next(Frame& frame);

    // Passes over the image data of the frame just handed out.
    void SkipImageData()
    {
        if (m_in.Get() >= 0)
            m_in.SkipSubBlocks();
    }

    const char* Comment() const { return m_comment; }
    int32_t Loops() const { return m_loops; }

private:
    bool Extension();

    Reader& m_in;
    const tag_dscgif& m_screen;
    const tag_TabCol* m_global;
    // The last local table read; frames without a table of their own use
    // the global one, or this one in a file without a global table.
    tag_TabCol m_local{};
    bool m_haveLocal = false;
    tag_gifgce m_gce{};
    bool m_haveGce = false;
    bool m_prevWasZero = true;
    bool m_ended = false;
    char m_comment[256] = {};
    int32_t m_loops = 0;
};

bool CRasterGIF::BlockWalker::Next(Frame& frame)
{
    while (!m_ended) {
        const int c = m_in.Get();
        if (c < 0)
            break;
        // Stray bytes between blocks are passed over; a block starts at
        // the first byte or after a zero.
        if (!m_prevWasZero && c != 0)
            continue;
        if (c == '!') {
            if (!Extension())
                break;
            continue;
        }
        if (c == ';')
            break;
        if (c != ',') {
            m_prevWasZero = c == 0;
            continue;
        }

        uint8_t d[9];
        if (!m_in.Read(d, sizeof(d)))
            break;
        frame = Frame{};
        frame.desc = tag_image{Le16(d), Le16(d + 2), Le16(d + 4), Le16(d + 6), d[8]};
        const tag_image& desc = frame.desc;
        frame.inside = desc.w > 0 && desc.h > 0 && desc.l + desc.w <= m_screen.scrwidth &&
                       desc.t + desc.h <= m_screen.scrheight;
        if (desc.pf & 0x80) {
            const int entries = 2 << (desc.pf & 7);
            if (frame.inside) {
                if (!m_in.Read(reinterpret_cast<uint8_t*>(m_local.paleta), 3u * entries))
                    break;
                m_local.sogct = entries;
                m_local.colres = entries;
                m_haveLocal = true;
                frame.table = &m_local;
            } else if (!m_in.Skip(3u * entries)) {
                break;
            }
        }
        if (!frame.table)
            frame.table = m_global ? m_global : m_haveLocal ? &m_local : nullptr;
        // A graphic control block belongs to the one frame after it.
        if (m_haveGce) {
            frame.gce = m_gce;
            frame.transIndex = (m_gce.flags & 1) ? m_gce.transpcolindex : -1;
            frame.disposal = (m_gce.flags >> 2) & 7;
            m_haveGce = false;
        }
        return true;
    }
    m_ended = true;
    return false;
}

bool CRasterGIF::BlockWalker::Extension()
{
    const int label = m_in.Get();
    if (label < 0)
        return false;
    switch (label) {
    case 0xF9: {
        const int size = m_in.Get();
        uint8_t rec[4];
        if (size != 4 || !m_in.Read(rec, sizeof(rec)))
            return false;
        m_gce = tag_gifgce{rec[0], Le16(rec + 1), rec[3]};
        m_haveGce = true;
        break;
    }
    case 0xFE: {
        // The first sub-block is the comment; an empty one is the
        // extension's terminator.
        const int n = m_in.Get();
        if (n < 0)
            return false;
        const bool ok = m_in.Read(reinterpret_cast<uint8_t*>(m_comment), static_cast<size_t>(n));
        m_comment[ok ? n : 0] = '\0';
        if (!ok)
            return false;
        if (n == 0)
            return true;
        break;
    }
    case 0xFF: {
        uint8_t ident[11];
        if (m_in.Get() != 11 || !m_in.Read(ident, sizeof(ident)))
            return false;
        const int n = m_in.Get();
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        uint8_t data[255];
        if (!m_in.Read(data, static_cast<size_t>(n)))
            return false;
        // Only the animation loop block carries a loop count.
        if (IsLoopApplication(ident) && n >= 3 && data[0] == 1)
            m_loops = data[1] + 256 * data[2];
        break;
    }
    case 0x01:
        // A plain text block is drawn in place of a frame and takes the
        // graphic control block before it.
        m_haveGce = false;
        break;
    default:
        break;
    }
    m_in.SkipSubBlocks();
    return true;
}

// What composing a run of frames takes, gathered while counting.
struct CRasterGIF::FrameSurvey {
    struct Span {
        int32_t frames = 0;
        // Every frame is drawn with the first frame's colour table.
        bool sameTables = true;
        int32_t transparentFrames = 0;
        // Every transparent frame has the first one's transparent index.
        bool oneTransIndex = true;
        int32_t transIndex = -1;
        // Area of the frames' rectangles, and of those disposed of by
        // restoring what was under them (3) or the background (2).
        uint64_t pixels = 0;
        uint64_t restorePixels = 0;
        uint64_t fillPixels = 0;
        // Input read from the first block to the end of the last frame.
        uint64_t bytes = 0;

        // The frames fit one palette: one colour table, and either no
        // transparency or the same transparent index in every frame, so that
        // this index never stands for an opaque pixel.
        bool Paletted() const
        {
            return sameTables && (transparentFrames == 0 || (transparentFrames == frames && oneTransIndex));
        }
    };

    int32_t count = 0;
    tag_image first{};
    // Entries of the first frame's colour table (0: none).
    int32_t firstEntries = 0;
    // Frames 0 to the requested one, and all frames.
    Span upToFrame;
    Span all;
};

CRasterGIF::FrameSurvey CRasterGIF::get_num_frames(Reader& in, const tag_dscgif& screen, const tag_TabCol* global,
                                                   int32_t frame)
{
    FrameSurvey survey;
    FrameSurvey::Span span;
    const int64_t start = in.Tell();
    BlockWalker walk(in, screen, global);
    BlockWalker::Frame f;
    tag_TabCol firstTable{};
    bool firstHasTable = false;
    while (walk.Next(f)) {
        walk.SkipImageData();
        if (!f.inside)
            continue;
        if (span.frames == 0) {
            survey.first = f.desc;
            survey.firstEntries = f.table ? f.table->sogct : 0;
            firstHasTable = f.table != nullptr;
            if (f.table)
                firstTable = *f.table;
        } else if (!SameTable(f.table, firstHasTable ? &firstTable : nullptr)) {
            span.sameTables = false;
        }
        if (f.transIndex >= 0) {
            if (span.transparentFrames == 0)
                span.transIndex = f.transIndex;
            else if (f.transIndex != span.transIndex)
                span.oneTransIndex = false;
            ++span.transparentFrames;
        }
        ++span.frames;
        const uint64_t area = static_cast<uint64_t>(f.desc.w) * f.desc.h;
        span.pixels += area;
        if (f.disposal == 3)
            span.restorePixels += area;
        else if (f.disposal == 2)
            span.fillPixels += area;
        span.bytes = static_cast<uint64_t>(in.Tell() - start);
        if (survey.count == frame)
            survey.upToFrame = span;
        ++survey.count;
    }
    survey.all = span;
    return survey;
}

// The picture the frames are composed on, as a viewer shows it: a frame
// paints its opaque pixels in its own colours; before the next frame, its
// disposal method restores its rectangle to the background (2) or to what
// was there before it (3), or leaves it (0, 1).
class CRasterGIF::Canvas {
public:
    enum class Kind {
        // Palette image: every frame has the same colour table.
        Palette,
        // 24 bits (with an alpha plane when the file has transparency):
        // the frames' colour tables differ.
        TrueColour,
        // A true-colour picture cut into tiles: every frame is pasted whole.
        Tiles,
    };

    explicit Canvas(Kind kind) : m_kind(kind) {}

    Kind GetKind() const { return m_kind; }
    CRasterGIF& Image() { return m_image; }

    // A palette canvas of the first frame's depth and palette, cleared to
    // `background`.
    void StartPalette(const CRasterGIF& first, uint32_t width, uint32_t height, uint8_t background)
    {
        if (!m_image.Create(width, height, first.GetBpp(), 2))
            throw GifFailure{kTextMemory};
        // A new image is all zero already.
        if (background)
            m_image.Clear(background);
        m_image.SetPalette(first.GetPalette(), std::min(first.GetNumColors(), m_image.GetNumColors()));
        m_bgIndex = background;
    }

    // A 24-bit canvas filled with the background colour, fully transparent
    // when `transparent`.
    void StartTrueColour(uint32_t width, uint32_t height, RGBQUAD background, bool transparent)
    {
        if (!m_image.Create(width, height, 24, 2))
            throw GifFailure{kTextMemory};
        m_bgColour = background;
        m_bgColour.rgbReserved = 0;
        if (transparent) {
            if (!m_image.AlphaCreate())
                throw GifFailure{kTextMemory};
            std::memset(m_image.AlphaGetPointer(), 0, static_cast<size_t>(width) * height);
        }
        if (background.rgbBlue || background.rgbGreen || background.rgbRed)
            FillColour(tag_image{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0});
    }

    // Paints the frame (this decoder's image of it) at its place; pixels of
    // its transparent index are left out, except on a tiled picture.
    void Paint(const CRasterGIF& frame, const tag_image& desc, int32_t transIndex)
    {
        if (m_kind == Kind::Tiles)
            transIndex = -1;
        std::vector<uint8_t> line(desc.w);
        const bool byteRows = m_image.GetBpp() == 8;
        uint8_t lut[256][3] = {};
        if (m_image.GetBpp() == 24) {
            for (int i = 0; i < 256; ++i) {
                const RGBQUAD c = frame.GetPaletteColor(static_cast<uint8_t>(i));
                lut[i][0] = c.rgbBlue;
                lut[i][1] = c.rgbGreen;
                lut[i][2] = c.rgbRed;
            }
        }
        for (int32_t r = 0; r < desc.h; ++r) {
            FrameRow(frame, r, line.data());
            const int32_t y = CanvasRow(desc, r);
            if (m_image.GetBpp() == 24) {
                uint8_t* dst = m_image.GetBits(static_cast<uint32_t>(y)) + 3 * static_cast<size_t>(desc.l);
                uint8_t* a = m_image.AlphaIsValid() ? m_image.AlphaGetPointer(desc.l, y) : nullptr;
                for (int32_t x = 0; x < desc.w; ++x) {
                    const uint8_t p = line[static_cast<size_t>(x)];
                    if (p == transIndex)
                        continue;
                    std::memcpy(dst + 3 * x, lut[p], 3);
                    if (a)
                        a[x] = 255;
                }
            } else if (byteRows) {
                uint8_t* dst = m_image.GetBits(static_cast<uint32_t>(y)) + desc.l;
                for (int32_t x = 0; x < desc.w; ++x) {
                    const uint8_t p = line[static_cast<size_t>(x)];
                    if (p != transIndex)
                        dst[x] = p;
                }
            } else {
                for (int32_t x = 0; x < desc.w; ++x) {
                    const uint8_t p = line[static_cast<size_t>(x)];
                    if (p != transIndex)
                        m_image.SetPixelIndex(desc.l + x, y, p);
                }
            }
        }
    }

    // Keeps what lies under the frame's rectangle, for disposal method 3.
    void Save(const tag_image& desc)
    {
        m_saved.clear();
        m_savedAlpha.clear();
        const auto [x0, bytes] = RowBytes(desc);
        m_saved.resize(bytes * desc.h);
        for (int32_t r = 0; r < desc.h; ++r)
            std::memcpy(m_saved.data() + bytes * r, m_image.GetBits(CanvasRow(desc, r)) + x0, bytes);
        if (m_image.AlphaIsValid()) {
            m_savedAlpha.resize(static_cast<size_t>(desc.w) * desc.h);
            for (int32_t r = 0; r < desc.h; ++r)
                std::memcpy(m_savedAlpha.data() + static_cast<size_t>(desc.w) * r,
                            m_image.AlphaGetPointer(desc.l, CanvasRow(desc, r)), desc.w);
        }
    }

    // Applies the frame's disposal method before the next frame.
    void Dispose(const tag_image& desc, int32_t method)
    {
        if (m_kind == Kind::Tiles)
            return;
        if (method == 2) {
            if (m_image.GetBpp() == 24)
                FillColour(desc);
            else
                FillIndex(desc);
        } else if (method == 3) {
            const auto [x0, bytes] = RowBytes(desc);
            if (m_saved.size() != bytes * desc.h)
                return;
            for (int32_t r = 0; r < desc.h; ++r)
                std::memcpy(m_image.GetBits(CanvasRow(desc, r)) + x0, m_saved.data() + bytes * r, bytes);
            if (m_image.AlphaIsValid() && m_savedAlpha.size() == static_cast<size_t>(desc.w) * desc.h) {
                for (int32_t r = 0; r < desc.h; ++r)
                    std::memcpy(m_image.AlphaGetPointer(desc.l, CanvasRow(desc, r)),
                                m_savedAlpha.data() + static_cast<size_t>(desc.w) * r, desc.w);
            }
        }
    }

private:
    // Canvas row (counted from the bottom) of frame row r (from the top).
    uint32_t CanvasRow(const tag_image& desc, int32_t r) const
    {
        return m_image.GetHeight() - 1 - static_cast<uint32_t>(desc.t + r);
    }

    // First byte and byte count of the frame's columns in a canvas row;
    // bytes shared with neighbouring pixels are included whole.
    std::pair<size_t, size_t> RowBytes(const tag_image& desc) const
    {
        const uint64_t bpp = m_image.GetBpp();
        const uint64_t x0 = desc.l * bpp / 8;
        const uint64_t x1 = ((desc.l + desc.w) * bpp + 7) / 8;
        return {static_cast<size_t>(x0), static_cast<size_t>(x1 - x0)};
    }

    // Frame row r (from the top) as one palette index per pixel.
    static void FrameRow(const CRasterGIF& frame, int32_t r, uint8_t* out)
    {
        const int32_t w = static_cast<int32_t>(frame.GetWidth());
        const uint8_t* src = frame.GetBits(frame.GetHeight() - 1 - static_cast<uint32_t>(r));
        switch (frame.GetBpp()) {
        case 8: std::memcpy(out, src, static_cast<size_t>(w)); break;
        case 4:
            for (int32_t x = 0; x < w; ++x)
                out[x] = static_cast<uint8_t>((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
            break;
        default:
            for (int32_t x = 0; x < w; ++x)
                out[x] = static_cast<uint8_t>((src[x >> 3] >> (7 - (x & 7))) & 1);
            break;
        }
    }

    void FillIndex(const tag_image& desc)
    {
        for (int32_t r = 0; r < desc.h; ++r) {
            const uint32_t y = CanvasRow(desc, r);
            if (m_image.GetBpp() == 8) {
                std::memset(m_image.GetBits(y) + desc.l, m_bgIndex, desc.w);
                continue;
            }
            for (int32_t x = 0; x < desc.w; ++x)
                m_image.SetPixelIndex(desc.l + x, static_cast<int32_t>(y), m_bgIndex);
        }
    }

    void FillColour(const tag_image& desc)
    {
        const uint8_t bgr[3] = {m_bgColour.rgbBlue, m_bgColour.rgbGreen, m_bgColour.rgbRed};
        for (int32_t r = 0; r < desc.h; ++r) {
            const uint32_t y = CanvasRow(desc, r);
            uint8_t* dst = m_image.GetBits(y) + 3 * static_cast<size_t>(desc.l);
            for (int32_t x = 0; x < desc.w; ++x)
                std::memcpy(dst + 3 * x, bgr, 3);
            if (m_image.AlphaIsValid())
                std::memset(m_image.AlphaGetPointer(desc.l, static_cast<int32_t>(y)), 0, desc.w);
        }
    }

    Kind m_kind;
    CRasterGIF m_image;
    uint8_t m_bgIndex = 0;
    RGBQUAD m_bgColour{};
    std::vector<uint8_t> m_saved;
    std::vector<uint8_t> m_savedAlpha;
};

bool CRasterGIF::Decode(FILE* stream)
{
    if (!stream)
        return false;
    CRasterIOFile file(stream);
    return Decode(&file);
}

bool CRasterGIF::Decode(CRasterFile* stream)
{
    if (!stream) {
        SetLastError("GIF: no input stream");
        return false;
    }
    try {
        return DecodeFrames(stream);
    } catch (const GifFailure& failure) {
        SetLastError(failure.text);
    } catch (const std::bad_alloc&) {
        SetLastError("GIF: out of memory");
    } catch (...) {
        SetLastError("GIF: decoding failed");
    }
    Destroy();
    return false;
}

void CRasterGIF::SwapPixels(CRasterGIF& other)
{
    std::swap(dib, other.dib);
    std::swap(head, other.head);
    std::swap(info.effWidth, other.info.effWidth);
    std::swap(info.bits, other.info.bits);
    std::swap(alpha, other.alpha);
    std::swap(selection, other.selection);
    std::swap(layers, other.layers);
    std::swap(info.numLayers, other.info.numLayers);
    info.nearestValid = false;
    other.info.nearestValid = false;
}

void CRasterGIF::DecodeFrameImage(Reader& in, const tag_image& desc, const tag_TabCol* table, int32_t transIndex)
{
    const int entries = table ? table->sogct : 0;
    if (!Create(desc.w, desc.h, static_cast<uint32_t>(TableBpp(entries)), 2))
        throw GifFailure{kTextMemory};
    if (table) {
        rgb_color pal[256] = {};
        std::copy(table->paleta, table->paleta + entries, pal);
        if (transIndex != -1) {
            for (int i = entries; i < 256; ++i)
                pal[i] = rgb_color{255, 255, 255};
            SetPalette(pal, 256);
        } else {
            SetPalette(pal, static_cast<uint32_t>(entries));
        }
    }
    CImageIterator iter(this);
    iter.StartAtTop();
    m_interlaced = (desc.pf & 0x40) != 0;
    m_iypos = 0;
    m_istep = 8;
    m_ipass = 0;
    m_iheight = desc.h;
    decoder(in, iter, desc.w);
}

bool CRasterGIF::DecodeFrames(CRasterFile* stream)
{
    // Nothing of an earlier decode carries over into this one.
    ResetDecodeInfo();
    m_gce = tag_gifgce{};
    m_comment[0] = '\0';
    m_loops = 0;
    m_disposal = 0;

    Reader in(stream);
    uint8_t raw[13];
    if (!in.Read(raw, sizeof(raw)) || std::memcmp(raw, "GIF8", 4) != 0)
        throw GifFailure{"GIF: not a GIF file"};
    tag_dscgif screen{};
    std::memcpy(screen.header, raw, 6);
    screen.scrwidth = Le16(raw + 6);
    screen.scrheight = Le16(raw + 8);
    screen.pflds = raw[10];
    screen.bcindx = raw[11];
    screen.pxasrat = raw[12];

    if (info.escape == -1) {
        // Only the dimensions are wanted.
        head.biWidth = screen.scrwidth;
        head.biHeight = screen.scrheight;
        return true;
    }

    tag_TabCol globalTable{};
    const tag_TabCol* global = nullptr;
    if (screen.pflds & 0x80) {
        globalTable.sogct = 2 << (screen.pflds & 7);
        globalTable.colres = globalTable.sogct;
        if (!in.Read(reinterpret_cast<uint8_t*>(globalTable.paleta), 3u * globalTable.sogct))
            throw GifFailure{"GIF: truncated colour table"};
        global = &globalTable;
    }

    const int64_t blocksStart = in.Tell();
    const FrameSurvey survey = get_num_frames(in, screen, global, info.frame);
    info.numFrames = survey.count;
    if (!in.Rewind(blocksStart))
        throw GifFailure{"GIF: cannot seek in the stream"};
    if (survey.count == 0)
        throw GifFailure{"GIF: no usable frame"};
    if (info.frame < 0 || info.frame >= survey.count)
        throw GifFailure{"GIF: frame out of range"};

    // A file without a global table whose first frame is smaller than the
    // screen both ways is a true-colour picture cut into tiles (as this
    // encoder writes one): all of its frames make the picture.
    const bool tiles = !global && survey.count > 1 && survey.first.w != screen.scrwidth &&
                       survey.first.h != screen.scrheight;
    const int32_t target = tiles ? survey.count - 1 : info.frame;
    const FrameSurvey::Span& span = tiles ? survey.all : survey.upToFrame;
    const uint64_t canvasPixels = static_cast<uint64_t>(screen.scrwidth) * screen.scrheight;
    if (span.pixels > kWorkCanvases * canvasPixels + kWorkPixelsPerByte * span.bytes)
        throw GifFailure{kTextWork};

    const Canvas::Kind kind = tiles             ? Canvas::Kind::Tiles
                              : span.Paletted() ? Canvas::Kind::Palette
                                                : Canvas::Kind::TrueColour;
    // What the frames really cost on this canvas, counted before any is
    // decoded.
    const bool packed = kind == Canvas::Kind::Palette && TableBpp(survey.firstEntries) < 8;
    const uint64_t paint = kind != Canvas::Kind::Palette ? kStepsTrueColour : packed ? kStepsPacked : kStepsByteRow;
    const uint64_t restore = kind == Canvas::Kind::TrueColour ? kStepsRestoreTrueColour : kStepsRestore;
    const uint64_t disposal = kind == Canvas::Kind::Tiles ? 0 : span.restorePixels * restore + span.fillPixels * paint;
    if (canvasPixels + span.pixels * (kStepsDecode + paint) + disposal > kMaxWorkSteps)
        throw GifFailure{kTextWorkSteps};
    const bool transparent = span.transparentFrames > 0;
    Canvas canvas(kind);
    bool ownCanvas = false;
    BlockWalker walk(in, screen, global);
    BlockWalker::Frame f;
    BlockWalker::Frame shown;
    int32_t frameCounter = 0;
    bool decodedAny = false;

    while (frameCounter <= target) {
        if (info.escape > 0)
            throw GifFailure{"GIF: decoding cancelled"};
        if (!walk.Next(f))
            break;
        if (!f.inside) {
            walk.SkipImageData();
            continue;
        }
        DecodeFrameImage(in, f.desc, f.table, f.transIndex);
        if (info.escape != 0)
            throw GifFailure{"GIF: decoding cancelled"};
        decodedAny = true;
        shown = f;
        const bool last = frameCounter == target;

        if (frameCounter == 0) {
            const bool coversScreen = f.desc.l == 0 && f.desc.t == 0 && f.desc.w == screen.scrwidth &&
                                      f.desc.h == screen.scrheight;
            if (kind == Canvas::Kind::Palette && last && coversScreen) {
                // The first frame covers the screen and is all that is
                // shown: it is the picture.
                ownCanvas = true;
                break;
            }
            if (kind == Canvas::Kind::Palette) {
                // A single frame's canvas keeps the clear value it always
                // had (its graphic control block's index); an animation
                // starts on its background.
                uint8_t background = 0;
                if (survey.count == 1)
                    background = f.gce.transpcolindex;
                else if (transparent)
                    background = static_cast<uint8_t>(span.transIndex);
                else if (f.table && screen.bcindx < f.table->sogct)
                    background = screen.bcindx;
                canvas.StartPalette(*this, screen.scrwidth, screen.scrheight, background);
            } else {
                RGBQUAD background{};
                if (kind == Canvas::Kind::TrueColour && global && screen.bcindx < global->sogct) {
                    const rgb_color& c = global->paleta[screen.bcindx];
                    background = RGBQUAD{c.b, c.g, c.r, 0};
                }
                canvas.StartTrueColour(screen.scrwidth, screen.scrheight, background,
                                       kind == Canvas::Kind::TrueColour && transparent);
            }
        }

        if (!last && f.disposal == 3)
            canvas.Save(f.desc);
        canvas.Paint(*this, f.desc, f.transIndex);
        if (!last)
            canvas.Dispose(f.desc, f.disposal);
        ++frameCounter;
    }
    in.Settle();

    if (!decodedAny)
        throw GifFailure{"GIF: no usable frame"};

    // The shown frame's own attributes; the comment and loop count as far
    // as the file was read.
    m_gce = shown.gce;
    m_disposal = shown.disposal;
    info.frameDelay = shown.gce.delaytime;
    std::memcpy(m_comment, walk.Comment(), sizeof(m_comment));
    m_loops = walk.Loops();
    if (ownCanvas) {
        info.transIndex = shown.transIndex;
        return true;
    }

    // The last frame decoded is still this image: its palette gives a tiled
    // picture's transparent colour.
    const RGBQUAD lastTransColour =
        shown.transIndex >= 0 ? GetPaletteColor(static_cast<uint8_t>(shown.transIndex)) : RGBQUAD{};
    SwapPixels(canvas.Image());
    switch (kind) {
    case Canvas::Kind::Palette: info.transIndex = transparent ? span.transIndex : -1; break;
    case Canvas::Kind::TrueColour: info.transIndex = -1; break;
    case Canvas::Kind::Tiles:
        // Transparent pixels of the tiles were pasted in their colour; that
        // colour marks them.
        if (shown.transIndex >= 0) {
            info.transColor = lastTransColour;
            info.transIndex = 0;
        }
        break;
    }
    return true;
}

namespace {

// The decoder's string table. Every entry is a prefix code plus one pixel;
// its length and first pixel are kept beside it, so a string can be written
// straight to its place in the output row, last pixel first.
struct LzwTable {
    std::array<uint16_t, kMaxCodes> prefix;
    std::array<uint8_t, kMaxCodes> suffix;
    std::array<uint8_t, kMaxCodes> first;
    std::array<uint16_t, kMaxCodes> length;

    // Writes the string of `code` backwards, ending just before `end`.
    // Entries only ever point to lower codes, so the walk ends at a literal
    // after exactly length[code] steps.
    void WriteBackwards(int code, uint8_t* end, int firstFree) const
    {
        while (code >= firstFree) {
            *--end = suffix[static_cast<size_t>(code)];
            code = prefix[static_cast<size_t>(code)];
        }
        *--end = suffix[static_cast<size_t>(code)];
    }
};

} // namespace

// Data sub-blocks of one frame, read a whole block at a time and handed out
// as codes of the current width, least significant bits first.
class CRasterGIF::CodeReader {
public:
    explicit CodeReader(Reader& in) : m_in(in) {}

    // The next code, or -1 at the end of the data (terminator, short read).
    int Next(int codeSize)
    {
        while (m_bitCount < codeSize) {
            if (m_pos == m_len && !NextBlock())
                return -1;
            m_bits |= static_cast<uint32_t>(m_block[m_pos++]) << m_bitCount;
            m_bitCount += 8;
        }
        const int code = static_cast<int>(m_bits & ((1u << codeSize) - 1));
        m_bits >>= codeSize;
        m_bitCount -= codeSize;
        return code;
    }

    // True when the zero-length block that ends the data has been read.
    bool Terminated() const { return m_terminated; }

private:
    bool NextBlock()
    {
        if (m_terminated)
            return false;
        const int n = m_in.Get();
        if (n <= 0) {
            m_terminated = n == 0;
            return false;
        }
        m_len = m_in.ReadSome(m_block.data(), static_cast<size_t>(n));
        m_pos = 0;
        return m_len > 0;
    }

    Reader& m_in;
    std::array<uint8_t, 255> m_block{};
    size_t m_len = 0;
    size_t m_pos = 0;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    bool m_terminated = false;
};

int32_t CRasterGIF::decoder(Reader& in, CImageIterator& iter, int32_t linewidth)
{
    int32_t badCodes = 0;
    const int size = in.Get();
    if (size < 0)
        return badCodes;
    if (size < 2 || size > 9) {
        // Not a code size this decoder can follow: the frame would have no
        // pixels, so the file is refused rather than shown wrong.
        throw GifFailure{kTextCodeSize};
    }
    if (linewidth <= 0)
        return badCodes;

    const int clear = 1 << size;
    const int end = clear + 1;
    const int firstFree = clear + 2;
    int codeSize = size + 1;
    int topSlot = 1 << codeSize;
    int nextSlot = firstFree;

    auto table = std::make_unique<LzwTable>();
    for (int i = 0; i < clear; ++i) {
        table->suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        table->first[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        table->length[static_cast<size_t>(i)] = 1;
    }
    // A string longer than what is left of the row is built here and then
    // copied across the row ends.
    std::array<uint8_t, kMaxCodes + 1> spill;
    std::vector<uint8_t> line(static_cast<size_t>(linewidth) + 1);
    uint8_t* const lineStart = line.data();
    int32_t lineLen = 0;
    bool stop = false;

    // Completes rows from `pixels`; false once the frame has no rows left.
    const auto emitAcrossRows = [&](const uint8_t* pixels, int n) {
        while (n > 0) {
            const int k = std::min(n, linewidth - lineLen);
            std::memcpy(lineStart + lineLen, pixels, static_cast<size_t>(k));
            lineLen += k;
            pixels += k;
            n -= k;
            if (lineLen == linewidth) {
                lineLen = 0;
                if (out_line(iter, lineStart, linewidth) < 0)
                    return false;
            }
        }
        return true;
    };

    CodeReader codes(in);
    int oldCode = -1;
    while (!stop) {
        int code = codes.Next(codeSize);
        if (code < 0 || code == end)
            break;
        if (code == clear) {
            codeSize = size + 1;
            topSlot = 1 << codeSize;
            nextSlot = firstFree;
            oldCode = -1;
            continue;
        }
        if (oldCode < 0) {
            // First code after a clear: a single pixel.
            if (code >= nextSlot)
                code = 0;
            oldCode = code;
            const uint8_t pixel = table->suffix[static_cast<size_t>(code)];
            if (!emitAcrossRows(&pixel, 1))
                stop = true;
            continue;
        }
        // A code beyond the next free slot cannot have been written by an
        // encoder: the frame's data ends here.
        if (code > nextSlot) {
            ++badCodes;
            break;
        }

        // The string of `code`; for the code being defined right now, the
        // previous string followed by its own first pixel.
        const bool pending = code == nextSlot;
        const int base = pending ? oldCode : code;
        const int length = table->length[static_cast<size_t>(base)] + (pending ? 1 : 0);
        const uint8_t firstPixel = table->first[static_cast<size_t>(base)];

        if (length <= linewidth - lineLen) {
            uint8_t* stringEnd = lineStart + lineLen + length;
            if (pending)
                *--stringEnd = firstPixel;
            table->WriteBackwards(base, stringEnd, firstFree);
            lineLen += length;
            if (lineLen == linewidth) {
                lineLen = 0;
                if (out_line(iter, lineStart, linewidth) < 0)
                    stop = true;
            }
        } else {
            uint8_t* stringEnd = spill.data() + length;
            if (pending)
                *--stringEnd = firstPixel;
            table->WriteBackwards(base, stringEnd, firstFree);
            if (!emitAcrossRows(spill.data(), length))
                stop = true;
        }

        if (nextSlot < topSlot && nextSlot < kMaxCodes) {
            const auto slot = static_cast<size_t>(nextSlot);
            table->prefix[slot] = static_cast<uint16_t>(oldCode);
            table->suffix[slot] = firstPixel;
            table->first[slot] = table->first[static_cast<size_t>(oldCode)];
            table->length[slot] = static_cast<uint16_t>(table->length[static_cast<size_t>(oldCode)] + 1);
            ++nextSlot;
        }
        if (nextSlot >= topSlot && codeSize < kMaxCodeBits) {
            topSlot <<= 1;
            ++codeSize;
        }
        oldCode = code;
    }
    if (lineLen > 0 && !stop)
        out_line(iter, lineStart, lineLen);

    // Resume after the frame's data: any further sub-blocks up to the
    // terminator.
    if (!codes.Terminated())
        in.SkipSubBlocks();
    return badCodes;
}

int32_t CRasterGIF::out_line(CImageIterator& iter, uint8_t* pixels, int32_t linelen)
{
    const uint32_t bpp = GetBpp();
    if (bpp < 8) {
        // Pack in place: byte x * bpp / 8 never lies after pixel x.
        uint8_t acc = 0;
        const int perByte = 8 / static_cast<int>(bpp);
        for (int32_t x = 0; x < linelen; ++x) {
            const int slot = x % perByte;
            if (slot == 0)
                acc = 0;
            if (bpp == 4)
                acc = static_cast<uint8_t>(acc | ((pixels[x] & 0x0F) << (slot == 0 ? 4 : 0)));
            else
                acc = static_cast<uint8_t>(acc | ((pixels[x] & 1) << (7 - slot)));
            pixels[x / perByte] = acc;
        }
        linelen = static_cast<int32_t>((static_cast<int64_t>(linelen) * bpp + 7) / 8);
    }
    linelen = std::min<int32_t>(linelen, static_cast<int32_t>(GetEffWidth()));

    if (!m_interlaced) {
        if (!iter.IsInside())
            return -1;
        iter.StoreRow(pixels, linelen);
        iter.StepDown();
        return 0;
    }

    // Interlaced rows: passes start at rows 0, 4, 2, 1 with steps 8, 8, 4, 2.
    static constexpr int32_t kStart[4] = {0, 4, 2, 1};
    static constexpr int32_t kStep[4] = {8, 8, 4, 2};
    if (m_ipass >= 4)
        return -1;
    const int32_t row = m_iheight - m_iypos - 1;
    if (row >= 0 && row < static_cast<int32_t>(GetHeight())) {
        iter.SetY(row);
        iter.StoreRow(pixels, linelen);
    }
    m_iypos += m_istep;
    while (m_iypos >= m_iheight && m_ipass < 4) {
        ++m_ipass;
        if (m_ipass < 4) {
            m_iypos = kStart[m_ipass];
            m_istep = kStep[m_ipass];
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Encoding

bool CRasterGIF::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

bool CRasterGIF::Encode(FILE* stream, CRaster** images, uint32_t count, bool localColorTables)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr, images, count, localColorTables);
}

bool CRasterGIF::Encode(CRasterFile* stream)
{
    if (EncodeSafeCheck(stream))
        return false;
    try {
        if (GetWidth() > 0xFFFF || GetHeight() > 0xFFFF)
            throw GifFailure{"GIF: image too large for the format"};
        Writer out(stream);
        if (GetBpp() > 8) {
            EncodeRGB(out);
        } else {
            EncodeHeader(out);
            EncodeExtension(out);
            EncodeComment(out);
            EncodeBody(out, false);
            out.Byte(';');
        }
        out.Finish();
        return true;
    } catch (const GifFailure& failure) {
        SetLastError(failure.text);
    } catch (const std::bad_alloc&) {
        SetLastError("GIF: out of memory");
    } catch (...) {
        SetLastError(kTextWrite);
    }
    return false;
}

bool CRasterGIF::Encode(CRasterFile* stream, CRaster** images, uint32_t count, bool localColorTables)
{
    try {
        return EncodeFrames(stream, images, count, localColorTables);
    } catch (const GifFailure& failure) {
        SetLastError(failure.text);
    } catch (const std::bad_alloc&) {
        SetLastError("GIF: out of memory");
    } catch (...) {
        SetLastError(kTextWrite);
    }
    return false;
}

bool CRasterGIF::EncodeFrames(CRasterFile* stream, CRaster** images, uint32_t count, bool localColorTables)
{
    if (!stream)
        throw GifFailure{"invalid file pointer"};
    if (!images || count == 0 || !images[0])
        throw GifFailure{"multipage GIF, no images!"};
    for (uint32_t i = 0; i < count; ++i) {
        if (!images[i])
            throw GifFailure{"Bad image pointer"};
        // Every page is written with its palette; true-colour pages would
        // need a conversion this encoder does not make.
        if (!images[i]->IsValid() || images[i]->GetBpp() > 8)
            throw GifFailure{"multipage GIF, every page must be a palette image"};
        if (images[i]->GetWidth() > 0xFFFF || images[i]->GetHeight() > 0xFFFF)
            throw GifFailure{"GIF: image too large for the format"};
    }

    Writer out(stream);
    CRasterGIF first;
    first.Ghost(images[0]);
    first.EncodeHeader(out);
    if (m_loops != 1) {
        first.m_loops = std::max(m_loops - 1, 0);
        first.EncodeLoopExtension(out);
    }
    first.m_disposal = m_disposal;
    first.EncodeExtension(out);
    std::memcpy(first.m_comment, m_comment, sizeof(m_comment));
    first.EncodeComment(out);
    first.EncodeBody(out, false);

    for (uint32_t i = 1; i < count; ++i) {
        CRasterGIF page;
        page.Ghost(images[i]);
        page.m_disposal = m_disposal;
        page.EncodeExtension(out);
        page.EncodeBody(out, localColorTables);
    }
    out.Byte(';');
    out.Finish();
    return true;
}

void CRasterGIF::EncodeHeader(Writer& out)
{
    out.Bytes("GIF89a", 6);
    out.Word(GetWidth());
    out.Word(GetHeight());
    const uint32_t bpp = GetBpp();
    if (GetPalette()) {
        out.Byte(static_cast<uint8_t>(0x80 | ((bpp - 1) << 5) | (bpp - 1)));
        out.Byte(0);
        out.Byte(0);
        const RGBQUAD* pal = GetPalette();
        for (uint32_t i = 0; i < GetNumColors(); ++i) {
            const uint8_t rgb[3] = {pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
            out.Bytes(rgb, 3);
        }
    } else {
        out.Byte(0x11);
        out.Byte(0);
        out.Byte(0);
    }
}

void CRasterGIF::EncodeLoopExtension(Writer& out)
{
    out.Byte('!');
    out.Byte(0xFF);
    out.Byte(11);
    out.Bytes("NETSCAPE2.0", 11);
    out.Byte(3);
    out.Byte(1);
    out.Word(static_cast<uint32_t>(m_loops));
    out.Byte(0);
}

void CRasterGIF::EncodeExtension(Writer& out)
{
    out.Byte('!');
    out.Byte(0xF9);
    out.Byte(4);
    uint8_t flags = static_cast<uint8_t>((m_disposal & 7) << 2);
    if (info.transIndex != -1)
        flags |= 1;
    out.Byte(flags);
    out.Word(info.frameDelay & 0xFFFF);
    out.Byte(static_cast<uint8_t>(info.transIndex & 0xFF));
    out.Byte(0);
}

void CRasterGIF::EncodeComment(Writer& out)
{
    const size_t n = strnlen(m_comment, 255);
    if (n == 0)
        return;
    out.Byte('!');
    out.Byte(0xFE);
    out.Byte(static_cast<uint8_t>(n));
    out.Bytes(m_comment, n);
    out.Byte(0);
}

void CRasterGIF::EncodeBody(Writer& out, bool localColorMap)
{
    const uint32_t bpp = GetBpp();
    m_curx = 0;
    m_cury = static_cast<int32_t>(GetHeight()) - 1;
    m_countDown = static_cast<int64_t>(GetWidth()) * GetHeight();

    out.Byte(',');
    out.Word(static_cast<uint32_t>(info.xOffset));
    out.Word(static_cast<uint32_t>(info.yOffset));
    out.Word(GetWidth());
    out.Word(GetHeight());
    if (localColorMap && GetPalette()) {
        out.Byte(static_cast<uint8_t>(0x80 | (bpp - 1)));
        const RGBQUAD* pal = GetPalette();
        for (uint32_t i = 0; i < GetNumColors(); ++i) {
            const uint8_t rgb[3] = {pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
            out.Bytes(rgb, 3);
        }
    } else {
        out.Byte(0);
    }
    const int32_t initCodeSize = std::max<int32_t>(static_cast<int32_t>(bpp), 2);
    out.Byte(static_cast<uint8_t>(initCodeSize));
    switch (GetCodecOption(2)) {
    case kCompressNone: compressNONE(initCodeSize + 1, out); break;
    case kCompressRLE: compressRLE(initCodeSize + 1, out); break;
    default: compressLZW(initCodeSize + 1, out); break;
    }
}

int32_t CRasterGIF::GifNextPixel()
{
    if (m_countDown <= 0)
        return -1;
    --m_countDown;
    const int32_t r = GetPixelIndex(m_curx, m_cury);
    if (++m_curx == static_cast<int32_t>(GetWidth())) {
        m_curx = 0;
        --m_cury;
    }
    return r;
}

void CRasterGIF::compressNONE(int32_t initBits, Writer& out)
{
    CodeWriter codes(out, initBits, 254);
    codes.Emit(codes.Clear());
    for (int32_t c = GifNextPixel(); c >= 0; c = GifNextPixel()) {
        codes.Emit(c);
        // Start over before the decoder's table is full, so every code keeps
        // its own meaning.
        if (codes.NextSlot() >= kMaxCodes - 1)
            codes.Emit(codes.Clear());
    }
    codes.Finish();
}

void CRasterGIF::compressLZW(int32_t initBits, Writer& out)
{
    CodeWriter codes(out, initBits, 254);
    std::vector<int32_t> htab(kHashSize, -1);
    std::vector<uint16_t> codetab(kHashSize, 0);
    int shift = 0;
    for (int32_t fcode = kHashSize; fcode < 65536; fcode *= 2)
        ++shift;
    shift = 8 - shift;

    int32_t freeEnt = codes.First();
    codes.Emit(codes.Clear());
    int32_t ent = GifNextPixel();
    if (ent < 0) {
        codes.Finish();
        return;
    }
    for (int32_t c = GifNextPixel(); c >= 0; c = GifNextPixel()) {
        const int32_t fcode = (c << kMaxCodeBits) + ent;
        int32_t i = (c << shift) ^ ent;
        bool found = false;
        if (htab[static_cast<size_t>(i)] == fcode) {
            found = true;
        } else if (htab[static_cast<size_t>(i)] >= 0) {
            const int32_t disp = i == 0 ? 1 : kHashSize - i;
            do {
                i -= disp;
                if (i < 0)
                    i += kHashSize;
                if (htab[static_cast<size_t>(i)] == fcode) {
                    found = true;
                    break;
                }
            } while (htab[static_cast<size_t>(i)] >= 0);
        }
        if (found) {
            ent = codetab[static_cast<size_t>(i)];
            continue;
        }
        codes.Emit(ent);
        ent = c;
        if (freeEnt < kMaxCodes) {
            codetab[static_cast<size_t>(i)] = static_cast<uint16_t>(freeEnt++);
            htab[static_cast<size_t>(i)] = fcode;
        } else {
            std::fill(htab.begin(), htab.end(), -1);
            freeEnt = codes.First();
            codes.Emit(codes.Clear());
        }
    }
    codes.Emit(ent);
    codes.Finish();
}

// Run-length compression that needs no dictionary search: a run of one
// pixel value is written as a literal followed by codes that each lengthen
// the previous string by one pixel (the decoder builds them itself), and the
// run strings already in the decoder's table are reused for later runs.
void CRasterGIF::compressRLE(int32_t initBits, Writer& out)
{
    CodeWriter codes(out, initBits, 255);
    // For each pixel value, the table code of its run of each length.
    std::array<std::vector<uint16_t>, 256> runCodes;
    std::vector<int> touched;
    int prevPixel = -1;
    int prevLength = 0;

    const auto reset = [&]() {
        for (int p : touched)
            runCodes[static_cast<size_t>(p)].clear();
        touched.clear();
        prevPixel = -1;
        prevLength = 0;
    };
    const auto record = [&](int pixel, int length, int code) {
        auto& table = runCodes[static_cast<size_t>(pixel)];
        if (table.empty())
            touched.push_back(pixel);
        if (table.size() <= static_cast<size_t>(length))
            table.resize(static_cast<size_t>(length) + 1, 0);
        if (table[static_cast<size_t>(length)] == 0)
            table[static_cast<size_t>(length)] = static_cast<uint16_t>(code);
    };
    const auto flushRun = [&](int pixel, int64_t count) {
        while (count > 0) {
            if (codes.NextSlot() >= kMaxCodes - 2) {
                codes.Emit(codes.Clear());
                reset();
            }
            int length = 1;
            int code = pixel;
            const auto& table = runCodes[static_cast<size_t>(pixel)];
            const int64_t longest = std::min<int64_t>(count, static_cast<int64_t>(table.size()) - 1);
            for (int64_t l = longest; l >= 2; --l) {
                if (table[static_cast<size_t>(l)] != 0) {
                    length = static_cast<int>(l);
                    code = table[static_cast<size_t>(l)];
                    break;
                }
            }
            // Lengthen the previous run string by one pixel: the decoder
            // reads the next free code as the previous string plus its
            // first pixel.
            if (prevPixel == pixel && !codes.AfterClear() && prevLength + 1 <= count && prevLength + 1 > length) {
                length = prevLength + 1;
                code = codes.NextSlot();
            }
            const int slot = codes.NextSlot();
            const bool addsEntry = !codes.AfterClear() && slot < kMaxCodes;
            codes.Emit(code);
            if (addsEntry && prevPixel == pixel)
                record(pixel, prevLength + 1, slot);
            prevPixel = pixel;
            prevLength = length;
            count -= length;
        }
    };

    codes.Emit(codes.Clear());
    int runPixel = -1;
    int64_t runLength = 0;
    for (int32_t c = GifNextPixel(); c >= 0; c = GifNextPixel()) {
        if (c == runPixel) {
            ++runLength;
            continue;
        }
        if (runLength > 0)
            flushRun(runPixel, runLength);
        runPixel = c;
        runLength = 1;
    }
    if (runLength > 0)
        flushRun(runPixel, runLength);
    codes.Finish();
}

void CRasterGIF::EncodeRGB(Writer& out)
{
    EncodeHeader(out);
    EncodeComment(out);
    const int32_t width = static_cast<int32_t>(GetWidth());
    const int32_t height = static_cast<int32_t>(GetHeight());
    constexpr int32_t kTileW = 17;
    constexpr int32_t kTileH = 15;
    for (int32_t top = 0; top < height; top += kTileH) {
        for (int32_t left = 0; left < width; left += kTileW) {
            const int32_t tw = std::min(kTileW, width - left);
            const int32_t th = std::min(kTileH, height - top);
            CRasterGIF tile;
            tile.CopyInfo(*this);
            if (!tile.Create(static_cast<uint32_t>(tw), static_cast<uint32_t>(th), 8, 2))
                throw GifFailure{"GIF: out of memory"};
            // Tile row j = 0 is its bottom row.
            const int32_t bottom = height - top - th;
            for (int32_t j = 0; j < th; ++j)
                for (int32_t i = 0; i < tw; ++i)
                    tile.SetPaletteColor(static_cast<uint8_t>(1 + kTileW * j + i),
                                         GetPixelColor(left + i, bottom + j, false));
            if (IsTransparent()) {
                tile.SetPaletteColor(0, GetTransColor());
                tile.info.transIndex = 0;
            } else {
                tile.info.transIndex = -1;
            }
            for (int32_t j = 0; j < th; ++j) {
                for (int32_t i = 0; i < tw; ++i) {
                    RGBQUAD c = GetPixelColor(left + i, bottom + j, false);
                    c.rgbReserved = tile.GetPaletteColor(static_cast<uint8_t>(1 + kTileW * j + i)).rgbReserved;
                    tile.SetPixelIndex(i, j, tile.GetNearestIndex(c));
                }
            }
            tile.info.xOffset = left;
            tile.info.yOffset = top;
            tile.m_disposal = m_disposal;
            tile.EncodeExtension(out);
            tile.EncodeBody(out, true);
        }
    }
    out.Byte(';');
}
