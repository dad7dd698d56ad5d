/*
 * Keeps the tutorial records in one process-wide table reached through GetTutorialTable. The
 * constructor fills the table from DefaultRecords. Find returns a record by index, or null outside
 * the range. Callers change records in place through the returned pointer or through GetRecords.
 */
#include "game/flow/tables/TutorialTable.h"

#include "framework/core/ProcessWide.h"

namespace {

// constinit makes the wrapper's own initialisation happen at compile time, so using it from other
// static initialisers does not depend on initialisation order.
constinit GF::TProcessWide<CTutorialTable> g_tutorialTable;

}  // namespace

GF::THolder<CTutorialTable> GetTutorialTable()
{
    return g_tutorialTable.Get();
}

// The defaults are copied into m_records, so every new table starts in a new game's state.
CTutorialTable::CTutorialTable() : m_records(DefaultRecords()) {}

CTutorialTable::Records CTutorialTable::DefaultRecords()
{
    // name, first value, second value, first flag, popup, third flag,
    // pending, device. Records 14 and 15 name the pages 16 and 15 in that
    // order.
    return {{
        {"tutorials.tutorial_1", -1, -1, true, true, false, false, ""},
        {"tutorials.tutorial_2", -1, -1, true, false, false, true, ""},
        {"tutorials.tutorial_3", -1, -1, true, true, true, true, "Devices.microwave"},
        {"tutorials.tutorial_4", -1, -1, true, true, false, true, ""},
        {"tutorials.tutorial_5", -1, -1, true, false, false, true, ""},
        {"tutorials.tutorial_6", -1, -1, true, true, false, true, ""},
        {"tutorials.tutorial_7", -1, -1, true, true, false, true, ""},
        {"tutorials.tutorial_8", -1, -1, true, true, false, true, ""},
        {"tutorials.tutorial_9", -1, -1, true, true, false, true, ""},
        {"tutorials.tutorial_10", -1, -1, true, true, false, true, ""},
        {"tutorials.tutorial_11", 11, -1, true, false, false, true, ""},
        {"tutorials.tutorial_12", -1, -1, true, false, false, true, ""},
        {"tutorials.tutorial_13", -1, -1, true, false, false, true, ""},
        {"tutorials.tutorial_14", -1, 0, true, false, false, true, ""},
        {"tutorials.tutorial_16", -1, -1, true, true, true, true, "Devices.saucepan"},
        {"tutorials.tutorial_15", -1, -1, true, true, true, true, "Devices.griddle"},
        {"tutorials.tutorial_17", -1, -1, true, true, true, true, "Devices.electric_stove"},
        {"tutorials.tutorial_18", -1, -1, true, true, true, true, "Devices.mixer"},
    }};
}

TutorialRecord* CTutorialTable::Find(int index)
{
    // The sign is tested before the cast, so a negative index cannot wrap to a huge size_t.
    // Find(-1) and Find(18) both return null, while Find(17) returns the record for
    // "Devices.mixer".
    if (index < 0 || index >= kCount)
        return nullptr;
    return &m_records[static_cast<size_t>(index)];
}
