#include "framework/ui/SettingsFile.h"

#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryOutputStream.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace GF::Eng {

std::vector<uint8_t> CSettingsFile::Build(
    const Header& header, const std::function<void(const THolder<IDataOutputStream>&)>& writeGameBlock)
{
    THolder<CMemoryOutputStream> stream(new CMemoryOutputStream());
    WriteInt32BE(*stream, header.soundVolume);
    WriteInt32BE(*stream, header.musicVolume);
    WriteInt32BE(*stream, header.customCursor);
    WriteInt32BE(*stream, header.fullScreen);
    if (writeGameBlock)
        writeGameBlock(THolder<IDataOutputStream>(stream));
    return stream->TakeBytes();
}

bool CSettingsFile::Save(const std::filesystem::path& file, const Header& header,
                         const std::function<void(const THolder<IDataOutputStream>&)>& writeGameBlock)
{
    if (file.empty())
        return false;
    const std::vector<uint8_t> bytes = Build(header, writeGameBlock);
    return AtomicReplaceFile(file, bytes);
}

std::optional<CSettingsFile::Loaded> CSettingsFile::Parse(std::vector<uint8_t> bytes)
{
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    Loaded loaded;
    loaded.gameBlock = new CMemoryInputStream(std::move(bytes));
    CMemoryInputStream& in = *loaded.gameBlock;
    // Cannot fail: the header's bytes are there.
    ReadInt32BE(in, loaded.header.soundVolume);
    ReadInt32BE(in, loaded.header.musicVolume);
    ReadInt32BE(in, loaded.header.customCursor);
    ReadInt32BE(in, loaded.header.fullScreen);
    return loaded;
}

std::optional<CSettingsFile::Loaded> CSettingsFile::Load(const std::filesystem::path& file)
{
    if (file.empty())
        return std::nullopt;

    FileReadResult main = ReadWholeFile(file, kMaxFileSize);
    if (main) {
        const size_t size = main.bytes.size();
        if (std::optional<Loaded> loaded = Parse(std::move(main.bytes)))
            return loaded;
        LogLine("Save file %s is too short (%zu bytes)", file.c_str(), size);
    } else if (main.status != FileReadStatus::Missing) {
        LogLine("Save file %s cannot be read", file.c_str());
    }
    if (main.status != FileReadStatus::Missing) {
        // Kept for inspection, and so that the next save does not turn the
        // backup (the last good file) into a copy of the bad one.
        MoveAsideAsCorrupt(file);
    }

    // With the main file missing or unusable the backup holds the players:
    // a start that ignored it would save defaults that the save after it
    // makes the backup, and the players would be gone from both files.
    const std::filesystem::path backup = SiblingWithSuffix(file, ".bak");
    FileReadResult old = ReadWholeFile(backup, kMaxFileSize);
    if (old) {
        std::vector<uint8_t> bytes = old.bytes;
        if (std::optional<Loaded> loaded = Parse(std::move(old.bytes))) {
            LogLine("Save file read from its backup %s", backup.c_str());
            loaded->fromBackup = true;
            // Back under the main name, so that the good state is in both
            // files before the next save moves one of them on.
            if (!AtomicReplaceFile(file, bytes))
                LogLine("Save file %s not restored from its backup", file.c_str());
            return loaded;
        }
        LogLine("Backup save file %s is too short", backup.c_str());
    } else if (old.status != FileReadStatus::Missing) {
        LogLine("Backup save file %s cannot be read", backup.c_str());
    }
    return std::nullopt;
}

}  // namespace GF::Eng
