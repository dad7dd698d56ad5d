// What a won level left due survives a quit, end to end on the real engine,
// headless: level 1 is won and the game quits on its statistics, before the
// new-recipe notice; the next start's "Continue" on the map offers the
// notice over the map, and the start after that does not offer it again.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/flow/e2e/GameRun.h"

namespace {

using DueNoticeTest = GameRunTest;

// The notice's "ok", below the middle of the screen.
constexpr int kOkX = 400, kOkY = 378;

// The scratch player's record (its name's second copy: the first is the
// current name) holds the new-recipe notice flag at this offset; -1 when
// the save has no such player.
int NoticeFlag(const std::string& save)
{
    std::string name;
    for (const char c : std::string("Scratch cook")) {
        name += '\0';
        name += c;
    }
    constexpr size_t kReceptNotice = 670;
    const size_t first = save.find(name);
    const size_t second = first == std::string::npos ? first : save.find(name, first + name.size());
    if (second == std::string::npos || second + name.size() + kReceptNotice >= save.size())
        return -1;
    return static_cast<uint8_t>(save[second + name.size() + kReceptNotice]);
}

size_t Count(const std::string& log, const std::string& line)
{
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size()))
        ++count;
    return count;
}

TEST_F(DueNoticeTest, ANewRecipeNoticeLostToAQuitOnTheStatisticsIsOfferedOnceAtTheNextContinue)
{
    const std::string notice = "Create screen \"NewReceptScreen\"";
    // Level 1 won with the developer key; the game ends on the statistics.
    const std::string won = Run("due_notice_won", Click(80, 400, 476) + "frame 200 key down 49\nframe 202 key up 49\n",
                                {{440, "due_notice_statistics"}}, 450, "PPP_START_LEVEL=1 PPP_DEV_KEYS=1");
    ASSERT_TRUE(Has(won, "Create screen \"StatisticScreen\"")) << won;
    EXPECT_FALSE(Has(won, notice));
    EXPECT_EQ(NoticeFlag(Save()), 1);

    // The next start: "Play" and the intro comic the scratch player has not
    // seen (its "Next"), then the map's "Continue" once its sequence is over:
    // the notice, over the map; its "ok" leads on to the story before level 2.
    std::string input = Click(200, 400, 248);
    for (int frame = 300; frame < 780; frame += 60)
        input += Click(frame, 700, 550);
    input += Click(1500, 372, 568) + Click(1700, kOkX, kOkY);
    const std::string restarted =
        Run("due_notice_restart", input, {{1480, "due_notice_map"}, {1650, "due_notice_over_map"}}, 1900);
    ASSERT_EQ(Count(restarted, notice), 1u) << restarted;
    const size_t map = restarted.find("Create screen \"MapScreen\"");
    ASSERT_NE(map, std::string::npos);
    EXPECT_LT(map, restarted.find(notice));
    EXPECT_NE(restarted.find("Create screen \"DialogScreen\"", restarted.find(notice)), std::string::npos)
        << restarted;
    EXPECT_EQ(NoticeFlag(Save()), 0);

    // And the start after that: "Continue" leads on without it.
    const std::string again = Run("due_notice_again", Click(200, 400, 248) + Click(900, 372, 568), {}, 1000);
    EXPECT_FALSE(Has(again, notice)) << again;
    EXPECT_TRUE(Has(again, "Create screen \"DialogScreen\"") || Has(again, "Create screen \"GameScreen\"")) << again;
}

}  // namespace
