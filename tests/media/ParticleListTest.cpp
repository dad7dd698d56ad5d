/*
 * Checks the process-wide particle list using the Particle fake. A repeated registration leaves
 * one entry, and Update steps only particles whose animation has let them go. A dead particle
 * leaves its scene and the list while the others keep their order. A disabled list freezes, and
 * clearing the list from inside a pass ends that pass. SharedStateTest resets the list before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MediaFakes.h"
#include "framework/media/ParticleList.h"
#include "framework/media/Scene.h"

using namespace GF;
using GF::Eng::CParticleList;
using mediafakes::Particle;

namespace {

class ParticleListTest : public mediafakes::SharedStateTest {
protected:
    static CParticleList& List() { return CParticleList::Instance(); }

    // The returned holder lets the test read the fake's counters and change its flags after
    // registration.
    THolder<Particle> Add(bool held, bool alive)
    {
        THolder<Particle> p(new Particle());
        p->heldByAnimation = held;
        p->alive = alive;
        List().RegisterParticle(CParticleList::ParticlePtr(p.Get()));
        return p;
    }
};

TEST_F(ParticleListTest, UpdatesOnlyReleasedParticlesAndEachOnce)
{
    THolder<Particle> held = Add(true, true);
    THolder<Particle> free = Add(false, true);
    List().RegisterParticle(CParticleList::ParticlePtr(free.Get()));  // a second registration
    // The duplicate registration of free adds nothing, so the count is 2 and free is stepped once
    // per pass.
    EXPECT_EQ(List().GetCount(), 2u);

    const float dt = 16.0f;
    List().Update(dt);
    EXPECT_EQ(held->updates, 0);  // its animation updates it
    EXPECT_EQ(free->updates, 1);

    // Once released, held is stepped by the list from the next pass on.
    held->heldByAnimation = false;
    List().Update(dt);
    EXPECT_EQ(held->updates, 1);
    EXPECT_EQ(free->updates, 2);
}

TEST_F(ParticleListTest, DeadParticlesLeaveTheirSceneAndTheNextOneStillRuns)
{
    THolder<IScene> scene(new Eng::CScene());
    THolder<Particle> dead = Add(false, false);
    THolder<Particle> next = Add(false, true);
    THolder<Particle> heldDead = Add(true, false);
    dead->scene = scene;

    // Before the pass there are 3 entries. dead is dropped without an update and leaves its scene;
    // heldDead stays because it is held. That leaves 2.
    List().Update(10.0f);
    EXPECT_FALSE(dead->scene);
    EXPECT_EQ(dead->updates, 0);
    EXPECT_EQ(next->updates, 1);
    EXPECT_EQ(List().GetCount(), 2u);
    EXPECT_FALSE(List().Contains(dead.Get()));
    EXPECT_TRUE(List().Contains(heldDead.Get()));  // still its animation's
    EXPECT_EQ(heldDead->sceneChanges, 0);
}

TEST_F(ParticleListTest, ManyDeadParticlesLeaveInOnePassKeepingTheOrderOfTheRest)
{
    // Every third particle is dead; one that comes back to life registers
    // again while the pass runs and is updated at the end of the same pass.
    std::vector<THolder<Particle>> all;
    std::vector<int> order;
    // i % 3 == 0 marks 0, 3, …, 27 dead: 10 of the 30, so 20 survive.
    for (int i = 0; i < 30; ++i) {
        all.push_back(Add(false, i % 3 != 0));
        all.back()->onUpdate = [&order, i] { order.push_back(i); };
    }
    THolder<Particle> revived = all[3];
    // Reviving 3 from inside 4's update registers it mid-pass. It is appended and stepped at the
    // end of that pass.
    all[4]->onUpdate = [&] {
        order.push_back(4);
        revived->alive = true;
        List().RegisterParticle(CParticleList::ParticlePtr(revived.Get()));
    };
    List().Update(10.0f);
    std::vector<int> expected;
    for (int i = 0; i < 30; ++i)
        if (i % 3 != 0)
            expected.push_back(i);
    expected.push_back(3);
    EXPECT_EQ(order, expected);
    // 21 is the 20 survivors plus the revived 3.
    EXPECT_EQ(List().GetCount(), 21u);
    EXPECT_TRUE(List().Contains(revived.Get()));
    EXPECT_FALSE(List().Contains(all[0].Get()));
    EXPECT_EQ(all[0]->sceneChanges, 1);

    // The next pass sees the survivors in their order, the revived one last.
    order.clear();
    // Resets 4's hook so the second pass does not register 3 again.
    all[4]->onUpdate = [&order] { order.push_back(4); };
    List().Update(10.0f);
    EXPECT_EQ(order, expected);
}

TEST_F(ParticleListTest, DisabledListFreezesUntilEnabledOrCleared)
{
    THolder<Particle> a = Add(false, true);
    THolder<Particle> dead = Add(false, false);
    // While the list is disabled, Update neither steps nor removes, so the dead entry still
    // counts.
    List().SetEnabled(false);
    List().Update(10.0f);
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(List().GetCount(), 2u);
    List().SetEnabled(true);
    List().Update(10.0f);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(List().GetCount(), 1u);

    List().Clear();
    EXPECT_EQ(List().GetCount(), 0u);
    EXPECT_EQ(a->sceneChanges, 1);  // taken out of its scene
}

TEST_F(ParticleListTest, AParticleThatClearsTheListDuringUpdateEndsThePassSafely)
{
    THolder<Particle> a = Add(false, true);
    THolder<Particle> b = Add(false, true);
    // After a clears the list from its own update, the pass stops: b is never stepped and the list
    // ends empty.
    a->onUpdate = [] { CParticleList::Instance().Clear(); };
    List().Update(10.0f);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0);
    EXPECT_EQ(List().GetCount(), 0u);
}

}  // namespace
