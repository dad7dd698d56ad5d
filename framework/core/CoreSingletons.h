// Accessors of the core's process-wide objects: the property store, the
// mouse and the key set. Each object is made on first access (see
// ProcessWide.h) and released with the others by GF::ReleaseProcessWide;
// every accessor hands the caller its own reference. A later access makes a
// fresh object.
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

// Releases the three global holders at once (key set, mouse, property
// store), for tests that start each case afresh.
void ReleaseCoreSingletons();

}  // namespace GF
