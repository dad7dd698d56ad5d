#include "platform/SaveFolder.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

// The home folder from $HOME, else from the password database.
std::optional<fs::path> HomeFolder()
{
    if (const char* home = NonEmptyEnv("HOME"))
        return fs::path(home);
    long bufSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(bufSize > 0 ? static_cast<size_t>(bufSize) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return fs::path(found->pw_dir);
    return std::nullopt;
}

// mkdir -p with mode 0700 for every folder it makes. Existing folders keep
// their mode: a folder the user chose may be shared on purpose. `what`
// names the folder in the log ("Save folder", "Cache folder").
bool MakeFolders(const fs::path& folder, const char* what)
{
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (part.empty() || part == partial.root_path())
            continue;
        if (mkdir(partial.c_str(), 0700) == 0)
            continue;
        int err = errno;
        struct stat st{};
        if (err == EEXIST && stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (err == EEXIST)
            LogLine("%s: \"%s\" exists and is not a folder", what, partial.c_str());
        else
            LogLine("%s: can't create \"%s\": %s", what, partial.c_str(), std::strerror(err));
        return false;
    }
    return true;
}

}  // namespace

std::optional<fs::path> SaveFolderLocation()
{
    if (const char* dir = NonEmptyEnv("PPP_SAVE_DIR"))
        return fs::path(dir);
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and
    // ignored, as other programs do.
    const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return fs::path(xdg) / kSaveFolderName;
    if (auto home = HomeFolder())
        return *home / ".local" / "share" / kSaveFolderName;
    LogLine("Save folder: neither XDG_DATA_HOME nor a home folder is known");
    return std::nullopt;
}

std::optional<fs::path> OpenCacheFolder()
{
    std::optional<fs::path> folder;
    const char* xdg = NonEmptyEnv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/')
        folder = fs::path(xdg) / kSaveFolderName;
    else if (auto home = HomeFolder())
        folder = *home / ".cache" / kSaveFolderName;
    if (!folder) {
        LogLine("Cache folder: neither XDG_CACHE_HOME nor a home folder is known");
        return std::nullopt;
    }
    if (!MakeFolders(*folder, "Cache folder"))
        return std::nullopt;
    struct stat st{};
    if (lstat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        LogLine("Cache folder: \"%s\" is not a folder", folder->c_str());
        return std::nullopt;
    }
    if (st.st_uid != geteuid()) {
        LogLine("Cache folder: \"%s\" belongs to another user", folder->c_str());
        return std::nullopt;
    }
    if ((st.st_mode & 077) != 0 && chmod(folder->c_str(), 0700) != 0) {
        LogLine("Cache folder: can't make \"%s\" private: %s", folder->c_str(), std::strerror(errno));
        return std::nullopt;
    }
    return folder;
}

std::optional<fs::path> OpenSaveFolder()
{
    auto folder = SaveFolderLocation();
    if (!folder)
        return std::nullopt;
    if (!MakeFolders(*folder, "Save folder"))
        return std::nullopt;
    // The game's own folder holds only the players' saves: made wider by
    // hand or by an older version, it is narrowed to the user again, as the
    // cache folder is. A folder named by PPP_SAVE_DIR keeps its rights: it
    // may be shared on purpose.
    if (NonEmptyEnv("PPP_SAVE_DIR") == nullptr) {
        struct stat st{};
        if (lstat(folder->c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_mode & 077) != 0 && chmod(folder->c_str(), 0700) != 0)
            LogLine("Save folder: can't make \"%s\" private: %s", folder->c_str(), std::strerror(errno));
    }
    return folder;
}
