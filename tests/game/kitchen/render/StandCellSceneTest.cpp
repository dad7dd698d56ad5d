// Where the cook stands to use a kitchen object, the session's reckoning
// beside the field's on the real scene, for every kitchen object of every
// restaurant level: the field placed her below the object's picture by
// half the height of her own picture as it is at the click; the session
// reckons from the object's record and that height.
#include <string>

#include "framework/animation/PropertiesTransform.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/FieldGeometry.h"
#include "game/kitchen/session/KitchenSession.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

class StandCellSceneTest : public KitchenRenderTest {
protected:
    // The cell the field sends the cook to for `object`, her picture
    // `height` tall.
    GF::TPoint<int> FieldStandCell(const CCookObject& object, float height) const
    {
        const CFieldGeometry::Quad& quad = m_field->GetGeometry()->quad;
        const CPropertiesTransform& place = object.GetAnimation()->GetTransform();
        GF::TPoint<float> at{place.x, place.y};
        at.y += 0.5f * height * FloorMath::FloorScale(quad, at);
        GF::TPoint<float> grid = FloorMath::FloorToGrid(quad, at);
        if (object.GetName() == FieldActions::kMixer)
            grid.x -= 2.0f;
        return {static_cast<int>(grid.x), static_cast<int>(grid.y)};
    }
};

// For every kitchen object of every level and every height the cook's
// picture takes on the floors (at their depth scales, 0.7 to 1.1 of her
// 140 pixels, and beyond), the session's stand cell is the one the field
// reckons from the object's picture: the record's place is the picture's.
TEST_F(StandCellSceneTest, TheSessionsStandCellsAreTheFields)
{
    int compared = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LoadKitchen(n);
        const LevelData& level = m_field->GetLevel();
        const KitchenSession session(level, n);
        ASSERT_EQ(m_objects.size(), level.objects.size());
        for (size_t i = 0; i < m_objects.size(); ++i) {
            const CCookObject& object = *m_objects[i];
            ASSERT_TRUE(object.GetAnimation()) << object.GetName();
            for (int height = 80; height <= 170; ++height) {
                EXPECT_EQ(session.StandCell(static_cast<int>(i), static_cast<float>(height)),
                          FieldStandCell(object, static_cast<float>(height)))
                    << object.GetName() << " at " << height;
                ++compared;
            }
        }
        m_objects.clear();
        m_cook.Reset();
        m_field->DetachInterface();
        m_field.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
    }
    EXPECT_GT(compared, 50 * 91);
}

}  // namespace
