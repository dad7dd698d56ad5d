// Any bytes as the save file "Setting", read as the game reads it at start:
// the settings file's reader takes the framework's block and hands the rest
// to the game's load handler (the players table's reader), falling back to
// the backup when the file is not good. The first byte picks whether a good
// backup lies beside it. Oracles: a file read as good is never moved aside,
// and saving it again and reading that back gives the same header and
// players; a damaged file is kept aside and the backup (when there is one)
// takes its place, the players then being the backup's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/core/MemoryInputStream.h"
#include "framework/ui/SettingsFile.h"
#include "fuzz/FuzzEngine.h"
#include "game/flow/players/Players.h"
#include "game/flow/players/SaveBlock.h"

namespace fs = std::filesystem;
using GF::Eng::CSettingsFile;

namespace {

const fs::path& Folder()
{
    static const fs::path folder = [] {
        fs::path path = FuzzScratchPath("save");
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void WriteBytes(const fs::path& path, const uint8_t* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
}

bool SameTable(const CPlayers& a, const CPlayers& b)
{
    return a.GetCurrentName() == b.GetCurrentName() && a.GetPlayerTable() == b.GetPlayerTable() &&
           a.GetHighScores() == b.GetHighScores();
}

bool SameHeader(const CSettingsFile::Header& a, const CSettingsFile::Header& b)
{
    return a.soundVolume == b.soundVolume && a.musicVolume == b.musicVolume && a.customCursor == b.customCursor &&
           a.fullScreen == b.fullScreen;
}

// The game's load handler: the players table reads the game's block, and a
// block it refuses leaves the table as it was.
CSettingsFile::GameBlockReader GameLoadHandler(CPlayers& players)
{
    return [&players](const CSettingsFile::Header&, const GF::THolder<GF::IDataInputStream>& block) {
        return block && ReadSaveBlock(players, *block);
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietFuzzLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RecordingEngine* const engine = FuzzEngine();
    if (size == 0 || size > CSettingsFile::kMaxFileSize)
        return 0;
    const bool withBackup = data[0] & 1;
    const fs::path file = Folder() / "Setting";
    const fs::path backup = Folder() / "Setting.bak";
    const fs::path corrupt = Folder() / "Setting.corrupt";
    for (const fs::path& p : fs::directory_iterator(Folder()))
        fs::remove_all(p);

    // A good backup: a table with one saved player.
    GF::THolder<CPlayers> saved(new CPlayers());
    const CSettingsFile::Header backupHeader{11, 22, 1, 0};
    if (withBackup) {
        saved->AddPlayer(u"Backup");
        const std::vector<uint8_t> bytes = CSettingsFile::Build(
            backupHeader, [&](const GF::THolder<GF::IDataOutputStream>& out) { WriteSaveBlock(*saved, *out); });
        WriteBytes(backup, bytes.data(), bytes.size());
    }
    WriteBytes(file, data + 1, size - 1);

    GF::THolder<CPlayers> players(new CPlayers());
    CSettingsFile settings;
    const std::optional<CSettingsFile::Header> header = settings.Load(file, GameLoadHandler(*players));
    const bool movedAside = fs::exists(corrupt);
    if (!movedAside) {
        // Read as good: it must survive a save and read back the same.
        if (!header || !settings.HasGoodFile())
            std::abort();
        if (!settings.Save(file, *header, [&](const GF::THolder<GF::IDataOutputStream>& out) {
                WriteSaveBlock(*players, *out);
            }))
            std::abort();
        GF::THolder<CPlayers> again(new CPlayers());
        CSettingsFile reread;
        const std::optional<CSettingsFile::Header> back = reread.Load(file, GameLoadHandler(*again));
        if (!back || !SameHeader(*header, *back) || !SameTable(*players, *again))
            std::abort();
    } else if (withBackup) {
        if (!header || !SameHeader(*header, backupHeader) || !SameTable(*players, *saved))
            std::abort();
    } else if (header) {
        std::abort();
    }
    engine->ClearRecords();
    return 0;
}
