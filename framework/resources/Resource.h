// GF::IResource, the process-wide registry of everything the description
// script declared (images, fonts, sounds, text layouts, and the animation
// data of every animated object, grouped in modules), and its implementation
// GF::Eng::CResource. Look-ups by id or by name hand out reference-counted
// objects; missing resources give empty results and a log line.
#pragma once

#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "framework/animation/IAnimationData.h"
#include "framework/core/Holder.h"
#include "framework/media/Font.h"
#include "framework/resources/AnimationDataMap.h"
#include "framework/resources/EngSpriteInfo.h"
#include "framework/resources/Image.h"
#include "framework/resources/Snd.h"
#include "framework/resources/TextDescription.h"

namespace GF {

class IResource : public CRefCount {
public:
    virtual void Clear() = 0;
    virtual THolder<IAnimationData> GetAnimationData(const std::string& module, const std::string& name) = 0;
    virtual THolder<IAnimationData> GetAnimationData(const std::string& resourceName) = 0;
    // The shared font of a registered font name, or of a font id (loaded from
    // "Font\<id>.fnt" on first use); empty, with a log line, when missing.
    virtual THolder<IFont> GetFont(const std::string& name) = 0;
    virtual THolder<IFont> GetFont(int id) = 0;
    virtual THolder<IImage> GetImage(const std::string& name) = 0;
    virtual THolder<IImage> GetImage(int id) = 0;
    virtual THolder<ISnd> GetSound(const std::string& name) = 0;
    virtual THolder<ISnd> GetSound(int id) = 0;
    // The text table's text of the key; the empty text for an unknown key.
    virtual const char16_t* GetText(const std::string& key) = 0;
    virtual THolder<ITextDescrition> GetTextDescription(int id) = 0;
    virtual bool LoadAll() = 0;
    virtual void UnloadTextures() = 0;
    virtual int GetModuleCount() = 0;
    virtual const std::string& GetModuleName(int index) = 0;
    virtual int GetAnimationCount(const std::string& module) = 0;
    virtual const std::string& GetAnimationName(const std::string& module, int index) = 0;
};

namespace Eng {

class ITextureSink;

class CResource : public IResource {
public:
    struct FontEntry {
        int id;
        std::string name;
    };

    // The process-wide registry (the same object GF::GetResource gives).
    static THolder<CResource> Instance();

    void Clear() override;
    THolder<IAnimationData> GetAnimationData(const std::string& module, const std::string& name) override;
    THolder<IAnimationData> GetAnimationData(const std::string& resourceName) override;
    // A font that fails to load is not kept: the next request tries again.
    THolder<IFont> GetFont(const std::string& name) override;
    THolder<IFont> GetFont(int id) override;
    THolder<IImage> GetImage(const std::string& name) override;
    THolder<IImage> GetImage(int id) override;
    // Makes `sprite` what GetImage(id)'s new sprite would be, in place;
    // false (the sprite unchanged) for an unknown id.
    bool ResetSprite(int id, CEngSprite& sprite);
    // Reads and decodes the picture of the image's texture ahead of its
    // first use (ITextureSink::PreloadTexture); false for an unknown id.
    bool PreloadImageTexture(int id);
    THolder<ISnd> GetSound(const std::string& name) override;
    THolder<ISnd> GetSound(int id) override;
    const char16_t* GetText(const std::string& key) override;
    THolder<ITextDescrition> GetTextDescription(int id) override;
    // Runs the description script (byte code or source) and loads the text
    // table; false when either failed (reported as damaged game data). The
    // first call after StartLoadAll takes that load (waiting for it) instead.
    bool LoadAll() override;
    // Begins LoadAll's work on a thread of its own, so that it runs while
    // the engine opens its window (the work needs the resource pack, not the
    // window). Until WaitForLoad (or LoadAll) returns, nothing but that
    // thread may use the registry, the texture cache, the text table, the
    // engine's resources or the process-wide objects. Nothing happens while
    // a load is pending. The textures registered under `preloadTextures`
    // (those the first screen draws) are then read and decoded on that
    // thread too (CResourceCache::PreloadTextures), so that their first use
    // only hands the pixels to the engine.
    void StartLoadAll(std::vector<std::string> preloadTextures = {});
    // Waits for a load StartLoadAll began; at once when none is running.
    void WaitForLoad();
    void UnloadTextures() override;
    int GetModuleCount() override { return static_cast<int>(m_modules.size()); }
    const std::string& GetModuleName(int index) override;
    int GetAnimationCount(const std::string& module) override;
    const std::string& GetAnimationName(const std::string& module, int index) override;

    // The font id of a registered font name, or -1.
    int FindFontId(const std::string& name) const;

    // Filling, by the description script.
    void AddFont(const std::string& name);
    int AddImage(THolder<CEngSpriteInfo> info);
    void AddSoundName(const std::string& name);
    void AddTextDescription(THolder<ITextDescrition> description);
    // The module of that name, created empty when missing.
    CAnimationDataMap& CreateModule(const std::string& name);
    CAnimationDataMap* FindModule(const std::string& name) const;

    const std::vector<FontEntry>& Fonts() const { return m_fonts; }
    const std::vector<THolder<CEngSpriteInfo>>& Images() const { return m_images; }
    const std::vector<std::string>& SoundNames() const { return m_soundNames; }
    int GetTextDescriptionCount() const { return static_cast<int>(m_textDescriptions.size()); }

    // Where images take their textures; the process-wide resource cache
    // unless another sink was set.
    void SetTextureSink(ITextureSink* sink) { m_textures = sink; }
    ITextureSink* GetTextureSink() const;

    ~CResource() override;

private:
    // LoadAll's work: the script, then the text table.
    void LoadDescriptions();
    // Whether every text layout's text is in the table; false (reported as
    // damaged data) when one lies past its end.
    bool CheckTextNumbers() const;
    // Whether the loaded text table holds every key the code lists as
    // required (TextKeys.h); reports the first missing one as damaged data.
    bool CheckTextKeys() const;
    // The engine texture of image `id`, its rectangle checked against the
    // texture's picture the first time: a rectangle off the picture (a
    // picture replaced by one of another size) is reported as damaged data.
    EngTexture ImageTexture(size_t id);

    std::thread m_loader;
    // A load StartLoadAll began that LoadAll has not taken yet.
    bool m_loadPending = false;
    // Whether the last load had its script run and its text table read.
    bool m_loaded = false;
    std::vector<THolder<CEngSpriteInfo>> m_images;
    // Whether each image's rectangle was held against its picture.
    std::vector<bool> m_imageChecked;
    std::vector<FontEntry> m_fonts;
    std::vector<THolder<ITextDescrition>> m_textDescriptions;
    std::vector<std::string> m_soundNames;
    // Sounds already logged as missing or undecodable (logged once a run).
    std::set<std::string> m_soundsWarned;
    // Modules in the order they were created: searches over all modules and
    // module listings see that order.
    std::vector<std::pair<std::string, THolder<CAnimationDataMap>>> m_modules;
    std::unordered_map<std::string, size_t> m_moduleIndex;
    // Fonts loaded so far, by font id. Ids come from the script's text
    // layouts, so they are keys of a map rather than positions of a list
    // that a stray large id would blow up.
    std::map<int, THolder<IFont>> m_loadedFonts;
    ITextureSink* m_textures = nullptr;
};

}  // namespace Eng

// The process-wide registry, made empty on first access and kept in a global
// holder; every accessor hands the caller its own reference.
// CResource::Clear empties the global holder, so a later access makes a new,
// empty registry.
void GetResource(THolder<Eng::CResource>& out);
THolder<Eng::CResource> GetResource();

}  // namespace GF
