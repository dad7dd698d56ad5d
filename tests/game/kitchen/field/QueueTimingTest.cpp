// The cook's queue in the level session decides when an animation the cook
// waits on has ended and when a taken ingredient or a served dish lands; the
// field shows the same animation and flies the same picture. Each must end
// in the frame the scene's animation and the flight's picture end, whatever
// the frame time: an animation played by name from any start time, moved
// one step per frame by the scene after the queue has looked at it, and a
// flight moved just after the queue's flights.
#include <gtest/gtest.h>

#include "framework/animation/AnimationObject.h"
#include "game/common/actions/FlyObject.h"
#include "game/common/actions/FlyObjectWorker.h"
#include "game/kitchen/session/CookQueue.h"
#include "game/kitchen/session/KitchenSession.h"
#include "tests/support/AnimationFakes.h"

namespace {

// The frame in which the scene's animation, playing `part` of the
// description from its first frame, is found finished; the frame in which
// the session's clock of the part's length is. Each frame looks first, then
// moves (the queue looks during the field's frame, the scene moves after).
TEST(QueueTiming, AnAnimationWaitEndsInTheFrameTheScenesAnimationEnds)
{
    struct Part {
        float start;
        float end;
    };
    const Part parts[] = {{0.0f, 1000.0f}, {2000.0f, 3000.0f}, {120.0f, 160.0f}, {500.0f, 541.0f},
                          {30.0f, 31.0f},  {4400.0f, 5733.0f}, {10.0f, 10.5f}};
    const float frames[] = {40.0f, 16.0f, 20.0f, 33.0f, 50.0f, 7.0f};
    for (const Part& p : parts) {
        for (const float dt : frames) {
            SCOPED_TRACE(testing::Message() << "part " << p.start << ".." << p.end << ", frame " << dt);
            GF::THolder<fakes::AnimationData> data(new fakes::AnimationData("plate"));
            data->AddPart("_open", p.start, p.end, 1);
            const GF::THolder<GF::CAnimationObject> animation = data->CreateAnimationObject();
            ASSERT_TRUE(animation->PlayByName("_open", 0, false));
            AnimationClock clock;
            clock.PlayFor(p.end - p.start);
            int sceneEnd = -1;
            int clockEnd = -1;
            for (int frame = 1; frame < 2000 && (sceneEnd < 0 || clockEnd < 0); ++frame) {
                if (sceneEnd < 0 && animation->IsFinished())
                    sceneEnd = frame;
                if (clockEnd < 0 && clock.finished)
                    clockEnd = frame;
                animation->Update(dt);
                clock.Step(dt);
            }
            EXPECT_GT(sceneEnd, 0);
            EXPECT_EQ(clockEnd, sceneEnd);
        }
    }
}

// A taken ingredient's or a served dish's flight in the queue and its
// picture among the field's flights, given the time the queue keeps: both
// land in the same frame, and the picture leaves the flights in the frame
// the queue stops counting the flight in the air.
TEST(QueueTiming, TheQueuesFlightsLandWithTheirPictures)
{
    const float times[] = {0.0f, 100.0f, 500.0f, 537.0f, 1999.0f};
    const float frames[] = {7.0f, 16.0f, 16.6667f, 20.0f, 33.3f, 40.0f, 50.0f};
    for (const float time : times) {
        for (const float dt : frames) {
            SCOPED_TRACE(testing::Message() << "flight " << time << ", frame " << dt);
            Timings timings;
            timings.actions.ingredientFlightMs = time;
            LevelData level;
            level.time = 60000.0f;
            ObjectRecord store;
            store.name = "tomato";
            level.objects.push_back(store);
            KitchenSession session(level, 2, timings, {},
                                   [](const std::string&) { return KitchenObjects::Kind::Store; });
            CookTask take;
            take.kind = CookTask::Kind::Take;
            take.object = 0;
            const int id = session.QueueTask(take);
            ASSERT_EQ(session.GetQueue().FlightsInAir(), 1);
            GF::THolder<CFlyObject> picture = CreateFlyObject();
            picture->SetDuration(time);
            CFlyObjectWorker flights;
            flights.AddFlyObject(picture);
            for (int frame = 1; frame < 1000; ++frame) {
                session.AdvanceQueueFlights(dt);
                flights.Update(dt);
                session.AdvanceQueue(dt);
                const CookTask* task = session.GetQueue().Find(id);
                // A finished task leaves the queue in the frame after.
                if (!task) {
                    EXPECT_FALSE(picture->IsRunning()) << "frame " << frame;
                    break;
                }
                EXPECT_EQ(task->finished, !picture->IsRunning()) << "frame " << frame;
                EXPECT_EQ(session.GetQueue().FlightsInAir(), static_cast<int>(flights.FlyObjectCount()))
                    << "frame " << frame;
            }
            EXPECT_FALSE(session.GetQueue().Find(id));
        }
    }
}

}  // namespace
