/*
 * Opens a zip file as a resource pack and maps each entry's normalized name to its position in
 * ZipReader's entry list. Before ZipReader sees the file, a non-blocking open and fstat confirm
 * the path is a regular file. Contains and Read normalize the requested name the same way, so
 * lookups ignore case and the kind of slash. Read caps the size at the smaller of the caller's
 * limit and kMaxEntrySize, and it logs each failure with the pack's path.
 */
#include "platform/ResourcePack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Log.h"

ResourcePack::~ResourcePack()
{
    Close();
}

// Example: "\Data\Pic.PNG" becomes "data/pic.png". Slashes are dropped only while the output is
// still empty, so "a//b" keeps both of its slashes.
std::string ResourcePack::NormalizeName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '/' && out.empty())
            continue;
        out.push_back(c);
    }
    return out;
}

bool ResourcePack::Fail(const std::string& path, std::string reason)
{
    LogLine("Can't open resource pack %s: %s", path.c_str(), reason.c_str());
    lastError_ = std::move(reason);
    return false;
}

bool ResourcePack::Open(const std::string& path, const char* password)
{
    // Closing first means a failed Open keeps no index, password or path from an earlier pack.
    Close();
    lastError_.clear();
    // Opened without blocking and checked before it is read: a FIFO or a
    // device in the pack's place would otherwise wait for ever or be read
    // as an archive, and a folder would be reported as missing.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Fail(path, error == ENOENT ? std::string("it is not there")
                                          : std::string("it cannot be opened: ") + std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(path, "it is not a file (a folder, a pipe or a device has its name)");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string reason;
    if (!reader_.Open(fd, reason))
        return Fail(path, std::move(reason));
    const std::vector<ZipReader::Entry>& entries = reader_.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string key = NormalizeName(entries[i].name);
        if (key.empty() || key.back() == '/')
            continue;  // folders
        // The first of two names that differ only in case wins.
        index_.emplace(std::move(key), i);
    }
    // A null password is kept as an empty string.
    password_ = password ? password : "";
    path_ = path;
    return true;
}

void ResourcePack::Close()
{
    reader_.Close();
    index_.clear();
    password_.clear();
    path_.clear();
}

bool ResourcePack::Contains(std::string_view name) const
{
    return reader_.IsOpen() && index_.count(NormalizeName(name)) != 0;
}

bool ResourcePack::Read(std::string_view name, std::vector<uint8_t>& out, uint64_t maxSize, bool* tooLarge) const
{
    out.clear();
    if (tooLarge)
        *tooLarge = false;
    if (!reader_.IsOpen())
        return false;
    auto it = index_.find(NormalizeName(name));
    if (it == index_.end())
        return false;
    std::string error;
    // std::min means a caller can tighten the pack's own limit but never raise it.
    if (!reader_.Read(it->second, std::min(maxSize, kMaxEntrySize), password_, out, error, tooLarge)) {
        LogLine("Resource pack %s: %.*s %s", path_.c_str(), static_cast<int>(name.size()), name.data(), error.c_str());
        return false;
    }
    return true;
}
