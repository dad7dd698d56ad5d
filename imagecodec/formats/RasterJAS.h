// CRasterJAS: the JPEG-2000 family and the plain formats that go with it:
// JP2 and JPC (JPEG-2000 code streams) through OpenJPEG, PGX, PNM and Sun
// raster read and written here. Decoding recognises the format from the
// file's first bytes; three colour components become a 24-bit image
// (subsampled ones upsampled, luma and chroma turned into RGB), a fourth its
// alpha plane; any other layout gives one component (the frame) as a grey
// image. MIF files, which name other files to open, are refused.
#pragma once

#include <cstdint>
#include <string>

#include "imagecodec/core/Raster.h"

class CRasterJAS : public CRaster {
public:
    // Format numbers of the family.
    static constexpr uint32_t kJP2 = 11;
    static constexpr uint32_t kJPC = 12;
    static constexpr uint32_t kPGX = 13;
    static constexpr uint32_t kPNM = 14;
    static constexpr uint32_t kRAS = 15;

    CRasterJAS() : CRaster(0) {}
    ~CRasterJAS() override = default;

    // `imagetype` is stored as the image's type (0: the format found); the
    // format itself is recognised from the data.
    bool Decode(CRasterFile* stream, uint32_t imagetype);
    bool Encode(CRasterFile* stream, uint32_t imagetype);
    // The same with the format number set beforehand (the dispatch's form).
    void SetFormat(uint32_t imagetype) { m_format = imagetype; }
    bool Decode(CRasterFile* stream) { return Decode(stream, m_format); }
    bool Encode(CRasterFile* stream) { return Encode(stream, m_format); }

    // The encoder's option text for a JPEG quality ("rate=0.750" for 75).
    static std::string EncodeOptions(uint8_t quality);
    // The family's format recognised from a file's first bytes (at least
    // 12), 0 when none; MIF gives -1.
    static int32_t DetectFormat(const uint8_t* head, size_t size);

    struct Component;
    struct Picture;

private:
    static bool IsColourLayout(const Picture& picture);
    void FromPicture(const Picture& picture, uint32_t imagetype);
    void ToPicture(Picture& picture) const;

    uint32_t m_format = 0;
};
