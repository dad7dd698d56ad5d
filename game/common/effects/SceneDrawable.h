// How the game's own drawables (particle effects, page-turn sheets) keep
// their place in a scene: a drawable is registered with its scene only while
// it is visible, so that a hidden one costs the scene nothing. Depends on
// the scene and drawable interfaces only.
#pragma once

#include "framework/animation/Drawable.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"

// Moves `drawable` from the scene `current` to `next` (which becomes
// `current`), registering it there while `visible`.
void MoveDrawableToScene(GF::IDrawable& drawable, GF::THolder<GF::IScene>& current,
                         const GF::THolder<GF::IScene>& next, bool visible);
// Registers `drawable` with `scene` when it becomes visible, takes it off
// when it is hidden; nothing without a scene.
void ShowDrawableInScene(GF::IDrawable& drawable, const GF::THolder<GF::IScene>& scene, bool visible);
