// CRasterGIF: the GIF format class (GIF87a and GIF89a). Its decoder has its
// own LZW decompressor and interlacing, walks the block structure with one
// parser for counting and decoding, and composes animation frames as GIF89a
// describes (each frame in its own colours, disposal to the background or to
// the previous picture), within a work limit set by the file's size; its
// encoder writes plain codes, run lengths or LZW, true-colour pictures as
// tiles with local palettes, and multi-frame files with a loop extension.
#pragma once

#include <cstdint>
#include <cstdio>

#include "imagecodec/core/Raster.h"

class CImageIterator;

class CRasterGIF : public CRaster {
public:
    // Compression chosen by the GIF codec option (SetCodecOption(x, 2)).
    static constexpr uint32_t kCompressNone = 1;
    static constexpr uint32_t kCompressRLE = 2;
    static constexpr uint32_t kCompressLZW = 0;

#pragma pack(push, 1)
    struct tag_dscgif {
        char header[6];
        uint16_t scrwidth;
        uint16_t scrheight;
        uint8_t pflds;
        uint8_t bcindx;
        uint8_t pxasrat;
    };
    struct tag_image {
        uint16_t l;
        uint16_t t;
        uint16_t w;
        uint16_t h;
        uint8_t pf;
    };
    struct tag_gifgce {
        uint8_t flags;
        uint16_t delaytime;
        uint8_t transpcolindex;
    };
#pragma pack(pop)
    static_assert(sizeof(tag_dscgif) == 13 && sizeof(tag_image) == 9 && sizeof(tag_gifgce) == 4);

    struct tag_TabCol {
        int32_t colres;
        int32_t sogct;
        rgb_color paleta[256];
    };

    CRasterGIF();
    CRasterGIF(const CRasterGIF& src);
    CRasterGIF& operator=(const CRasterGIF& src);
    ~CRasterGIF() override = default;

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);
    bool Encode(CRasterFile* stream, CRaster** images, uint32_t count, bool localColorTables = false);
    bool Encode(FILE* stream, CRaster** images, uint32_t count, bool localColorTables = false);

    void SetLoops(int32_t loops) { m_loops = loops; }
    int32_t GetLoops() const { return m_loops; }
    void SetDisposalMethod(int32_t method) { m_disposal = method; }
    int32_t GetDisposalMethod() const { return m_disposal; }
    void SetComment(const char* text);
    void GetComment(char* buffer) const;

protected:
    class Reader;
    class CodeReader;
    class Writer;
    class BlockWalker;
    class Canvas;
    struct FrameSurvey;

    // Counts the frames inside the screen from the reader's position on and
    // sums up what composing the frames up to `frame` takes; the image data
    // is passed over, not decoded.
    FrameSurvey get_num_frames(Reader& in, const tag_dscgif& screen, const tag_TabCol* global, int32_t frame);
    // Decodes one frame's LZW data into this image; returns the count of
    // corrupt codes met (the frame's data ends at the first one).
    int32_t decoder(Reader& in, CImageIterator& iter, int32_t linewidth);
    int32_t out_line(CImageIterator& iter, uint8_t* pixels, int32_t linelen);

    void EncodeHeader(Writer& out);
    void EncodeLoopExtension(Writer& out);
    void EncodeExtension(Writer& out);
    void EncodeComment(Writer& out);
    void EncodeBody(Writer& out, bool localColorMap = false);
    void EncodeRGB(Writer& out);
    int32_t GifNextPixel();
    void compressNONE(int32_t initBits, Writer& out);
    void compressRLE(int32_t initBits, Writer& out);
    void compressLZW(int32_t initBits, Writer& out);

private:
    bool DecodeFrames(CRasterFile* stream);
    // Creates this image at the frame's size and depth with the palette of
    // `table` and decodes the frame's data into it.
    void DecodeFrameImage(Reader& in, const tag_image& desc, const tag_TabCol* table, int32_t transIndex);
    // Exchanges the pixel buffers and planes of two images; the info blocks
    // keep their settings.
    void SwapPixels(CRasterGIF& other);
    bool EncodeFrames(CRasterFile* stream, CRaster** images, uint32_t count, bool localColorTables);

    tag_gifgce m_gce{};
    // Encoder's walk over the picture.
    int32_t m_curx = 0;
    int32_t m_cury = 0;
    int64_t m_countDown = 0;
    // Decoder's row order.
    bool m_interlaced = false;
    int32_t m_iypos = 0;
    int32_t m_istep = 8;
    int32_t m_iheight = 0;
    int32_t m_ipass = 0;

    char m_comment[256] = {};
    int32_t m_loops = 0;
    int32_t m_disposal = 0;
};
