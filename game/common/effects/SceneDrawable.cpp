/*
 * Registers a drawable with a scene only while it is visible. Moving takes it off the old scene
 * before switching the held scene and registering it with the new one. Showing or hiding registers
 * or removes it in the given scene.
 */
#include "game/common/effects/SceneDrawable.h"

void MoveDrawableToScene(GF::IDrawable& drawable, GF::THolder<GF::IScene>& current,
                         const GF::THolder<GF::IScene>& next, bool visible)
{
    // `next` may be `current` itself.
    const GF::THolder<GF::IScene> incoming = next;
    if (current && visible)
        current->RemoveDrawable(GF::THolder<GF::IDrawable>(&drawable));
    current = incoming;
    if (current && visible)
        current->RegisterDrawable(GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>(&drawable));
}

void ShowDrawableInScene(GF::IDrawable& drawable, const GF::THolder<GF::IScene>& scene, bool visible)
{
    if (!scene)
        return;
    const GF::THolder<GF::IScene> held = scene;
    if (visible)
        held->RegisterDrawable(GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>(&drawable));
    else
        held->RemoveDrawable(GF::THolder<GF::IDrawable>(&drawable));
}
