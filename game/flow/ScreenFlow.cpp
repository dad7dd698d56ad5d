#include "game/flow/ScreenFlow.h"

#include <array>

namespace Flow {

namespace {

using enum ScreenId;
using enum If;
using enum Go;

constexpr bool kFade = true;
constexpr bool kCut = false;

constexpr Row Finished(std::optional<ScreenId> from, std::string_view word, If condition, Go go,
                       ScreenId next = Splash, bool fade = kFade, Change change = {})
{
    return Row{Moment::Finished, from, word, condition, go, next, fade, change};
}

constexpr Row Closed(ScreenId from, std::string_view word, If condition, Go go, ScreenId next = Splash,
                     bool fade = kFade, Change change = {})
{
    return Row{Moment::Closed, from, word, condition, go, next, fade, change};
}

constexpr std::optional<ScreenId> kAnyScreen = std::nullopt;
constexpr std::string_view kAnyWord = "";

// The level a row starts: a restaurant level, or the bonus level that
// follows the player's level.
constexpr Change kRestaurantLevel = {.levelType = Level::Restaurant};
constexpr Change kBonusLevel = {.levelType = Level::PlayersBonus};

constexpr auto kRows = std::to_array<Row>({
    // The words every screen shares, as the game manager finishes it.
    Finished(CookChangePlayer, "back", Always, Replace, Splash),
    Finished(kAnyScreen, "back", Always, CloseTop),
    Finished(kAnyScreen, "splash", Always, Replace, Splash),
    // The help ends: the first level it was shown before, the level it lay
    // over, or the start screen.
    Finished(Help, "escape", HelpBeforeLevel, Replace, Game, kFade,
             {.levelType = Level::Restaurant, .helpBeforeLevel = Flag::Clear}),
    Finished(Help, "escape", OverLevel, CloseFinished, Splash, kFade, {.overLevel = Flag::Clear}),
    Finished(Help, "escape", Always, Replace, Splash),

    // The start screen.
    Closed(Splash, "escape", FirstStoryPending, Replace, Dialog, kFade, {.stageStory = Flag::Clear}),
    Closed(Splash, "escape", Always, Replace, Map),
    Closed(Splash, "menu", Always, Overlay, MainMenu),
    Closed(Splash, "quit", Always, Quit),
    Closed(Splash, "help", Always, Replace, Help, kFade, {.helpBeforeLevel = Flag::Clear}),
    Closed(Splash, "change_player", Always, Overlay, CookChangePlayer),
    Closed(Splash, "high_scores", Always, Overlay, HighScore),

    // The main menu over the start screen.
    Closed(MainMenu, "options", Always, Overlay, InGameMenu, kFade, {.overLevel = Flag::Clear}),
    Closed(MainMenu, "cooking_book", Always, Replace, CookingBook, kCut),
    Closed(MainMenu, "credits", Always, Overlay, Credits),
    Closed(MainMenu, "help", Always, Replace, Help, kFade, {.helpBeforeLevel = Flag::Clear}),

    // The options, from the main menu or over a running level; whatever
    // the word, they no longer lie over the level.
    Closed(InGameMenu, "main_menu", Always, Replace, Splash, kFade, {.overLevel = Flag::Clear}),
    Closed(InGameMenu, "replay", Always, Replace, Game, kFade, {.overLevel = Flag::Clear}),
    Closed(InGameMenu, "map", Always, Replace, Map, kFade, {.overLevel = Flag::Clear}),
    Closed(InGameMenu, kAnyWord, Always, Stay, Splash, kFade, {.overLevel = Flag::Clear}),

    // The progress map: the player's next level, after the help or its
    // stage story when they are still to come.
    Closed(Map, "escape", HelpPending, Replace, Help, kFade, {.helpBeforeLevel = Flag::Set}),
    // What a won level leads to, offered again when a quit came between:
    // the new-recipe notice over the map, the story before the next level
    // (each then leads on as after the statistics), or the bonus level
    // after it. A click on the next level's icon is the same choice as
    // "continue" (the level to play stays the next one), so it meets them
    // too: what the won level left due comes before the next level however
    // the player starts it; a replayed level skips them.
    Closed(Map, "escape", DueNewRecepts, Overlay, NewRecept),
    Closed(Map, "escape", DueStoryBefore, Replace, Dialog, kFade, {.stageStory = Flag::Clear}),
    Closed(Map, "escape", DueBonusLevel, Replace, Game, kFade, kBonusLevel),
    Closed(Map, "escape", StoryAfterPending, Replace, Dialog, kFade, {.stageStory = Flag::Set}),
    Closed(Map, "escape", Always, Replace, Game, kFade, kRestaurantLevel),
    Closed(Map, "main_menu", Always, Replace, Splash),
    Closed(Map, "trofy_screen", Always, Replace, Trofy),
    Closed(Map, "final", Always, Replace, Final),

    // The level.
    Closed(Game, "map_screen", Always, Replace, Map),
    Closed(Game, "trofy_screen", Always, Replace, Trofy),
    Closed(Game, "menu", Always, Overlay, InGameMenu, kFade, {.overLevel = Flag::Set}),
    Closed(Game, "help", Always, Overlay, Help, kFade, {.overLevel = Flag::Set}),
    Closed(Game, "dialog", StoryBeforePending, Replace, Dialog, kFade, {.stageStory = Flag::Clear}),
    Closed(Game, "dialog", Always, Replace, Map),

    // A story ends: the level it came before, the bonus level that
    // follows, the trophy room's news or the map.
    Closed(Dialog, "escape", StageStory, Replace, Game, kFade, kRestaurantLevel),
    Closed(Dialog, "escape", BonusLevelNext, Replace, Game, kFade, kBonusLevel),
    Closed(Dialog, "escape", TrophyNews, Replace, Trofy),
    Closed(Dialog, "escape", Always, Replace, Map),

    // The results of a won level: the recipes it taught, then the story
    // before the next level, a bonus level straight after a restaurant
    // level, the trophy room's news or the map.
    Closed(Statistic, "back", NewRecepts, OverlayInstead, NewRecept),
    Closed(Statistic, "back", StoryBeforePending, Replace, Dialog, kFade, {.stageStory = Flag::Clear}),
    Closed(Statistic, "back", BonusAfterRestaurantLevel, Replace, Game, kFade, kBonusLevel),
    Closed(Statistic, "back", TrophyNews, Replace, Trofy),
    Closed(Statistic, "back", Always, Replace, Map),
    Closed(NewRecept, kAnyWord, StoryBeforePending, Replace, Dialog, kFade, {.stageStory = Flag::Clear}),
    Closed(NewRecept, kAnyWord, BonusAfterRestaurantLevel, Replace, Game, kFade, kBonusLevel),
    Closed(NewRecept, kAnyWord, TrophyNews, Replace, Trofy),
    Closed(NewRecept, kAnyWord, Always, Replace, Map),

    // A lost level.
    Closed(Lose, "main_menu", Always, Replace, Splash),
    Closed(Lose, "replay", Always, Replace, Game),

    // The trophy room and the cooking book, which leads back to where it
    // was opened from.
    Closed(Trofy, "escape", Always, Replace, Map),
    Closed(Trofy, "cooking_book", Always, Replace, CookingBook, kCut, {.bookFromTrophies = Flag::Set}),
    Closed(CookingBook, kAnyWord, BookFromTrophies, Replace, Trofy, kCut, {.bookFromTrophies = Flag::Clear}),
    Closed(CookingBook, kAnyWord, Always, Replace, Splash, kCut),

    // The ending.
    Closed(Final, "escape", Always, Replace, Splash),

    // A hint's page closed with its button.
    Closed(Hint, "escape", Always, CloseHint),
});

}  // namespace

std::span<const Row> Rows()
{
    return kRows;
}

}  // namespace Flow
