// Where the kitchen data files are read from: "Binary\" in the resource
// pack, or, while a level file is being tested (--test-level PATH, kept in
// the property "TestLevelFromLevelEditor"), that file and the folder it is
// in, so that a level editor's objects and recipes go with its level.
#pragma once

#include <string>

// The test level's path as UTF-8, or empty when no level is being tested.
// A path longer than kMaxTestLevelPath bytes is refused (logged, empty).
std::string TestLevelPath();
inline constexpr size_t kMaxTestLevelPath = 4095;

// The folder of a path: everything up to and including its last '\' or
// '/'; empty when it has neither.
std::string FolderOfPath(const std::string& path);

// "Binary\" + fileName, or the test level's folder + fileName while a level
// is being tested (used for "objects.obj" and "recepts.bin").
std::string KitchenFilePath(const char* fileName);

// The file of ordinary level n: the test level when one is set, else
// "Binary\level_<n>.bin".
std::string LevelFilePath(int level);
// The file of bonus level n, "Binary\bonus_<n>.bin" (never redirected).
std::string BonusFilePath(int level);
