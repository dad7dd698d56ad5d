// GF::Eng::CSoundObject: the sound player of an animated object tree. It
// reads a track of sound ids and a track of commands from its object data
// and plays, repeats, pauses and stops one sound on one channel as its
// animation's time passes the keys. Sound objects always play at the
// engine's full volume.
#pragma once

#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/animation/ParamNames.h"
#include "framework/animation/ParamTrack.h"
#include "framework/animation/Sound.h"
#include "framework/core/Holder.h"
#include "framework/resources/Snd.h"
#include "framework/resources/SoundObjectData.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CSoundObject : public CObjectAnimationAbstract<THolder<ISoundObjectData>>, public ISound {
public:
    // Commands of the action track.
    enum ECommand { CommandPlay = 1, CommandLoop = 2, CommandPause = 3, CommandStop = 4 };
    // Volume of every start.
    static constexpr int kFullVolume = 100;

    CSoundObject() = default;
    ~CSoundObject() override;

    bool QueryInterface(const int& id, void** out) override;

    // Player.
    void SetObjectData(const THolder<IObjectData>& data) override;
    void Detach() override;
    bool Update(const float& dt) override;
    using CObjectAnimationAbstract::DropAnimation;

    // Sound.
    void Play() override;
    void Resume() override;
    void Stop() override;
    void Pause() override;

    int GetState() const { return m_state; }
    EngChannel GetChannel() const { return m_channel; }
    const THolder<ISnd>& GetSound() const { return m_sound; }

private:
    CParamTrack<Param::IDResource> m_soundId;
    CParamTrack<Param::ActionSound> m_action;
    THolder<ISnd> m_sound;
    int m_state = 0;
    EngChannel m_channel = 0;
};

// A new sound player bound to the data, in a holder.
THolder<IObjectAnimation> CreateSoundObject(const THolder<IObjectData>& data);

}  // namespace GF::Eng
