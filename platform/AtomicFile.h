// Whole-file reads and writes for the save file: an atomic replace that keeps
// the previous version as "<name>.bak", a size-capped read, and moving an
// unreadable file aside as "<name>.corrupt".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Replaces `file` with `bytes` so that a crash or a full disk at any moment
// leaves either the old or the new content under the name, never a mix:
// the bytes go to "<name>.tmp" (synced), the old file becomes "<name>.bak"
// (a complete copy, by hard link), the tmp is renamed over the name and the
// folder synced. On failure the old file is untouched, the tmp removed and
// the reason logged.
bool AtomicReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);

enum class FileReadStatus {
    Ok,
    Missing,   // no such file (not logged: a first start has none)
    TooLarge,  // larger than the cap
    Failed,    // not a regular file, or an I/O error
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::vector<uint8_t> bytes;

    explicit operator bool() const { return status == FileReadStatus::Ok; }
};

// Reads a whole regular file of at most maxBytes bytes.
FileReadResult ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

// Renames `file` to "<name>.corrupt" (replacing an older one) so that it is
// kept for inspection but no longer read or overwritten.
bool MoveAsideAsCorrupt(const std::filesystem::path& file);

// "<name><suffix>" next to `file`.
std::filesystem::path SiblingWithSuffix(const std::filesystem::path& file, const char* suffix);
