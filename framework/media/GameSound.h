// GF::Eng::CGameSound: the process-wide sound-effect player of the game
// code. A play of a sound by name is queued with a delay, a minimum
// interval and a repeat count; each frame's update starts due plays at the
// "SoundVolume" setting, repeats or loops them, and forgets plays whose
// channel has ended. Plays of a name can be stopped, and every channel
// stopped, paused or resumed at once.
//
// The plays of a name share one loaded sound, kept while the player lives
// (for a bounded number of names), and the records of ended plays are kept
// for later ones, so that a sound played again allocates nothing.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "framework/animation/ContainerRef.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "framework/resources/Snd.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CGameSound : public CRefCount {
public:
    // One queued or playing play of a sound.
    struct SoundData {
        THolder<ISnd> sound;
        // Plays still to start: above 0 that many, 0 none (dropped once the
        // channel is idle), below 0 loop until stopped.
        int repeats = 0;
        // Milliseconds; starts at minus the delay, the play starts once it
        // is above 0.
        float elapsed = 0.0f;
        EngChannel channel = 0;
    };
    using SoundDataList = CContainerRef<std::list<SoundData>>;

    // The one sound player, made on first use.
    static THolder<CGameSound> Instance();
    // Lets the process-wide holder go (before the engine shuts down).
    static void ReleaseInstance();

    CGameSound();
    ~CGameSound() override;

    // Queues a play; refused while a play of the name is younger than the
    // minimum interval.
    void Play(const std::string& name, int repeats, float delayMs, float minIntervalMs);
    void Stop(const std::string& name);
    void StopAll();
    void PauseAll();
    void ResumeAll();
    // Once a frame with the frame time in milliseconds.
    void Update(const float& dtMs);

    // Loads the sound of a name now and keeps it, so that its first play
    // neither reads nor decodes it (a level's sounds, made ready while the
    // level loads). False when it cannot be found.
    bool Prepare(const std::string& name);

    // The plays of a name; null for a name never played.
    const SoundDataList* Find(const std::string& name) const;

private:
    // Most names whose sounds stay loaded between plays.
    static constexpr size_t kKeptSounds = 64;
    // Spare play records made with the player.
    static constexpr size_t kSpareRecordsAtStart = 32;
    struct KeptSound {
        THolder<ISnd> sound;
        uint64_t lastPlay = 0;
    };

    // Applies an engine channel operation to every play that has a channel.
    void ForEachChannel(void (IEngine::*operation)(EngChannel));
    // The loaded sound of a name, from those kept or loaded now (and kept
    // when it has a stream); null when it cannot be found.
    THolder<ISnd> SoundOf(const std::string& name);
    // Moves a record off a list into the spare records, letting its sound go.
    std::list<SoundData>::iterator Retire(std::list<SoundData>& records, std::list<SoundData>::iterator it);

    using Plays = std::map<std::string, THolder<SoundDataList>>;
    // Marks the name's plays as having records, so that the frame's update
    // walks them (in the names' order, as the whole map is walked).
    void MarkActive(Plays::iterator entry);

    // Entries stay in the map once made (their iterators stay valid).
    Plays m_plays;
    // The entries whose lists had records at their last update or have
    // been given one since, in the names' order: the update walks only
    // these, and drops those it leaves empty.
    std::vector<Plays::iterator> m_active;
    std::map<std::string, KeptSound, std::less<>> m_sounds;
    uint64_t m_playClock = 0;
    std::list<SoundData> m_spare;
};

// A new, empty list of plays in its holder.
THolder<CGameSound::SoundDataList> CreateSoundDataList();

}  // namespace GF::Eng
