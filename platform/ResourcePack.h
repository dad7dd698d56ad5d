// The resource pack: a zip archive whose entries are looked up by name, with
// '\' and '/' alike and without regard to case. Read with ZipReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ZipReader.h"

class ResourcePack {
public:
    // Entries larger than this are refused rather than loaded.
    static constexpr uint64_t kMaxEntrySize = uint64_t{256} << 20;

    ResourcePack() = default;
    ~ResourcePack();
    ResourcePack(const ResourcePack&) = delete;
    ResourcePack& operator=(const ResourcePack&) = delete;

    // Opens a zip archive and indexes its names. A password, when given,
    // decrypts encrypted entries. Closes any pack opened before.
    bool Open(const std::string& path, const char* password);
    void Close();
    bool IsOpen() const { return reader_.IsOpen(); }
    // Why the last Open failed, as a clause a person can read after the
    // pack's name ("it is damaged: ..."); empty after a success.
    const std::string& LastError() const { return lastError_; }

    bool Contains(std::string_view name) const;
    // Reads a whole entry; false (with a log line) when it is missing,
    // larger than `maxSize` (and the pack's own limit), or damaged. The
    // limit holds while the entry is read: an entry recorded as larger is
    // refused before anything is allocated (`tooLarge` set, when given),
    // and one that inflates past its recorded size at its first byte over.
    bool Read(std::string_view name, std::vector<uint8_t>& out, uint64_t maxSize = kMaxEntrySize,
              bool* tooLarge = nullptr) const;

    // Lower case, '\' turned into '/', leading slashes dropped.
    static std::string NormalizeName(std::string_view name);

private:
    // Logs and keeps the reason; false.
    bool Fail(const std::string& path, std::string reason);

    ZipReader reader_;
    std::string password_;
    std::string lastError_;
    std::string path_;
    std::unordered_map<std::string, size_t> index_;
};
