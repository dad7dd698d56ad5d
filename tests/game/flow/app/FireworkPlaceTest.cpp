// Where the results screen's fireworks burst: never over its panel below
// its title (its texts, the cook, the OK button), whatever the random draws.
#include <gtest/gtest.h>

#include "game/flow/screens/StatisticScreen.h"

namespace {

TEST(FireworkPlace, NoBurstOfTheResultsCoversTheirPanelBelowTheTitle)
{
    // A burst grows to 130 % of its 96 px picture. The results' panel is
    // 484 px wide, centred; below its title (y 118) come its texts, the
    // cook and, at (400, 476), its 160 x 44 OK button.
    constexpr float kBurstHalf = 0.5f * 96.0f * 1.3f;
    constexpr float kPanelLeft = 400.0f - 242.0f, kPanelRight = 400.0f + 242.0f;
    int over = 0, beside = 0;
    std::string first;
    // Every x the screen draws and every draw, whichever the screen passes.
    for (int x = 50; x < 750; ++x) {
        for (int draw = 0; draw < 550; ++draw) {
            const GF::TPoint<float> at = CStatisticScreen::FireworkPosition(x, draw);
            ASSERT_EQ(at.x, static_cast<float>(x));
            // A burst across the panel's width stays along the top.
            const bool acrossPanel = at.x + kBurstHalf > kPanelLeft && at.x - kBurstHalf < kPanelRight;
            if (acrossPanel && at.y + kBurstHalf > 118.0f) {
                if (over++ == 0)
                    first = std::to_string(x) + ", " + std::to_string(draw) + ": y " + std::to_string(at.y);
            }
            beside += at.y > 300.0f;
        }
    }
    EXPECT_EQ(over, 0) << "bursts over the panel below its title, the first at x " << first;
    // Bursts still come down the sides.
    EXPECT_GT(beside, 0);
}

}  // namespace
