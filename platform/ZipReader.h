// A reader of zip archives as the resource pack needs one: the end record
// and the central directory read once, then one entry at a time, stored or
// deflated (zlib's raw inflate), its CRC-32 checked, decrypted with the
// traditional PKWARE cipher when a password is given. It reads with pread
// from a file descriptor it owns, and checks every offset, length and count
// against the file before using it. Archives of more than one file and
// ZIP64 archives (which the pack never needs: it stays far below 4 GiB and
// 65535 entries) are refused with the reason. Depends on zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZipReader {
public:
    // One record of the central directory.
    struct Entry {
        std::string name;  // UTF-8; names stored in code page 437 are converted
        uint64_t localOffset = 0;
        uint32_t compressedSize = 0;
        uint32_t size = 0;
        uint32_t crc = 0;
        uint16_t method = 0;
        uint16_t flags = 0;
        uint16_t dosTime = 0;
    };

    // The largest central directory read; a pack of a few thousand entries
    // needs well under 1 MiB.
    static constexpr uint64_t kMaxDirectorySize = uint64_t{64} << 20;

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Takes the descriptor of an open regular file (closed by Close, or at
    // once when this fails) and reads its directory. False with the reason,
    // a clause to follow the archive's name ("it is damaged: ...").
    bool Open(int fd, std::string& error);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    const std::vector<Entry>& Entries() const { return m_entries; }

    // Reads entry `index` whole. An entry whose recorded size passes
    // `maxSize` is refused before anything is allocated (`tooLarge` set,
    // when given); one whose data inflates past its recorded size is
    // refused as damaged at the first byte over, so no more than the
    // recorded size is ever held. False with the reason, a clause to follow
    // the entry's name ("is damaged: ..."), and `out` empty. `password`
    // (empty for none) decrypts an encrypted entry.
    bool Read(size_t index, uint64_t maxSize, const std::string& password, std::vector<uint8_t>& out,
              std::string& error, bool* tooLarge = nullptr) const;

private:
    bool ReadAt(uint64_t offset, void* to, size_t length, std::string& error) const;
    bool ReadEntry(const Entry& entry, uint64_t maxSize, const std::string& password, std::vector<uint8_t>& out,
                   std::string& error) const;

    int m_fd = -1;
    // Where the central directory starts: every entry's data lies before it.
    uint64_t m_dataEnd = 0;
    std::vector<Entry> m_entries;
};
