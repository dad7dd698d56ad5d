// HintTable: the game's nineteen in-game hints, addressed by index. Each
// record names the layout of its page (shown by the hint popup), the hint
// to offer when it is closed, the flags handed to the popup and the kitchen
// device it explains. Whether a hint is still to be shown is the current
// player's: the table asks the player's record through the current-player
// interface, and a hint used up here is cleared there. Only while no player
// is current (a kitchen played without players) does the table answer from
// flags of its own, a new game's at first. A process-wide object.
//
// Depends on: the current player's view (game/common/player/ICurrentPlayer.h).
#pragma once

#include <array>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

// The hints by index, in the table's order. Hint n's page is the layout
// "tutorials.tutorial_<n + 1>", but for the saucepan's and the griddle's,
// which swap pages, and the closing-time lesson's, which shows page 10. The
// player's record keeps a flag per index, so a new hint only ever comes at
// the end.
namespace Hints {
enum : int {
    kWelcome = 0,         // the first order card
    kPickIngredient = 1,  // the cook's first lesson: click a kitchen object
    kMicrowave = 2,
    kReadyToServe = 3,    // the cook's lesson: serve the ready order
    kQuickService = 4,
    kNewOrder = 5,        // a new customer's card
    kHintButton = 6,
    kStars = 7,           // the star bar, once money comes in
    kTrophyRoom = 8,
    kCookingBook = 9,     // used up when the cooking book is first opened
    kPatientGuests = 10,
    kChat = 11,           // the cook's chat
    kWrongClick = 12,
    kPlayAgain = 13,      // a level replayed from the map
    kSaucepan = 14,
    kGriddle = 15,
    kStove = 16,
    kMixer = 17,
    // The clock, once the orders close. It had shared the book's flag, so
    // a player who opened the book first never saw it: it has its own.
    kClosingTime = 18,
    kCount = 19,
};
}  // namespace Hints

struct HintRecord {
    // Layout of the hint's page ("tutorials.tutorial_1" ...).
    std::string name;
    // Hint to offer when this one has been closed; -1 for none.
    int next = -1;
    // Kept with the record; nothing reads it.
    int extra = -1;
    // The page may point at (make glow) its target animation.
    bool point = true;
    // Only a hint with this flag opens the hint screen.
    bool screen = false;
    // The hint explains a device: a click on its target closes the page.
    bool device = false;
    // Still to be shown while no player is current (used up in place); with
    // a player current, the player's record says.
    bool guestPending = true;
    // The kitchen device the hint explains ("Devices.microwave"), or empty.
    std::string deviceName;
};

class HintTable final : public GF::CRefCount {
public:
    static constexpr int kCount = Hints::kCount;
    using Records = std::array<HintRecord, kCount>;

    // The records of a new game.
    HintTable();
    ~HintTable() override;
    HintTable(const HintTable&) = delete;
    HintTable& operator=(const HintTable&) = delete;

    // The records of a new game, in index order.
    static Records DefaultRecords();

    Records& GetRecords() { return m_records; }
    // The record of `index`; null outside 0 .. kCount - 1.
    HintRecord* Find(int index);
    // Whether hint `index` is still to be shown: the current player's hint
    // flag, or the table's own flag while no player is current; false
    // outside the range.
    bool IsPending(int index) const;

    // Hint `index` is used up: the current player's flag becomes false (and
    // the table's own while no player is current). Nothing outside the
    // range.
    void UseUp(int index);
    // The first record whose device name equals `deviceName` is used up (an
    // empty name matches the first record without a device); a name no
    // record has changes nothing. Called with the name of a clicked kitchen
    // object, so a device's hint is not shown once the device has been used.
    void ClearHint(const std::string& deviceName);
    // Whether a kitchen object of name `objectName` is the device a record
    // names: the same name, or a numbered variant of it (the stoves are
    // "Devices.electric_stove_6", _7, _8 in the kitchen).
    static bool DeviceMatches(const std::string& recordDevice, const std::string& objectName);

private:
    Records m_records;
};

// The one table, made on first access.
GF::THolder<HintTable> GetHintTable();
