// The restaurant level's cook is her session's: her picture on the real
// engine shows the session's walk and pose frame for frame, and the height
// of her picture, which places her at a kitchen object, is the one the
// session reckons without the engine (her pose's box on the row and at the
// depth her picture was last placed on, its walking bob and the clock the
// scene runs it by), at the game's 40 ms frame and at 20 ms ones, through
// walks in every direction, an order cooked, served and paid, and a wrong
// click's pause. (The pause's pose turns her figure, which the session does
// not reckon: a click meanwhile is placed by the view's own picture; a run
// without a view makes no wrong click.)
#include <string>

#include "game/kitchen/field/Pers.h"
#include "tests/game/kitchen/play/PlayFixture.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace cook_picture {

using namespace GF;
using kitchen_play::PlayTest;

class CookPictureTest : public PlayTest {
protected:
    // From now on each frame compares the picture with the session's cook.
    void Watch()
    {
        m_afterFrame = [this] {
            ++m_frames;
            const KitchenSession& session = m_game->GetSession();
            const Cook& cook = session.GetCook();
            const THolder<CPers>& picture = m_game->GetCook();
            // A blink is a picture of the idle pose.
            const int shown =
                picture->GetAnimationIndex() == CPers::kBlink ? CPers::kIdle : picture->GetAnimationIndex();
            const bool turned = cook.GetPose() == Cook::kCancel;
            m_turned += turned;
            const bool same = (turned || picture->GetHeight() == session.CookPictureHeight()) &&
                              shown == cook.GetPose() && picture->GetGridPosition() == cook.GetWalk().GetPosition() &&
                              picture->GetState() == cook.GetState();
            if (!same && m_mismatches++ == 0)
                ADD_FAILURE() << "frame " << m_frames << ": height " << picture->GetHeight() << " / "
                              << session.CookPictureHeight() << ", pose " << shown << " / " << cook.GetPose()
                              << ", state " << static_cast<int>(picture->GetState()) << " / "
                              << static_cast<int>(cook.GetState());
            m_walked = m_walked || cook.GetState() == CookWalk::State::Walking;
        };
    }

    int m_frames = 0;
    int m_mismatches = 0;
    int m_turned = 0;
    bool m_walked = false;
};

TEST_F(CookPictureTest, ThePictureShowsTheSessionsCookAndHerHeightIsTheSessions)
{
    for (const float dt : {40.0f, 20.0f}) {
        SCOPED_TRACE(std::to_string(dt) + " ms frames");
        StartPlaying();
        Watch();
        const CFieldGeometry::Quad& quad = m_game->GetGeometry()->quad;
        // Walks in every direction: across, up and down the floor.
        for (const TPoint<float> cell : {TPoint<float>{2.5f, 13.5f}, TPoint<float>{13.5f, 3.5f},
                                         TPoint<float>{13.5f, 12.5f}, TPoint<float>{3.5f, 3.5f}}) {
            m_input.ClickAt(FloorMath::GridToScreen(quad, cell));
            Play(1, dt);
            ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }, 3000, dt));
        }
        // An order: its objects, its device, the plate; then a wrong click.
        ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
        ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }, 3000, dt));
        m_input.ClickAt(PlatePoint());
        Play(1, dt);
        EXPECT_EQ(m_game->GetCook()->GetAnimationIndex(), CPers::kCancel);
        ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }, 3000, dt));
        Play(100, dt);
        EXPECT_TRUE(m_walked);
        EXPECT_GT(m_turned, 0);
        EXPECT_GT(m_frames, 200);
        EXPECT_EQ(m_mismatches, 0);
        m_afterFrame = {};
        m_game->DetachInterface();
        m_game.Reset();
        m_scene->Reset();
        m_frames = 0;
        m_mismatches = 0;
        m_turned = 0;
        m_walked = false;
    }
}

}  // namespace cook_picture
}  // namespace
