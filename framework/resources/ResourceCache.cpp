#include "framework/resources/ResourceCache.h"

#include "framework/core/ProcessWide.h"
#include "framework/core/EngineLog.h"

namespace GF::Eng {

namespace {

constinit TProcessWide<CResourceCache> g_instance;

}  // namespace

THolder<CResourceCache> CResourceCache::Instance()
{
    return g_instance.Get();
}

CResourceCache::~CResourceCache() = default;

CTexture* CResourceCache::Find(int textureIndex) const
{
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= m_textures.size())
        return nullptr;
    return m_textures[static_cast<size_t>(textureIndex)].Get();
}

void CResourceCache::MarkCounted(int textureIndex)
{
    if (m_loadSet.count(textureIndex) != 0)
        m_counted.insert(textureIndex);
}

EngTexture CResourceCache::GetTexture(int textureIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (textureIndex < 0)
        return 0;
    CTexture* texture = Find(textureIndex);
    if (!texture) {
        EngineLog("Texture %d is not registered", textureIndex);
        return 0;
    }
    if (!texture->IsLoaded()) {
        EngineLog("Texture %d now loading", textureIndex);
        texture->Load();
        m_loadSet.insert(textureIndex);
        MarkCounted(textureIndex);
    }
    return texture->GetTexture();
}

void CResourceCache::PreloadTexture(int textureIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CTexture* texture = Find(textureIndex);
    if (texture && !texture->IsLoaded() && !texture->IsPreloaded())
        texture->Preload();
}

void CResourceCache::RequestGroup(const std::string& group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_groups.find(group);
    if (it == m_groups.end())
        return;
    m_requested.insert(it->second.begin(), it->second.end());
}

void CResourceCache::StartRequested()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_loadSet.insert(m_requested.begin(), m_requested.end());
    m_requested.clear();
    m_loadPosition = m_loadSet.begin();
}

float CResourceCache::GetProgress()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An empty load set has nothing left to load; 0 ÷ 0 would leave a
    // waiting caller with a value that is neither below nor at 1.
    if (m_loadSet.empty())
        return 1.0f;
    return static_cast<float>(m_counted.size()) / static_cast<float>(m_loadSet.size());
}

void CResourceCache::LoadNext()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_loadPosition == m_loadSet.end())
        return;
    const int textureIndex = *m_loadPosition;
    // An entry that names no texture counts as done, so that the progress
    // still reaches 1.
    if (CTexture* texture = Find(textureIndex); texture && !texture->IsLoaded() &&
                                                m_counted.count(textureIndex) == 0)
        texture->Load();
    MarkCounted(textureIndex);
    ++m_loadPosition;
}

void CResourceCache::LoadGroup(const std::string& group)
{
    RequestGroup(group);
    StartRequested();
    size_t steps = GetLoadSetSize() + 1;
    while (GetProgress() < 1.0f && steps-- > 0)
        LoadNext();
}

void CResourceCache::UnloadAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const THolder<CTexture>& texture : m_textures)
        texture->Free();
    m_loadSet.clear();
    m_counted.clear();
    m_loadPosition = m_loadSet.begin();
}

int CResourceCache::PreloadTextures(const std::vector<std::string>& names)
{
    // The lock is held while the pictures decode: a texture asked for
    // meanwhile waits for its pixels instead of racing with them.
    std::lock_guard<std::mutex> guard(m_lock);
    int preloaded = 0;
    for (const std::string& name : names)
        for (size_t i = 0; i < m_textures.size(); ++i) {
            CTexture& texture = *m_textures[i];
            if (texture.GetGroup() == name && !texture.IsLoaded() && !texture.IsPreloaded() && texture.Preload()) {
                m_namedPreloads.push_back(static_cast<int>(i));
                ++preloaded;
            }
        }
    return preloaded;
}

void CResourceCache::DropPreloads()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const int index : m_namedPreloads)
        if (CTexture* texture = Find(index))
            texture->DropPreload();
    m_namedPreloads.clear();
}

void CResourceCache::Shutdown()
{
    // Keep this object alive until the lock is left, whoever drops it.
    THolder<CResourceCache> self(this);
    std::vector<THolder<CTexture>> textures;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requested.clear();
        m_loadSet.clear();
        m_counted.clear();
        m_loadPosition = m_loadSet.begin();
        m_groups.clear();
        m_namedPreloads.clear();
        textures.swap(m_textures);
    }
    // Each texture frees its engine texture as its last holder goes.
    textures.clear();
    g_instance.ReleaseIf(this);
}

int CResourceCache::AddTexture(const std::string& name, const std::string& fileName)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_textures.emplace_back(new CTexture(fileName, name));
    return static_cast<int>(m_textures.size()) - 1;
}

int CResourceCache::GetTextureCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_textures.size());
}

void CResourceCache::AddToGroup(const std::string& group, int textureIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_groups[group].insert(textureIndex);
}

std::string CResourceCache::GetTextureFileName(int textureIndex) const
{
    const THolder<CTexture> texture = GetTextureObject(textureIndex);
    return texture ? texture->GetFileName() : ITextureSink::GetTextureFileName(textureIndex);
}

THolder<CTexture> CResourceCache::GetTextureObject(int textureIndex) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return THolder<CTexture>(Find(textureIndex));
}

size_t CResourceCache::GetLoadSetSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_loadSet.size();
}

size_t CResourceCache::GetRequestedCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requested.size();
}

int CResourceCache::GetLoadedCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_counted.size());
}

const std::set<int>* CResourceCache::FindGroup(const std::string& group) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_groups.find(group);
    return it == m_groups.end() ? nullptr : &it->second;
}

}  // namespace GF::Eng
