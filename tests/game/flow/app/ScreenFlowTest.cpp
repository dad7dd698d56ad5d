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
