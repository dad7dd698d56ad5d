// Test doubles for the scene and the particle list: a drawable with a name
// and a settable layer that logs its drawing, a particle player whose
// animation link and liveness the test sets, and a fixture that puts the
// process-wide state they share back to its start around every test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/animation/Drawable.h"
#include "framework/animation/IParticle.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/core/Holder.h"
#include "framework/media/ParticleList.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "tests/support/ScopedEngine.h"

namespace mediafakes {

using namespace GF;

class LayerDrawable : public TRefCounted<IDrawable> {
public:
    LayerDrawable(std::string drawableName, int drawLayer, std::vector<std::string>* log)
        : name(std::move(drawableName)), layer(drawLayer), drawLog(log)
    {
    }
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_BASE)
            return ProvideInterface<IBase>(this, out);
        if (id == IID_DRAWABLE)
            return ProvideInterface<IDrawable>(this, out);
        *out = nullptr;
        return false;
    }
    void Detach() override { ++detaches; }
    void Draw() override
    {
        if (drawLog)
            drawLog->push_back(name);
        if (onDraw)
            onDraw();
    }
    int GetLayer() override { return layer; }
    TRect<int> GetBoundingRect() override { return {}; }
    THolder<IScene> GetScene() override { return {}; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>&) override {}
    void SetVisible(bool) override {}

    std::string name;
    int layer;
    std::vector<std::string>* drawLog;
    std::function<void()> onDraw;
    int detaches = 0;
};

class Particle : public CObjectAnimationAbstract<THolder<IObjectData>>, public IDrawable, public Eng::IParticle {
public:
    bool QueryInterface(const int& id, void** out) override
    {
        switch (id) {
        case IID_BASE:
            return ProvideInterface<IBase>(static_cast<IObjectAnimation*>(this), out);
        case IID_OBJECT_ANIMATION:
            return ProvideInterface<IObjectAnimation>(this, out);
        case IID_DRAWABLE:
            return ProvideInterface<IDrawable>(this, out);
        case IID_PARTICLE:
            return ProvideInterface<Eng::IParticle>(this, out);
        default:
            *out = nullptr;
            return false;
        }
    }
    // Player.
    void SetObjectData(const THolder<IObjectData>&) override {}
    void Detach() override {}
    bool Update(const float& dt) override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        return true;
    }
    // Drawable.
    void Draw() override {}
    int GetLayer() override { return 0; }
    TRect<int> GetBoundingRect() override { return {}; }
    THolder<IScene> GetScene() override { return scene; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>& s) override
    {
        scene = s;
        ++sceneChanges;
    }
    void SetVisible(bool) override {}
    // Particle.
    bool HasNoAnimation() override { return !heldByAnimation; }
    bool IsAlive() override { return alive; }
    void SetMoveParticles(bool) override {}

    bool heldByAnimation = false;
    bool alive = true;
    int updates = 0;
    int sceneChanges = 0;
    THolder<IScene> scene;
    std::function<void()> onUpdate;
};

// Scenes and particles share process-wide state: the particle list (its
// entries and its enabled flag), the frame statistics and the resource
// registry the scene creates animations from. Every test starts and ends
// with all of it at its starting state, so that no test sees what another
// one left behind, whatever the order or the number of runs.
class SharedStateTest : public RecordingEngineTest {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override { ResetSharedState(); }

    static void ResetSharedState()
    {
        Eng::CParticleList& particles = Eng::CParticleList::Instance();
        particles.Clear();
        particles.SetEnabled(true);
        Eng::CScene::ResetFrameStatistics();
        Eng::CResource::Instance()->Clear();
    }
};

}  // namespace mediafakes
