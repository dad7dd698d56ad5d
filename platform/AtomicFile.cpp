#include "platform/AtomicFile.h"

#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Largest old file copied as a backup where hard links are not available.
constexpr size_t kMaxBackupCopy = 64u << 20;

// Owns a file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a failed close
    // can be the first sign of a lost write on some file systems).
    bool Close()
    {
        if (fd_ < 0)
            return true;
        int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // No progress and no error: treat as a full disk rather than spin.
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

FileIdentity IdentityOf(const struct stat& st)
{
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

int FsyncRetry(int fd)
{
    int rc;
    do {
        rc = fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

void SyncFolder(const fs::path& folder)
{
    Fd dir(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Without the folder sync the rename may not survive a power cut; the
    // data itself is safe either way, so a failure is only logged.
    if (!dir.valid() || FsyncRetry(dir.get()) != 0)
        LogLine("Atomic save: can't sync folder \"%s\": %s", folder.c_str(), std::strerror(errno));
}

// Creates `path` afresh for writing, owner-only. Whatever held the name
// before (a stale file from a crash, or a symbolic link planted there) is
// removed first, so the write can neither follow a link nor be refused by one.
int CreateFresh(const fs::path& path)
{
    unlink(path.c_str());  // a failure shows in the exclusive open below
    int fd;
    do {
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Keeps the current `file` as `bak`. The copy is made under "<bak>.tmp" (a
// hard link, or a synced copy where links are not available) and renamed over
// `bak`, so that a crash at any step leaves a complete backup under the name:
// the previous one or the new one.
bool BackUp(const fs::path& file, const fs::path& bak)
{
    const fs::path bakTmp = SiblingWithSuffix(bak, ".tmp");
    if (unlink(bakTmp.c_str()) != 0 && errno != ENOENT) {
        LogLine("Atomic save: can't remove \"%s\": %s", bakTmp.c_str(), std::strerror(errno));
        return false;
    }
    bool made = link(file.c_str(), bakTmp.c_str()) == 0;
    int err = errno;
    // Some file systems have no hard links: copy the old file instead.
    if (!made && (err == EPERM || err == ENOTSUP || err == EXDEV || err == EMLINK)) {
        FileReadResult old = ReadWholeFile(file, kMaxBackupCopy);
        if (old) {
            Fd out(CreateFresh(bakTmp));
            made = out.valid() && WriteAll(out.get(), old.bytes.data(), old.bytes.size()) &&
                   FsyncRetry(out.get()) == 0;
            made = out.Close() && made;
        }
        err = errno;
    }
    if (made && rename(bakTmp.c_str(), bak.c_str()) == 0)
        return true;
    if (made)
        err = errno;
    unlink(bakTmp.c_str());
    LogLine("Atomic save: can't keep backup \"%s\": %s", bak.c_str(), std::strerror(err));
    return false;
}

}  // namespace

fs::path SiblingWithSuffix(const fs::path& file, const char* suffix)
{
    fs::path result = file;
    result += suffix;
    return result;
}

bool AtomicReplaceFile(const fs::path& file, std::span<const uint8_t> bytes, const FileIdentity* backUpIf,
                       FileIdentity* written)
{
    const fs::path tmp = SiblingWithSuffix(file, ".tmp");
    const fs::path bak = SiblingWithSuffix(file, ".bak");

    struct stat st{};
    bool keepOld = false;
    if (lstat(file.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            LogLine("Atomic save: \"%s\" is not a regular file", file.c_str());
            return false;
        }
        keepOld = backUpIf != nullptr && IdentityOf(st) == *backUpIf;
        if (backUpIf != nullptr && !keepOld)
            LogLine("Atomic save: \"%s\" is not the file last read or written; it does not become the backup",
                    file.c_str());
    } else if (errno != ENOENT) {
        LogLine("Atomic save: can't examine \"%s\": %s", file.c_str(), std::strerror(errno));
        return false;
    }

    auto fail = [&](const char* what) {
        int err = errno;
        LogLine("Atomic save: %s \"%s\": %s", what, file.c_str(), std::strerror(err));
        unlink(tmp.c_str());
        return false;
    };

    {
        Fd out(CreateFresh(tmp));
        if (!out.valid())
            return fail("can't create temporary file for");
        if (!WriteAll(out.get(), bytes.data(), bytes.size()))
            return fail("can't write");
        if (FsyncRetry(out.get()) != 0)
            return fail("can't sync");
        struct stat newSt{};
        if (fstat(out.get(), &newSt) != 0)
            return fail("can't examine the temporary file for");
        if (!out.Close())
            return fail("can't close");
        if (written != nullptr)
            *written = IdentityOf(newSt);
    }

    // A failed backup does not stop the save: the new content is complete
    // and the old backup (if any) still exists.
    if (keepOld)
        BackUp(file, bak);

    if (rename(tmp.c_str(), file.c_str()) != 0)
        return fail("can't replace");
    SyncFolder(file.parent_path());
    return true;
}

FileReadResult ReadWholeFile(const fs::path& file, std::size_t maxBytes)
{
    FileReadResult result;
    // Non-blocking open: a FIFO or device under the name must not stall the
    // game; anything but a regular file is refused below.
    Fd in(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in.valid()) {
        if (errno == ENOENT) {
            result.status = FileReadStatus::Missing;
        } else {
            LogLine("Can't open \"%s\": %s", file.c_str(), std::strerror(errno));
        }
        return result;
    }
    struct stat st{};
    if (fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        LogLine("Can't read \"%s\": not a regular file", file.c_str());
        return result;
    }
    result.identity = IdentityOf(st);
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        LogLine("Can't read \"%s\": %lld bytes, at most %zu allowed", file.c_str(),
                static_cast<long long>(st.st_size), maxBytes);
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // The file may change while it is read (and files under /proc report
    // size 0): read to the end, past the reported size in small chunks, and
    // never keep more than the cap.
    result.bytes.resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    for (;;) {
        uint8_t chunk[4096];
        bool beyondSize = used == result.bytes.size();
        uint8_t* dest = beyondSize ? chunk : result.bytes.data() + used;
        // One byte more than the cap allows shows that the file is too large.
        size_t room = maxBytes - used;
        size_t want = !beyondSize           ? result.bytes.size() - used
                      : room < sizeof chunk ? room + 1
                                            : sizeof chunk;
        ssize_t n = read(in.get(), dest, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            LogLine("Can't read \"%s\": %s", file.c_str(), std::strerror(errno));
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        if (beyondSize) {
            if (static_cast<size_t>(n) > maxBytes - used) {
                LogLine("Can't read \"%s\": more than %zu bytes", file.c_str(), maxBytes);
                result.bytes.clear();
                result.status = FileReadStatus::TooLarge;
                return result;
            }
            result.bytes.insert(result.bytes.end(), chunk, chunk + n);
        }
        used += static_cast<size_t>(n);
    }
    result.bytes.resize(used);
    result.status = FileReadStatus::Ok;
    return result;
}

bool MoveAsideAsCorrupt(const fs::path& file)
{
    const fs::path corrupt = SiblingWithSuffix(file, ".corrupt");
    if (rename(file.c_str(), corrupt.c_str()) != 0) {
        LogLine("Can't move \"%s\" aside: %s", file.c_str(), std::strerror(errno));
        return false;
    }
    SyncFolder(file.parent_path());
    LogLine("Kept unreadable \"%s\" as \"%s\"", file.c_str(), corrupt.c_str());
    return true;
}
