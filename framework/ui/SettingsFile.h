// GF::Eng::CSettingsFile: the save file "Setting". It opens with the
// framework's four settings (big-endian int32: sound volume, music volume,
// custom cursor, full screen) and goes on with the game's own block. Writes
// are atomic and keep the previous file as "Setting.bak"; a file that cannot
// be read is moved aside as "Setting.corrupt" and the backup is read instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/MemoryInputStream.h"
#include "framework/core/OutputStream.h"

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
        // True when the data came from the backup.
        bool fromBackup = false;
    };

    // The whole file: the header, then what writeGameBlock writes.
    static std::vector<uint8_t> Build(const Header& header,
                                      const std::function<void(const THolder<IDataOutputStream>&)>& writeGameBlock);

    // Builds the file and replaces `file` atomically (the old one kept as
    // .bak). False (logged) when it cannot be written.
    static bool Save(const std::filesystem::path& file, const Header& header,
                     const std::function<void(const THolder<IDataOutputStream>&)>& writeGameBlock);

    // Reads `file`. A file that is unreadable, too large or shorter than its
    // header is moved aside as .corrupt; when `file` is missing or unusable
    // the backup is read instead and written back under the main name.
    // Empty when neither is usable (a first start has neither).
    static std::optional<Loaded> Load(const std::filesystem::path& file);

    // Parses the header of a whole file's bytes; empty when they are too few.
    static std::optional<Loaded> Parse(std::vector<uint8_t> bytes);
};

}  // namespace GF::Eng
