// The restaurant level's cook is her session's: her picture on the real
// engine shows the session's walk and pose frame for frame, and the height
// of her picture, which places her at a kitchen object, is the one the
// session reckons without the engine (her pose's box on the row and at the
// depth her picture was last placed on, its walking bob, the wrong click's
// pose turned to and fro, and the clock the scene runs it by), at the
// game's 40 ms frame and at 20 ms ones, through walks in every direction,
// an order cooked, served and paid, and a wrong click's pause; and while
// play stops under a page and resumes, in every frame of a walk's bob and
// of the turning pose, where the picture stands on its frame and then plays
// its pose again from its start. A click on an object places her by that
// height.
#include <set>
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
    // Compares the picture with the session's cook now.
    void Compare(const std::string& when)
    {
        const KitchenSession& session = m_game->GetSession();
        const Cook& cook = session.GetCook();
        const THolder<CPers>& picture = m_game->GetCook();
        // A blink is a picture of the idle pose.
        const int shown = picture->GetAnimationIndex() == CPers::kBlink ? CPers::kIdle : picture->GetAnimationIndex();
        if (cook.GetPose() == Cook::kCancel)
            m_turnedHeights.insert(session.CookPictureHeight());
        const bool same = picture->GetHeight() == session.CookPictureHeight() && shown == cook.GetPose() &&
                          picture->GetGridPosition() == cook.GetWalk().GetPosition() &&
                          picture->GetState() == cook.GetState();
        if (!same && m_mismatches++ == 0)
            ADD_FAILURE() << when << ": height " << picture->GetHeight() << " / " << session.CookPictureHeight()
                          << ", pose " << shown << " / " << cook.GetPose() << ", state "
                          << static_cast<int>(picture->GetState()) << " / " << static_cast<int>(cook.GetState());
        m_walked = m_walked || cook.GetState() == CookWalk::State::Walking;
    }

    // From now on each frame compares the picture with the session's cook.
    void Watch()
    {
        m_afterFrame = [this] {
            ++m_frames;
            Compare("frame " + std::to_string(m_frames));
        };
    }

    // Play stops for `frames` frames of a page over the level (the field's
    // idle frame, then the scene's) and resumes, the picture compared as it
    // stops, in each frame and as it resumes.
    void Pause(int frames, float dt)
    {
        m_game->StopPlay(true);
        Compare("stopped after frame " + std::to_string(m_frames));
        for (int i = 0; i < frames; ++i) {
            m_game->UpdateIdle(dt);
            m_scene->Update(dt);
            Compare("under the page after frame " + std::to_string(m_frames));
        }
        m_game->StopPlay(false);
        Compare("resumed after frame " + std::to_string(m_frames));
        ++m_pauses;
    }

    bool QueueEmpty() const { return m_game->IsCookQueueEmpty(); }

    // A wrong click (the plate, its dish not ready), which turns her.
    void WrongClick(float dt)
    {
        m_input.ClickAt(PlatePoint());
        Play(1, dt);
        ASSERT_EQ(m_game->GetCook()->GetAnimationIndex(), CPers::kCancel);
    }

    void Restart()
    {
        m_afterFrame = {};
        m_game->DetachInterface();
        m_game.Reset();
        m_scene->Reset();
        m_frames = 0;
        m_mismatches = 0;
        m_pauses = 0;
        m_turnedHeights.clear();
        m_walked = false;
    }

    int m_frames = 0;
    int m_mismatches = 0;
    int m_pauses = 0;
    // The heights her picture had in the turning pose.
    std::set<float> m_turnedHeights;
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
            ASSERT_TRUE(PlayUntil([&] { return QueueEmpty(); }, 3000, dt));
        }
        // An order: its objects, its device, the plate; then a wrong click.
        ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
        ASSERT_TRUE(PlayUntil([&] { return QueueEmpty(); }, 3000, dt));
        ASSERT_NO_FATAL_FAILURE(WrongClick(dt));
        ASSERT_TRUE(PlayUntil([&] { return QueueEmpty(); }, 3000, dt));
        Play(100, dt);
        EXPECT_TRUE(m_walked);
        // The turned box grows and shrinks with her turn.
        EXPECT_GE(m_turnedHeights.size(), 3u);
        EXPECT_GT(m_frames, 200);
        EXPECT_EQ(m_mismatches, 0);
        Restart();
    }
}

TEST_F(CookPictureTest, HerPictureHeldWhilePlayStopsAndPlayedAgainAfterIsTheSessions)
{
    for (const float dt : {40.0f, 20.0f}) {
        SCOPED_TRACE(std::to_string(dt) + " ms frames");
        StartPlaying();
        Watch();
        // A resume without a stop before it, as the level's screen comes up.
        m_game->StopPlay(false);
        Compare("resumed at the start");
        const CFieldGeometry::Quad& quad = m_game->GetGeometry()->quad;
        // Play stops in each frame of a walk's first steps (its bob and the
        // steps' turns), for one frame, two or none.
        int pauses = 0;
        for (int frame = 0; frame < 16; ++frame) {
            const TPoint<float> cell = frame % 2 == 0 ? TPoint<float>{2.5f, 13.5f} : TPoint<float>{13.5f, 3.5f};
            m_input.ClickAt(FloorMath::GridToScreen(quad, cell));
            Play(1 + frame, dt);
            Pause(frame % 3, dt);
            ++pauses;
            ASSERT_TRUE(PlayUntil([&] { return QueueEmpty(); }, 3000, dt));
        }
        // And in each frame of the turning pose (it lasts the wrong click's
        // wait, a second).
        const int turning = static_cast<int>(m_game->GetSession().GetTimings().wrongClickWaitMs / dt);
        for (int frame = 0; frame < turning; frame += 3) {
            ASSERT_NO_FATAL_FAILURE(WrongClick(dt));
            Play(frame, dt);
            Pause(1 + frame % 2, dt);
            ++pauses;
            ASSERT_TRUE(PlayUntil([&] { return QueueEmpty(); }, 3000, dt));
        }
        Play(20, dt);
        EXPECT_EQ(m_pauses, pauses);
        EXPECT_GE(m_turnedHeights.size(), 3u);
        EXPECT_EQ(m_mismatches, 0);
        Restart();
    }
}

// A click on an object while she turns places her by her turned picture's
// height, the session's.
TEST_F(CookPictureTest, AClickWhileSheTurnsPlacesHerByHerTurnedPicture)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    const THolder<CCookObject> object = Object(order->Rules().GetIngredient(0).objectName);
    ASSERT_TRUE(object);
    ASSERT_NO_FATAL_FAILURE(WrongClick(40.0f));
    // Four frames on (160 ms), her turn is no longer upright.
    Play(4, 40.0f);
    const KitchenSession& session = m_game->GetSession();
    ASSERT_EQ(session.GetCook().GetPose(), Cook::kCancel);
    const float height = m_game->GetCook()->GetHeight();
    EXPECT_EQ(height, session.CookPictureHeight());
    ASSERT_TRUE(object->IsUsable() && object->IsActive());
    m_input.ClickAt(PointOn(object));
    Play(1, 40.0f);
    const CookTask* walk = nullptr;
    for (const CookTask& task : session.GetQueue().GetQueue())
        if (task.kind == CookTask::Kind::Walk && !walk)
            walk = &task;
    ASSERT_TRUE(walk);
    EXPECT_EQ((TPoint<int>{walk->x, walk->y}), session.StandCell(object->GetIndex(), height));
}

}  // namespace cook_picture
}  // namespace
