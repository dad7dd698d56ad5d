// GF::Eng::CTexture: one image of the resource pack turned into an engine
// texture on demand, either a PNG the engine loads itself or a JPEG-2000
// file whose alpha comes from a separate greyscale GIF mask ("m_" prefix).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/RefCount.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CTexture : public CRefCount {
public:
    // fileName: the image's pack path without extension ("Texture\\3",
    // "Font\\0\\0_000"); group: the name it was registered under.
    explicit CTexture(std::string fileName, std::string group = {});
    ~CTexture() override;

    // Loads the image into a new engine texture: "<file>.png" first, else
    // "<file>.jp2" with the mask "m_<file>.gif" beside it. The handle stays 0
    // when neither can be loaded ("Can't load <file>.jp2" is logged for a
    // JPEG-2000 file that cannot be decoded). Loading an already loaded
    // texture does nothing.
    void Load();
    // Frees the engine texture (if any); a later Load makes it again.
    void Free();

    // Reads and decodes the texture's PNG ahead of Load, on any thread
    // (nothing else may use this texture meanwhile): Load then only hands
    // the pixels to the engine, which must happen on the engine's thread.
    // False, and nothing kept, when the PNG is missing or does not decode:
    // Load then takes its usual way, which reports what is wrong.
    bool Preload();
    bool IsPreloaded() const { return m_preloadWidth > 0; }
    // A texture's PNG as Preload decodes it.
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };
    // Reads and decodes "<fileName>.png" into `out` on any thread, using no
    // texture: false when it is missing, larger than a texture may be or
    // does not decode.
    static bool Decode(const std::string& fileName, Decoded& out);
    // Decode in two halves: the PNG's bytes read through the engine (false
    // when the file is missing or its header gives a picture larger than a
    // texture may be), then decoded without the engine, on any thread.
    static bool ReadPng(const std::string& fileName, std::vector<uint8_t>& bytes);
    static bool DecodePng(const std::vector<uint8_t>& bytes, Decoded& out);
    // Keeps pixels of Decode for Load, as Preload does (those of a texture
    // loaded already are dropped).
    void TakeDecoded(Decoded&& decoded);
    // Gives back preloaded pixels that no Load took.
    void DropPreload();

    EngTexture GetTexture() const { return m_texture; }
    bool IsLoaded() const { return m_texture != 0; }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetGroup() const { return m_group; }

    // The mask's name for a file name: "m_" inserted after the last
    // backslash (or at the front when there is none), then ".gif".
    static std::string MaskName(const std::string& fileName);

private:
    EngTexture LoadJpeg2000(IEngine& engine) const;
    // The preloaded pixels in a new engine texture, which takes them; 0
    // (the pixels dropped either way) when the engine has no texture for
    // them.
    EngTexture LoadPreloaded(IEngine& engine);

    EngTexture m_texture = 0;
    // Pixels of a Preload (B, G, R, A, top row first) not yet loaded.
    std::vector<uint32_t> m_preloaded;
    int m_preloadWidth = 0;
    int m_preloadHeight = 0;
    std::string m_group;
    std::string m_fileName;
};

}  // namespace GF::Eng
