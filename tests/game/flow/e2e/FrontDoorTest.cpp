// The game end to end on the real engine, headless: a first start shows the
// splash screen, asks a new player's name before the menu ("Anna" typed),
// opens the main menu and the options, where the music slider is dragged
// and the kitchen cursor switched on; escape goes back, the window's close
// request asks, "yes" ends the game with a save. A second start finds Anna
// with her settings and opens the menu without asking for a name. The
// screenshots of every screen are kept beside the test for a look.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/flow/e2e/GameRun.h"

namespace {

using FrontDoorTest = GameRunTest;

TEST_F(FrontDoorTest, NewPlayerOptionsAndQuitThenASecondStartFindsThePlayerWithHerSettings)
{
    // The intro logo runs about 160 frames; a phase of 400 ms lasts 20.
    const std::string first = Run("first",
                                  "frame 200 mouse 400 308\n"  // "Menu": no player yet, so the name first
                                  "frame 205 key down 1\n"
                                  "frame 207 key up 1\n"
                                  "frame 260 text Anna\n"
                                  "frame 270 key down 13\n"
                                  "frame 272 key up 13\n"
                                  "frame 360 mouse 400 246\n"  // "Options"
                                  "frame 365 key down 1\n"
                                  "frame 367 key up 1\n"
                                  "frame 430 mouse 480 272\n"  // the music knob at 60, dragged to 30
                                  "frame 435 key down 1\n"
                                  "frame 440 mouse 450 272\n"
                                  "frame 445 mouse 420 272\n"
                                  "frame 450 key up 1\n"
                                  "frame 470 mouse 250 220\n"  // the kitchen cursor on
                                  "frame 475 key down 1\n"
                                  "frame 477 key up 1\n"
                                  "frame 500 key down 27\n"  // back to the main menu
                                  "frame 502 key up 27\n"
                                  "frame 560 close\n"
                                  "frame 600 key down 13\n"  // "yes"
                                  "frame 602 key up 13\n",
                                  {{100, "intro"}, {195, "splash"}, {250, "new_player"}, {340, "main_menu"},
                                   {420, "options"}, {490, "options_changed"}, {540, "main_menu_again"},
                                   {590, "quit_question"}});
    for (const char* screen : {"new_player_screen", "MainMenuScreen", "InGameMenuScreen", "confirm_screen"})
        EXPECT_TRUE(Has(first, std::string("Create screen \"") + screen + "\"")) << screen;
    // What the player read: each screen's title and the options' labels,
    // each layout only ever with its own text, and the quit question.
    for (const auto& [layout, text] : std::vector<std::pair<const char*, const char*>>{
             {"title_new", "Enter your name"},
             {"title_menu", "Menu"},
             {"title_options", "Options"},
             {"label_music", "Music"},
             {"label_sound", "Sounds"},
         })
        EXPECT_EQ(TextsOf(layout), std::vector<std::string>{text}) << layout;
    EXPECT_EQ(TextsOf("player_name"), (std::vector<std::string>{"Who is cooking?", "Anna"}));
    EXPECT_EQ(TextsOf("phrase"), (std::vector<std::string>{"Do you really want", "to quit the game?"}));
    const std::string firstSave = Save();
    const Header header = ReadHeader(firstSave);
    EXPECT_EQ(header.sound, 100);
    EXPECT_EQ(header.music, 30);
    EXPECT_EQ(header.cursor, 1);
    EXPECT_NE(firstSave.find(std::string("\0A\0n\0n\0a", 8)), std::string::npos);

    const std::string second = Run("second",
                                   "frame 200 mouse 400 308\n"
                                   "frame 205 key down 1\n"
                                   "frame 207 key up 1\n"
                                   "frame 260 close\n"
                                   "frame 300 key down 13\n"
                                   "frame 302 key up 13\n",
                                   {{195, "splash_with_anna"}, {250, "main_menu_second"}});
    EXPECT_FALSE(Has(second, "Create screen \"new_player_screen\""));
    EXPECT_TRUE(Has(second, "Create screen \"MainMenuScreen\""));
    const Header again = ReadHeader(Save());
    EXPECT_EQ(again.music, 30);
    EXPECT_EQ(again.cursor, 1);
    EXPECT_NE(Save().find(std::string("\0A\0n\0n\0a", 8)), std::string::npos);
}

// The options are in the save file as soon as their screen closes: a game
// killed right after (a crash, a power cut) keeps them.
TEST_F(FrontDoorTest, OptionsAreSavedAsTheirScreenClosesSoAKillDoesNotLoseThem)
{
    const std::filesystem::path script = dir_.path() / "options.txt";
    std::ofstream(script) << "frame 200 mouse 400 308\n"  // "Menu", then the new player's name
                             "frame 205 key down 1\nframe 207 key up 1\n"
                             "frame 260 text Anna\n"
                             "frame 270 key down 13\nframe 272 key up 13\n"
                             "frame 360 mouse 400 246\n"  // "Options"
                             "frame 365 key down 1\nframe 367 key up 1\n"
                             "frame 470 mouse 250 220\n"  // the kitchen cursor on
                             "frame 475 key down 1\nframe 477 key up 1\n"
                             "frame 500 key down 27\nframe 502 key up 27\n";  // closed
    const std::filesystem::path log = dir_.path() / "options.log";
    const pid_t pid = SpawnGame(dir_.path(), log, "PPP_INPUT_SCRIPT='" + script.string() + "'");
    ASSERT_GT(pid, 0);
    const bool closed = AwaitLine(log, "Destroy screen \"InGameMenuScreen\"");
    // Killed once the save has the cursor, or after two seconds of play.
    if (closed)
        AwaitUntil([&] { return ReadHeader(Save()).cursor == 1; }, 2);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(closed) << TempDir::ReadFile(log);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
    EXPECT_EQ(ReadHeader(Save()).cursor, 1) << TempDir::ReadFile(log);
}

}  // namespace
