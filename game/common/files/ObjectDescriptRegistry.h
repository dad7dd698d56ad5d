// The process-wide registry of kitchen object descriptions, loaded once from
// "objects.obj" (in "Binary\" or beside a tested level) and looked up by
// object name. Released with the other process-wide objects at shutdown.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "game/common/files/ObjectDescript.h"

// Loads the descriptions when the registry is empty; does nothing when it
// holds any. A file that cannot be loaded or is refused leaves the registry
// empty (logged, and reported as damaged game data), so that a later call
// tries again.
void LoadObjectDescripts();

// The description of that name, or an empty holder.
GF::THolder<CObjectDescript> GetObjectDescript(const std::string& name);

// Every description, in the order their names first appeared in the file.
const std::vector<GF::THolder<CObjectDescript>>& GetObjectDescripts();

// Lets the registry go before the shutdown does (tests).
void ReleaseObjectDescripts();

// (Needs no engine: defined with the record reader, ObjectDescript.cpp.)
// Reads a whole descriptions file: an int32 count, then that many records,
// each after its record word. False (with a log line naming `fileName`)
// when the count does not fit the data or a record is damaged; `out` then
// holds nothing, and `why` (when given) the reason.
bool ReadObjectDescripts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CObjectDescript>>& out,
                         std::string* why = nullptr);
