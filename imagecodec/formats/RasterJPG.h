// CRasterJPG: the JPEG format class (baseline and progressive) on the
// libjpeg 62 interface of libjpeg-turbo. Decoding scales, converts to grey
// or quantises on request and takes the resolution from EXIF data when the
// file has some; encoding writes grey or colour files and, after a decode by
// the same object, carries that file's EXIF data into the new one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "imagecodec/core/Raster.h"
#include "imagecodec/formats/RasterExifInfo.h"

class CRasterJPG : public CRaster {
public:
    using CRasterExifInfo = ::CRasterExifInfo;
    using tag_ExifInfo = CRasterExifInfo::tag_ExifInfo;

    // Bits of the JPEG codec option (SetCodecOption(x, 3)).
    static constexpr uint32_t kEncodeForceBaseline = 0x01;
    static constexpr uint32_t kEncodeArithmetic = 0x02;
    static constexpr uint32_t kEncodeGrayScale = 0x04;
    static constexpr uint32_t kEncodeOptimize = 0x08;
    static constexpr uint32_t kEncodeProgressive = 0x10;
    static constexpr uint32_t kEncodeSmoothing = 0x40;
    static constexpr uint32_t kDecodeGrayScale = 0x80;
    static constexpr uint32_t kDecodeQuantize = 0x100;
    static constexpr uint32_t kDecodeDither = 0x200;
    static constexpr uint32_t kDecodeOnePass = 0x400;
    static constexpr uint32_t kDecodeNoFancyUpsampling = 0x800;

    // libjpeg's dither modes (J_DITHER_MODE).
    enum DitherMode : int { kDitherNone = 0, kDitherOrdered = 1, kDitherFloydSteinberg = 2 };

    CRasterJPG();
    CRasterJPG(const CRasterJPG& src);
    CRasterJPG& operator=(const CRasterJPG& src);
    ~CRasterJPG() override;

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);
    // Reads the file's EXIF data into the record (the stream position is
    // kept); true when the file has a readable EXIF block.
    bool DecodeExif(CRasterFile* stream);
    bool DecodeExif(FILE* stream);

    const tag_ExifInfo& GetExifInfo() const { return m_exifinfo; }
    CRasterExifInfo* GetExifReader() const { return m_exif.get(); }
    void SetSmoothing(int32_t smoothing) { m_nSmoothing = smoothing; }
    void SetDither(DitherMode mode) { m_nDither = mode; }

private:
    struct DecodeState;
    struct EncodeState;
    bool DecodeBody(DecodeState& st);
    bool EncodeBody(EncodeState& st);

    std::unique_ptr<CRasterExifInfo> m_exif;
    tag_ExifInfo m_exifinfo;
    int32_t m_nSmoothing = 0;
    DitherMode m_nDither = kDitherFloydSteinberg;
};
