/*
 * Opens a level file through the engine's blob reader and hands the reader to ReadLevelData,
 * logging a file that cannot be opened.
 */
#include "framework/core/EngineLog.h"
#include "framework/resources/BlobReader.h"
#include "game/common/files/LevelFile.h"

bool ReadLevelFile(const std::string& path, LevelData& level)
{
    bool ok = false;
    GF::THolder<GF::IBlobReader> reader = GF::CreateBlobReader();
    if (!reader->Open(path.c_str()))
        GF::EngineLog("Level file %s cannot be loaded", path.c_str());
    else
        ok = ReadLevelData(*reader, path.c_str(), level);
    // Runs after either outcome, so a failed load still gets a rest cell from the record's current
    // special-order flag.
    SetLevelRestCell(level);
    return ok;
}
