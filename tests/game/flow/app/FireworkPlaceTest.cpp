// Where the results screen's fireworks burst: never over its OK button nor
// its texts, whatever the random draws.
#include <gtest/gtest.h>

#include "game/flow/screens/StatisticScreen.h"

namespace {

TEST(FireworkPlace, NoBurstOfTheResultsCoversTheirPanelBelowTheTitle)
{
    // A burst grows to 130 % of its 96 px picture. The results' panel is
    // 484 px wide, centred; below its title (y 118) come its texts and, at
    // (400, 476), its 160 x 44 OK button.
    constexpr float kBurstHalf = 0.5f * 96.0f * 1.3f;
    constexpr float kPanelLeft = 400.0f - 242.0f, kPanelRight = 400.0f + 242.0f;
    int beside = 0;
    for (int x = 50; x < 750; ++x) {
        const bool overPanel = x > CStatisticScreen::kPanelColumnLeft && x < CStatisticScreen::kPanelColumnRight;
        for (int draw = 0; draw < (overPanel ? 2 : 550); ++draw) {
            const GF::TPoint<float> at = CStatisticScreen::FireworkPosition(x, draw);
            ASSERT_EQ(at.x, static_cast<float>(x));
            const bool acrossPanel = at.x + kBurstHalf > kPanelLeft && at.x - kBurstHalf < kPanelRight;
            // Over the panel's width a burst stays along the top; the
            // button's rectangle it never reaches at all.
            if (acrossPanel && at.x + kBurstHalf > 320.0f && at.x - kBurstHalf < 480.0f) {
                EXPECT_LE(at.y + kBurstHalf, 118.0f) << x << ", " << draw;
            }
            EXPECT_FALSE(at.x + kBurstHalf > 320.0f && at.x - kBurstHalf < 480.0f && at.y + kBurstHalf > 454.0f &&
                         at.y - kBurstHalf < 498.0f)
                << x << ", " << draw;
            beside += at.y > 300.0f;
        }
    }
    // Bursts still come down the sides.
    EXPECT_GT(beside, 0);
}

}  // namespace
