// CTutorialTable: the game's eighteen tutorial records, each naming the
// popup layout of one hint, the values and flags the hint service hands to
// the popup, whether the hint is still to show (the current player's saved
// flags replace these when a profile is loaded) and the kitchen device the
// hint is about. A process-wide object on the release list.
#pragma once

#include <array>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

struct TutorialRecord {
    std::string name;
    int firstValue = -1;
    int secondValue = -1;
    bool firstFlag = true;
    // Shown through the "HintScreen" popup.
    bool popup = false;
    bool thirdFlag = false;
    // Not shown yet.
    bool pending = true;
    std::string device;
};

class CTutorialTable final : public GF::CRefCount {
public:
    static constexpr int kCount = 18;
    using Records = std::array<TutorialRecord, kCount>;

    // The table with the records of a new game.
    CTutorialTable();

    // The records of a new game, in index order.
    static Records DefaultRecords();

    Records& GetRecords() { return m_records; }
    // The record of `index`; null outside 0 .. kCount - 1.
    TutorialRecord* Find(int index);

private:
    Records m_records;
};

// The one table, made on first access.
GF::THolder<CTutorialTable> GetTutorialTable();
