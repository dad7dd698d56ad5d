#include "platform/ResourcePack.h"

#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

ResourcePack::~ResourcePack()
{
    Close();
}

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

namespace {

// Why libzip refused a pack, in words a person can act on.
std::string DescribeOpenError(int code, int systemError)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return "it is damaged: it does not read as a zip archive";
    case ZIP_ER_EXISTS:
        return "it is damaged: two of its entries have the same name";
    case ZIP_ER_INCONS:
    case ZIP_ER_NOENT:
    case ZIP_ER_CRC:
        return "it is damaged: its directory does not match its entries";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN:
        return std::string("it cannot be read: ") + std::strerror(systemError != 0 ? systemError : EIO);
    case ZIP_ER_MEMORY:
        return "there is not enough memory to open it";
    default:
        break;
    }
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string text = std::string("it is damaged (") + zip_error_strerror(&ze) + ")";
    zip_error_fini(&ze);
    return text;
}

}  // namespace

bool ResourcePack::Fail(const std::string& path, std::string reason)
{
    LogLine("Can't open resource pack %s: %s", path.c_str(), reason.c_str());
    lastError_ = std::move(reason);
    return false;
}

bool ResourcePack::Open(const std::string& path, const char* password)
{
    Close();
    lastError_.clear();
    // Opened without blocking and checked before libzip reads it: a FIFO or
    // a device in the pack's place would otherwise wait for ever or be read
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
    int error = 0;
    errno = 0;
    zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &error);
    if (!archive) {
        const int systemError = errno;
        ::close(fd);
        return Fail(path, DescribeOpenError(error, systemError));
    }
    if (password && *password && zip_set_default_password(archive, password) != 0) {
        zip_discard(archive);
        return Fail(path, "its password cannot be set");
    }
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!entry)
            continue;
        std::string key = NormalizeName(entry);
        if (key.empty() || key.back() == '/')
            continue;  // folders
        // The first of two names that differ only in case wins.
        index_.emplace(std::move(key), static_cast<uint64_t>(i));
    }
    archive_ = archive;
    path_ = path;
    return true;
}

void ResourcePack::Close()
{
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    index_.clear();
    path_.clear();
}

bool ResourcePack::Contains(std::string_view name) const
{
    return archive_ && index_.count(NormalizeName(name)) != 0;
}

bool ResourcePack::Read(std::string_view name, std::vector<uint8_t>& out) const
{
    out.clear();
    if (!archive_)
        return false;
    auto it = index_.find(NormalizeName(name));
    if (it == index_.end())
        return false;

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        LogLine("Resource pack %s: can't read the entry of %.*s", path_.c_str(),
                static_cast<int>(name.size()), name.data());
        return false;
    }
    if (st.size > kMaxEntrySize) {
        LogLine("Resource pack %s: entry %.*s is too large (%llu bytes)", path_.c_str(),
                static_cast<int>(name.size()), name.data(), static_cast<unsigned long long>(st.size));
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, it->second, 0);
    if (!file) {
        LogLine("Resource pack %s: can't open %.*s: %s", path_.c_str(), static_cast<int>(name.size()),
                name.data(), zip_strerror(archive_));
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    size_t done = 0;
    bool ok = true;
    while (done < out.size()) {
        zip_int64_t n = zip_fread(file, out.data() + done, out.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Reading one byte more makes libzip finish the entry and check its CRC;
    // it also catches an entry longer than its directory record claims.
    if (ok) {
        uint8_t extra;
        if (zip_fread(file, &extra, 1) != 0)
            ok = false;
    }
    if (!ok) {
        // libzip names no error for data that ends early or runs long.
        const bool named = zip_error_code_zip(zip_file_get_error(file)) != ZIP_ER_OK;
        LogLine("Resource pack %s: %.*s is damaged: %s", path_.c_str(), static_cast<int>(name.size()), name.data(),
                named ? zip_file_strerror(file)
                      : done < out.size() ? "its data ends before its recorded size"
                                          : "its data runs past its recorded size");
    }
    zip_fclose(file);
    if (!ok)
        out.clear();
    return ok;
}
