// The per-user folder that holds the save file and the instance lock:
// $XDG_DATA_HOME/Pan Pan Pasta (default ~/.local/share/Pan Pan Pasta), or the
// folder named by PPP_SAVE_DIR. Created on demand, readable by its owner only.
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
