#include "platform/AtomicFile.h"

#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <string>
#include <cerrno>
#include <csignal>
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

// Set by tests: the backup takes the copy path, as where links fail.
bool g_noHardLinks = false;

// Temporaries older than this are left over from a save that was killed
// before it could rename or remove them.
constexpr int64_t kStaleTemporarySeconds = 10 * 60;

// "<target><suffix><pid>.<n>": a name of this process's own beside `target`.
// Two writers of the same file (two copies of the game, or two tools writing
// one cache file) never pick the same name; a name that is taken all the
// same is refused by the exclusive creation and the next one is tried.
fs::path TemporaryName(const fs::path& target, const char* suffix)
{
    static std::atomic<uint64_t> counter{0};
    fs::path name = target;
    name += suffix;
    name += std::to_string(getpid()) + "." + std::to_string(counter.fetch_add(1));
    return name;
}

// Creates a fresh temporary beside `target` for writing, owner-only, under a
// name of its own (see TemporaryName); the exclusive open neither follows
// nor reuses whatever another program put there.
int CreateTemporary(const fs::path& target, fs::path& path, mode_t mode = 0600)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = TemporaryName(target, ".tmp.");
        int fd;
        do {
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Removes temporaries of `file` (and of its backup) that a killed save left
// behind. Only old ones: a young one may belong to a writer still at work.
void RemoveStaleTemporaries(const fs::path& file)
{
    const std::string prefix = file.filename().string() + ".tmp.";
    const std::string bakPrefix = file.filename().string() + ".bak.tmp.";
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code error;
    fs::directory_iterator it(folder, error);
    const int64_t now = static_cast<int64_t>(time(nullptr));
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 && name.rfind(bakPrefix, 0) != 0)
            continue;
        struct stat st{};
        if (lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (now - static_cast<int64_t>(st.st_mtim.tv_sec) > kStaleTemporarySeconds)
            unlink(it->path().c_str());
    }
}

// Keeps the current `file` as `bak`. The copy is made under a temporary name
// (a hard link, or a synced copy where links are not available) and renamed
// over `bak`, so that a crash at any step leaves a complete backup under the
// name: the previous one or the new one.
bool BackUp(const fs::path& file, const fs::path& bak)
{
    fs::path bakTmp;
    bool made = false;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && !made && err == EEXIST; ++attempt) {
        bakTmp = TemporaryName(bak, ".tmp.");
        if (g_noHardLinks) {
            errno = EPERM;
            made = false;
        } else {
            made = link(file.c_str(), bakTmp.c_str()) == 0;
        }
        err = errno;
    }
    // Some file systems have no hard links: copy the old file instead.
    if (!made && (err == EPERM || err == ENOTSUP || err == EXDEV || err == EMLINK)) {
        FileReadResult old = ReadWholeFile(file, kMaxBackupCopy, FileLinks::Refuse);
        if (old) {
            Fd out(CreateTemporary(bak, bakTmp));
            const bool created = out.valid();
            made = created && WriteAll(out.get(), old.bytes.data(), old.bytes.size()) &&
                   FsyncRetry(out.get()) == 0;
            err = errno;
            if (!out.Close() && made) {
                made = false;
                err = errno;
            }
            // A copy cut short (a full disk) is not left behind.
            if (created && !made)
                unlink(bakTmp.c_str());
        } else {
            err = errno;
        }
    }
    if (made && rename(bakTmp.c_str(), bak.c_str()) == 0)
        return true;
    if (made) {
        err = errno;
        unlink(bakTmp.c_str());
    }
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

void SetHardLinksUnavailableForTesting(bool unavailable)
{
    g_noHardLinks = unavailable;
}

bool AtomicReplaceFile(const fs::path& file, std::span<const uint8_t> bytes, const FileIdentity* backUpIf,
                       FileIdentity* written, unsigned mode)
{
    fs::path tmp;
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
        if (!tmp.empty())
            unlink(tmp.c_str());
        return false;
    };

    RemoveStaleTemporaries(file);
    {
        Fd out(CreateTemporary(file, tmp, static_cast<mode_t>(mode)));
        if (!out.valid()) {
            tmp.clear();  // nothing of ours to remove
            return fail("can't create temporary file for");
        }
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

FileReadResult ReadWholeFile(const fs::path& file, std::size_t maxBytes, FileLinks links)
{
    FileReadResult result;
    // Non-blocking open: a FIFO or device under the name must not stall the
    // game; anything but a regular file is refused below.
    const int noFollow = links == FileLinks::Refuse ? O_NOFOLLOW : 0;
    Fd in(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | noFollow));
    if (!in.valid()) {
        if (errno == ENOENT) {
            result.status = FileReadStatus::Missing;
        } else if (errno == ELOOP && links == FileLinks::Refuse) {
            LogLine("Can't read \"%s\": it is a link, which is not followed", file.c_str());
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

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
