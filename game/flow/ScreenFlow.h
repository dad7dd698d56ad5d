// The screen flow as one table: a screen ends with a result word, and the
// first row for that screen and word whose condition holds says what comes
// next: a new screen in place of every screen (with or without a fade), a
// screen laid over the finished one (sharing its scene), or only a screen
// taken away; and how the flow's state changes on the way (FlowState.h).
// CApplication looks the rows up and carries them out; the table itself
// knows nothing of the game manager, so that it can be read and tested
// alone.
//
// Rows are looked up at two moments. As the game manager finishes a screen
// (before it closes): the words every screen shares ("back", "splash") and
// the help's end. As the screen closes: every other row, after the screen
// has had its say on its word while closing (the statistics turn their
// "ok" into "back", the start screen its "play" into "escape"), and also
// for a screen that is closed directly rather than finished.
//
// Depends on the screen ids only.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "game/flow/ScreenIds.h"

namespace Flow {

// When a row is looked up.
enum class Moment : unsigned char { Finished, Closed };

// What a row needs to hold, asked of the players table and the flow's
// state when it is looked up.
enum class If : unsigned char {
    Always,
    // The player's story before the first level is still to be told.
    FirstStoryPending,
    // A story before the player's level is still to be told.
    StoryBeforePending,
    // The stage story of the player's level is still to be told.
    StoryAfterPending,
    // The player has not been shown the help yet.
    HelpPending,
    // The player's level is followed by a bonus level.
    BonusLevelNext,
    // As BonusLevelNext, and the level just played was a restaurant level.
    BonusAfterRestaurantLevel,
    // The trophy room has news for the player.
    TrophyNews,
    // The level just won taught the player recipes.
    NewRecepts,
    // The map leads on to the player's next level, and what was due after
    // the level won before it was not seen (a quit came between): the
    // new-recipe notice, the story before the level, or the bonus level
    // that follows it.
    DueNewRecepts,
    DueStoryBefore,
    DueBonusLevel,
    // The flow's state flags.
    HelpBeforeLevel,
    OverLevel,
    StageStory,
    BookFromTrophies,
};

// What a row does with the screens.
enum class Go : unsigned char {
    // Every screen goes; the next one is made alone.
    Replace,
    // The next screen is laid over the finished one, in its scene.
    Overlay,
    // As Overlay, then the finished screen is taken out from under it.
    OverlayInstead,
    // The screen on top goes (whichever it is).
    CloseTop,
    // The finished screen goes; what lies beneath comes back.
    CloseFinished,
    // The hint page goes, and the hint chained to it is offered.
    CloseHint,
    // Every screen goes: the game ends.
    Quit,
    // The screens stay as they are (the row changes only the state).
    Stay,
};

// How a row changes one flag of the flow's state.
enum class Flag : unsigned char { Keep, Set, Clear };

// How a row changes the kind of level to play.
enum class Level : unsigned char { Keep, Restaurant, PlayersBonus };

struct Change {
    Level levelType = Level::Keep;
    Flag helpBeforeLevel = Flag::Keep;
    Flag overLevel = Flag::Keep;
    Flag stageStory = Flag::Keep;
    Flag bookFromTrophies = Flag::Keep;
};

struct Row {
    Moment moment;
    // The finished screen; none for a row of every screen.
    std::optional<ScreenId> from;
    // The result word; "" for any word.
    std::string_view word;
    If condition;
    Go go;
    // The next screen (for Replace, Overlay and OverlayInstead), opened with
    // its layout (LayoutOf).
    ScreenId next = ScreenId::Splash;
    // Replace only: whether the finished screen's scene fades out.
    bool fade = true;
    Change change = {};
};

// The whole flow, in lookup order.
std::span<const Row> Rows();

// The first row of `rows` for a screen ending with `word` at `moment`
// whose condition `holds`; null when no row answers (the screens stay as
// they are).
template <class Holds>
const Row* FindRow(std::span<const Row> rows, Moment moment, std::optional<ScreenId> from, std::string_view word,
                   Holds&& holds)
{
    for (const Row& row : rows) {
        if (row.moment != moment || (row.from && row.from != from) || (!row.word.empty() && row.word != word))
            continue;
        if (row.condition == If::Always || holds(row.condition))
            return &row;
    }
    return nullptr;
}

}  // namespace Flow
