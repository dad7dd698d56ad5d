// The process-wide game scene: the scene of the game screen, published by the
// screen before the field builds its display. The field, its actions, the
// order cards and the cook add their animations, drawables and particle
// effects to it. Released with the other process-wide objects at shutdown.
#pragma once

#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"

// Holds the scene (adding a reference) and lets the previous one go; an empty
// holder clears it.
void SetSceneManager(const GF::THolder<GF::IScene>& scene);
// The published scene; empty while none is set.
GF::THolder<GF::IScene> GetSceneManager();
