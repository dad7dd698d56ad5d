// The click after a hint page closes reaches the level, in the real game
// headless: the first level's welcome page (PPP_DEV_HINT=0 keeps it for the
// scratch player) is closed with its button, and the spaghetti store is
// clicked soon after; the level takes the click whenever it comes, as the
// log's line for each object a click takes shows.
#include "tests/game/flow/e2e/GameRun.h"

namespace {

using HintClickTest = GameRunTest;

// The welcome page stands open from before this frame (its button is
// pressed five frames later and let go two after that); the button.
constexpr int kPageOpenFrame = 315;
constexpr int kGotItX = 570;
constexpr int kGotItY = 267;
constexpr int kClickFrames = 420;

TEST_F(HintClickTest, TheClickAfterTheHintPagesButtonReachesTheLevel)
{
    const std::string env = "PPP_START_LEVEL=1 PPP_DEV_KEYS=1 PPP_DEV_HINT=0";
    // Frames after the one in which the button is let go: at once, while
    // the page fades out, and as the level runs again.
    for (const int delay : {0, 1, 10, 30}) {
        SCOPED_TRACE("delay " + std::to_string(delay));
        const int released = kPageOpenFrame + 7;
        const int at = released + 1 + delay;
        // The new-ingredient notice's button first, then the page's.
        const std::string script = Click(80, 400, 476) + Click(kPageOpenFrame, kGotItX, kGotItY) +
                                   "frame " + std::to_string(at) + " mouse 100 230\n" + "frame " +
                                   std::to_string(at) + " key down 1\n" + "frame " + std::to_string(at + 2) +
                                   " key up 1\n";
        const std::string log = Run("hint_click_" + std::to_string(delay), script, {}, kClickFrames, env);
        ASSERT_TRUE(Has(log, "Create screen \"HintScreen\"")) << log;
        ASSERT_TRUE(Has(log, "Destroy screen \"HintScreen\"")) << log;
        EXPECT_TRUE(Has(log, "Kitchen object \"product_other.other_012\" clicked")) << log;
    }
}

}  // namespace
