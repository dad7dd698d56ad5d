// The game end to end on the real engine, headless: a new player's first
// "Play" runs the intro comic (moved on with "Next"), then level 1's story
// in the dialog screen ("Next" once, then "Skip"), then the progress map
// with the first visit's figure walking in; once that is over "Continue"
// leads on to the level's help. The screenshots are kept beside the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/flow/e2e/GameRun.h"

namespace {

using MapStoryTest = GameRunTest;

TEST_F(MapStoryTest, FirstPlayRunsTheComicLevelOnesStoryAndTheMapWhoseContinueLeadsOn)
{
    std::string input = Click(200, 400, 248) +  // "Play": no player yet, so the name first
                        "frame 260 text Anna\n"
                        "frame 270 key down 13\n"
                        "frame 272 key up 13\n";
    // The comic's "Next" until the story dialog stands (about frame 800).
    for (int frame = 300; frame < 780; frame += 60)
        input += Click(frame, 700, 550);
    input += Click(940, 670, 562);   // the story's "Next"
    input += Click(1040, 130, 562);  // "Skip"
    input += Click(1500, 372, 568);  // the map's "Continue", long after the first visit
    const std::string log = Run("map_story", input,
                                {{900, "story_first_line"}, {1000, "story_next_line"}, {1160, "map_first_visit"},
                                 {1450, "map_after_first_visit"}, {1580, "help_after_map"}},
                                1620);
    const size_t dialog = log.find("Create screen \"DialogScreen\"");
    const size_t map = log.find("Create screen \"MapScreen\"");
    const size_t help = log.find("Create screen \"HelpScreen\"");
    ASSERT_NE(dialog, std::string::npos) << log;
    ASSERT_NE(map, std::string::npos) << log;
    ASSERT_NE(help, std::string::npos) << log;
    EXPECT_LT(dialog, map);
    EXPECT_LT(map, help);
    EXPECT_NE(log.find("Destroy screen \"DialogScreen\"", dialog), std::string::npos);
}

}  // namespace
