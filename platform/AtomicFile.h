// Whole-file reads and writes for the save file: an atomic replace that may
// keep the previous version as "<name>.bak", a size-capped read, and moving an
// unreadable file aside as "<name>.corrupt".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// Tells one file on disk from another: a file replaced under its name, or
// rewritten in place, no longer has the identity it had.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1;
    int64_t modifiedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// Replaces `file` with `bytes` so that a crash or a full disk at any moment
// leaves either the old or the new content under the name, never a mix:
// the bytes go to a temporary of this write's own ("<name>.tmp.<pid>.<n>",
// synced), which is renamed over the name, and the folder is synced. On
// failure the old file is untouched, the temporary removed and the reason
// logged. Temporaries that killed saves left behind are removed once old.
// When `backUpIf` is given and the file now under the name is that very file
// (a file known to be good), it is first kept as "<name>.bak" (a complete
// copy, by hard link); any other file under the name is replaced without
// becoming the backup. `written` receives the identity of the new file.
// `mode` is the new file's permissions before the umask (owner-only unless
// the file is meant for others, as byte code a tool writes).
bool AtomicReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                       const FileIdentity* backUpIf = nullptr, FileIdentity* written = nullptr,
                       unsigned mode = 0600);

// Tests: the backup behaves as on a file system without hard links (it is
// copied) while `unavailable` is set.
void SetHardLinksUnavailableForTesting(bool unavailable);

enum class FileReadStatus {
    Ok,
    Missing,   // no such file (not logged: a first start has none)
    TooLarge,  // larger than the cap
    Failed,    // not a regular file, or an I/O error
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::vector<uint8_t> bytes;
    // The file that was read (set when status is Ok).
    FileIdentity identity;

    explicit operator bool() const { return status == FileReadStatus::Ok; }
};

// Whether a read goes through a link under the file's own name.
enum class FileLinks {
    Follow,
    Refuse,  // a link is not read (Failed, logged), as the save never writes through one
};

// Reads a whole regular file of at most maxBytes bytes.
FileReadResult ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                             FileLinks links = FileLinks::Follow);

// Renames `file` to "<name>.corrupt" (replacing an older one) so that it is
// kept for inspection but no longer read or overwritten.
bool MoveAsideAsCorrupt(const std::filesystem::path& file);

// "<name><suffix>" next to `file`.
std::filesystem::path SiblingWithSuffix(const std::filesystem::path& file, const char* suffix);

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, which
// the atomic save reports and survives, instead of SIGXFSZ ending the
// process half-way through a save. Called once at start.
void IgnoreFileSizeSignal();
