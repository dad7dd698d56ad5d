// GF::Eng::CSettingsFile: the save file "Setting". It opens with the
// framework's four settings (big-endian int32: sound volume, music volume,
// custom cursor, full screen) and goes on with the game's own block. A file
// counts as good only when both blocks read completely (the game's block by
// its reader's verdict). Writes are atomic; a file that cannot be read (a
// link among them, since saves never write through one) is moved aside as
// "Setting.corrupt" and the backup "Setting.bak" is read instead. Only a file this object read as good or wrote itself becomes the
// backup, so a damaged file never replaces the last good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/MemoryInputStream.h"
#include "framework/core/OutputStream.h"
#include "platform/AtomicFile.h"

namespace GF::Eng {

class CSettingsFile {
public:
    static constexpr size_t kHeaderSize = 16;
    // Far above any real save (a few players and a score table); a larger
    // file is not read into memory.
    static constexpr size_t kMaxFileSize = 16u << 20;

    struct Header {
        int32_t soundVolume = 50;
        int32_t musicVolume = 50;
        int32_t customCursor = 0;
        int32_t fullScreen = 1;
    };

    struct Loaded {
        Header header;
        // The rest of the file: the game's block.
        THolder<CMemoryInputStream> gameBlock;
    };

    // Writes the game's block after the header.
    using GameBlockWriter = std::function<void(const THolder<IDataOutputStream>&)>;
    // Reads the game's block of a file whose header is `header`; false when
    // the block is not complete or not understood (the file is then not good).
    // It may be called once more, with the backup's block, after a false.
    using GameBlockReader = std::function<bool(const Header& header, const THolder<IDataInputStream>& block)>;

    // The whole file: the header, then what writeGameBlock writes.
    static std::vector<uint8_t> Build(const Header& header, const GameBlockWriter& writeGameBlock);

    // Parses the header of a whole file's bytes; empty when they are too few.
    static std::optional<Loaded> Parse(std::vector<uint8_t> bytes);

    // Builds the file and replaces `file` atomically. The file under the
    // name becomes the backup only when it is the one Load read as good or
    // the last one Save wrote. False (logged) when it cannot be written.
    bool Save(const std::filesystem::path& file, const Header& header, const GameBlockWriter& writeGameBlock);

    // Reads `file` and hands its game block to readGameBlock. A file that is
    // unreadable, too large, shorter than its header or whose game block is
    // refused is moved aside as .corrupt; when `file` is missing or not good
    // the backup is read instead and written back under the main name.
    // Returns the header of the good file; empty when neither is good (a
    // first start has neither).
    std::optional<Header> Load(const std::filesystem::path& file, const GameBlockReader& readGameBlock);

    // True when a file read as good or written by this object is under the
    // name, as far as this object knows.
    bool HasGoodFile() const { return m_good.has_value(); }

private:
    // The header when `bytes` are a good file; logs why not otherwise.
    static std::optional<Header> ReadGood(std::vector<uint8_t> bytes, const std::filesystem::path& file,
                                          const GameBlockReader& readGameBlock);

    // The file last read as good or written, which may become the backup.
    std::optional<FileIdentity> m_good;
};

}  // namespace GF::Eng
