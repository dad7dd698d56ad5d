// The game end to end on the real engine, headless: with the developer keys
// the trophy room opens at start; its "Recipes" button opens the cooking
// book, whose "next" turns a page with the page-turn effect, and the book's
// "Back" returns to the trophy room. The screenshots are kept beside the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/flow/e2e/GameRun.h"
#include "tests/support/ScopedEnv.h"

namespace {

using TrophyBookTest = GameRunTest;

TEST_F(TrophyBookTest, TheTrophyRoomsRecipesButtonOpensTheBookWhichTurnsAndLeadsBack)
{
    const ScopedEnv keys("PPP_DEV_KEYS", "1");
    const ScopedEnv screen("PPP_DEV_SCREEN", "TrofyScreen");
    const std::string input = Click(100, 550, 34) +  // the room's "Recipes"
                              Click(240, 745, 555) +  // the book's "next"
                              Click(340, 100, 38);    // the book's "Back"
    const std::string log = Run("trophy_book", input,
                                {{90, "e2e_trophy_room"}, {220, "e2e_book_open"}, {262, "e2e_book_turning"},
                                 {320, "e2e_book_turned"}, {470, "e2e_back_in_room"}},
                                480);
    const size_t room = log.find("Create screen \"TrofyScreen\"");
    const size_t book = log.find("Create screen \"CookingBookScreen\"");
    ASSERT_NE(room, std::string::npos) << log;
    ASSERT_NE(book, std::string::npos) << log;
    EXPECT_LT(room, book);
    // Pages were captured for the turns, none failed.
    EXPECT_TRUE(Has(log, "CPaperEffect:end writing texture 1")) << log;
    EXPECT_FALSE(Has(log, "CPaperEffect:[ERR]")) << log;
    EXPECT_FALSE(Has(log, "pages are shown without turning")) << log;
    // Back in the room.
    EXPECT_NE(log.find("Destroy screen \"CookingBookScreen\"", book), std::string::npos) << log;
    EXPECT_NE(log.find("Create screen \"TrofyScreen\"", book), std::string::npos) << log;
}

}  // namespace
