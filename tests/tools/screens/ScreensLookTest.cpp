// The framework's menu screens of the sample content, shown on the real
// engine headless and read back from screenshots: texts dark enough to read
// on the dialogs, answers that do not overlap, buttons that change under
// the cursor and when pressed, the entry field's blinking cursor, and the
// player list's scroll bar following the list.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RequireContent.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    struct Pixel {
        int r, g, b;
        int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
        bool Reddish() const { return r > 120 && r > g + 50 && r > b + 50; }
    };
    Pixel At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Pixels of the rectangle darker than `luma`.
    int DarkerThan(int x0, int y0, int x1, int y1, int luma) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(x, y).Luma() < luma;
        return n;
    }
    // Pixels of the rectangle that differ from `other`'s.
    int Differences(const Image& other, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel a = At(x, y), b = other.At(x, y);
                n += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        return n;
    }
};

bool LoadPng(const std::filesystem::path& path, Image& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

class ScreensLookTest : public testing::Test {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
    }

    // Shows `screen` with 20 ms frames, plays the input script and returns
    // the screenshots of the given frames (empty on failure).
    std::map<int, Image> Run(const std::string& screen, const std::string& input, const std::vector<int>& frames)
    {
        const std::filesystem::path script = dir_.path() / (screen + ".txt");
        std::ofstream(script) << input;
        std::string shots;
        for (int frame : frames)
            shots += (shots.empty() ? "" : ";") + std::to_string(frame) + ":" +
                     (dir_.path() / (screen + std::to_string(frame) + ".png")).string();
        const std::filesystem::path log = dir_.path() / (screen + ".log");
        const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PPP_SEED=1"
                                    " PPP_FIXED_DT_MS=20 PPP_MAX_FRAMES=" + std::to_string(frames.back() + 2) +
                                    " PPP_SHOW_SCREEN=" + screen +
                                    " PPP_SAVE_DIR='" + (dir_.path() / "save").string() + "'"
                                    " PPP_DATA_DIR='" + ContentDir() + "'"
                                    " PPP_INPUT_SCRIPT='" + script.string() + "'"
                                    " PPP_LOG='" + log.string() + "'"
                                    " PPP_SCREENSHOT='" + shots + "' '" PPP_SCREEN_APP "'";
        const int status = std::system(command.c_str());
        std::map<int, Image> images;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << "run of " << screen << " failed: " << TempDir::ReadFile(log);
            return images;
        }
        for (int frame : frames) {
            Image image;
            if (!LoadPng(dir_.path() / (screen + std::to_string(frame) + ".png"), image) || image.width != 800 ||
                image.height != 600) {
                ADD_FAILURE() << "no 800 x 600 screenshot of frame " << frame << ": " << TempDir::ReadFile(log);
                return {};
            }
            images[frame] = std::move(image);
        }
        return images;
    }

    TempDir dir_;
};

// Screen positions: the layouts are centred on (400, 300).
TEST_F(ScreensLookTest, ConfirmAnswersStandApartReadAndReactToTheCursor)
{
    // Idle, the cursor over "yes", then the left button held on it.
    const auto shots = Run("confirm",
                           "frame 40 mouse 305 366\n"
                           "frame 60 key down 1\n",
                           {35, 55, 65});
    ASSERT_EQ(shots.size(), 3u);
    const Image& idle = shots.at(35);
    // Both answers are red buttons with a gap of panel between them.
    EXPECT_TRUE(idle.At(250, 366).Reddish());
    EXPECT_TRUE(idle.At(550, 366).Reddish());
    EXPECT_FALSE(idle.At(400, 366).Reddish());
    EXPECT_GT(idle.At(400, 366).Luma(), 200);
    // The question is dark text on the light panel.
    EXPECT_GT(idle.DarkerThan(250, 225, 550, 290, 90), 200);
    EXPECT_GT(idle.At(230, 300).Luma(), 200);
    // The answers' captions are light on their red faces.
    int light = 0;
    for (int x = 280; x < 330; ++x)
        for (int y = 356; y < 378; ++y)
            light += idle.At(x, y).Luma() > 200;
    EXPECT_GT(light, 20);

    // Hovering and pressing change "yes" only.
    EXPECT_GT(shots.at(55).Differences(idle, 220, 340, 390, 392), 500);
    EXPECT_EQ(shots.at(55).Differences(idle, 412, 340, 580, 392), 0);
    EXPECT_GT(shots.at(65).Differences(shots.at(55), 220, 340, 390, 392), 500);
}

TEST_F(ScreensLookTest, NameEntryShowsTheTypedNameAndABlinkingCursor)
{
    // The screen has faded in by frame 21; the cursor is on for 25 frames,
    // then off for 25.
    const auto shots = Run("newplayer", "frame 30 text Chef Anna\n", {22, 60, 85});
    ASSERT_EQ(shots.size(), 3u);
    const Image& empty = shots.at(22);
    const Image& typed = shots.at(60);
    // The name appears in the field as dark text.
    EXPECT_GT(typed.DarkerThan(285, 265, 400, 292, 90), 100);
    EXPECT_EQ(empty.DarkerThan(300, 265, 400, 292, 90), 0);
    // The cursor follows the name: at the field's left edge before, after
    // the name once typed; and it blinks.
    EXPECT_GT(empty.DarkerThan(290, 266, 296, 292, 90), 10);
    EXPECT_EQ(typed.DarkerThan(290, 266, 292, 292, 90), 0);
    EXPECT_GT(shots.at(85).Differences(typed, 360, 262, 420, 296), 10);
    EXPECT_EQ(shots.at(85).Differences(typed, 285, 262, 360, 296), 0);
    // "OK" turns from grey to red once there is a name.
    EXPECT_FALSE(empty.At(240, 348).Reddish());
    EXPECT_TRUE(typed.At(240, 348).Reddish());
}

TEST_F(ScreensLookTest, PlayerListScrollsWithItsBarAndTakesANewName)
{
    // Seven names in five rows; "new", a name, "ok" adds it at the end.
    const auto shots = Run("players",
                           "frame 40 mouse 305 376\n"
                           "frame 45 click left 305 376\n"
                           "frame 70 text Nonna\n"
                           "frame 80 mouse 305 348\n"
                           "frame 85 click left 305 348\n",
                           {35, 44, 140});
    ASSERT_EQ(shots.size(), 3u);
    const Image& before = shots.at(35);
    const Image& after = shots.at(140);
    // The thumb sits at the top of the bar, then at its bottom.
    EXPECT_TRUE(before.At(524, 190).Reddish());
    EXPECT_FALSE(before.At(524, 305).Reddish());
    EXPECT_TRUE(after.At(524, 305).Reddish());
    EXPECT_FALSE(after.At(524, 190).Reddish());
    // Every row shows a dark name on the light list; the rows changed.
    for (int row = 0; row < 5; ++row) {
        const int y = 188 + row * 30;
        EXPECT_GT(before.DarkerThan(275, y - 10, 400, y + 10, 90), 40) << row;
        EXPECT_GT(after.DarkerThan(275, y - 10, 400, y + 10, 90), 40) << row;
    }
    EXPECT_GT(after.Differences(before, 270, 175, 505, 320), 500);
    // The hint under the buttons names what "new" does while hovered.
    EXPECT_EQ(before.DarkerThan(300, 476, 500, 498, 160), 0);
    EXPECT_GT(shots.at(44).DarkerThan(300, 476, 500, 498, 160), 50);
}

}  // namespace
