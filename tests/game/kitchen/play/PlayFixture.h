// The fixture of the tests that play the first level's kitchen on the real
// engine (offscreen video, silent sound) through a restaurant field made as
// the game screen makes it: its display, its kitchen, frames of the field
// and the scene, and clicks where the player would click.
#pragma once

#include <functional>

#include "framework/core/Keyset.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/orders/Zacaz.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace kitchen_play {

using namespace GF;

class PlayTest : public kitchen_render::KitchenRenderTest {
protected:
    void SetUp() override
    {
        KitchenRenderTest::SetUp();
        ASSERT_TRUE(LoadRecepts());
    }

    void TearDown() override
    {
        if (m_game) {
            m_game->DetachInterface();
            m_game.Reset();
        }
        GF::GetKeyset()->ClearAll();
        ReleaseRecepts();
        KitchenRenderTest::TearDown();
    }

    // The level's display and kitchen as the game screen sets them up; the
    // level starts (its opening actions are queued).
    void StartField(int level = 1)
    {
        m_display = m_scene->CreateAnimationObject("interfaces.interface");
        ASSERT_TRUE(m_display);
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_game = CreateGameField(THolder<IScene>(m_scene));
        m_game->SetInput(&m_input);
        m_game->SetHintTable(GetHintTable());
        m_game->BuildInterface(m_display, nullptr);
        ASSERT_TRUE(m_game->LoadLevel(LevelRecord(level), level));
        m_kitchen = m_scene->CreateAnimationObject("restaurant_1.kitchen");
        ASSERT_TRUE(m_kitchen);
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_game->PrepareScene(m_kitchen);
    }

    void Play(int count, float dt = 20.0f)
    {
        for (int i = 0; i < count; ++i) {
            Step(dt);
            m_game->Update(dt);
            m_scene->Update(dt);
            if (m_afterFrame)
                m_afterFrame();
        }
    }

    // Frames until the condition holds (at most `limit`); whether it held.
    template <class F>
    bool PlayUntil(F condition, int limit = 3000, float dt = 20.0f)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            Play(1, dt);
        }
        return condition();
    }

    // Past the opening (the reveal, the first customer, the plate): ready.
    void StartPlaying(int level = 1)
    {
        StartField(level);
        ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::Ready; }));
    }

    // A left click at the point, read by the next frame.
    void Click(const TPoint<float>& p)
    {
        m_input.ClickAt(p);
        Play(1);
    }

    // A point where the click reaches the object (its mask, no other object
    // in front of it in the field's order).
    TPoint<float> PointOn(const THolder<CCookObject>& object) const
    {
        const TRect<int> r = object->GetRect();
        for (int y = (r.top + r.bottom) / 2, step = 0; step < (r.bottom - r.top); ++step) {
            const int yy = y + ((step & 1) ? -(step / 2) : step / 2);
            for (int x = r.left; x <= r.right; ++x) {
                const TPoint<float> p{static_cast<float>(x), static_cast<float>(yy)};
                if (m_game->FindObjectAt(p).Get() == object.Get())
                    return p;
            }
        }
        ADD_FAILURE() << "no point reaches " << object->GetName();
        return {0.0f, 0.0f};
    }

    THolder<CCookObject> Object(const std::string& name) const
    {
        for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
            if (object->GetName() == name)
                return object;
        ADD_FAILURE() << "no kitchen object " << name;
        return {};
    }

    TPoint<float> PlatePoint() const
    {
        const TRect<int> r = m_game->GetPlate()->GetBoundingRect();
        return {static_cast<float>(r.left + r.right) / 2.0f, static_cast<float>(r.top + r.bottom) / 2.0f};
    }

    // Clicks the selected order's steps in recipe order, each once its
    // object can be clicked for it, then serves it at the plate.
    void CookSelectedOrder()
    {
        ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
        const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
        Click(PlatePoint());
        ASSERT_TRUE(order->Rules().IsBeingServed());
    }

    // The same up to the dish ready at the plate, not served.
    void CookSelectedOrderSteps()
    {
        const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
        ASSERT_TRUE(order);
        for (int step = 0; step < order->Rules().GetStepCount(); ++step) {
            const THolder<CCookObject> object = Object(order->Rules().GetIngredient(step).objectName);
            ASSERT_TRUE(object);
            ASSERT_TRUE(PlayUntil([&] {
                return object->IsUsable() && object->IsActive() &&
                       (order->Rules().NextStepForSupplier(object->GetName()) == step ||
                        order->Rules().StepForSupplier(object->GetName()) == step);
            })) << "step " << step << " of " << order->Rules().GetRecept()->name;
            const int claimed = order->Rules().GetClaimedSteps();
            Click(PointOn(object));
            ASSERT_EQ(order->Rules().GetClaimedSteps(), claimed + 1) << "step " << step;
        }
        ASSERT_TRUE(PlayUntil([&] { return order->Rules().IsReadyToServe(); }));
        ASSERT_TRUE(PlayUntil([&] { return m_game->GetPlate()->IsFinished(); }));
    }

    THolder<CGameField> m_game;
    // Called after every frame played (a test's watch over the level).
    std::function<void()> m_afterFrame;
};

}  // namespace kitchen_play
