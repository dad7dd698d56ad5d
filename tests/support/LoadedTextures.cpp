/*
 * Holds engine texture objects in an indexed list, each made from its file name by AddTexture,
 * along with named groups of those indices. GetTexture loads a texture the first time it is asked
 * for and returns its engine handle. LoadGroup and PreloadTexture reach the same entries by index.
 * Clear empties both lists, so every index handed out before it becomes invalid.
 */
#include "tests/support/LoadedTextures.h"

#include "framework/media/Texture.h"

LoadedTextures::LoadedTextures() = default;
LoadedTextures::~LoadedTextures() = default;

int LoadedTextures::AddTexture(const std::string&, const std::string& fileName)
{
    m_textures.push_back(GF::THolder<GF::Eng::CTexture>(new GF::Eng::CTexture(fileName)));
    // Indices follow the order of insertion: the first texture added is 0 and the third is 2. The
    // name argument is not kept.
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
    // Loading happens only on first use, and later calls reuse the loaded texture. An index
    // outside the list gives handle 0.
    if (!texture.IsLoaded())
        texture.Load();
    return texture.GetTexture();
}

void LoadedTextures::AddToGroup(const std::string& group, int index)
{
    // Indices are not checked here; GetTexture skips an invalid one later when the group is
    // loaded.
    m_groups[group].push_back(index);
}

void LoadedTextures::LoadGroup(const std::string& group)
{
    if (const auto it = m_groups.find(group); it != m_groups.end())
        for (const int index : it->second)
            GetTexture(index);
}

void LoadedTextures::PreloadTexture(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_textures.size())
        return;
    GF::Eng::CTexture& texture = *m_textures[static_cast<size_t>(index)];
    if (!texture.IsLoaded() && !texture.IsPreloaded())
        texture.Preload();
}

bool LoadedTextures::IsPreloaded(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_textures.size() &&
           m_textures[static_cast<size_t>(index)]->IsPreloaded();
}

bool LoadedTextures::IsLoaded(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_textures.size() &&
           m_textures[static_cast<size_t>(index)]->IsLoaded();
}

void LoadedTextures::Clear()
{
    m_textures.clear();
    m_groups.clear();
}
