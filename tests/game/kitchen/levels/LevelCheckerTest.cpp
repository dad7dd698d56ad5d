// The level checker: a simple greedy cook plays restaurant levels of the
// sample content on the real engine, headless, with a fixed seed; she must
// reach gold (which alone wins the last restaurant's levels), and not with
// double its money.
// She works the selected order's steps as soon as the kitchen allows, serves
// it when it is ready, and otherwise turns to the waiting order with the
// least patience left, as a player clicking through would.
//
// By default three levels are played; PPP_LEVEL_CHECK=all plays
// all fifty (PPP_LEVEL_CHECK=12,13 the levels named) and prints the table
// level -> money, thresholds and rank that the thresholds are tuned by.
// PPP_LEVEL_TRACE=<folder> writes each level's session state frame by frame
// there (level-N.trace, see SessionTrace.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/players/Players.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/Zacaz.h"
#include "game/kitchen/rules/RankThresholds.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/levels/SessionTrace.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

constexpr float kFrameMs = 40.0f;

struct Result {
    int level = 0;
    int money = 0;
    int thresholds[3] = {};
    int rank = 0;
    int served = 0;
    int orders = 0;
};

class LevelChecker : public KitchenRenderTest {
protected:
    void TearDown() override
    {
        m_game.Reset();
        ReleaseRecepts();
        KitchenRenderTest::TearDown();
    }

    // Plays level `n` to its end and gives what the cook earned.
    Result Play(int n)
    {
        Result result;
        result.level = n;
        // Each level's row is the same whichever levels are played before it.
        GameSrand(7);
        m_engine->Random_Seed(7);
        m_served.clear();
        GetPlayers()->FindOrAddPlayer(u"Checker");
        GetPlayers()->GetCurrentPlayer().levelNumber = n;
        m_display = m_scene->CreateAnimationObject("interfaces.interface");
        EXPECT_TRUE(m_display);
        if (!m_display)
            return result;
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_game = CreateGameField(THolder<IScene>(m_scene));
        m_field = m_game;
        m_field->SetInput(&m_input);
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(m_display, nullptr);
        EXPECT_TRUE(m_field->LoadLevel(LevelRecord(n), n)) << "level " << n;
        m_kitchen = m_scene->CreateAnimationObject(m_field->GetLevel().name);
        EXPECT_TRUE(m_kitchen) << m_field->GetLevel().name;
        if (!m_kitchen)
            return result;
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field->PrepareScene(m_kitchen);

        // The level's time, the end of the day and the last customers.
        const int maxFrames = static_cast<int>((m_field->GetLevel().time + 180000.0f) / kFrameMs);
        std::ofstream trace = TraceFile(n);
        for (int frame = 0; frame < maxFrames && !m_field->IsLevelOver(); ++frame) {
            if (m_game->GetInputState() == CGameField::InputState::Ready && m_game->IsCookQueueEmpty())
                Act();
            Step(kFrameMs);
            m_field->Update(kFrameMs);
            m_scene->Update(kFrameMs);
            if (trace.is_open()) {
                const CookWalk* walk = m_game->GetCook() ? &m_game->GetCook()->GetWalk() : nullptr;
                trace << SessionTraceLine(frame, m_game->GetSession(), walk) << '\n';
            }
        }
        EXPECT_TRUE(m_field->IsLevelOver()) << "level " << n << " does not end";
        result.money = m_field->GetMoney();
        const RankThresholds thresholds = LevelThresholds(m_field->GetLevel());
        std::copy(thresholds.begin(), thresholds.end(), result.thresholds);
        result.rank = m_field->GetResult().rank;
        result.served = m_game->GetTally().GetOrdersServed();
        result.orders = static_cast<int>(m_field->GetLevel().orders.size());

        m_served.clear();
        m_field->DetachInterface();
        m_field.Reset();
        m_game.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
        return result;
    }

    // One decision of the cook, taken when she has nothing queued.
    void Act()
    {
        CReceptPanel& panel = m_game->GetPanel();
        THolder<CZacaz> selected = panel.GetSelected();
        if (selected && selected->Rules().IsReadyToServe() && !Served(selected)) {
            m_served.push_back(selected);
            m_game->ServeZacaz(selected);
            return;
        }
        if (selected && TakeNextStep(selected))
            return;
        if (selected && selected->Rules().IsBusy())
            return;  // a device works on it; wait for it
        // Another order: the one with the least patience that can go on.
        THolder<CZacaz> best;
        for (const THolder<CZacaz>& order : panel.GetOrders()) {
            if (order.Get() == selected.Get() || order->IsDetached() || Served(order) ||
                order->Rules().GetClaimedSteps() >= order->Rules().GetStepCount())
                continue;
            if (!best || order->Rules().GetPatience() < best->Rules().GetPatience())
                best = order;
        }
        if (best)
            panel.Select(best);
    }

    // Sends the cook for the next step of the order that the kitchen can
    // give now; false when there is none.
    bool TakeNextStep(const THolder<CZacaz>& order)
    {
        for (const THolder<CCookObject>& object : m_field->GetKitchenObjects()) {
            if (!object->IsUsable() || !object->IsActive())
                continue;
            const bool device =
                object->GetDescript() && object->GetDescript()->deviceKind != CObjectDescript::kIngredientStore;
            int step = order->Rules().NextStepForSupplier(object->GetName());
            if (step < 0 && device)
                step = order->Rules().StepForSupplier(object->GetName());
            if (step >= 0) {
                m_game->OnObjectClick(object);
                return true;
            }
        }
        return false;
    }

    // Level n's trace file in the folder PPP_LEVEL_TRACE names; none (not
    // open) without it.
    static std::ofstream TraceFile(int n)
    {
        const char* folder = std::getenv("PPP_LEVEL_TRACE");
        std::ofstream file;
        if (folder && *folder) {
            const std::string path = std::string(folder) + "/level-" + std::to_string(n) + ".trace";
            file.open(path);
            EXPECT_TRUE(file.is_open()) << "cannot write " << path;
        }
        return file;
    }

    // The levels to play: PPP_LEVEL_CHECK, or the first, a busy one of the
    // third restaurant and the last.
    static std::vector<int> Levels()
    {
        const char* env = std::getenv("PPP_LEVEL_CHECK");
        const std::string wanted = env ? env : "";
        std::vector<int> levels;
        if (wanted == "all") {
            for (int n = 1; n <= kLevelCount; ++n)
                levels.push_back(n);
        } else if (!wanted.empty()) {
            std::stringstream in(wanted);
            for (std::string item; std::getline(in, item, ',');)
                levels.push_back(std::atoi(item.c_str()));
        } else {
            levels = {1, 12, 50};
        }
        return levels;
    }

    // Whether the cook has served the order. The served orders are held
    // here, not only their addresses: a freed order's address may come back
    // with a new order, which must not count as served.
    bool Served(const THolder<CZacaz>& order) const
    {
        return std::any_of(m_served.begin(), m_served.end(),
                           [&](const THolder<CZacaz>& served) { return served.Get() == order.Get(); });
    }

    THolder<CGameField> m_game;
    std::vector<THolder<CZacaz>> m_served;
};

TEST_F(LevelChecker, GreedyCookReachesGoldButNotTwice)
{
    std::vector<Result> results;
    for (int n : Levels()) {
        SCOPED_TRACE("level " + std::to_string(n));
        results.push_back(Play(n));
        const Result& r = results.back();
        std::fprintf(stderr, "level %d: %d money, rank %d\n", n, r.money, r.rank);
        // She reaches gold (the last restaurant is won with gold only, and
        // its rank is then 4), but not with double its money: the
        // thresholds ask something of a player.
        EXPECT_EQ(r.rank, RestaurantOfLevel(n) == kRestaurantCount ? 4 : 3)
            << "gold is out of reach on level " << n << ": " << r.money << " of " << r.thresholds[2];
        EXPECT_LT(r.money, 2 * r.thresholds[2]) << "level " << n << " is won too easily";
    }
    std::printf("level  money  bronze silver   gold  rank  served\n");
    for (const Result& r : results)
        std::printf("%5d %6d %7d %6d %6d %5d  %d/%d\n", r.level, r.money, r.thresholds[0], r.thresholds[1],
                    r.thresholds[2], r.rank, r.served, r.orders);
}

}  // namespace
