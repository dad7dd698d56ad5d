#include "framework/media/Texture.h"

#include <algorithm>
#include <cstring>

#include "framework/core/DamagedData.h"
#include "framework/core/EngineRef.h"
#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/formats/RasterGIF.h"
#include "platform/J2k.h"
#include "platform/PngImage.h"

namespace GF::Eng {

namespace {

using GF::CEngineRef;

// A block from Resource_Load, freed on leaving.
class CResourceBlock {
public:
    CResourceBlock(IEngine& engine, const std::string& name) : m_engine(engine)
    {
        m_data = static_cast<uint8_t*>(engine.Resource_Load(name.c_str(), &m_size));
        if (!m_data)
            m_size = 0;
    }
    ~CResourceBlock() { Free(); }
    CResourceBlock(const CResourceBlock&) = delete;
    CResourceBlock& operator=(const CResourceBlock&) = delete;

    void Free()
    {
        if (m_data)
            m_engine.Resource_Free(m_data);
        m_data = nullptr;
        m_size = 0;
    }
    const uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }

private:
    IEngine& m_engine;
    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

// The JPEG-2000 decoding state of one load; closes its decoder on leaving.
struct J2KDecodeState {
    J2K_Handle handle = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    J2K_Info info{};
    const char* error = "";
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    int32_t refusedWidth = 0;
    int32_t refusedHeight = 0;

    J2KDecodeState() = default;
    ~J2KDecodeState() { Reset(); }
    J2KDecodeState(const J2KDecodeState&) = delete;
    J2KDecodeState& operator=(const J2KDecodeState&) = delete;

    // Closes the decoder (its buffer goes with it) and clears every field.
    void Reset()
    {
        J2K_Close(handle);
        handle = nullptr;
        width = height = 0;
        info = {};
        error = "";
        buffer = nullptr;
        size = 0;
        pitch = 0;
    }

    // Opens the bytes and decodes the full image; 0 on success, else the
    // codec's error code (its text is kept in `error`). A picture whose
    // header gives a size `fits` refuses is not decoded: J2K_ERR_TOO_LARGE,
    // with its size kept in `refusedWidth` and `refusedHeight`.
    template <class Fits>
    int Decode(const uint8_t* bytes, uint32_t count, Fits&& fits)
    {
        Reset();
        refusedWidth = refusedHeight = 0;
        handle = J2K_OpenMemory(bytes, count);
        int code = 0;
        if (!handle) {
            code = J2K_getLastError();
            if (code == J2K_OK)
                code = J2K_ERR_FORMAT;
        } else {
            code = J2K_GetInfoEx(handle, &info);
        }
        if (code == J2K_OK) {
            code = J2K_GetResolutionDimensionsByStr(handle, nullptr, &width, &height);
            // A resolution warning still gives the full size.
            if ((code == J2K_OK || code == J2K_WARN_RESOLUTION) && !fits(width, height)) {
                refusedWidth = width;
                refusedHeight = height;
                code = J2K_ERR_TOO_LARGE;
            } else if (code == J2K_OK || code == J2K_WARN_RESOLUTION) {
                code = J2K_Decode(handle, &buffer, &size, nullptr, &pitch);
            }
        }
        if (code != J2K_OK) {
            Reset();
            error = J2K_getErrorStr(code);
        }
        return code;
    }

    // The decoded block really holds height rows of pitch bytes, each with
    // room for width pixels.
    bool Consistent() const
    {
        if (!buffer || width <= 0 || height <= 0 || pitch <= 0)
            return false;
        if (static_cast<uint64_t>(pitch) < static_cast<uint64_t>(width) * 4)
            return false;
        return static_cast<uint64_t>(pitch) * static_cast<uint64_t>(height) <= size;
    }
};

// Replaces each pixel's alpha byte with the mask's grey value at the same
// visual position (the mask's rows are stored bottom-up).
void ApplyMask(const CRaster& mask, J2KDecodeState& state)
{
    for (int32_t y = 0; y < state.height; ++y) {
        uint8_t* row = state.buffer + static_cast<size_t>(y) * static_cast<size_t>(state.pitch);
        for (int32_t x = 0; x < state.width; ++x)
            row[static_cast<size_t>(x) * 4 + 3] = mask.GetPixelGray(x, state.height - 1 - y);
    }
}

// Why CopyIntoNewTexture made no texture.
enum class CopyResult { Made, NotCreated, NotLocked };

// A new engine texture of width x height holding the rows (`pitch` bytes
// apart, 4 bytes a pixel, top row first); 0 with the reason when the engine
// gives none. The engine may make the texture wider than the image: rows
// land at its stride, and no more than one row of either side is copied.
EngTexture CopyIntoNewTexture(IEngine& engine, int32_t width, int32_t height, const uint8_t* rows, size_t pitch,
                              CopyResult* result)
{
    const EngTexture texture = engine.Texture_Create(width, height);
    if (texture == 0) {
        *result = CopyResult::NotCreated;
        return 0;
    }
    const int allocWidth = engine.Texture_GetWidth(texture, false);
    uint8_t* pixels = allocWidth >= width
                          ? reinterpret_cast<uint8_t*>(engine.Texture_Lock(texture, false, 0, 0, width, height))
                          : nullptr;
    if (!pixels) {
        engine.Texture_Free(texture);
        *result = CopyResult::NotLocked;
        return 0;
    }
    const size_t stride = static_cast<size_t>(allocWidth) * 4;
    const size_t rowBytes = std::min(pitch, stride);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * stride, rows + static_cast<size_t>(y) * pitch, rowBytes);
    engine.Texture_Unlock(texture);
    *result = CopyResult::Made;
    return texture;
}

// A picture larger than a texture of this machine may be (a side beyond the
// renderer's largest, more pixels than one texture may have, or more than
// the textures alive leave) cannot be shown, whatever its format: the game
// would play on with the screens it belongs to broken, so it is reported
// as damaged data, the same for a PNG and a JPEG-2000 file.
void ReportTooLarge(IEngine& engine, const std::string& fileName, const std::string& pictureName, int width,
                    int height)
{
    engine.System_Log("Texture %s: %s is %dx%d, larger than a texture may be; not loaded", fileName.c_str(),
                      pictureName.c_str(), width, height);
    ReportDamagedData(pictureName, "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                                       ", larger than this computer's textures may be");
}

}  // namespace

CTexture::CTexture(std::string fileName, std::string group) : m_group(std::move(group)), m_fileName(std::move(fileName))
{
}

CTexture::~CTexture()
{
    Free();
}

void CTexture::Free()
{
    if (m_texture == 0)
        return;
    CEngineRef engine;
    if (engine)
        engine->Texture_Free(m_texture);
    m_texture = 0;
}

std::string CTexture::MaskName(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('\\');
    const size_t at = slash == std::string::npos ? 0 : slash + 1;
    return fileName.substr(0, at) + "m_" + fileName.substr(at) + ".gif";
}

bool CTexture::Preload()
{
    DropPreload();
    if (m_texture != 0)
        return false;
    Decoded decoded;
    if (!Decode(m_fileName, decoded))
        return false;
    TakeDecoded(std::move(decoded));
    return true;
}

bool CTexture::Decode(const std::string& fileName, Decoded& out)
{
    std::vector<uint8_t> bytes;
    return ReadPng(fileName, bytes) && DecodePng(bytes, out);
}

bool CTexture::ReadPng(const std::string& fileName, std::vector<uint8_t>& bytes)
{
    CEngineRef engine;
    if (!engine)
        return false;
    const std::string pngName = fileName + ".png";
    uint32_t size = 0;
    void* data = engine->Resource_Load(pngName.c_str(), &size);
    if (!data)
        return false;
    // A picture larger than a texture may be is left to the usual load,
    // which refuses it and says so.
    int width = 0;
    int height = 0;
    const bool fits = !PngImage::ReadSize(data, size, &width, &height) || engine->Texture_Fits(width, height);
    if (fits) {
        const auto* begin = static_cast<const uint8_t*>(data);
        bytes.assign(begin, begin + size);
    }
    engine->Resource_Free(data);
    return fits;
}

bool CTexture::DecodePng(const std::vector<uint8_t>& bytes, Decoded& out)
{
    PngImage image;
    if (!image.Decode(bytes.data(), bytes.size()) || image.Width() <= 0 || image.Height() <= 0 ||
        image.Pixels().size() != static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()))
        return false;
    out.width = image.Width();
    out.height = image.Height();
    out.pixels = image.TakePixels();
    return true;
}

void CTexture::TakeDecoded(Decoded&& decoded)
{
    DropPreload();
    if (m_texture != 0 || decoded.width <= 0 || decoded.height <= 0 ||
        decoded.pixels.size() != static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height))
        return;
    m_preloadWidth = decoded.width;
    m_preloadHeight = decoded.height;
    m_preloaded = std::move(decoded.pixels);
}

void CTexture::DropPreload()
{
    m_preloaded = std::vector<uint32_t>();
    m_preloadWidth = 0;
    m_preloadHeight = 0;
}

EngTexture CTexture::LoadPreloaded(IEngine& engine)
{
    // The decoded pixels go to the engine as they are: no lock, whose
    // buffer the engine would fill and this would copy the rows into.
    const EngTexture texture = engine.Texture_CreateWith(m_preloadWidth, m_preloadHeight, m_preloaded.data());
    DropPreload();
    return texture;
}

void CTexture::Load()
{
    if (m_texture != 0)
        return;
    CEngineRef engine;
    if (!engine)
        return;
    // Pixels decoded ahead are only handed over; should the engine refuse
    // them, the usual load tries and reports.
    if (IsPreloaded()) {
        m_texture = LoadPreloaded(*engine);
        if (m_texture != 0)
            return;
    }
    const std::string pngName = m_fileName + ".png";
    if (EngTexture texture = engine->Texture_Load(pngName.c_str(), 0)) {
        m_texture = texture;
        return;
    }
    m_texture = LoadJpeg2000(*engine);
}

EngTexture CTexture::LoadJpeg2000(IEngine& engine) const
{
    // A picture of the pack that is missing, does not decode or is larger
    // than a texture may be is reported as damaged game data: the game would
    // play on with parts of its screens missing (a kitchen without its
    // background, a white screen). A texture the engine cannot make of a
    // picture that fits is only logged.
    const std::string jp2Name = m_fileName + ".jp2";
    J2KDecodeState state;
    {
        CResourceBlock file(engine, jp2Name);
        if (!file.Data()) {
            // A PNG that was there but did not decode has been logged by the
            // engine; this line names what is missing.
            engine.System_Log("Texture %s not found (neither %s.png nor %s loads)", m_fileName.c_str(),
                              m_fileName.c_str(), jp2Name.c_str());
            const std::string pngName = m_fileName + ".png";
            int width = 0;
            int height = 0;
            if (CResourceBlock png(engine, pngName);
                png.Data() && PngImage::ReadSize(png.Data(), png.Size(), &width, &height) &&
                !engine.Texture_Fits(width, height))
                ReportTooLarge(engine, m_fileName, pngName, width, height);
            else if (png.Data())
                ReportDamagedData(pngName, "the picture does not decode");
            else
                ReportDamagedData(pngName, "it is missing or cannot be read");
            return 0;
        }
        // The decoder keeps its own copy of the bytes.
        const int code =
            state.Decode(file.Data(), file.Size(), [&](int w, int h) { return engine.Texture_Fits(w, h); });
        if (state.refusedWidth > 0) {
            ReportTooLarge(engine, m_fileName, jp2Name, state.refusedWidth, state.refusedHeight);
            return 0;
        }
        if (code != J2K_OK || !state.Consistent()) {
            engine.System_Log("Can't load %s", jp2Name.c_str());
            ReportDamagedData(jp2Name, "the picture does not decode");
            return 0;
        }
    }

    {
        // The mask is a GIF: its format class decodes it directly, which
        // keeps the image library's other codecs (and the libraries behind
        // them) out of the game.
        CRasterGIF mask;
        const std::string maskName = MaskName(m_fileName);
        CResourceBlock maskFile(engine, maskName);
        const bool found = maskFile.Data() != nullptr;
        bool decoded = false;
        if (found) {
            CRasterMemFile stream(maskFile.Data(), maskFile.Size());
            decoded = mask.Decode(&stream) && mask.IsValid();
        }
        maskFile.Free();
        // Without its mask the texture keeps the image's own alpha; a mask
        // that is there but does not decode is damaged data.
        if (decoded)
            ApplyMask(mask, state);
        else
            engine.System_Log("Texture %s: mask %s %s; the image's own alpha is used", m_fileName.c_str(),
                              maskName.c_str(), found ? "does not decode" : "not found");
        if (found && !decoded)
            ReportDamagedData(maskName, "the picture does not decode");
    }

    CopyResult result = CopyResult::Made;
    const EngTexture texture = CopyIntoNewTexture(engine, state.width, state.height, state.buffer,
                                                  static_cast<size_t>(state.pitch), &result);
    if (result == CopyResult::NotCreated)
        engine.System_Log("Can't create a texture for %s", jp2Name.c_str());
    else if (result == CopyResult::NotLocked)
        engine.System_Log("Can't lock the texture of %s", jp2Name.c_str());
    return texture;
}

}  // namespace GF::Eng
