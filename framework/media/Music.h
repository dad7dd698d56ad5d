// GF::Eng::CMusic: the background music player. Each track is an engine
// stream looping on its own channel, known by its name, at the
// "MusicVolume" setting. Tracks start and stop at once or with a linear
// one-second ramp; stopping one track with a ramp while starting the next
// with one cross-fades them.
#pragma once

#include <list>
#include <map>
#include <string>

#include "framework/core/Holder.h"
#include "framework/media/ChangeMusic.h"
#include "framework/media/IMusic.h"
#include "framework/resources/Snd.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CMusic : public IMusic {
public:
    struct Entry {
        EngChannel channel = 0;
        THolder<ISnd> sound;
    };

    // The one music player, made on first use.
    static THolder<CMusic> Create();
    // Lets the process-wide holder go (before the engine shuts down).
    static void ReleaseInstance();

    CMusic() = default;
    ~CMusic() override;

    void ApplyVolume() override;
    void Play(const std::string& name, bool fade) override;
    void Resume(const std::string& name) override;
    void Stop(const std::string& name, bool fade) override;
    void Pause(const std::string& name) override;
    void Update(const float& dtMs) override;

    // The entry of a track; null when it has none.
    const Entry* Find(const std::string& name) const;
    size_t GetFadeCount() const { return m_fades.size(); }

private:
    std::map<std::string, Entry> m_tracks;
    std::list<THolder<CChangeMusic>> m_fades;
};

}  // namespace GF::Eng
