#include "platform/InstanceLock.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

InstanceLock::~InstanceLock()
{
    Release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_))
{
    if (s_saveLock == &other)
        s_saveLock = this;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        if (s_saveLock == &other)
            s_saveLock = this;
    }
    return *this;
}

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& lockFile)
{
    Release();
    int fd = -1;
    const Result result = LockFile(lockFile, fd);
    if (result == Result::Acquired) {
        fd_ = fd;
        path_ = lockFile;
        s_saveLock = this;
    }
    return result;
}

bool InstanceLock::Verify()
{
    if (fd_ < 0)
        return false;
    struct stat held {};
    struct stat now {};
    if (fstat(fd_, &held) == 0 && lstat(path_.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
        held.st_ino == now.st_ino)
        return true;
    LogLine("Instance lock: \"%s\" is no longer the file this copy locked; it is locked again", path_.c_str());
    int fd = -1;
    switch (LockFile(path_, fd)) {
    case Result::Acquired:
        close(std::exchange(fd_, fd));
        return true;
    case Result::Failed:
        // No lock file can be made at the path, so no other copy can hold
        // one there either: saving goes on (and reports its own failure if
        // the folder takes no files).
        LogLine("Instance lock: \"%s\" can't be made again; saving goes on", path_.c_str());
        return true;
    case Result::Busy:
        LogLine("Instance lock: another copy of the game holds \"%s\"", path_.c_str());
        return false;
    case Result::Unusable:
        break;
    }
    LogLine("Instance lock: something else stands at \"%s\"; saves are held back", path_.c_str());
    return false;
}

bool InstanceLock::CheckSaveLock()
{
    return s_saveLock == nullptr || s_saveLock->Verify();
}

InstanceLock::Result InstanceLock::LockFile(const std::filesystem::path& lockFile, int& fd)
{
    fd = -1;
    // Close-on-exec: a relaunched copy must be able to take the lock once
    // this process is gone, not inherit it. Reading is enough for flock, so
    // a lock file on a read-only medium still serves; O_NONBLOCK keeps a FIFO
    // in its place from stopping the start.
    fd = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int err = errno;
        LogLine("Instance lock: can't open \"%s\": %s", lockFile.c_str(), std::strerror(err));
        // Something that is there but cannot be opened (a link, a folder, a
        // socket, a file of another user) could never keep two copies apart;
        // a file that cannot be created means the folder takes no saves.
        struct stat info {};
        return lstat(lockFile.c_str(), &info) == 0 ? Result::Unusable : Result::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(std::exchange(fd, -1));
        LogLine("Instance lock: \"%s\" is not a regular file", lockFile.c_str());
        return Result::Unusable;
    }
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        close(std::exchange(fd, -1));
        if (err == EWOULDBLOCK)
            return Result::Busy;
        LogLine("Instance lock: can't lock \"%s\": %s", lockFile.c_str(), std::strerror(err));
        return Result::Failed;
    }
    return Result::Acquired;
}

void InstanceLock::Release()
{
    if (s_saveLock == this)
        s_saveLock = nullptr;
    if (fd_ < 0)
        return;
    // Closing the last descriptor drops the flock; the file stays so that
    // there is no race between removing and re-creating it.
    close(std::exchange(fd_, -1));
}
