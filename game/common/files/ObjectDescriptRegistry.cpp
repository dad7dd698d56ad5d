#include "game/common/files/ObjectDescriptRegistry.h"

#include "framework/core/DamagedData.h"
#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"
#include "framework/resources/BlobReader.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/NamedRegistry.h"

namespace {

// Made on first use and put on the process-wide release list.
constinit GF::TProcessWide<TNamedRegistry<CObjectDescript>> g_registry;

TNamedRegistry<CObjectDescript>& Registry()
{
    return *g_registry.Get();
}

}  // namespace

void LoadObjectDescripts()
{
    if (!Registry().Empty())
        return;
    // Without its objects no kitchen can be played: a file that cannot be
    // used ends the game with a word (see DamagedData.h).
    const std::string path = KitchenFilePath("objects.obj");
    GF::THolder<GF::IBlobReader> reader = GF::CreateBlobReader();
    if (!reader->Open(path.c_str())) {
        GF::EngineLog("Object file %s cannot be loaded", path.c_str());
        GF::ReportDamagedData(path, "it is missing or cannot be read");
        return;
    }
    std::vector<GF::THolder<CObjectDescript>> read;
    std::string why;
    if (!ReadObjectDescripts(*reader, path.c_str(), read, &why)) {
        GF::ReportDamagedData(path, why);
        return;
    }
    // A later record of the same name replaces the earlier one.
    for (const GF::THolder<CObjectDescript>& descript : read)
        Registry().Put(descript->name, descript);
}

GF::THolder<CObjectDescript> GetObjectDescript(const std::string& name)
{
    return Registry().Get(name);
}

const std::vector<GF::THolder<CObjectDescript>>& GetObjectDescripts()
{
    return Registry().Items();
}

void ReleaseObjectDescripts()
{
    g_registry.Release();
}
