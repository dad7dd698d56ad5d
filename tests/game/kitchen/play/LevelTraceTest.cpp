// The level checker's greedy cook on the real engine, frame by frame beside
// the same cook on the level's session alone (HeadlessCook, which the
// checker's table is made with): one busy level's session state (clock,
// money, rank, queue, cards, flights, the cook's walk and the count of
// draws from the game's random sequence) must be the same in every frame,
// so that the headless run cannot drift from the game's.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/effects/HintTable.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/flow/players/Players.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/Zacaz.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/levels/HeadlessCook.h"
#include "tests/game/kitchen/levels/SessionTrace.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

// A level of the third restaurant with every kind of step and customers
// lost and served.
constexpr int kLevel = 12;

class LevelTrace : public KitchenRenderTest {
protected:
    void TearDown() override
    {
        m_game.Reset();
        ReleaseRecepts();
        KitchenRenderTest::TearDown();
    }

    // Plays level `n` on the engine as the checker's cook; its trace lines.
    std::vector<std::string> PlayOnEngine(int n)
    {
        std::vector<std::string> lines;
        GameSrand(7);
        m_engine->Random_Seed(7);
        m_served.clear();
        GetPlayers()->FindOrAddPlayer(u"Checker");
        GetPlayers()->GetCurrentPlayer().levelNumber = n;
        m_display = m_scene->CreateAnimationObject("interfaces.interface");
        EXPECT_TRUE(m_display);
        if (!m_display)
            return lines;
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_game = CreateGameField(THolder<IScene>(m_scene));
        m_field = m_game;
        m_field->SetInput(&m_input);
        // Whether the hint button's page is still to come decides the cook's
        // walk to it as the button fills: the headless run is told.
        m_hintButtonPending = GetHintTable()->IsPending(Hints::kHintButton);
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(m_display, nullptr);
        EXPECT_TRUE(m_field->LoadLevel(LevelRecord(n), n));
        m_kitchen = m_scene->CreateAnimationObject(m_field->GetLevel().name);
        EXPECT_TRUE(m_kitchen);
        if (!m_kitchen)
            return lines;
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field->PrepareScene(m_kitchen);
        const int maxFrames = static_cast<int>((m_field->GetLevel().time + 180000.0f) / HeadlessCook::kFrameMs);
        for (int frame = 0; frame < maxFrames && !m_field->IsLevelOver(); ++frame) {
            if (m_game->GetInputState() == CGameField::InputState::Ready && m_game->IsCookQueueEmpty())
                Act();
            Step(HeadlessCook::kFrameMs);
            m_field->Update(HeadlessCook::kFrameMs);
            m_scene->Update(HeadlessCook::kFrameMs);
            lines.push_back(SessionTraceLine(frame, m_game->GetSession(), &m_game->GetSession().GetCook().GetWalk()));
        }
        EXPECT_TRUE(m_field->IsLevelOver());
        return lines;
    }

    // The checker's decision, through the field as a player's clicks go.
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
            return;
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

    // The served orders are held, not only their addresses: a freed order's
    // address may come back with a new order.
    bool Served(const THolder<CZacaz>& order) const
    {
        return std::any_of(m_served.begin(), m_served.end(),
                           [&](const THolder<CZacaz>& served) { return served.Get() == order.Get(); });
    }

    THolder<CGameField> m_game;
    std::vector<THolder<CZacaz>> m_served;
    bool m_hintButtonPending = false;
};

TEST_F(LevelTrace, EngineRunIsTheHeadlessRunFrameByFrame)
{
    const std::vector<std::string> engine = PlayOnEngine(kLevel);

    KitchenLevelSource source;
    ASSERT_TRUE(OpenBuiltContent(source)) << source.GetFailure();
    bool hintButtonPending = m_hintButtonPending;
    HeadlessCook cook(source, hintButtonPending);
    std::stringstream trace;
    cook.Play(kLevel, &trace);
    std::vector<std::string> headless;
    for (std::string line; std::getline(trace, line);)
        headless.push_back(line);

    const size_t frames = std::min(engine.size(), headless.size());
    for (size_t i = 0; i < frames; ++i)
        ASSERT_EQ(engine[i], headless[i]) << "the runs part at frame " << i;
    EXPECT_EQ(engine.size(), headless.size());
}

}  // namespace
