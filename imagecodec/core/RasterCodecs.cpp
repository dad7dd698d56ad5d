// CRaster's format dispatch: the constructors that decode, Decode, Load,
// Encode and Save, each handing the work to the format class of the image
// type (or trying every decoder in turn for type 0). Kept apart from the
// image object itself so that a program using one format class directly
// does not link every codec and the libraries behind them; the metafile
// codec is reached only through what its own library installs.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "imagecodec/core/Raster.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/formats/RasterBMP.h"
#include "imagecodec/formats/RasterGIF.h"
#include "imagecodec/formats/RasterICO.h"
#include "imagecodec/formats/RasterJAS.h"
#include "imagecodec/formats/RasterJPG.h"
#include "imagecodec/formats/RasterPCX.h"
#include "imagecodec/formats/RasterPNG.h"
#include "imagecodec/formats/RasterTGA.h"
#include "imagecodec/formats/RasterTIF.h"
#include "imagecodec/formats/RasterWBMP.h"

namespace {

constexpr const char* kTextNoMemory = "CRaster::Create can't allocate memory";
constexpr const char* kTextUnknownDecode = "Decode: Unknown or wrong format";
constexpr const char* kTextUnknownEncode = "Encode: Unknown format";
constexpr const char* kTextMultipage = "Multipage Encode, Unsupported operation for this format";

} // namespace

// ---------------------------------------------------------------------------
// Constructors that decode

CRaster::CRaster(CRasterFile* stream, uint32_t imagetype)
{
    Startup(imagetype);
    Decode(stream, imagetype);
}

CRaster::CRaster(const uint8_t* buffer, uint32_t size, uint32_t imagetype)
{
    Startup(imagetype);
    Decode(buffer, size, imagetype);
}

CRaster::CRaster(const char* filename, uint32_t imagetype)
{
    Startup(imagetype);
    Load(filename, imagetype);
}

CRaster::CRaster(FILE* stream, uint32_t imagetype)
{
    Startup(imagetype);
    Decode(stream, imagetype);
}

// ---------------------------------------------------------------------------
// Decode and encode dispatch

namespace {

// Runs a format class's decoder. Decoders catch their own failures; this is
// the last fence (out of memory inside a standard container, for one).
template <class Codec>
bool RunDecoder(Codec& codec, CRasterFile* stream)
{
    try {
        return codec.Decode(stream);
    } catch (...) {
        return false;
    }
}

// The metafile codec its library installed; none until then.
std::atomic<const CRaster::InstalledCodec*> g_metafileCodec{nullptr};

// A codec object made through an installed codec, called by the dispatch
// as a format class is.
class InstalledCodecObject {
public:
    explicit InstalledCodecObject(const CRaster::InstalledCodec& codec) : m_codec(codec), m_object(codec.create()) {}
    ~InstalledCodecObject()
    {
        if (m_object)
            m_codec.destroy(m_object);
    }
    InstalledCodecObject(const InstalledCodecObject&) = delete;
    InstalledCodecObject& operator=(const InstalledCodecObject&) = delete;

    bool Made() const { return m_object != nullptr; }
    CRaster& Object() { return *m_object; }
    bool Decode(CRasterFile* stream) { return m_codec.decode(*m_object, stream); }
    bool Encode(CRasterFile* stream) { return m_codec.encode(*m_object, stream); }

private:
    const CRaster::InstalledCodec& m_codec;
    CRaster* m_object;
};

// The image a codec decodes into and encodes from: a format class is its
// own; an installed codec's is the object it made.
CRaster& ImageOf(CRaster& codec)
{
    return codec;
}

CRaster& ImageOf(InstalledCodecObject& codec)
{
    return codec.Object();
}

} // namespace

void CRaster::InstallMetafileCodec(const InstalledCodec* codec)
{
    g_metafileCodec.store(codec);
}

namespace {

// Calls `use` with a new codec object of format `type` and returns its
// answer; the JPEG-2000 family is told `familyFormat` (0: find it from the
// data). A format without a codec leaves `known` false and returns false.
template <class Use>
bool WithCodec(uint32_t type, uint32_t familyFormat, bool& known, Use&& use)
{
    known = true;
    switch (type) {
    case 1: {
        CRasterBMP codec;
        return use(codec);
    }
    case 2: {
        CRasterGIF codec;
        return use(codec);
    }
    case 3: {
        CRasterJPG codec;
        return use(codec);
    }
    case 4: {
        CRasterPNG codec;
        return use(codec);
    }
    case 5: {
        CRasterICO codec;
        return use(codec);
    }
    case 6: {
        CRasterTIF codec;
        return use(codec);
    }
    case 7: {
        CRasterTGA codec;
        return use(codec);
    }
    case 8: {
        CRasterPCX codec;
        return use(codec);
    }
    case 9: {
        CRasterWBMP codec;
        return use(codec);
    }
    case 10: {
        const CRaster::InstalledCodec* installed = g_metafileCodec.load();
        if (!installed) {
            known = false;
            return false;
        }
        InstalledCodecObject codec(*installed);
        return codec.Made() && use(codec);
    }
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: {
        CRasterJAS codec;
        codec.SetFormat(familyFormat);
        return use(codec);
    }
    default:
        known = false;
        return false;
    }
}

}  // namespace

bool CRaster::Decode(CRasterFile* stream, uint32_t imagetype)
{
    const bool outermost = !InDecode();
    bool ok = false;
    {
        DecodeScope scope;
        ok = DecodeFormats(stream, imagetype);
    }
    // The decode is over: what the image holds is no longer its charge.
    if (outermost)
        info.decodeHeld = 0;
    return ok;
}

bool CRaster::DecodeFormats(CRasterFile* stream, uint32_t imagetype)
{
    // Each built format: a trial that leaves its result in `*this` on
    // success and its text (and frame count) in `failure` otherwise.
    struct Failure {
        char text[256] = {};
        int32_t numFrames = 0;
        bool keepFrames = false;
    };
    // One format class's trial; `keepFrames` hands its frame count back on
    // failure, for the formats that count frames.
    const auto run = [&](auto& codec, Failure& failure, bool keepFrames) -> bool {
        CRaster& image = ImageOf(codec);
        image.CopyInfo(*this);
        // A dimensions-only request (escape -1) succeeds without pixels.
        if (RunDecoder(codec, stream) && (image.IsValid() || image.GetEscape() == -1)) {
            Transfer(image);
            return true;
        }
        std::memcpy(failure.text, image.GetLastError(), sizeof(failure.text));
        failure.numFrames = image.GetNumFrames();
        failure.keepFrames = keepFrames;
        return false;
    };
    const auto trial = [&](uint32_t type, Failure& failure) -> bool {
        // The formats that count frames hand their count back on failure.
        const bool keepFrames = type == 2 || type == 5 || type == 6;
        // The JPEG-2000 family recognises its formats from the data when
        // detecting; detection asks it once and keeps the format it found.
        bool known = false;
        const bool decoded = WithCodec(type, imagetype == 0 ? 0 : type, known,
                                       [&](auto& codec) { return run(codec, failure, keepFrames); });
        if (!known)
            std::strncpy(failure.text, kTextUnknownDecode, sizeof(failure.text) - 1);
        return decoded;
    };

    if (imagetype == 0) {
        const int32_t start = stream ? stream->Tell() : 0;
        static constexpr uint32_t kOrder[] = {1, 3, 5, 2, 4, 6, 7, 8, 9, 10, 11};
        for (uint32_t type : kOrder) {
            Failure failure;
            if (trial(type, failure))
                return true;
            if (stream)
                stream->Seek(start, 0);
        }
        SetLastError(kTextUnknownDecode);
        return false;
    }
    if (imagetype >= static_cast<uint32_t>(kMaxFormats)) {
        SetLastError(kTextUnknownDecode);
        return false;
    }
    Failure failure;
    if (trial(imagetype, failure))
        return true;
    SetLastError(failure.text);
    if (failure.keepFrames)
        info.numFrames = failure.numFrames;
    return false;
}

bool CRaster::Decode(const uint8_t* buffer, uint32_t size, uint32_t imagetype)
{
    CRasterMemFile stream(buffer, size);
    return Decode(&stream, imagetype);
}

bool CRaster::Decode(FILE* stream, uint32_t imagetype)
{
    CRasterIOFile file(stream);
    return Decode(&file, imagetype);
}

bool CRaster::Load(const char* filename, uint32_t imagetype)
{
    if (!filename)
        return false;
    if (imagetype > 0 && imagetype < static_cast<uint32_t>(kMaxFormats)) {
        CRasterIOFile file;
        if (!file.Open(filename, "rb"))
            return false;
        if (Decode(&file, imagetype))
            return true;
    }
    char kept[sizeof(info.lastError)];
    std::memcpy(kept, info.lastError, sizeof(kept));
    CRasterIOFile file;
    if (!file.Open(filename, "rb"))
        return false;
    const bool ok = Decode(&file, 0);
    if (!ok && imagetype != 0)
        std::memcpy(info.lastError, kept, sizeof(kept));
    return ok;
}

bool CRaster::Encode(CRasterFile* stream, uint32_t imagetype)
{
    // The format class encodes through a ghost of this image.
    const auto run = [&](auto& codec) -> bool {
        ImageOf(codec).Ghost(this);
        if (codec.Encode(stream))
            return true;
        SetLastError(ImageOf(codec).GetLastError());
        return false;
    };
    try {
        bool known = false;
        const bool encoded = WithCodec(imagetype, imagetype, known, run);
        if (!known)
            SetLastError(kTextUnknownEncode);
        return encoded;
    } catch (...) {
        SetLastError(kTextUnknownEncode);
        return false;
    }
}

bool CRaster::Encode(CRasterFile* stream, CRaster** images, uint32_t pagecount, uint32_t imagetype)
{
    try {
        if (imagetype == 2) {
            CRasterGIF codec;
            codec.Ghost(this);
            if (codec.Encode(stream, images, pagecount, false))
                return true;
            SetLastError(codec.GetLastError());
            return false;
        }
        if (imagetype == 6) {
            CRasterTIF codec;
            codec.Ghost(this);
            if (codec.Encode(stream, images, static_cast<int32_t>(std::min<uint32_t>(pagecount, INT32_MAX))))
                return true;
            SetLastError(codec.GetLastError());
            return false;
        }
        SetLastError(kTextMultipage);
        return false;
    } catch (...) {
        SetLastError(kTextMultipage);
        return false;
    }
}

bool CRaster::Encode(FILE* stream, uint32_t imagetype)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr, imagetype);
}

bool CRaster::Encode(FILE* stream, CRaster** images, uint32_t pagecount, uint32_t imagetype)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr, images, pagecount, imagetype);
}

template <class EncodeTo>
bool CRaster::EncodeToBuffer(uint8_t*& buffer, int32_t& size, EncodeTo encodeTo)
{
    if (buffer) {
        SetLastError("the buffer must be empty");
        return false;
    }
    CRasterMemFile stream;
    if (!stream.Open()) {
        SetLastError(kTextNoMemory);
        return false;
    }
    if (!encodeTo(&stream))
        return false;
    size = stream.Size();
    buffer = stream.GetBuffer(true);
    return true;
}

bool CRaster::Encode(uint8_t*& buffer, int32_t& size, uint32_t imagetype)
{
    return EncodeToBuffer(buffer, size, [&](CRasterFile* stream) { return Encode(stream, imagetype); });
}

bool CRaster::Encode2RGBA(CRasterFile* stream)
{
    if (EncodeSafeCheck(stream))
        return false;
    for (int32_t y = 0; y < head.biHeight; ++y) {
        for (int32_t x = 0; x < head.biWidth; ++x) {
            const RGBQUAD c = BlindGetPixelColor(x, y);
            if (!stream->PutC(c.rgbRed) || !stream->PutC(c.rgbGreen) || !stream->PutC(c.rgbBlue) ||
                !stream->PutC(c.rgbReserved)) {
                SetLastError("Encode2RGBA: write error");
                return false;
            }
        }
    }
    return true;
}

bool CRaster::Encode2RGBA(uint8_t*& buffer, int32_t& size)
{
    return EncodeToBuffer(buffer, size, [&](CRasterFile* stream) { return Encode2RGBA(stream); });
}

bool CRaster::Save(const char* filename, uint32_t imagetype)
{
    if (!filename)
        return false;
    CRasterIOFile file;
    if (!file.Open(filename, "wb"))
        return false;
    const bool encoded = Encode(&file, imagetype);
    // A file that cannot be completed on disk is not a saved file.
    const bool flushed = file.Flush();
    const bool closed = file.Close();
    if (encoded && !(flushed && closed)) {
        SetLastError("Save: write error");
        return false;
    }
    return encoded;
}
