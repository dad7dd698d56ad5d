// Which order record a restaurant field releases next: the level's records
// are taken in a cycle, and the level's special order is released
// once; on later passes it is passed over for the record after it.
//
// The field's ReleaseNextOrder asks TakeNextOrder for the record, then adds
// it to the order panel. Depends on: the level record.
#pragma once

#include <vector>

#include "game/common/files/LevelData.h"

// The record to release, or null when there is none: no records at all, or
// only special ones once the special order is out. `nextIndex` (wrapped into
// the records when it runs past them) moves past the record taken and the
// special ones passed over; `specialReleased` is set when the special order
// is taken. Each record is looked at most once per call, so it always ends.
const OrderRecord* TakeNextOrder(const std::vector<OrderRecord>& records, int& nextIndex, bool& specialReleased);
