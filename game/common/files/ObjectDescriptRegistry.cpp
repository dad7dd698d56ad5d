#include "game/common/files/ObjectDescriptRegistry.h"

#include "framework/core/DamagedData.h"
#include "framework/core/DataEncoding.h"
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

// The record word, an empty name, the kind byte, an empty display and
// sound name and the four mask numbers.
constexpr size_t kMinRecordBytes = 4 + 1 + 1 + 1 + 1 + 4 * 4;

}  // namespace

bool ReadObjectDescripts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CObjectDescript>>& out,
                         std::string* why)
{
    out.clear();
    const auto refuse = [&](const std::string& reason) {
        GF::EngineLog("Object file %s: %s", fileName, reason.c_str());
        if (why)
            *why = reason;
        return false;
    };
    int32_t count = 0;
    if (!GF::ReadInt32LE(in, count))
        return refuse("the data ends before the record count");
    const size_t remaining = in.Remaining();
    if (count < 0 || (remaining != GF::CInputStream::kUnknown && static_cast<size_t>(count) > remaining / kMinRecordBytes))
        return refuse("record count " + std::to_string(count) + " does not fit the data");
    std::vector<GF::THolder<CObjectDescript>> read;
    read.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        int32_t word = 0;
        GF::THolder<CObjectDescript> descript;
        if (GF::ReadInt32LE(in, word))
            descript = ReadObjectDescript(in);
        if (!descript)
            return refuse("record " + std::to_string(i) + " of " + std::to_string(count) + " is damaged");
        read.push_back(std::move(descript));
    }
    out = std::move(read);
    return true;
}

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
