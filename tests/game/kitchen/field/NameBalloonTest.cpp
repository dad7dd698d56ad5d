// Where the balloon naming a kitchen object goes, on small made-up
// kitchens: its width for the name, the animation of each form, the first
// place that keeps clear of its object and of everything else (above, then
// below, then beside, its tail on the object's outline), the compact form
// where the full one finds no room, and what a balloon's body covers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/kitchen/field/NameBalloon.h"

namespace {

using NameBalloon::Obstacle;
using NameBalloon::Place;

TEST(NameBalloonWidth, TheNarrowestContentWidthThatHoldsTheNameWithItsMargins)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float text;
        int width;
        int compact;
    } cases[] = {
        {0.0f, 96, 48},
        // 12 px each side of the full one, 6 of the compact one.
        {72.0f, 96, 88},
        {72.5f, 104, 88},
        {76.0f, 104, 88},
        {76.5f, 104, 96},
        {36.0f, 96, 48},
        {36.5f, 96, 56},
        {232.0f, 256, 248},
        {244.0f, 256, 256},
        {1000.0f, 256, 256},
        {nan, 256, 256},
        {inf, 256, 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameBalloon::WidthFor(c.text), c.width) << c.text;
        EXPECT_EQ(NameBalloon::CompactWidthFor(c.text), c.compact) << c.text;
    }
}

TEST(NameBalloonWidth, EachFormNamesItsOwnAnimation)
{
    const struct {
        bool compact, side, below, tailRight;
        int width;
        const char* name;
    } cases[] = {
        {false, false, false, false, 96, "interfaces.balon_96"},
        {false, false, false, true, 104, "interfaces.balon_r_104"},
        {false, false, true, false, 96, "interfaces.balon_2_96"},
        {false, false, true, true, 96, "interfaces.balon_2_r_96"},
        {false, true, false, false, 128, "interfaces.balon_3_128"},
        {false, true, true, true, 128, "interfaces.balon_3_r_128"},
        {true, false, false, false, 48, "interfaces.balon_4_48"},
        {true, false, true, false, 56, "interfaces.balon_5_56"},
        {true, true, false, true, 64, "interfaces.balon_6_r_64"},
    };
    for (const auto& c : cases) {
        Place place;
        place.compact = c.compact;
        place.side = c.side;
        place.below = c.below;
        place.tailRight = c.tailRight;
        place.width = c.width;
        EXPECT_EQ(place.AnimationName(), c.name);
    }
}

// A solid disc of radius `r` round (cx, cy).
std::function<bool(int, int)> Disc(float cx, float cy, float r)
{
    return [=](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        return dx * dx + dy * dy <= r * r;
    };
}

bool Inside(const GF::TRect<float>& box)
{
    return box.left >= 0.0f && box.top >= 0.0f && box.right <= NameBalloon::kScreenWidth &&
           box.bottom <= NameBalloon::kScreenHeight;
}

TEST(NameBalloonPlace, TheFirstPlaceClearOfItsObjectAndOfEverythingElse)
{
    // The object: a disc 40 px across in a 40 px box.
    const auto object = [](int left, int top) {
        return Obstacle{{static_cast<float>(left), static_cast<float>(top), static_cast<float>(left + 40),
                         static_cast<float>(top + 40)},
                        Disc(static_cast<float>(left) + 20.0f, static_cast<float>(top) + 20.0f, 20.0f)};
    };
    // A wall of something over the whole width of the screen, above or
    // below y.
    const auto above = [](float y) { return Obstacle{{0.0f, 0.0f, 800.0f, y}, {}}; };
    const auto below = [](float y) { return Obstacle{{0.0f, y, 800.0f, 600.0f}, {}}; };
    struct Case {
        const char* what;
        int left, top;
        std::vector<Obstacle> others;
        const char* name;
        GF::TPoint<float> tip;
        GF::TPoint<float> centre;
    };
    const Case cases[] = {
        // Above, its tail at its left end 24 px in, the tip on the disc's
        // top in the middle column: the centre 24 px right of the tip and
        // 20 px above it.
        {"open floor", 300, 300, {}, "interfaces.balon_96", {320.5f, 300.0f}, {344.5f, 280.0f}},
        // No room above: below, the tip on the disc's bottom.
        {"something above", 300, 300, {above(299.0f)}, "interfaces.balon_2_96", {320.5f, 340.0f}, {344.5f, 360.0f}},
        {"at the screen's top", 300, 2, {}, "interfaces.balon_2_96", {320.5f, 42.0f}, {344.5f, 62.0f}},
        // Near the screen's right edge: the tail at the right end, the
        // balloon reaching left of the tip.
        {"at the screen's right", 740, 300, {}, "interfaces.balon_r_96", {760.5f, 300.0f}, {736.5f, 280.0f}},
        // Neither above nor below: beside it, at its right first, the tip
        // on the disc's rightmost pixel of its middle row, the centre
        // half the width less 2 px to the right.
        {"walled above and below",
         300,
         300,
         {above(299.0f), below(341.0f)},
         "interfaces.balon_3_96",
         {340.0f, 320.5f},
         {386.0f, 320.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Obstacle self = object(c.left, c.top);
        const GF::TRect<int> box{c.left, c.top, c.left + 40, c.top + 40};
        const Place place = NameBalloon::PlaceFor(box, self.solid, 50.0f, c.others);
        EXPECT_EQ(place.AnimationName(), c.name);
        EXPECT_FALSE(place.stem);
        EXPECT_EQ(place.tip.x, c.tip.x);
        EXPECT_EQ(place.tip.y, c.tip.y);
        EXPECT_EQ(place.centre.x, c.centre.x);
        EXPECT_EQ(place.centre.y, c.centre.y);
        EXPECT_TRUE(Inside(place.Box()));
        EXPECT_FALSE(NameBalloon::CoversAny(place, self));
        for (const Obstacle& other : c.others)
            EXPECT_FALSE(NameBalloon::CoversAny(place, other));
    }
}

// The full balloon is looked for every 6 px of the object first, then at
// every pixel before the compact one is taken; and no place covers the
// object itself, however its outline runs.
TEST(NameBalloonPlace, EveryPixelIsTriedForTheFullBalloonAndNoneCoversItsObject)
{
    const GF::TRect<int> box{300, 300, 340, 340};
    // Two pillars 6 px wide joined at their feet: the middle column's top
    // is 30 px lower than theirs.
    const auto pillars = [](int x, int y) { return y >= 330 || x < 306 || x >= 334; };
    struct Case {
        const char* what;
        std::function<bool(int, int)> solid;
        std::vector<Obstacle> others;
        GF::TPoint<float> tip;
        GF::TPoint<float> centre;
    };
    const Case cases[] = {
        // Walls 95 px apart leave a full balloon above the disc (its body
        // 94 px wide, out to its outline, over 95 columns as it stands half
        // a pixel off them) one column, which the 6 px steps from the middle
        // pass over.
        {"a gap one column wide",
         Disc(320.0f, 320.0f, 20.0f),
         {{{0.0f, 0.0f, 280.0f, 600.0f}, {}},
          {{375.0f, 0.0f, 800.0f, 600.0f}, {}},
          {{0.0f, 341.0f, 800.0f, 600.0f}, {}}},
         {303.5f, 309.0f},
         {327.5f, 289.0f}},
        // Above the middle column the balloon would cover a pillar: below
        // it, the tip on the joined feet's bottom.
        {"pillars", pillars, {}, {320.5f, 340.0f}, {344.5f, 360.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Place place = NameBalloon::PlaceFor(box, c.solid, 50.0f, c.others);
        EXPECT_FALSE(place.compact);
        EXPECT_FALSE(place.stem);
        EXPECT_EQ(place.tip.x, c.tip.x);
        EXPECT_EQ(place.tip.y, c.tip.y);
        EXPECT_EQ(place.centre.x, c.centre.x);
        EXPECT_EQ(place.centre.y, c.centre.y);
        EXPECT_FALSE(NameBalloon::CoversAny(place, Obstacle{{300.0f, 300.0f, 340.0f, 340.0f}, c.solid}));
        for (const Obstacle& other : c.others)
            EXPECT_FALSE(NameBalloon::CoversAny(place, other));
    }
}

// Where the only full balloon clear of everything else would cover its own
// object (above the pillars' joined feet, between walls 93 px apart), the
// pixel by pixel search passes it over too, and the compact one is taken.
TEST(NameBalloonPlace, ThePixelByPixelSearchKeepsOffItsObjectToo)
{
    const GF::TRect<int> box{300, 300, 340, 340};
    const auto pillars = [](int x, int y) { return y >= 330 || x < 306 || x >= 334; };
    const std::vector<Obstacle> walls = {
        {{0.0f, 0.0f, 288.0f, 600.0f}, {}},
        {{381.0f, 0.0f, 800.0f, 600.0f}, {}},
        {{0.0f, 341.0f, 800.0f, 600.0f}, {}},
    };
    const Place place = NameBalloon::PlaceFor(box, pillars, 50.0f, walls);
    EXPECT_FALSE(NameBalloon::CoversAny(place, Obstacle{{300.0f, 300.0f, 340.0f, 340.0f}, pillars}));
    // The compact one above a pillar then.
    EXPECT_TRUE(place.compact);
    EXPECT_FALSE(place.side);
    EXPECT_FALSE(place.stem);
    EXPECT_EQ(place.tip.x, 302.5f);
    EXPECT_EQ(place.tip.y, 300.0f);
    EXPECT_EQ(place.centre.x, 322.5f);
    EXPECT_EQ(place.centre.y, 287.0f);
    for (const Obstacle& wall : walls)
        EXPECT_FALSE(NameBalloon::CoversAny(place, wall));
}

TEST(NameBalloonPlace, AnObjectWithNoSolidPixelIsTakenAsItsBox)
{
    const GF::TRect<int> box{300, 300, 340, 340};
    const Place place = NameBalloon::PlaceFor(box, [](int, int) { return false; }, 50.0f, {});
    EXPECT_EQ(place.AnimationName(), "interfaces.balon_96");
    EXPECT_EQ(place.tip.y, 300.0f) << "the box's top";
    EXPECT_FALSE(NameBalloon::CoversAny(place, Obstacle{{300.0f, 300.0f, 340.0f, 340.0f}, {}}));
}

TEST(NameBalloonPlace, WhereTheFullBalloonFindsNoRoomTheCompactOneLooksAgain)
{
    // A disc with walls 40 px above and below it and 10 px from its sides:
    // no full balloon fits anywhere round it, a compact one does.
    const Obstacle self{{300.0f, 300.0f, 340.0f, 340.0f}, Disc(320.0f, 320.0f, 20.0f)};
    const std::vector<Obstacle> others = {
        {{0.0f, 0.0f, 800.0f, 260.0f}, {}},
        {{0.0f, 380.0f, 800.0f, 600.0f}, {}},
        {{0.0f, 0.0f, 290.0f, 600.0f}, {}},
        {{350.0f, 0.0f, 800.0f, 600.0f}, {}},
    };
    const GF::TRect<int> box{300, 300, 340, 340};
    const Place place = NameBalloon::PlaceFor(box, self.solid, 20.0f, others);
    EXPECT_TRUE(place.compact);
    EXPECT_FALSE(place.side);
    EXPECT_FALSE(place.stem);
    EXPECT_EQ(place.width, 48);
    EXPECT_FALSE(NameBalloon::CoversAny(place, self));
    for (const Obstacle& other : others)
        EXPECT_FALSE(NameBalloon::CoversAny(place, other)) << other.box.left << ", " << other.box.top;
}

TEST(NameBalloonPlace, TheBodyCoversWhatLiesUnderItsOutlineLessItsTail)
{
    Place place;
    place.width = 96;
    place.centre = {400.0f, 300.0f};
    // The box is 352 to 448 across, 278 to 322 down; the body out to the
    // outer edge of its outline, 1 px in from the box, less the tail's 11 px
    // at the bottom: 353 to 447, 279 to 311. The outline's outermost pixels
    // count (a neighbour there would be grazed), the picture's clear edge
    // and the tail's row below the body do not.
    const struct {
        GF::TRect<float> box;
        int covered;
    } cases[] = {
        {{0.0f, 0.0f, 800.0f, 600.0f}, 94 * 32}, {{353.0f, 279.0f, 354.0f, 280.0f}, 1},
        {{352.0f, 278.0f, 353.0f, 279.0f}, 0},   {{446.0f, 310.0f, 447.0f, 311.0f}, 1},
        {{447.0f, 310.0f, 448.0f, 311.0f}, 0},   {{400.0f, 311.0f, 401.0f, 312.0f}, 0},
        {{0.0f, 0.0f, 100.0f, 100.0f}, 0},
    };
    for (const auto& c : cases) {
        const Obstacle obstacle{c.box, {}};
        EXPECT_EQ(NameBalloon::Covered(place, obstacle), c.covered) << c.box.left << ", " << c.box.top;
        EXPECT_EQ(NameBalloon::CoversAny(place, obstacle), c.covered > 0) << c.box.left << ", " << c.box.top;
    }
    // Only the solid pixels of an obstacle count.
    const Obstacle checker{{354.0f, 280.0f, 364.0f, 290.0f}, [](int x, int y) { return (x + y) % 2 == 0; }};
    EXPECT_EQ(NameBalloon::Covered(place, checker), 50);
}

}  // namespace
