#include "framework/media/ParticleList.h"

#include <algorithm>
#include <utility>

#include "framework/animation/Drawable.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/animation/Scene.h"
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

bool CParticleList::Contains(const IParticle* particle) const
{
    return std::any_of(m_particles.begin(), m_particles.end(),
                       [&](const ParticlePtr& p) { return p.Get() == particle; });
}

void CParticleList::RegisterParticle(const ParticlePtr& particle)
{
    if (!particle || Contains(particle.Get()))
        return;
    m_particles.push_back(particle);
}

void CParticleList::Update(const float& dt)
{
    if (!m_enabled)
        return;
    // By index: a particle's update may register new particles or clear the
    // list; the entries appended meanwhile are reached in this pass too, as
    // they would be at the end of a linked list.
    size_t i = 0;
    while (i < m_particles.size()) {
        ParticlePtr particle = m_particles[i];
        if (!particle->HasNoAnimation()) {
            ++i;
            continue;
        }
        if (!particle->IsAlive()) {
            LeaveScene(particle);
            // Leaving the scene may have touched the list: find the entry
            // again; the entry after it is examined next.
            auto it = std::find(m_particles.begin(), m_particles.end(), particle);
            if (it != m_particles.end()) {
                i = static_cast<size_t>(it - m_particles.begin());
                m_particles.erase(it);
            }
            continue;
        }
        if (TSmartIPtr<IObjectAnimation, IID_OBJECT_ANIMATION> object{particle.Get()})
            object->Update(dt);
        ++i;
    }
}

void CParticleList::Clear()
{
    std::vector<ParticlePtr> particles = std::exchange(m_particles, {});
    for (const ParticlePtr& particle : particles)
        LeaveScene(particle);
}

}  // namespace GF::Eng
