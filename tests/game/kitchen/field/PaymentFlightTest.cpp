// A coin's picture and the payment it shows land together: the restaurant
// field gives each coin's flight the wait and time its session keeps for the
// payment and runs the flights just after the session's payments, so the
// flight must end in the frame the money is credited and leave the flights
// when the payment stops counting as in the air, whatever the frame time.
#include <gtest/gtest.h>

#include "game/common/actions/FlyObject.h"
#include "game/common/actions/FlyObjectWorker.h"
#include "game/kitchen/session/KitchenSession.h"

namespace {

TEST(PaymentFlight, ACoinsFlightLandsInTheFrameItsPaymentIsCredited)
{
    const float waits[] = {0.0f, 30.0f, 100.0f, 250.0f, -10.0f};
    const float flights[] = {0.0f, 100.0f, 1000.0f, 1537.0f, 1999.0f};
    const float frames[] = {7.0f, 16.6667f, 20.0f, 33.3f, 40.0f, 50.0f};
    for (const float wait : waits) {
        for (const float time : flights) {
            for (const float dt : frames) {
                SCOPED_TRACE(testing::Message() << "wait " << wait << ", flight " << time << ", frame " << dt);
                LevelData level;
                level.time = 60000.0f;
                KitchenSession session(level, 2);
                const KitchenSession::PaymentFlight kept = session.PayLater(1, wait, time);
                GF::THolder<CFlyObject> coin = CreateFlyObject();
                coin->SetDuration(kept.flightMs);
                coin->SetDelay(kept.delayMs);
                CFlyObjectWorker worker;
                worker.AddFlyObject(coin);
                int credited = 0;
                int landed = 0;
                for (int frame = 1; frame <= 400 && !(credited && landed); ++frame) {
                    session.AdvancePayments(dt);
                    if (session.LandPayment())
                        credited = frame;
                    worker.Update(dt);
                    if (!landed && !coin->IsRunning())
                        landed = frame;
                    EXPECT_EQ(static_cast<size_t>(session.GetPaymentsInAir()), worker.FlyObjectCount())
                        << "frame " << frame;
                }
                EXPECT_GT(credited, 0);
                EXPECT_EQ(landed, credited);
                session.AdvancePayments(dt);
                worker.Update(dt);
                EXPECT_EQ(session.GetPaymentsInAir(), 0);
                EXPECT_FALSE(worker.HasFlyObjects());
            }
        }
    }
}

}  // namespace
