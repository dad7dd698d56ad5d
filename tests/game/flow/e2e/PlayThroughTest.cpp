// A new player's first level from the splash screen to the map, end to end
// on the real engine, headless: her name is typed at the first "Play", the
// comic and level 1's story are moved on, the map's "Continue" and the
// help's "Skip" open the level, which is played to a win by the same steady
// round of clicks as the level-play test (with the hint pages' "Got it!"
// among them). The statistics, the new-recipe notice and level 2's story
// are closed, and the trophy room's "Map" shows her progress. The window's
// close request and "yes" end the game; a second start finds her without
// asking for a name, and quitting again leaves her save as it was. A second
// play-through with the same seed and clicks leaves the same save, byte for
// byte. Screenshots of each step are kept beside the test.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/flow/e2e/GameRun.h"

namespace {

using PlayThroughTest = GameRunTest;

constexpr const char* kFrameTime = "PPP_FIXED_DT_MS=50";
// The level opens at about this frame (50 ms frames); its hint pages stop
// its clock while they are open.
constexpr int kLevelStart = 660;
constexpr int kLevelLength = 4800;
constexpr int kPlayThroughMaxFrames = 6200;

std::string PlayThroughScript()
{
    std::string script = Click(80, 400, 248) +  // "Play": no player yet, so the name first
                         "frame 104 text Anna\n"
                         "frame 108 key down 13\n"
                         "frame 109 key up 13\n";
    for (int frame = 120; frame < 312; frame += 24)  // the comic's "Next"
        script += Click(frame, 700, 550);
    script += Click(370, 130, 562);  // the story's "Skip" once its first line stands
    script += Click(560, 372, 568);  // the map's "Continue" after the first visit
    script += Click(630, 400, 500);  // the help's "Skip"
    script += Click(kLevelStart + 80, 400, 476);  // the first ingredients' notice: "OK"
    // The kitchen's stores, devices and delivery in a steady round, with the
    // hint pages' "Got it!" where each page stands (a click on the floor or
    // the counter when no page is up): the new order's, the centred one's,
    // the welcome's at the first card, the ready plate's, the star bar's,
    // the hint button's and the closing clock's. The devices' pages close
    // on the clicks on the devices.
    const int round[][2] = {{100, 230}, {600, 215}, {200, 215}, {55, 380},  {325, 200}, {475, 200},
                            {55, 310},  {55, 380},  {55, 450},  {55, 520},  {400, 572}, {570, 432},
                            {492, 384}, {570, 266}, {492, 526}, {560, 245}, {632, 528}, {688, 236}};
    int n = 0;
    for (int frame = kLevelStart + 120; frame < kLevelStart + kLevelLength - 60; ++n) {
        for (const auto& p : round) {
            const bool button = p[1] == 572 && n % 2 == 1;
            script += Click(frame, button ? 720 : p[0], button ? 255 : p[1]);
            frame += 12;
        }
    }
    script += Click(5500, 400, 476);  // the statistics' "OK"
    script += Click(5600, 400, 378);  // the new recipe's "OK"
    script += Click(5750, 130, 562);  // level 2's story: "Skip"
    script += Click(5850, 710, 34);   // the trophy room's "Map"
    script += "frame 6080 close\n"
              "frame 6120 key down 13\n"  // "yes"
              "frame 6122 key up 13\n";
    return script;
}

TEST_F(PlayThroughTest, NewPlayerWinsLevelOneQuitsAndIsFoundWhereSheWasTheSameEveryRun)
{
    const std::string script = PlayThroughScript();
    const std::string log = Run("play_through", script,
                                {{70, "pt_splash"}, {100, "pt_new_player"}, {200, "pt_comic"}, {340, "pt_story"},
                                 {540, "pt_map_restaurant_1"}, {620, "pt_help"}, {700, "pt_new_ingredients"},
                                 {2500, "pt_level_one"}, {5450, "pt_statistics"}, {5560, "pt_new_recipe"},
                                 {5700, "pt_story_level_two"}, {5800, "pt_trophy_room"},
                                 {6040, "pt_map_progress"}, {6110, "pt_quit_question"}},
                                kPlayThroughMaxFrames, kFrameTime);
    size_t at = 0;
    for (const char* screen : {"new_player_screen", "DialogScreen", "MapScreen", "HelpScreen", "GameScreen",
                               "NewIngridientScreen", "StatisticScreen", "NewReceptScreen", "DialogScreen", "TrofyScreen",
                               "MapScreen",
                               "confirm_screen"}) {
        at = log.find(std::string("Create screen \"") + screen + "\"", at);
        ASSERT_NE(at, std::string::npos) << screen << "\n" << log;
    }
    const std::map<std::string, int> stats = LevelStatistics(log, 1);
    ASSERT_EQ(stats.count("rang"), 1u) << log;
    EXPECT_GT(stats.at("rang"), 0);
    const std::string save = Save();
    EXPECT_NE(save.find(std::string("\0A\0n\0n\0a", 8)), std::string::npos);

    // Started again: no name asked, "Play" opens her map (level 1's star and
    // her money on it, see the screenshot), and quitting leaves her save
    // unchanged.
    const std::string again = Run("play_through_again",
                                  Click(80, 400, 248) + "frame 200 close\nframe 240 key down 13\nframe 242 key up 13\n",
                                  {{70, "pt_splash_again"}, {190, "pt_back_again"}}, 400, kFrameTime);
    EXPECT_FALSE(Has(again, "Create screen \"new_player_screen\""));
    EXPECT_TRUE(Has(again, "Create screen \"MapScreen\"")) << again;  // "Play" leads straight to her map
    EXPECT_EQ(Save(), save);

    // The same seed and clicks from a fresh start leave the same save.
    std::filesystem::remove_all(dir_.path() / "save");
    Run("play_through_replay", script, {}, kPlayThroughMaxFrames, kFrameTime);
    EXPECT_EQ(Save(), save);
}

}  // namespace
