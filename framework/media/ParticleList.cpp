#include "framework/media/ParticleList.h"

#include <algorithm>
#include <utility>

#include "framework/animation/Drawable.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/core/ProcessWide.h"

namespace GF::Eng {

namespace {

void LeaveScene(const CParticleList::ParticlePtr& particle)
{
    if (TSmartIPtr<IDrawable, IID_DRAWABLE> drawable{particle.Get()})
        drawable->SetScene(THolder<IScene>());
}

CParticleList& TheList()
{
    static CParticleList list;
    return list;
}

void ClearTheList()
{
    TheList().Clear();
}

// Empties the list with the other process-wide objects at shutdown.
constinit CReleaseStep g_release(ClearTheList);

}  // namespace

CParticleList& CParticleList::Instance()
{
    g_release.Arm();
    return TheList();
}

CParticleList::~CParticleList()
{
    // At process exit the particles are only let go of; their scenes are
    // gone or going.
    m_particles.clear();
}

void CParticleList::RegisterParticle(const ParticlePtr& particle)
{
    if (!particle || !m_members.insert(particle.Get()).second)
        return;
    m_particles.push_back(particle);
}

void CParticleList::Update(const float& dt)
{
    if (!m_enabled)
        return;
    const uint64_t clears = m_clears;
    ++m_updating;
    // By index: a particle's update may register new particles; the entries
    // appended meanwhile are reached in this pass too, as they would be at
    // the end of a linked list. A dropped entry is only emptied, so the entry
    // after it is examined next.
    for (size_t i = 0; i < m_particles.size() && m_clears == clears; ++i) {
        if (!m_particles[i])
            continue;
        ParticlePtr particle = m_particles[i];
        if (!particle->HasNoAnimation())
            continue;
        if (!particle->IsAlive()) {
            LeaveScene(particle);
            if (m_clears != clears)
                break;
            m_members.erase(particle.Get());
            m_particles[i].Reset();
            m_hasDropped = true;
            continue;
        }
        if (TSmartIPtr<IObjectAnimation, IID_OBJECT_ANIMATION> object{particle.Get()})
            object->Update(dt);
    }
    --m_updating;
    if (m_hasDropped && m_updating == 0) {
        m_hasDropped = false;
        std::erase_if(m_particles, [](const ParticlePtr& p) { return !p; });
    }
}

void CParticleList::Clear()
{
    ++m_clears;
    m_members.clear();
    std::vector<ParticlePtr> particles = std::exchange(m_particles, {});
    for (const ParticlePtr& particle : particles) {
        if (particle)
            LeaveScene(particle);
    }
}

}  // namespace GF::Eng
