// Keeps a second copy of the game from running on the same save folder: an
// advisory lock (flock) on a lock file, held for the object's lifetime. Only
// a regular file serves as the lock: a link, folder, FIFO or other thing in
// its place, or a lock file that cannot be opened, is reported as Unusable,
// since no two copies could be kept apart through it.
#pragma once

#include <filesystem>

class InstanceLock {
public:
    enum class Result {
        Acquired,
        Busy,    // another holder (process or open file) has the lock
        Unusable,  // something other than a usable regular file is in its place (logged)
        Failed,    // the lock file could not be created (logged)
    };

    // Name of the lock file in the save folder.
    static constexpr const char* kFileName = "instance.lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on lockFile (created when missing) without waiting.
    // A lock already held by this object is released first. The last lock
    // acquired is the process's save lock (see CheckSaveLock).
    Result Acquire(const std::filesystem::path& lockFile);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

    // True when the lock is held on the file that is now at the lock file's
    // path. A lock file removed (or replaced) while the game runs no longer
    // keeps a second copy out: the file now at the path is locked instead
    // when it can be; false when another copy holds it, or nothing is held.
    bool Verify();
    // Verify on the process's save lock; true when there is none (tests and
    // tools that take no lock).
    static bool CheckSaveLock();

private:
    // Opens and locks `lockFile`; the descriptor in `fd` when Acquired.
    static Result LockFile(const std::filesystem::path& lockFile, int& fd);

    int fd_ = -1;
    std::filesystem::path path_;
    static inline InstanceLock* s_saveLock = nullptr;
};
