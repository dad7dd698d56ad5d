/*
 * Keeps the process-wide recipe registry. LoadRecepts fills it from the recipe file, GetRecept
 * loads it on the first lookup into an empty registry, and RegisterRecept adds or replaces a
 * recipe by name for both loaded and bonus recipes. BuildLevelRecepts looks its steps up in the
 * object registry, which it does not load itself.
 */
#include "game/common/files/ReceptRegistry.h"

#include "framework/core/DamagedData.h"
#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"
#include "framework/resources/BlobReader.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/NamedRegistry.h"
#include "game/common/files/ObjectDescriptRegistry.h"

namespace {

// Made on first use and put on the process-wide release list.
constinit GF::TProcessWide<TNamedRegistry<CRecept>> g_registry;

TNamedRegistry<CRecept>& Registry()
{
    return *g_registry.Get();
}

}  // namespace

bool LoadRecepts()
{
    // Any entry counts as loaded, so a bonus recipe registered first makes the file go unread.
    if (!Registry().Empty())
        return true;
    // Without its recipes no order can be given: a file that cannot be used
    // ends the game with a word (see DamagedData.h).
    const std::string path = KitchenFilePath("recepts.bin");
    GF::THolder<GF::IBlobReader> reader = GF::CreateBlobReader();
    if (!reader->Open(path.c_str())) {
        GF::EngineLog("Recipe file %s cannot be loaded", path.c_str());
        GF::ReportDamagedData(path, "it is missing or cannot be read");
        return false;
    }
    std::vector<GF::THolder<CRecept>> read;
    std::string why;
    if (!ReadRecepts(*reader, path.c_str(), read, &why)) {
        GF::ReportDamagedData(path, why);
        return false;
    }
    // A later recipe of the same name replaces the earlier one in its place.
    for (const GF::THolder<CRecept>& recept : read)
        RegisterRecept(recept);
    return true;
}

GF::THolder<CRecept> GetRecept(const std::string& name)
{
    if (Registry().Empty())
        LoadRecepts();
    return Registry().Get(name);
}

void RegisterRecept(const GF::THolder<CRecept>& recept)
{
    // An empty holder is ignored.
    if (recept)
        Registry().Put(recept->name, recept);
}

void ReleaseRecepts()
{
    g_registry.Release();
}

GF::THolder<CRecept> BuildLevelRecepts(const std::string& name, const std::u16string& title,
                                       const std::vector<std::string>& objectNames)
{
    GF::THolder<CRecept> recept(new CRecept());
    recept->name = name;
    recept->text1 = title;
    // Each step keeps no effect and work time 0, so all of them are store steps.
    recept->ingredients.resize(objectNames.size());
    for (size_t i = 0; i < objectNames.size(); ++i) {
        RecipeIngredient& step = recept->ingredients[i];
        step.objectName = objectNames[i];
        const GF::THolder<CObjectDescript> descript = GetObjectDescript(objectNames[i]);
        // With no descriptions loaded, every step shows "Error".
        step.displayName = descript ? descript->displayName : u"Error";
    }
    return recept;
}
