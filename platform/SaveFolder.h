// The per-user folders of the game. The save folder holds the save file and
// the instance lock: $XDG_DATA_HOME/Pan Pan Pasta (default
// ~/.local/share/Pan Pan Pasta), or the folder named by PPP_SAVE_DIR. The
// cache folder holds what the game makes for itself, such as the byte code
// of its description script: $XDG_CACHE_HOME/Pan Pan Pasta (default
// ~/.cache/Pan Pan Pasta). Both are created on demand, readable by their
// owner only.
#pragma once

#include <filesystem>
#include <optional>

// Name of the game's folder below the user's data folder.
inline constexpr const char* kSaveFolderName = "Pan Pan Pasta";

// Works out the save folder from the environment and creates it (and any
// missing parent) with mode 0700. Empty (with a log line) when no folder can
// be named or made, or when the name is taken by something that is not a
// folder.
std::optional<std::filesystem::path> OpenSaveFolder();

// The folder OpenSaveFolder would use, without touching the disk.
std::optional<std::filesystem::path> SaveFolderLocation();

// Works out the cache folder from the environment and creates it (and any
// missing parent) with mode 0700. What it holds is run by the game, so it is
// used only when it is a folder (not a link) owned by this user that nobody
// else may write to; a wider mode of the game's own folder is narrowed to
// 0700. Empty (with a log line) otherwise.
std::optional<std::filesystem::path> OpenCacheFolder();
