// LoadedTextures: the texture sink of a test or benchmark that plays real
// content: the description script's textures, each loaded through the
// engine the first time something draws with it.
#pragma once

#include <map>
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
    void AddToGroup(const std::string& group, int index) override;
    EngTexture GetTexture(int index) override;
    void PreloadTexture(int index) override;
    // Whether the texture at the index is loaded (false outside the list).
    bool IsLoaded(int index) const;
    // Whether its picture is decoded ahead of its load (false outside the
    // list).
    bool IsPreloaded(int index) const;
    // Loads every texture of the group (none for an unknown group), as the
    // game loads the interface's before a level's first frame.
    void LoadGroup(const std::string& group);
    // Frees every texture (before the engine stops).
    void Clear();

private:
    std::vector<GF::THolder<GF::Eng::CTexture>> m_textures;
    std::map<std::string, std::vector<int>> m_groups;
};
