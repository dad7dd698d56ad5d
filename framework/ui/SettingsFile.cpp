#include "framework/ui/SettingsFile.h"

#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryOutputStream.h"
#include "platform/Log.h"

namespace GF::Eng {

std::vector<uint8_t> CSettingsFile::Build(const Header& header, const GameBlockWriter& writeGameBlock)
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

bool CSettingsFile::Save(const std::filesystem::path& file, const Header& header,
                         const GameBlockWriter& writeGameBlock)
{
    if (file.empty())
        return false;
    const std::vector<uint8_t> bytes = Build(header, writeGameBlock);
    FileIdentity written;
    if (!AtomicReplaceFile(file, bytes, m_good ? &*m_good : nullptr, &written))
        return false;
    m_good = written;
    return true;
}

std::optional<CSettingsFile::Header> CSettingsFile::ReadGood(std::vector<uint8_t> bytes,
                                                             const std::filesystem::path& file,
                                                             const GameBlockReader& readGameBlock)
{
    const size_t size = bytes.size();
    std::optional<Loaded> loaded = Parse(std::move(bytes));
    if (!loaded) {
        LogLine("Save file %s is too short (%zu bytes)", file.c_str(), size);
        return std::nullopt;
    }
    if (readGameBlock && !readGameBlock(loaded->header, THolder<IDataInputStream>(loaded->gameBlock))) {
        LogLine("Save file %s: the game's block does not read", file.c_str());
        return std::nullopt;
    }
    return loaded->header;
}

std::optional<CSettingsFile::Header> CSettingsFile::Load(const std::filesystem::path& file,
                                                         const GameBlockReader& readGameBlock)
{
    m_good.reset();
    if (file.empty())
        return std::nullopt;

    // A link under either name is refused here as the save refuses to write
    // through one: a file the game reads but never saves would lose every
    // later change, so a link is moved aside like any unusable file.
    FileReadResult main = ReadWholeFile(file, kMaxFileSize, FileLinks::Refuse);
    if (main) {
        const FileIdentity identity = main.identity;
        if (std::optional<Header> header = ReadGood(std::move(main.bytes), file, readGameBlock)) {
            m_good = identity;
            return header;
        }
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
    FileReadResult old = ReadWholeFile(backup, kMaxFileSize, FileLinks::Refuse);
    if (old) {
        std::vector<uint8_t> bytes = old.bytes;
        if (std::optional<Header> header = ReadGood(std::move(old.bytes), backup, readGameBlock)) {
            LogLine("Save file read from its backup %s", backup.c_str());
            // Back under the main name, so that the good state is in both
            // files before the next save moves one of them on. Whatever is
            // still under the name (a file that could not be moved aside) is
            // replaced, not kept.
            FileIdentity restored;
            if (AtomicReplaceFile(file, bytes, nullptr, &restored))
                m_good = restored;
            else
                LogLine("Save file %s not restored from its backup", file.c_str());
            return header;
        }
    } else if (old.status != FileReadStatus::Missing) {
        LogLine("Backup save file %s cannot be read", backup.c_str());
    }
    return std::nullopt;
}

}  // namespace GF::Eng
