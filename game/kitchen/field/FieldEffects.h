// CFieldEffects: the particle effects that the game field places on the game
// scene (the money burst at the dollar, the award bursts, the kitchen's
// fountain, fireplaces and night stars). The scene only draws an effect that
// follows no animation, so the field updates its effects here every frame;
// an effect whose lifetime has run out stops emitting and leaves the scene
// once its last particle has died. Each effect file is read once a level.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "game/common/effects/Particle.h"
#include "game/common/effects/ParticleFiles.h"

class CFieldEffects {
public:
    // Effects a level has at once, whose room is made ready beforehand.
    static constexpr int kReadyEffects = 8;

    // Makes room and memory for kReadyEffects effects, so that placing the
    // first of them during play does not ask the heap.
    CFieldEffects();

    // Makes the effect of file `path` (lifetime in seconds, −1 endless) at
    // the screen point (x, y) on `layer`, adds it to `scene` and runs it.
    // Returns the effect (a missing file gives an effect with the defaults,
    // as the particle system does).
    GF::THolder<CParticle> Place(const std::string& path, float lifetimeSec, float x, float y, int layer,
                                 const GF::THolder<GF::IScene>& scene);
    // Reads and keeps effect file `path` now, for effects placed later.
    void Preload(const std::string& path) { m_files.Preload(path); }
    bool KeepsFile(const std::string& path) const { return m_files.Keeps(path); }
    // One frame of every effect (dt in milliseconds); finished ones leave.
    void Update(float dt);
    // Takes every effect off its scene.
    void Clear();

    size_t Count() const { return m_effects.size(); }

private:
    std::vector<GF::THolder<CParticle>> m_effects;
    // The files placed so far, read once for the level.
    CParticleFiles m_files;
};
