/*
 * Owns the registered textures and the sets that decide when each one is loaded. m_lock guards
 * that state; LoadGroup and LoadGroupsAhead take the lock in separate steps rather than holding it
 * throughout. A texture loads either on demand in GetTexture or by group: RequestGroup gathers
 * indices, StartRequested moves them into the load set and rewinds the position, and LoadNext
 * walks that set while GetProgress divides counted entries by its size. PreloadTextures and
 * PreloadTexture decode pictures ahead of use, and LoadGroupsAhead decodes on worker threads
 * before making the textures under the lock. UnloadAll frees engine textures but keeps
 * registrations, whereas Shutdown drops everything and releases the process-wide holder.
 */
#include "framework/resources/ResourceCache.h"

#include "framework/core/ProcessWide.h"
#include "framework/core/EngineLog.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace GF::Eng {

namespace {

// The holder behind Instance. Shutdown releases it, so the next Instance creates an empty cache.
constinit TProcessWide<CResourceCache> g_instance;

}  // namespace

THolder<CResourceCache> CResourceCache::Instance()
{
    return g_instance.Get();
}

CResourceCache::~CResourceCache() = default;

CTexture* CResourceCache::Find(int textureIndex) const
{
    // Called with m_lock held. Negative or too-large indices give null.
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= m_textures.size())
        return nullptr;
    return m_textures[static_cast<size_t>(textureIndex)].Get();
}

void CResourceCache::MarkCounted(int textureIndex)
{
    // Counting uses a set, so repeating the call for the same index adds nothing.
    if (m_loadSet.count(textureIndex) != 0)
        m_counted.insert(textureIndex);
}

EngTexture CResourceCache::GetTexture(int textureIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A negative index returns 0 without a log line, whereas an unregistered non-negative index is
    // logged.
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
        // An on-demand load joins the load set and is counted, so a later group step finds it
        // done. This also enlarges the denominator: with {1,2,3} and 1 counted, progress is 1/3,
        // and loading 7 on demand makes it 2/4.
        m_loadSet.insert(textureIndex);
        MarkCounted(textureIndex);
    }
    return texture->GetTexture();
}

void CResourceCache::PreloadTexture(int textureIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CTexture* texture = Find(textureIndex);
    // Skips textures that are already made or already decoded ahead, so a repeated call does no
    // work.
    if (texture && !texture->IsLoaded() && !texture->IsPreloaded())
        texture->Preload();
}

void CResourceCache::RequestGroup(const std::string& group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_groups.find(group);
    if (it == m_groups.end())
        return;
    // Requests accumulate across groups until StartRequested, and the set drops duplicate indices.
    m_requested.insert(it->second.begin(), it->second.end());
}

void CResourceCache::StartRequested()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_loadSet.insert(m_requested.begin(), m_requested.end());
    m_requested.clear();
    // Rewinding to the start means LoadNext passes over entries already counted again, which costs
    // a step but no load.
    m_loadPosition = m_loadSet.begin();
}

float CResourceCache::GetProgress()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An empty load set has nothing left to load; 0 ÷ 0 would leave a
    // waiting caller with a value that is neither below nor at 1.
    if (m_loadSet.empty())
        return 1.0f;
    // Example: 3 counted entries out of 4 gives 0.75.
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
    // One step beyond the set size caps the loop; with 4 entries it makes at most 5 LoadNext
    // calls, and one past the end does nothing.
    size_t steps = GetLoadSetSize() + 1;
    while (GetProgress() < 1.0f && steps-- > 0)
        LoadNext();
}

void CResourceCache::UnloadAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Textures stay registered and grouped; only their engine textures are freed, and the counts
    // reset so that progress starts from zero again.
    for (const THolder<CTexture>& texture : m_textures)
        texture->Free();
    m_loadSet.clear();
    m_counted.clear();
    // The position must be reset because clearing the set invalidates the old iterator.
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
            // Compares each texture's GetGroup with the name, so every matching texture is tried.
            // Only successful preloads are recorded for DropPreloads.
            if (texture.GetGroup() == name && !texture.IsLoaded() && !texture.IsPreloaded() && texture.Preload()) {
                m_namedPreloads.push_back(static_cast<int>(i));
                ++preloaded;
            }
        }
    return preloaded;
}

int CResourceCache::LoadGroupsAhead(const std::vector<std::string>& groups, int threads,
                                    const std::function<void()>& meanwhile)
{
    // What to decode, taken under the lock, and the pictures' bytes, read
    // here through the engine: the loader threads only decode those bytes,
    // touching neither a texture nor the engine, so the calling thread may
    // load any texture meanwhile.
    struct Job {
        int index = 0;
        std::vector<uint8_t> bytes;
        CTexture::Decoded decoded;
        bool ok = false;
    };
    std::vector<Job> jobs;
    // An empty file name marks a texture that was already preloaded; it skips reading and is
    // simply made at the end.
    std::vector<std::pair<int, std::string>> wanted;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A set merges indices shared by several groups, so each texture is read once.
        std::set<int> indices;
        for (const std::string& group : groups)
            if (auto it = m_groups.find(group); it != m_groups.end())
                indices.insert(it->second.begin(), it->second.end());
        for (const int index : indices)
            if (const CTexture* texture = Find(index); texture && !texture->IsLoaded())
                wanted.emplace_back(index, texture->IsPreloaded() ? std::string() : texture->GetFileName());
    }
    // Pixels decoded ahead already are only made; a picture that is not a
    // PNG (or whose PNG cannot be read) loads the usual way at the end.
    for (const auto& [index, fileName] : wanted) {
        Job job;
        job.index = index;
        // The file is read on this thread without the lock. An index whose read fails stays only
        // in wanted and is loaded normally afterwards.
        if (!fileName.empty() && CTexture::ReadPng(fileName, job.bytes))
            jobs.push_back(std::move(job));
    }
    std::atomic<size_t> next{0};
    auto decode = [&jobs, &next] {
        // Workers and the calling thread share the atomic counter, so each fetch claims a distinct
        // job. Each job's bytes are released as soon as they are decoded.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i].ok = CTexture::DecodePng(jobs[i].bytes, jobs[i].decoded);
            jobs[i].bytes = std::vector<uint8_t>();
        }
    };
    std::vector<std::thread> loaders;
    // Never more threads than jobs, and none for a negative count: threads 8 with 3 jobs starts 3,
    // and threads -1 starts none, leaving this thread to decode all of them.
    const size_t threadCount = std::min(jobs.size(), static_cast<size_t>(std::max(threads, 0)));
    for (size_t i = 0; i < threadCount; ++i) {
        try {
            loaders.emplace_back(decode);
        } catch (const std::system_error&) {
            break;  // fewer loaders; the calling thread decodes what is left
        }
    }
    if (meanwhile)
        meanwhile();
    // After meanwhile returns, the calling thread decodes whatever jobs are left.
    decode();
    for (std::thread& loader : loaders)
        loader.join();
    int made = 0;
    // The lock is taken again only after every worker has joined, so jobs is no longer shared.
    std::lock_guard<std::mutex> guard(m_lock);
    for (Job& job : jobs)
        if (CTexture* texture = Find(job.index); texture && !texture->IsLoaded() && job.ok) {
            texture->TakeDecoded(std::move(job.decoded));
            texture->Load();
            made += texture->IsLoaded() ? 1 : 0;
        }
    // Every wanted index, made here or not, joins the load set and is counted, so the progress
    // shows these groups as done.
    for (const auto& entry : wanted) {
        const int index = entry.first;
        if (CTexture* texture = Find(index); texture && !texture->IsLoaded())
            texture->Load();
        m_loadSet.insert(index);
        MarkCounted(index);
    }
    return made;
}

void CResourceCache::DropPreloads()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const int index : m_namedPreloads)
        if (CTexture* texture = Find(index))
            texture->DropPreload();
    // Cleared so that a second call finds nothing to drop.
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
        // Swapping the textures out under the lock lets their release happen after the lock is
        // left.
        textures.swap(m_textures);
    }
    // Each texture frees its engine texture as its last holder goes.
    textures.clear();
    g_instance.ReleaseIf(this);
}

int CResourceCache::AddTexture(const std::string& name, const std::string& fileName)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The returned index is the texture's position in m_textures, which is the key every other
    // method takes.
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
    // For an unknown index, answers with the ITextureSink base version.
    return texture ? texture->GetFileName() : ITextureSink::GetTextureFileName(textureIndex);
}

THolder<CTexture> CResourceCache::GetTextureObject(int textureIndex) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Wrapping the raw pointer in a new holder gives the caller a reference of its own, which
    // outlives the lock.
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
    // The pointer refers into m_groups and is used after the lock is left. Inserting other groups
    // keeps it valid, but Shutdown clears the map.
    return it == m_groups.end() ? nullptr : &it->second;
}

}  // namespace GF::Eng
