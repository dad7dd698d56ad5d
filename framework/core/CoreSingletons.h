// Accessors of the core's process-wide objects: the property store, the
// mouse and the key set. Each object is made on first access and kept in a
// global holder; every accessor hands the caller its own reference.
// ReleaseCoreSingletons gives the global references back (called by the
// shutdown, before the engine goes); a later access makes a fresh object.
#pragma once

#include "framework/core/GameProperties.h"
#include "framework/core/Holder.h"
#include "framework/core/Keyset.h"
#include "framework/core/Mouse.h"

namespace GF {

void GetGameProperties(THolder<CGameProperties>& out);
void GetMouse(THolder<CMouse>& out);
void GetKeyset(THolder<CKeyset>& out);

THolder<CGameProperties> GetGameProperties();
THolder<CMouse> GetMouse();
THolder<CKeyset> GetKeyset();

// Releases the global holders in the reverse order of their creation order
// (key set, mouse, property store).
void ReleaseCoreSingletons();

}  // namespace GF
