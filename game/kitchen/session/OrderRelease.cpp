/*
 * Scans the records in a cycle from nextIndex and returns the first one that may be released,
 * leaving nextIndex just past the last record it looked at.
 */
#include "game/kitchen/session/OrderRelease.h"

const OrderRecord* TakeNextOrder(const std::vector<OrderRecord>& records, int& nextIndex, bool& specialReleased)
{
    const int count = static_cast<int>(records.size());
    if (count == 0)
        return nullptr;
    for (int looked = 0; looked < count; ++looked) {
        // Any index out of range, including the count reached after the last record, starts over
        // at 0.
        if (nextIndex < 0 || nextIndex >= count)
            nextIndex = 0;
        const OrderRecord& record = records[static_cast<size_t>(nextIndex)];
        ++nextIndex;
        if (record.kind != OrderKind::Special)
            return &record;
        if (!specialReleased) {
            specialReleased = true;
            return &record;
        }
    }
    return nullptr;
}
