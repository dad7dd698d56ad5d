#include "game/kitchen/field/FieldEffects.h"

#include <algorithm>

CFieldEffects::CFieldEffects()
{
    m_effects.reserve(kReadyEffects);
    CParticle::ReserveMemory(kReadyEffects);
}

GF::THolder<CParticle> CFieldEffects::Place(const std::string& path, float lifetimeSec, float x, float y, int layer,
                                            const GF::THolder<GF::IScene>& scene)
{
    // Not detached at its end: the effect follows nothing, and this list
    // decides when it leaves.
    GF::THolder<CParticle> effect = CParticle::Create(m_files, path, lifetimeSec, false);
    effect->SetPosition(x, y);
    effect->SetLayer(layer);
    effect->SetScene(scene);
    if (scene)
        scene->RequestSort();
    m_effects.push_back(effect);
    return effect;
}

void CFieldEffects::Update(float dt)
{
    for (size_t i = 0; i < m_effects.size(); ++i) {
        CParticle& effect = *m_effects[i];
        effect.Update(dt);
        // A limited effect whose time is over emits no more.
        if (effect.GetRemainingLifetime() == 0.0f)
            effect.m_emitting = false;
    }
    // Removal after the walk: an effect leaving its scene may not reach back.
    const auto done = [](const GF::THolder<CParticle>& effect) {
        if (effect->m_emitting || effect->GetLiveCount() > 0)
            return false;
        effect->SetScene(GF::THolder<GF::IScene>());
        return true;
    };
    m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(), done), m_effects.end());
}

void CFieldEffects::Clear()
{
    std::vector<GF::THolder<CParticle>> effects = std::move(m_effects);
    m_effects.clear();
    for (GF::THolder<CParticle>& effect : effects)
        effect->SetScene(GF::THolder<GF::IScene>());
}
