// GF::Eng::CResourceCache: owns every texture the description script
// declared and decides when each is loaded into the engine: on first use
// (GetTexture) or ahead of use as part of a texture group, one texture per
// LoadNext step with the progress readable in between. A process-wide
// singleton; Shutdown releases every texture and drops it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/media/Texture.h"
#include "framework/resources/TextureSink.h"

namespace GF::Eng {

class CResourceCache : public CRefCount, public ITextureSink {
public:
    // The process-wide cache, created empty on the first call.
    static THolder<CResourceCache> Instance();

    CResourceCache() = default;
    ~CResourceCache() override;
    CResourceCache(const CResourceCache&) = delete;
    CResourceCache& operator=(const CResourceCache&) = delete;

    // The engine texture of the index, loaded (and counted as loaded) when
    // it has none yet; 0 for an index outside the list or a texture that
    // fails to load.
    EngTexture GetTexture(int textureIndex) override;
    void PreloadTexture(int textureIndex) override;
    // Adds the group's texture indices to the requested set; an unknown
    // group changes nothing.
    void RequestGroup(const std::string& group);
    // Moves the requested indices into the load set and starts LoadNext at
    // its first entry.
    void StartRequested();
    // Loaded entries of the load set ÷ its size; 1 for an empty load set
    // (nothing is left to load).
    float GetProgress();
    // Loads the texture at the load position (unless it is already loaded)
    // and moves on; nothing once the position is at the end.
    void LoadNext();
    // RequestGroup, StartRequested, then LoadNext until the progress is 1.
    // Every step advances the position, so this ends after at most one step
    // per entry of the load set.
    void LoadGroup(const std::string& group);
    // Frees every engine texture and empties the load set; later requests
    // load the textures again.
    void UnloadAll();
    // Reads and decodes the PNGs of the textures registered under these
    // names ahead of their first use (CTexture::Preload), on any thread,
    // while the engine is not yet asked for them. A name that no texture
    // has, or a texture that is loaded already, is passed over; a picture
    // that does not preload loads the usual way when it is used. The
    // number of textures preloaded.
    int PreloadTextures(const std::vector<std::string>& names);
    // Makes every texture of these groups that is not made yet, before
    // anything draws them, and counts each as loaded: their PNGs are read
    // here, then decode on up to `threads` loader threads of their own
    // (which use neither a texture nor the engine) while `meanwhile` runs
    // on the calling thread; the textures are made afterwards. A texture
    // made meanwhile (drawn by `meanwhile`) is passed over, pixels decoded
    // ahead already are made as they are, and a picture that is no PNG or
    // does not decode there loads the usual way (a failure logged as it
    // is). Returns the textures made from pixels decoded here.
    int LoadGroupsAhead(const std::vector<std::string>& groups, int threads, const std::function<void()>& meanwhile);
    // Gives back the pixels PreloadTextures decoded that no load took
    // (those PreloadTexture decoded wait for their first use).
    void DropPreloads();
    // Releases every texture, empties the sets and groups and drops the
    // process-wide holder.
    void Shutdown();

    // Declarations of the description script.
    int AddTexture(const std::string& name, const std::string& fileName) override;
    int GetTextureCount() const override;
    std::string GetTextureFileName(int textureIndex) const override;
    void AddToGroup(const std::string& group, int textureIndex) override;

    // Inspection.
    THolder<CTexture> GetTextureObject(int textureIndex) const;
    size_t GetLoadSetSize() const;
    size_t GetRequestedCount() const;
    int GetLoadedCount() const;
    const std::set<int>* FindGroup(const std::string& group) const;

private:
    CTexture* Find(int textureIndex) const;
    // Counts an entry of the load set once.
    void MarkCounted(int textureIndex);

    mutable std::mutex m_lock;
    std::vector<THolder<CTexture>> m_textures;
    std::map<std::string, std::set<int>> m_groups;
    // Ordered sets: inserting never invalidates the load position, and
    // the load order is the same on every run.
    std::set<int> m_loadSet;
    std::set<int>::iterator m_loadPosition = m_loadSet.end();
    std::set<int> m_requested;
    // The entries of the load set already counted as loaded. Counting by
    // entry (not by event) keeps an on-demand load and a group step of one
    // texture from being counted twice, or not at all.
    std::set<int> m_counted;
    // The textures PreloadTextures decoded.
    std::vector<int> m_namedPreloads;
};

}  // namespace GF::Eng
