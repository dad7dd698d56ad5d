// GF::Eng::CTexture: one image of the resource pack turned into an engine
// texture on demand, either a PNG the engine loads itself or a JPEG-2000
// file whose alpha comes from a separate greyscale GIF mask ("m_" prefix).
#pragma once

#include <string>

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

    EngTexture GetTexture() const { return m_texture; }
    bool IsLoaded() const { return m_texture != 0; }
    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetGroup() const { return m_group; }

    // The mask's name for a file name: "m_" inserted after the last
    // backslash (or at the front when there is none), then ".gif".
    static std::string MaskName(const std::string& fileName);

private:
    EngTexture LoadJpeg2000(IEngine& engine) const;

    EngTexture m_texture = 0;
    std::string m_group;
    std::string m_fileName;
};

}  // namespace GF::Eng
