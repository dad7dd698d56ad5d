// GF::Eng::CParticleList: the process-wide list of particle players. Every
// particle system registers here when it is made; once its animation lets it
// go, the list keeps updating it until its particles have died, then takes
// it out of its scene and drops it. Scenes update the list each frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "framework/animation/IParticle.h"
#include "framework/core/Holder.h"

namespace GF::Eng {

class CParticleList {
public:
    using ParticlePtr = TSmartIPtr<IParticle, IID_PARTICLE>;

    // The one list of the process, made on first use and emptied by
    // GF::ReleaseProcessWide.
    static CParticleList& Instance();

    CParticleList() = default;
    CParticleList(const CParticleList&) = delete;
    CParticleList& operator=(const CParticleList&) = delete;
    ~CParticleList();

    // Appends the particle (one reference). A particle already listed keeps
    // its one entry, so that no frame updates it twice.
    void RegisterParticle(const ParticlePtr& particle);
    // Updates every particle its animation has let go of, and drops those
    // whose particles have all died. Nothing while disabled.
    void Update(const float& dt);
    // Takes every particle out of its scene and empties the list.
    void Clear();

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    size_t GetCount() const { return m_members.size(); }
    bool Contains(const IParticle* particle) const { return m_members.count(particle) != 0; }

private:
    bool m_enabled = true;
    // In registration order; an update empties the entries it drops and
    // closes the gaps in one pass at its end.
    std::vector<ParticlePtr> m_particles;
    // The particles listed, for the membership test of each registration.
    std::unordered_set<const IParticle*> m_members;
    // Counts the calls to Clear, so that an update notices one made by a
    // particle it runs.
    uint64_t m_clears = 0;
    int m_updating = 0;
    bool m_hasDropped = false;
};

}  // namespace GF::Eng
