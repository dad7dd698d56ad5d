#include "game/common/files/ReceptRegistry.h"

#include "framework/core/DamagedData.h"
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

bool ReadRecepts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CRecept>>& out, std::string* why)
{
    out.clear();
    const auto refuse = [&](const std::string& reason) {
        GF::EngineLog("Recipe file %s: %s", fileName, reason.c_str());
        if (why)
            *why = reason;
        return false;
    };
    int16_t count = 0;
    if (!GF::ReadInt16LE(in, count))
        return refuse("the data ends before the recipe count");
    if (count <= 0) {
        GF::EngineLog("Recipe file %s: recipe count %d; the file holds no recipes", fileName, count);
        return true;
    }
    const size_t remaining = in.Remaining();
    if (remaining != GF::CInputStream::kUnknown && static_cast<size_t>(count) > remaining / kMinReceptBytes)
        return refuse("recipe count " + std::to_string(count) + " does not fit the data");
    std::vector<GF::THolder<CRecept>> read;
    read.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        GF::THolder<CRecept> recept = ReadRecept(in);
        if (!recept)
            return refuse("recipe " + std::to_string(i) + " of " + std::to_string(count) + " is damaged");
        read.push_back(std::move(recept));
    }
    out = std::move(read);
    return true;
}

bool LoadRecepts()
{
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
