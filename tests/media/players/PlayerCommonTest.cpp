// What the players share: the modifier made from object data, the move it
// adds to a placement, and the rounding of engine boxes to screen rectangles.
#include "framework/media/PlayerCommon.h"

#include <limits>

#include "tests/media/players/PlayerFixtures.h"

namespace players {
namespace {

TEST(RoundedBoxRect, RoundsHalfUpTowardZeroAndOrdersTheEdges)
{
    struct Case {
        engRect box;
        TRect<int> rect;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{1.4f, 2.5f, 10.49f, 20.5f}, {1, 3, 10, 21}},
        // + 0.5 then toward zero: -1.4 gives 0, -1.6 gives -1.
        {{-1.4f, -1.6f, 3.0f, 4.0f}, {0, -1, 3, 4}},
        // Mirrored and flipped boxes come out in order.
        {{10.0f, 20.0f, 1.0f, 2.0f}, {1, 2, 10, 20}},
        // Edges that are no number or beyond the int range count as 0.
        {{nan, -3.0e9f, 3.0e9f, nan}, {0, 0, 0, 0}},
        {{5.0f, 6.0f, 1.0e10f, 8.0f}, {0, 6, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x1 << ", " << c.box.y1 << ", " << c.box.x2 << ", " << c.box.y2);
        EXPECT_EQ(RoundedBoxRect(c.box), c.rect);
    }
}

class PlayerModifierTest : public PlayerTest {};

TEST_F(PlayerModifierTest, OnlyAListWithEntriesMakesAModifier)
{
    EXPECT_FALSE(CreatePlayerModifier(THolder<ParamModifierList>()));
    THolder<ParamModifierList> list(new ParamModifierList());
    EXPECT_FALSE(CreatePlayerModifier(list));
    AddSteadyModifiers(*list);
    EXPECT_TRUE(CreatePlayerModifier(list));
}

TEST_F(PlayerModifierTest, OffsetMovesThePlacementAndFlagsOnlyARealMove)
{
    THolder<ParamModifierList> moving(new ParamModifierList());
    AddSteadyModifiers(*moving);
    THolder<IParamModifier> modifier = CreatePlayerModifier(moving);
    CPropertiesTransform transform;
    transform.x = 100.0f;
    transform.y = 50.0f;
    transform.changed = CPropertiesTransform::ChangedAlpha;
    ApplyModifierOffset(*modifier, transform);
    EXPECT_FLOAT_EQ(transform.x, 110.0f);
    EXPECT_FLOAT_EQ(transform.y, 45.0f);
    EXPECT_EQ(transform.changed, CPropertiesTransform::ChangedAlpha | CPropertiesTransform::ChangedPosition);
    // The turn is left to the players that use it.
    EXPECT_FLOAT_EQ(transform.angle, 0.0f);

    // A modifier of the turn alone moves nothing and flags nothing.
    THolder<ParamModifierList> turning(new ParamModifierList());
    turning->Get().push_back({1, CParamModifier::kKindSine, 1, 0.5f, 0.5f, 1.0f, 1.0f});
    THolder<IParamModifier> turn = CreatePlayerModifier(turning);
    CPropertiesTransform still;
    ApplyModifierOffset(*turn, still);
    EXPECT_FLOAT_EQ(still.x, 0.0f);
    EXPECT_FLOAT_EQ(still.y, 0.0f);
    EXPECT_EQ(still.changed, 0);
    EXPECT_FLOAT_EQ(turn->GetValue(1), 0.5f);
}

TEST_F(PlayerModifierTest, AStoppedClockLeavesTheModifierWhereItWas)
{
    // A frame time of 0 does not advance the modifier: before its first
    // real step its values are all 0.
    engine.SetDefaultDelta(0.0f);
    THolder<ParamModifierList> list(new ParamModifierList());
    AddSteadyModifiers(*list);
    THolder<IParamModifier> modifier = CreatePlayerModifier(list);
    CPropertiesTransform transform;
    ApplyModifierOffset(*modifier, transform);
    EXPECT_FLOAT_EQ(transform.x, 0.0f);
    EXPECT_EQ(transform.changed, 0);
    engine.SetDefaultDelta(0.02f);
    ApplyModifierOffset(*modifier, transform);
    EXPECT_FLOAT_EQ(transform.x, 10.0f);
}

}  // namespace
}  // namespace players
