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

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::Result InstanceLock::Acquire(const std::filesystem::path& lockFile)
{
    Release();
    // Close-on-exec: a relaunched copy must be able to take the lock once
    // this process is gone, not inherit it. Reading is enough for flock, so
    // a lock file on a read-only medium still serves; O_NONBLOCK keeps a FIFO
    // in its place from stopping the start.
    int fd = open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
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
        close(fd);
        LogLine("Instance lock: \"%s\" is not a regular file", lockFile.c_str());
        return Result::Unusable;
    }
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK)
            return Result::Busy;
        LogLine("Instance lock: can't lock \"%s\": %s", lockFile.c_str(), std::strerror(err));
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::Release()
{
    if (fd_ < 0)
        return;
    // Closing the last descriptor drops the flock; the file stays so that
    // there is no race between removing and re-creating it.
    close(std::exchange(fd_, -1));
}
