/*
 * Holds the process-wide registry that the description script fills through AddFont, AddImage,
 * AddSoundName, AddTextDescription and CreateModule, and that the game then queries by id or by
 * name. LoadDescriptions does the filling, either directly from LoadAll or on the thread
 * StartLoadAll starts. After StartLoadAll, LoadAll or WaitForLoad must join that thread before
 * anything else touches the registry. Images take their engine textures from a texture sink, which
 * is the process-wide resource cache unless SetTextureSink set another, and each image's rectangle
 * is checked once against its picture. Fonts are cached by id, while sounds are opened anew on
 * each request.
 */
#include "framework/resources/Resource.h"

#include <cstdio>

#include "framework/core/ProcessWide.h"
#include "framework/resources/ResourceCache.h"
#include "framework/core/DamagedData.h"
#include "framework/core/EngineLog.h"
#include "framework/core/EngineRef.h"
#include "framework/resources/ResourceReader.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/resources/TextureSink.h"
#include "platform/Engine.h"
#include "platform/ProcessClock.h"

namespace GF::Eng {

namespace {

// GetModuleName and GetAnimationName return this by reference for unknown names or indices, so it
// must outlive every caller, which a namespace-scope object does.
const std::string kEmpty;

// The holder behind Instance and GF::GetResource, and the one Clear releases so that a later
// access builds a fresh registry.
constinit TProcessWide<CResource> g_instance;

}  // namespace

THolder<CResource> CResource::Instance()
{
    return GetResource();
}

CResource::~CResource()
{
    // The loader thread captures this, so it is joined before the members are destroyed.
    // Destroying a joinable std::thread would call std::terminate.
    WaitForLoad();
}

void CResource::Clear()
{
    // Keep this object alive while the process-wide holder lets go of it.
    THolder<CResource> self(this);
    // The loader thread fills these same containers, so it must finish before they are emptied.
    WaitForLoad();
    m_loadPending = false;
    m_loadedFonts.clear();
    m_images.clear();
    m_imageChecked.clear();
    m_fonts.clear();
    m_textDescriptions.clear();
    m_soundNames.clear();
    m_soundsWarned.clear();
    m_modules.clear();
    m_moduleIndex.clear();
    EngineLog("-------------------------------Texture--------------------------");
    // Releases every texture the cache owns. m_textures is reset afterwards, so GetTextureSink
    // falls back to whatever cache Instance creates next.
    CResourceCache::Instance()->Shutdown();
    m_textures = nullptr;
    g_instance.ReleaseIf(this);
}

THolder<IAnimationData> CResource::GetAnimationData(const std::string& module, const std::string& name)
{
    // An empty module name searches every module in creation order and returns the first match, so
    // a name present in two modules resolves to the earlier module.
    if (module.empty()) {
        for (const auto& entry : m_modules) {
            if (auto data = entry.second->Find(name))
                return data;
        }
        EngineLog("AnimatioData \"%s\" not found", name.c_str());
        return {};
    }
    const CAnimationDataMap* map = FindModule(module);
    if (!map) {
        EngineLog("Module \"%s\" not found", module.c_str());
        return {};
    }
    auto data = map->Find(name);
    if (!data)
        EngineLog("AnimatioData \"%s\" not found", name.c_str());
    return data;
}

THolder<IAnimationData> CResource::GetAnimationData(const std::string& resourceName)
{
    // Splits at the first dot. For example, "hero.walk" gives module "hero" and name "walk", and
    // "a.b.c" gives module "a" and name "b.c". With no dot, the whole string is searched in all
    // modules.
    const size_t point = resourceName.find('.');
    if (point == std::string::npos)
        return GetAnimationData(std::string(), resourceName);
    return GetAnimationData(resourceName.substr(0, point), resourceName.substr(point + 1));
}

THolder<IFont> CResource::GetFont(int id)
{
    // Rejects negative ids before the cache lookup, so a -1 from FindFontId never reaches Load.
    if (id < 0) {
        EngineLog("Can't find font %d", id);
        return {};
    }
    if (auto it = m_loadedFonts.find(id); it != m_loadedFonts.end())
        return it->second;
    THolder<IFont> font(new CFont());
    if (!font->Load(id)) {
        EngineLog("Can't find font %d", id);
        return {};
    }
    m_loadedFonts.emplace(id, font);
    return font;
}

THolder<IFont> CResource::GetFont(const std::string& name)
{
    const int id = FindFontId(name);
    if (id < 0) {
        EngineLog("Can't find font %s", name.c_str());
        return {};
    }
    return GetFont(id);
}

THolder<IImage> CResource::GetImage(const std::string& name)
{
    // A linear search by name, where the position in m_images is the image id. When a name is
    // duplicated, the first image with that name wins.
    for (size_t i = 0; i < m_images.size(); ++i) {
        if (m_images[i]->name == name)
            return GetImage(static_cast<int>(i));
    }
    EngineLog("Can't find image %s", name.c_str());
    return {};
}

THolder<IImage> CResource::GetImage(int id)
{
    // Each call builds a new sprite and image around the shared texture; nothing is cached per
    // image.
    if (id < 0 || static_cast<size_t>(id) >= m_images.size())
        return {};
    const CEngSpriteInfo& info = *m_images[static_cast<size_t>(id)];
    const EngTexture texture = ImageTexture(static_cast<size_t>(id));
    THolder<CEngSprite> sprite(new CEngSprite(texture, info.x, info.y, info.width, info.height));
    return THolder<IImage>(new CImage(std::move(sprite)));
}

bool CResource::ResetSprite(int id, CEngSprite& sprite)
{
    if (id < 0 || static_cast<size_t>(id) >= m_images.size())
        return false;
    const CEngSpriteInfo& info = *m_images[static_cast<size_t>(id)];
    const EngTexture texture = ImageTexture(static_cast<size_t>(id));
    // Replaces only the engine sprite inside the caller's object, so everyone holding that
    // CEngSprite sees the new texture and rectangle.
    sprite.Sprite() = engSprite(texture, info.x, info.y, info.width, info.height);
    return true;
}

EngTexture CResource::ImageTexture(size_t id)
{
    const CEngSpriteInfo& info = *m_images[id];
    ITextureSink* textures = GetTextureSink();
    // With no sink the texture is 0, which skips the check below.
    const EngTexture texture = textures ? textures->GetTexture(info.textureIndex) : 0;
    // A texture that did not load has been reported already.
    if (texture == 0 || (id < m_imageChecked.size() && m_imageChecked[id]))
        return texture;
    // m_imageChecked grows lazily up to the image count. Images added after the last growth fail
    // the size test above and so read as unchecked.
    if (m_imageChecked.size() < m_images.size())
        m_imageChecked.resize(m_images.size(), false);
    // The image is marked before the engine test, so each image is checked at most once, even when
    // no engine is there to measure it.
    m_imageChecked[id] = true;
    const CEngineRef engine;
    if (!engine)
        return texture;
    const int width = engine->Texture_GetWidth(texture, true);
    const int height = engine->Texture_GetHeight(texture, true);
    // Written so that a NaN fails too.
    const bool inside = info.x >= 0.0f && info.y >= 0.0f && info.width >= 0.0f && info.height >= 0.0f &&
                        info.x + info.width <= static_cast<float>(width) &&
                        info.y + info.height <= static_cast<float>(height);
    if (!inside) {
        char what[512];
        std::snprintf(what, sizeof what, "its picture is %d x %d, and the image \"%s\" at %g, %g of %g x %g lies outside it",
                      width, height, info.name.c_str(), static_cast<double>(info.x), static_cast<double>(info.y),
                      static_cast<double>(info.width), static_cast<double>(info.height));
        // textures cannot be null here, because a null sink gave texture 0 and returned earlier.
        ReportDamagedData(textures->GetTextureFileName(info.textureIndex), what);
    }
    return texture;
}

bool CResource::PreloadImageTexture(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= m_images.size())
        return false;
    if (ITextureSink* textures = GetTextureSink())
        textures->PreloadTexture(m_images[static_cast<size_t>(id)]->textureIndex);
    return true;
}

THolder<ISnd> CResource::GetSound(const std::string& name)
{
    const CEngineRef engine;
    if (!engine)
        return {};
    // The name is first tried as an .ogg file under Sound\. Only when that stream fails is it
    // matched against the script's sound names, whose position becomes the numbered file; a name
    // registered third loads Sound\2.
    const std::string file = "Sound\\" + name + ".ogg";
    const EngStream stream = engine->Stream_Load(file.c_str(), 0);
    if (stream != 0)
        return THolder<ISnd>(new CSnd(stream));
    for (size_t i = 0; i < m_soundNames.size(); ++i) {
        if (m_soundNames[i] == name)
            return GetSound(static_cast<int>(i));
    }
    // An unregistered name must not fall through to whichever numbered sound
    // follows the registered ones.
    if (m_soundsWarned.insert(name).second)
        EngineLog("[W] SOUND %s NOT FOUND", name.c_str());
    return {};
}

THolder<ISnd> CResource::GetSound(int id)
{
    const CEngineRef engine;
    if (!engine)
        return {};
    // The numbered file is opened without an extension, unlike the named file above.
    const std::string file = "Sound\\" + std::to_string(id);
    // A sound that is missing or does not decode is not damage the game
    // must end for: it plays on without it, and says so once a run.
    const EngStream stream = engine->Stream_Load(file.c_str(), 0);
    // Negative ids are never logged. A CSnd is made around the stream even when that stream is 0.
    if (id >= 0 && stream == 0 && m_soundsWarned.insert(file).second)
        EngineLog("[W] SOUND %s NOT FOUND", file.c_str());
    return THolder<ISnd>(new CSnd(stream));
}

THolder<ITextDescrition> CResource::GetTextDescription(int id)
{
    if (id < 0 || static_cast<size_t>(id) >= m_textDescriptions.size())
        return {};
    // Returns the holder stored in the registry, so the caller shares the layout rather than
    // getting its own.
    return m_textDescriptions[static_cast<size_t>(id)];
}

const char16_t* CResource::GetText(const std::string& key)
{
    return GetTextTable().GetText(key);
}

bool CResource::LoadAll()
{
    // The first LoadAll after StartLoadAll only joins that thread and returns its result. Any
    // later call runs LoadDescriptions again on the calling thread.
    if (m_loadPending) {
        WaitForLoad();
        m_loadPending = false;
        return m_loaded;
    }
    LoadDescriptions();
    return m_loaded;
}

void CResource::StartLoadAll(std::vector<std::string> preloadTextures)
{
    if (m_loadPending)
        return;
    // Set before the thread starts, so a second StartLoadAll returns at once instead of assigning
    // over a joinable m_loader, which std::thread would terminate on.
    m_loadPending = true;
    // The texture cache and the text table are made here, on the caller's
    // thread, like every other process-wide object.
    GetTextureSink();
    GetTextTable();
    THolder<CResourceCache> cache;
    // The cache holder is taken only when there are names to preload. It moves into the thread,
    // which keeps the cache alive while the thread works.
    if (!preloadTextures.empty())
        cache = CResourceCache::Instance();
    // The lambda captures this, so the registry must outlive the thread; the destructor and Clear
    // both join it first.
    m_loader = std::thread([this, cache = std::move(cache), names = std::move(preloadTextures)] {
        LoadDescriptions();
        // The script library keeps memory per thread.
        AngelScript::asThreadCleanup();
        // This runs after LoadDescriptions on the same thread, so preloading sees the textures
        // registered during this load.
        if (cache && cache->PreloadTextures(names) > 0)
            LogProcessTime("first screen's pictures decoded");
    });
}

void CResource::WaitForLoad()
{
    if (m_loader.joinable())
        m_loader.join();
}

void CResource::LoadDescriptions()
{
    // Without its descriptions the game has nothing to draw: a script that
    // cannot be had or run is reported as damaged game data.
    THolder<CResourceReader> reader(new CResourceReader(this));
    bool loaded = reader->Load();
    if (loaded) {
        LogProcessTime(reader->GetLoadSource() == CResourceReader::ESource::Compiled
                           ? "description script compiled"
                           : "description script loaded from byte code");
        // FillResource runs only if Load succeeded; either failure leaves loaded false and leads
        // to the single report below.
        loaded = reader->FillResource();
    }
    if (!loaded)
        ReportDamagedData(reader->GetFailureFile(), reader->GetFailure().empty() ? "the script cannot be used"
                                                                                  : reader->GetFailure());
    // The reader is dropped before the text checks, which use only the registry and the text
    // table.
    reader.Reset();
    // The call is placed before the &&, so every later step runs even after a failure and each
    // problem gets reported. For example, if the script failed, loaded is false, yet LoadTextData
    // and both checks still run.
    loaded = GetTextTable().LoadTextData() && loaded;
    loaded = CheckTextNumbers() && loaded;
    loaded = CheckTextKeys() && loaded;
    // LoadAll returns this value, reading it only after the thread has been joined.
    m_loaded = loaded;
    LogProcessTime("resource descriptions and texts ready");
}

bool CResource::CheckTextNumbers() const
{
    // A text layout whose text lies past the end of the table (a table cut
    // short, or one of another version) would show nothing where the game
    // has a text to show.
    const size_t texts = GetTextTable().Size();
    if (texts == 0)
        return true;  // no table at all is reported by its loader
    for (const THolder<ITextDescrition>& description : m_textDescriptions) {
        auto* layout = dynamic_cast<CTextDescription*>(description.Get());
        if (layout == nullptr || layout->GetTextLine() < 0 || static_cast<size_t>(layout->GetTextLine()) < texts)
            continue;
        ReportDamagedData(CTextTable::kFileName, "it holds " + std::to_string(texts) + " texts; the text \"" +
                                                     layout->GetName() + "\" is number " +
                                                     std::to_string(layout->GetTextLine()));
        // Stops at the first bad layout, so a load reports at most one such problem.
        return false;
    }
    return true;
}

bool CResource::CheckTextKeys() const
{
    // Every key the code asks for by key: a required one the table lacks
    // would leave its screen without its text.
    const CTextTable& table = GetTextTable();
    if (table.Size() == 0)
        return true;  // no table at all is reported by its loader
    // An empty string means every required key is present.
    const std::string missing = FirstMissingTextKey(table);
    if (missing.empty())
        return true;
    ReportDamagedData(CTextTable::kFileName, "it has no text \"" + missing + "\"");
    return false;
}

void CResource::UnloadTextures()
{
    CResourceCache::Instance()->UnloadAll();
}

const std::string& CResource::GetModuleName(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_modules.size())
        return kEmpty;
    return m_modules[static_cast<size_t>(index)].first;
}

int CResource::GetAnimationCount(const std::string& module)
{
    const CAnimationDataMap* map = FindModule(module);
    if (!map) {
        EngineLog("Module \"%s\" not found", module.c_str());
        return 0;
    }
    return map->GetCount();
}

const std::string& CResource::GetAnimationName(const std::string& module, int index)
{
    const CAnimationDataMap* map = FindModule(module);
    if (!map) {
        EngineLog("Module \"%s\" not found", module.c_str());
        return kEmpty;
    }
    return map->GetName(index);
}

ITextureSink* CResource::GetTextureSink() const
{
    // A sink set by SetTextureSink takes precedence. Otherwise the process-wide cache is used, and
    // it is created on first call.
    return m_textures ? m_textures : CResourceCache::Instance().Get();
}

int CResource::FindFontId(const std::string& name) const
{
    // A linear search; when a name is registered twice, the first entry's id wins.
    for (const FontEntry& font : m_fonts) {
        if (font.name == name)
            return font.id;
    }
    return -1;
}

void CResource::AddFont(const std::string& name)
{
    // The id is the list size before the push, so the third font registered gets id 2, the id that
    // GetFont(int) loads.
    m_fonts.push_back({static_cast<int>(m_fonts.size()), name});
}

int CResource::AddImage(THolder<CEngSpriteInfo> info)
{
    m_images.push_back(std::move(info));
    // The returned id is the new image's position, which is the key GetImage(int), ResetSprite and
    // PreloadImageTexture take.
    return static_cast<int>(m_images.size()) - 1;
}

void CResource::AddSoundName(const std::string& name)
{
    m_soundNames.push_back(name);
}

void CResource::AddTextDescription(THolder<ITextDescrition> description)
{
    m_textDescriptions.push_back(std::move(description));
}

CAnimationDataMap& CResource::CreateModule(const std::string& name)
{
    // Asking for an existing module returns it unchanged, so the script may add to a module more
    // than once.
    if (auto it = m_moduleIndex.find(name); it != m_moduleIndex.end())
        return *m_modules[it->second].second;
    // The index is recorded before emplace_back, when m_modules.size() is the new entry's
    // position.
    m_moduleIndex.emplace(name, m_modules.size());
    m_modules.emplace_back(name, CreateAnimationDataMap());
    return *m_modules.back().second;
}

CAnimationDataMap* CResource::FindModule(const std::string& name) const
{
    auto it = m_moduleIndex.find(name);
    // Returns a raw pointer into the holder that m_modules keeps; Clear empties that list.
    return it == m_moduleIndex.end() ? nullptr : m_modules[it->second].second.Get();
}

}  // namespace GF::Eng

namespace GF {

void GetResource(THolder<Eng::CResource>& out)
{
    // Both overloads read the same process-wide holder.
    Eng::g_instance.Get(out);
}

THolder<Eng::CResource> GetResource()
{
    return Eng::g_instance.Get();
}

}  // namespace GF
