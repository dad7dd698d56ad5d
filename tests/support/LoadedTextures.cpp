#include "tests/support/LoadedTextures.h"

#include "framework/media/Texture.h"

LoadedTextures::LoadedTextures() = default;
LoadedTextures::~LoadedTextures() = default;

int LoadedTextures::AddTexture(const std::string&, const std::string& fileName)
{
    m_textures.push_back(GF::THolder<GF::Eng::CTexture>(new GF::Eng::CTexture(fileName)));
    return static_cast<int>(m_textures.size()) - 1;
}

int LoadedTextures::GetTextureCount() const
{
    return static_cast<int>(m_textures.size());
}

EngTexture LoadedTextures::GetTexture(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_textures.size())
        return 0;
    GF::Eng::CTexture& texture = *m_textures[static_cast<size_t>(index)];
    if (!texture.IsLoaded())
        texture.Load();
    return texture.GetTexture();
}

bool LoadedTextures::IsLoaded(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_textures.size() &&
           m_textures[static_cast<size_t>(index)]->IsLoaded();
}

void LoadedTextures::Clear()
{
    m_textures.clear();
}
