// What the description script declares about textures: the texture list
// (index = position) and the texture groups named after modules. The
// resource cache, which owns the textures, takes these declarations; tests
// may take them themselves.
#pragma once

#include <string>

#include "platform/Engine.h"

namespace GF::Eng {

class ITextureSink {
public:
    virtual ~ITextureSink() = default;
    // Appends a texture with its name and file name; returns its index.
    virtual int AddTexture(const std::string& name, const std::string& fileName) = 0;
    virtual int GetTextureCount() const = 0;
    // Adds a texture index to the named group (the current module).
    virtual void AddToGroup(const std::string& group, int textureIndex) = 0;
    // The engine texture of the index, loaded when needed; 0 when there is
    // none.
    virtual EngTexture GetTexture(int textureIndex) = 0;
    // The texture's file name without extension, for messages.
    virtual std::string GetTextureFileName(int textureIndex) const
    {
        return "texture " + std::to_string(textureIndex);
    }
    // Reads and decodes the texture's picture ahead of its first use, when
    // the sink can, so that GetTexture then only hands the pixels to the
    // engine; the engine texture is still made by that first GetTexture.
    // Nothing for a texture already loaded (nor by default).
    virtual void PreloadTexture(int textureIndex) {}
};

}  // namespace GF::Eng
