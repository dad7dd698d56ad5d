// LoadedTextures: the texture sink of a test or benchmark that plays real
// content: the description script's textures, each loaded through the
// engine the first time something draws with it.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/resources/TextureSink.h"

namespace GF::Eng {
class CTexture;
}

class LoadedTextures : public GF::Eng::ITextureSink {
public:
    LoadedTextures();
    ~LoadedTextures() override;

    int AddTexture(const std::string& name, const std::string& fileName) override;
    int GetTextureCount() const override;
    void AddToGroup(const std::string&, int) override {}
    EngTexture GetTexture(int index) override;
    // Whether the texture at the index is loaded (false outside the list).
    bool IsLoaded(int index) const;
    // Frees every texture (before the engine stops).
    void Clear();

private:
    std::vector<GF::THolder<GF::Eng::CTexture>> m_textures;
};
