#include "game/common/files/ReceptRegistry.h"

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"
#include "framework/resources/BlobReader.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/NamedRegistry.h"

namespace {

// Made on first use and put on the process-wide release list.
constinit GF::TProcessWide<TNamedRegistry<CRecept>> g_registry;

TNamedRegistry<CRecept>& Registry()
{
    return *g_registry.Get();
}

// An empty name and texts, the three numbers and the ingredient count.
constexpr size_t kMinReceptBytes = 4 * 1 + 3 * 4 + 2;

}  // namespace

bool ReadRecepts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CRecept>>& out)
{
    out.clear();
    int16_t count = 0;
    if (!GF::ReadInt16LE(in, count)) {
        GF::EngineLog("Recipe file %s: the data ends before the recipe count", fileName);
        return false;
    }
    if (count <= 0) {
        GF::EngineLog("Recipe file %s: recipe count %d; the file holds no recipes", fileName, count);
        return true;
    }
    const size_t remaining = in.Remaining();
    if (remaining != GF::CInputStream::kUnknown && static_cast<size_t>(count) > remaining / kMinReceptBytes) {
        GF::EngineLog("Recipe file %s: recipe count %d does not fit the data", fileName, count);
        return false;
    }
    std::vector<GF::THolder<CRecept>> read;
    read.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        GF::THolder<CRecept> recept = ReadRecept(in);
        if (!recept) {
            GF::EngineLog("Recipe file %s: recipe %d of %d is damaged", fileName, i, count);
            return false;
        }
        read.push_back(std::move(recept));
    }
    out = std::move(read);
    return true;
}

bool LoadRecepts()
{
    if (!Registry().Empty())
        return true;
    const std::string path = KitchenFilePath("recepts.bin");
    GF::THolder<GF::IBlobReader> reader = GF::CreateBlobReader();
    if (!reader->Open(path.c_str())) {
        GF::EngineLog("Recipe file %s cannot be loaded", path.c_str());
        return false;
    }
    std::vector<GF::THolder<CRecept>> read;
    if (!ReadRecepts(*reader, path.c_str(), read))
        return false;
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
    if (recept)
        Registry().Put(recept->name, recept);
}

void ReleaseRecepts()
{
    g_registry.Release();
}
