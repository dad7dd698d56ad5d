// The screen flow's table on its own: no screen's word leads nowhere, no
// row hides behind another, a flag the table reads is set by some row and a
// flag it sets is cleared by some row, the rows of one screen and word are
// tried in the order that gives precedence where several situations hold at
// once, and the screens' type names are one each.
#include "game/flow/ScreenFlow.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "game/flow/ScreenIds.h"

namespace {

using Flow::Go;
using Flow::If;
using Flow::Moment;
using Flow::Row;

// A word that no row names.
constexpr std::string_view kOtherWord = "some_other_word";

std::string Describe(const Row& row)
{
    const std::string from = row.from ? TypeName(*row.from) : "any screen";
    const std::string word = row.word.empty() ? "any word" : std::string(row.word);
    return std::string(row.moment == Moment::Finished ? "finished " : "closed ") + from + " / " + word + " / condition " +
           std::to_string(static_cast<int>(row.condition));
}

const Row* Find(Moment moment, std::optional<ScreenId> from, std::string_view word, std::initializer_list<If> holding)
{
    const std::set<If> holds(holding);
    return Flow::FindRow(Flow::Rows(), moment, from, word, [&](If condition) { return holds.count(condition) != 0; });
}

// Whatever the situation, a screen that ends with a word the table knows for
// it goes on: the rows for one screen and word end with one that needs
// nothing. Without it, a player in the situation no row covers would be
// left on a screen that has closed.
TEST(ScreenFlowTable, EveryScreenAndWordItNamesEndsWithARowThatAlwaysHolds)
{
    for (const Row& row : Flow::Rows()) {
        const std::string_view word = row.word.empty() ? kOtherWord : row.word;
        const Row* fallback = Find(row.moment, row.from, word, {});
        ASSERT_NE(fallback, nullptr) << Describe(row);
        EXPECT_EQ(fallback->condition, If::Always) << Describe(row);
    }
}

// Each row is the one found when its own condition is all that holds: none
// stands behind a row that always answers first.
TEST(ScreenFlowTable, EveryRowIsReachable)
{
    for (const Row& row : Flow::Rows()) {
        const std::string_view word = row.word.empty() ? kOtherWord : row.word;
        EXPECT_EQ(Find(row.moment, row.from, word, {row.condition}), &row) << Describe(row);
    }
}

// A flag of the flow's state the table asks about is set by some row (or
// the row asking is dead), and a flag it sets is cleared by some row (or it
// stays set and misleads every later screen that reads it).
TEST(ScreenFlowTable, EveryFlagReadIsSetAndEveryFlagSetIsCleared)
{
    struct FlagUse {
        If condition;
        Flow::Flag Flow::Change::*field;
        const char* name;
    };
    const FlagUse flags[] = {
        {If::HelpBeforeLevel, &Flow::Change::helpBeforeLevel, "helpBeforeLevel"},
        {If::OverLevel, &Flow::Change::overLevel, "overLevel"},
        {If::StageStory, &Flow::Change::stageStory, "stageStory"},
        {If::BookFromTrophies, &Flow::Change::bookFromTrophies, "bookFromTrophies"},
    };
    for (const FlagUse& flag : flags) {
        bool read = false;
        bool set = false;
        bool cleared = false;
        for (const Row& row : Flow::Rows()) {
            read = read || row.condition == flag.condition;
            set = set || row.change.*flag.field == Flow::Flag::Set;
            cleared = cleared || row.change.*flag.field == Flow::Flag::Clear;
        }
        EXPECT_TRUE(read) << flag.name;
        EXPECT_TRUE(set) << flag.name;
        EXPECT_TRUE(cleared) << flag.name;
    }
}

// Where several situations hold at once, the first that matters wins: the
// recipes a level taught before the story after it, the help before the
// stage story, the stage story's level before a bonus level.
TEST(ScreenFlowTable, TheFirstSituationThatHoldsPicksTheNextScreen)
{
    const struct {
        const char* name;
        Moment moment;
        ScreenId from;
        const char* word;
        std::initializer_list<If> holding;
        Go go;
        ScreenId next;
    } cases[] = {
        {"recipes before the story", Moment::Closed, ScreenId::Statistic, "back",
         {If::NewRecepts, If::StoryBeforePending, If::TrophyNews}, Go::OverlayInstead, ScreenId::NewRecept},
        {"story before the bonus level", Moment::Closed, ScreenId::Statistic, "back",
         {If::StoryBeforePending, If::BonusAfterRestaurantLevel, If::TrophyNews}, Go::Replace, ScreenId::Dialog},
        {"bonus level before the trophies", Moment::Closed, ScreenId::NewRecept, "ok",
         {If::BonusAfterRestaurantLevel, If::TrophyNews}, Go::Replace, ScreenId::Game},
        {"trophies before the map", Moment::Closed, ScreenId::NewRecept, "ok", {If::TrophyNews}, Go::Replace,
         ScreenId::Trofy},
        {"help before the stage story", Moment::Closed, ScreenId::Map, "escape",
         {If::HelpPending, If::StoryAfterPending}, Go::Replace, ScreenId::Help},
        {"stage story before the level", Moment::Closed, ScreenId::Map, "escape", {If::StoryAfterPending},
         Go::Replace, ScreenId::Dialog},
        {"stage story's level before a bonus", Moment::Closed, ScreenId::Dialog, "escape",
         {If::StageStory, If::BonusLevelNext, If::TrophyNews}, Go::Replace, ScreenId::Game},
        {"help before the level over the level", Moment::Finished, ScreenId::Help, "escape",
         {If::HelpBeforeLevel, If::OverLevel}, Go::Replace, ScreenId::Game},
        {"book back to the trophies", Moment::Closed, ScreenId::CookingBook, "escape", {If::BookFromTrophies},
         Go::Replace, ScreenId::Trofy},
        {"book back to the start", Moment::Closed, ScreenId::CookingBook, "escape", {}, Go::Replace,
         ScreenId::Splash},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Row* row = Find(c.moment, c.from, c.word, c.holding);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->go, c.go);
        if (c.go == Go::Replace || c.go == Go::Overlay || c.go == Go::OverlayInstead) {
            EXPECT_EQ(row->next, c.next) << TypeName(row->next);
        }
    }
}

// The rows of one screen answer only that screen, and a word that a screen
// has no row for leaves it alone; the framework's own screens meet only the
// rows of every screen.
TEST(ScreenFlowTable, RowsAnswerOnlyTheirScreenAndWord)
{
    EXPECT_EQ(Find(Moment::Closed, ScreenId::Map, kOtherWord, {}), nullptr);
    EXPECT_EQ(Find(Moment::Closed, ScreenId::Credits, "escape", {}), nullptr);
    // "back" of the player list goes to the start screen; of another screen
    // it takes the top screen away.
    const Row* players = Find(Moment::Finished, ScreenId::CookChangePlayer, "back", {});
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->go, Go::Replace);
    for (const std::optional<ScreenId> from : {std::optional<ScreenId>(ScreenId::MainMenu), std::optional<ScreenId>()}) {
        const Row* back = Find(Moment::Finished, from, "back", {});
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->go, Go::CloseTop);
    }
    EXPECT_EQ(Find(Moment::Finished, std::nullopt, "escape", {}), nullptr);
}

// The flow's transitions as the game's screens hand over to each other,
// one line each: the screen that ends, its word, the situation, and what
// follows: a screen in place of every screen (faded or cut), one laid over
// the finished screen, the top screen taken away, the game's end; and the
// switches it leaves. Every row of the table answers exactly one of them,
// and none of them is left without its row.
TEST(ScreenFlowTable, EveryRowIsOneOfTheFlowsTransitions)
{
    using enum ScreenId;
    using Flow::Change;
    using Flow::Flag;
    using Flow::Level;
    constexpr bool kFade = true;
    constexpr bool kCut = false;
    const Change none;
    const Change restaurant{.levelType = Level::Restaurant};
    const Change bonus{.levelType = Level::PlayersBonus};
    const Change storyBefore{.stageStory = Flag::Clear};
    const Change notOverLevel{.overLevel = Flag::Clear};
    const Change helpFromMenu{.helpBeforeLevel = Flag::Clear};
    const struct {
        Moment moment;
        std::optional<ScreenId> from;
        const char* word;
        std::initializer_list<If> holding;
        Go go;
        ScreenId next;
        bool fade;
        Change change;
    } transitions[] = {
        // "back" of the player list starts the front door afresh; of any
        // other screen it returns from the overlay on top; "splash" starts
        // the front door from anywhere.
        {Moment::Finished, CookChangePlayer, "back", {}, Go::Replace, Splash, kFade, none},
        {Moment::Finished, HighScore, "back", {}, Go::CloseTop, Splash, kFade, none},
        {Moment::Finished, std::nullopt, "back", {}, Go::CloseTop, Splash, kFade, none},
        {Moment::Finished, Statistic, "splash", {}, Go::Replace, Splash, kFade, none},
        // The help's end: the level it was opened before, the level it lies
        // over, or the start screen.
        {Moment::Finished, Help, "escape", {If::HelpBeforeLevel}, Go::Replace, Game, kFade,
         {.levelType = Level::Restaurant, .helpBeforeLevel = Flag::Clear}},
        {Moment::Finished, Help, "escape", {If::OverLevel}, Go::CloseFinished, Splash, kFade,
         {.overLevel = Flag::Clear}},
        {Moment::Finished, Help, "escape", {}, Go::Replace, Splash, kFade, none},
        // The start screen: the game's first story before the map, the map,
        // the menu, the players and the scores over it, the help in its
        // place, or the end of the game.
        {Moment::Closed, Splash, "escape", {If::FirstStoryPending}, Go::Replace, Dialog, kFade, storyBefore},
        {Moment::Closed, Splash, "escape", {}, Go::Replace, Map, kFade, none},
        {Moment::Closed, Splash, "menu", {}, Go::Overlay, MainMenu, kFade, none},
        {Moment::Closed, Splash, "quit", {}, Go::Quit, Splash, kFade, none},
        {Moment::Closed, Splash, "help", {}, Go::Replace, Help, kFade, helpFromMenu},
        {Moment::Closed, Splash, "change_player", {}, Go::Overlay, CookChangePlayer, kFade, none},
        {Moment::Closed, Splash, "high_scores", {}, Go::Overlay, HighScore, kFade, none},
        // The main menu: the options and the credits over it, the book cut
        // in, the help.
        {Moment::Closed, MainMenu, "options", {}, Go::Overlay, InGameMenu, kFade, notOverLevel},
        {Moment::Closed, MainMenu, "cooking_book", {}, Go::Replace, CookingBook, kCut, none},
        {Moment::Closed, MainMenu, "credits", {}, Go::Overlay, Credits, kFade, none},
        {Moment::Closed, MainMenu, "help", {}, Go::Replace, Help, kFade, helpFromMenu},
        // The options: whatever their word, they no longer lie over a level.
        {Moment::Closed, InGameMenu, "main_menu", {}, Go::Replace, Splash, kFade, notOverLevel},
        {Moment::Closed, InGameMenu, "replay", {}, Go::Replace, Game, kFade, notOverLevel},
        {Moment::Closed, InGameMenu, "map", {}, Go::Replace, Map, kFade, notOverLevel},
        {Moment::Closed, InGameMenu, "back", {}, Go::Stay, Splash, kFade, notOverLevel},
        // The map's level: the help first, what a won level left due (the
        // recipe notice over the map, the story before the level, the bonus
        // level after it), the stage story, then the level itself.
        {Moment::Closed, Map, "escape", {If::HelpPending}, Go::Replace, Help, kFade,
         {.helpBeforeLevel = Flag::Set}},
        {Moment::Closed, Map, "escape", {If::DueNewRecepts}, Go::Overlay, NewRecept, kFade, none},
        {Moment::Closed, Map, "escape", {If::DueStoryBefore}, Go::Replace, Dialog, kFade, storyBefore},
        {Moment::Closed, Map, "escape", {If::DueBonusLevel}, Go::Replace, Game, kFade, bonus},
        {Moment::Closed, Map, "escape", {If::StoryAfterPending}, Go::Replace, Dialog, kFade,
         {.stageStory = Flag::Set}},
        {Moment::Closed, Map, "escape", {}, Go::Replace, Game, kFade, restaurant},
        {Moment::Closed, Map, "main_menu", {}, Go::Replace, Splash, kFade, none},
        {Moment::Closed, Map, "trofy_screen", {}, Go::Replace, Trofy, kFade, none},
        {Moment::Closed, Map, "final", {}, Go::Replace, Final, kFade, none},
        // The level: the map, the trophies, its menu and help over it, the
        // story before the next level or the map.
        {Moment::Closed, Game, "map_screen", {}, Go::Replace, Map, kFade, none},
        {Moment::Closed, Game, "trofy_screen", {}, Go::Replace, Trofy, kFade, none},
        {Moment::Closed, Game, "menu", {}, Go::Overlay, InGameMenu, kFade, {.overLevel = Flag::Set}},
        {Moment::Closed, Game, "help", {}, Go::Overlay, Help, kFade, {.overLevel = Flag::Set}},
        {Moment::Closed, Game, "dialog", {If::StoryBeforePending}, Go::Replace, Dialog, kFade, storyBefore},
        {Moment::Closed, Game, "dialog", {}, Go::Replace, Map, kFade, none},
        // A story's end: its level, the bonus level, the trophies' news, the
        // map.
        {Moment::Closed, Dialog, "escape", {If::StageStory}, Go::Replace, Game, kFade, restaurant},
        {Moment::Closed, Dialog, "escape", {If::BonusLevelNext}, Go::Replace, Game, kFade, bonus},
        {Moment::Closed, Dialog, "escape", {If::TrophyNews}, Go::Replace, Trofy, kFade, none},
        {Moment::Closed, Dialog, "escape", {}, Go::Replace, Map, kFade, none},
        // A won level's results: the recipes it taught over them and in
        // their place, then (after the notice too, whatever its word) the
        // story before the next level, a bonus level straight after a
        // restaurant level, the trophies' news or the map.
        {Moment::Closed, Statistic, "back", {If::NewRecepts}, Go::OverlayInstead, NewRecept, kFade, none},
        {Moment::Closed, Statistic, "back", {If::StoryBeforePending}, Go::Replace, Dialog, kFade, storyBefore},
        {Moment::Closed, Statistic, "back", {If::BonusAfterRestaurantLevel}, Go::Replace, Game, kFade, bonus},
        {Moment::Closed, Statistic, "back", {If::TrophyNews}, Go::Replace, Trofy, kFade, none},
        {Moment::Closed, Statistic, "back", {}, Go::Replace, Map, kFade, none},
        {Moment::Closed, NewRecept, "ok", {If::StoryBeforePending}, Go::Replace, Dialog, kFade, storyBefore},
        {Moment::Closed, NewRecept, "escape", {If::BonusAfterRestaurantLevel}, Go::Replace, Game, kFade, bonus},
        {Moment::Closed, NewRecept, "ok", {If::TrophyNews}, Go::Replace, Trofy, kFade, none},
        {Moment::Closed, NewRecept, "ok", {}, Go::Replace, Map, kFade, none},
        // A lost level: the start screen, or the same level again.
        {Moment::Closed, Lose, "main_menu", {}, Go::Replace, Splash, kFade, none},
        {Moment::Closed, Lose, "replay", {}, Go::Replace, Game, kFade, none},
        // The trophy room: the map, or the book cut in, which leads back to
        // where it was opened from, cut too.
        {Moment::Closed, Trofy, "escape", {}, Go::Replace, Map, kFade, none},
        {Moment::Closed, Trofy, "cooking_book", {}, Go::Replace, CookingBook, kCut, {.bookFromTrophies = Flag::Set}},
        {Moment::Closed, CookingBook, "escape", {If::BookFromTrophies}, Go::Replace, Trofy, kCut,
         {.bookFromTrophies = Flag::Clear}},
        {Moment::Closed, CookingBook, "escape", {}, Go::Replace, Splash, kCut, none},
        // The ending, and a hint's page.
        {Moment::Closed, Final, "escape", {}, Go::Replace, Splash, kFade, none},
        {Moment::Closed, Hint, "escape", {}, Go::CloseHint, Splash, kFade, none},
    };
    std::set<const Row*> answered;
    for (const auto& t : transitions) {
        const std::string what = std::string(t.moment == Moment::Finished ? "finished " : "closed ") +
                                 (t.from ? TypeName(*t.from) : std::string("any screen")) + " / " + t.word;
        SCOPED_TRACE(what);
        const Row* row = Find(t.moment, t.from, t.word, t.holding);
        ASSERT_NE(row, nullptr);
        answered.insert(row);
        EXPECT_EQ(row->go, t.go);
        if (t.go == Go::Replace || t.go == Go::Overlay || t.go == Go::OverlayInstead) {
            EXPECT_EQ(row->next, t.next) << TypeName(row->next);
        }
        if (t.go == Go::Replace) {
            EXPECT_EQ(row->fade, t.fade);
        }
        EXPECT_EQ(row->change.levelType, t.change.levelType);
        EXPECT_EQ(row->change.helpBeforeLevel, t.change.helpBeforeLevel);
        EXPECT_EQ(row->change.overLevel, t.change.overLevel);
        EXPECT_EQ(row->change.stageStory, t.change.stageStory);
        EXPECT_EQ(row->change.bookFromTrophies, t.change.bookFromTrophies);
    }
    for (const Row& row : Flow::Rows())
        EXPECT_EQ(answered.count(&row), 1u) << "no transition of the flow is this row: " << Describe(row);
}

// Every screen has a type name of its own, which leads back to it; a name
// that is not the game's leads to none.
TEST(ScreenIds, TypeNamesAreOneEachAndLeadBack)
{
    std::set<std::string_view> names;
    for (const ScreenInfo& info : kScreenInfos) {
        EXPECT_TRUE(names.insert(info.type).second) << info.type;
        EXPECT_EQ(ScreenOfType(info.type), info.id) << info.type;
    }
    EXPECT_EQ(ScreenOfType("confirm_screen"), std::nullopt);
    EXPECT_EQ(ScreenOfType("MapScreen "), std::nullopt);
}

}  // namespace
