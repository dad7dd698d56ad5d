#include "game/common/effects/HintTable.h"

#include <algorithm>
#include <cstddef>

#include "framework/core/ProcessWide.h"
#include "game/common/player/ICurrentPlayer.h"

namespace {

constinit GF::TProcessWide<HintTable> g_hintTable;

// The player's record keeps a flag for every hint of the table.
static_assert(ICurrentPlayer::kHintCount == HintTable::kCount);

// The view of the current player, when one is installed and a player is
// current; null otherwise.
const ICurrentPlayer* PlayingPlayer()
{
    const ICurrentPlayer* player = CurrentPlayer();
    return player != nullptr && player->HasPlayer() ? player : nullptr;
}

}  // namespace

GF::THolder<HintTable> GetHintTable()
{
    return g_hintTable.Get();
}

HintTable::HintTable() : m_records(DefaultRecords()) {}

HintTable::~HintTable() = default;

HintTable::Records HintTable::DefaultRecords()
{
    // name, next, extra, point, screen, device, guest pending, device name.
    // Index 14 names page 16 and index 15 page 15; index 18 shows page 10,
    // whose flag index 9 is the cooking book's.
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
        {"tutorials.tutorial_11", Hints::kChat, -1, true, false, false, true, ""},
        {"tutorials.tutorial_12", -1, -1, true, false, false, true, ""},
        {"tutorials.tutorial_13", -1, -1, true, false, false, true, ""},
        {"tutorials.tutorial_14", -1, 0, true, false, false, true, ""},
        {"tutorials.tutorial_16", -1, -1, true, true, true, true, "Devices.saucepan"},
        {"tutorials.tutorial_15", -1, -1, true, true, true, true, "Devices.griddle"},
        {"tutorials.tutorial_17", -1, -1, true, true, true, true, "Devices.electric_stove"},
        {"tutorials.tutorial_18", -1, -1, true, true, true, true, "Devices.mixer"},
        {"tutorials.tutorial_10", -1, -1, true, true, false, true, ""},
    }};
}

HintRecord* HintTable::Find(int index)
{
    if (index < 0 || index >= kCount)
        return nullptr;
    return &m_records[static_cast<size_t>(index)];
}

bool HintTable::IsPending(int index) const
{
    if (index < 0 || index >= kCount)
        return false;
    if (const ICurrentPlayer* player = PlayingPlayer())
        return player->GetHintFlag(index);
    return m_records[static_cast<size_t>(index)].guestPending;
}

void HintTable::UseUp(int index)
{
    HintRecord* record = Find(index);
    if (record == nullptr)
        return;
    if (PlayingPlayer() == nullptr)
        record->guestPending = false;
    // The players table takes the change even while no name is current
    // (its first record stands in then).
    if (ICurrentPlayer* player = CurrentPlayer())
        player->ClearHintFlag(index);
}

bool HintTable::DeviceMatches(const std::string& recordDevice, const std::string& objectName)
{
    if (objectName == recordDevice)
        return true;
    // A numbered variant of the device ("Devices.electric_stove_6" for
    // "Devices.electric_stove"): the kitchen places stoves by their number.
    if (recordDevice.empty() || objectName.size() <= recordDevice.size() + 1 ||
        objectName.compare(0, recordDevice.size(), recordDevice) != 0 || objectName[recordDevice.size()] != '_')
        return false;
    return std::all_of(objectName.begin() + static_cast<std::ptrdiff_t>(recordDevice.size() + 1), objectName.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

void HintTable::ClearHint(const std::string& deviceName)
{
    for (int i = 0; i < kCount; ++i) {
        if (DeviceMatches(m_records[static_cast<size_t>(i)].deviceName, deviceName)) {
            UseUp(i);
            return;
        }
    }
}
