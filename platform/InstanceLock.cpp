#include "platform/InstanceLock.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
    // this process is gone, not inherit it.
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LogLine("Instance lock: can't open \"%s\": %s", lockFile.c_str(), std::strerror(errno));
        return Result::Failed;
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
