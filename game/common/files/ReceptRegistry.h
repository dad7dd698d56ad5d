// The process-wide registry of recipes, loaded once from "recepts.bin" (in
// "Binary\" or beside a tested level) and looked up by recipe name; a bonus
// level adds the recipe it builds. Released with the other process-wide objects at shutdown.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "game/common/files/Recept.h"

// Loads the recipes when the registry is empty. True at once when it holds
// any; otherwise whether the file was loaded and read. A file that cannot
// be loaded or is refused leaves the registry empty (logged, and reported
// as damaged game data).
bool LoadRecepts();

// Loads the recipes first when the registry is empty; then the recipe of
// that name, or an empty holder.
GF::THolder<CRecept> GetRecept(const std::string& name);

// Stores the recipe under its name, replacing one of the same name.
void RegisterRecept(const GF::THolder<CRecept>& recept);

// Lets the registry go before the shutdown does (tests).
void ReleaseRecepts();

// (Needs no engine: defined with the recipe reader, Recept.cpp.)
// Reads a whole recipe file: an int16 count (0 or less: none), then that
// many recipes. False (with a log line naming `fileName`) when the count
// does not fit the data or a recipe is damaged; `out` then holds nothing,
// and `why` (when given) the reason.
bool ReadRecepts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CRecept>>& out,
                 std::string* why = nullptr);
