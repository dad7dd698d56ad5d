#include "game/kitchen/field/GameScene.h"

#include "framework/core/ProcessWide.h"

namespace {

// Installed by the game screen (never made here), so that the process-wide
// release list lets the scene go before the engine stops.
constinit GF::TProcessWide<GF::IScene> g_scene;

}  // namespace

void SetSceneManager(const GF::THolder<GF::IScene>& scene)
{
    g_scene.Set(scene);
}

GF::THolder<GF::IScene> GetSceneManager()
{
    return g_scene.Peek();
}
