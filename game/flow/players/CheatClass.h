// CCheatClass: the process-wide listener of typed characters that moves the
// current player to a nearly finished game when the code "velkor" is typed
// in one go (all levels but the last four ranked, the last restaurant, every
// recipe open, the last four trophies waiting), for every player: a way to
// the later parts of the game, not a protection. The splash screen hangs
// OnChar on the game manager's character listeners; the record is the
// players table's current one.
#pragma once

#include <string_view>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

struct PlayerRecord;

class CCheatClass final : public GF::CRefCount {
public:
    static constexpr std::u16string_view kCode = u"velkor";

    // The one listener, made on first access.
    static GF::THolder<CCheatClass> Instance();
    // Lets it go (tests; the shutdown releases it with the others).
    static void ReleaseInstance();

    // One typed character. A character that matches the next letter of the
    // code is logged and moves on (the last one applies the code); any other
    // starts over, and is not itself taken as a first letter.
    void OnChar(char16_t c);
    // Changes the current player's record; nothing when no player is
    // current.
    void Apply();
    // What the code changes in a record.
    static void Apply(PlayerRecord& record);

    // Position in the code of the character expected next.
    int GetNextIndex() const { return m_nextIndex; }

private:
    int m_nextIndex = 0;
};
