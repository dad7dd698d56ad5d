/*
 * Plays one sound on one engine channel, driven by two key tracks of its object data. Update reads
 * the sound-id track and the command track at the animation's current time, swaps the sound when
 * the id changes and turns each new command key into Play, Pause or Stop. The last command seen is
 * kept in m_state: Play reads it to resume a paused channel, and Update reads it to restart a
 * looping one.
 */
#include "framework/media/SoundObject.h"

#include <cstdint>

#include "framework/core/EngineRef.h"
#include "framework/resources/Resource.h"

namespace GF::Eng {

// The channel plays on until its sound's stream is freed.
CSoundObject::~CSoundObject() = default;

bool CSoundObject::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case IID_BASE:
        // The IBase handed out is the one reached through IObjectAnimation.
        return ProvideInterface<IBase>(static_cast<IObjectAnimation*>(this), out);
    case IID_OBJECT_ANIMATION:
        return ProvideInterface<IObjectAnimation>(this, out);
    case IID_SOUND:
        return ProvideInterface<ISound>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

void CSoundObject::SetObjectData(const THolder<IObjectData>& data)
{
    m_soundId.Clear();
    m_action.Clear();
    // Data of any other kind leaves m_objectData empty and both tracks unbound.
    m_objectData = THolder<ISoundObjectData>(dynamic_cast<ISoundObjectData*>(data.Get()));
    if (!m_objectData)
        return;
    m_soundId.Bind(m_objectData->GetIDResourceKeys());
    m_action.Bind(m_objectData->GetActionSoundKeys());
}

void CSoundObject::Detach()
{
    // The channel is not stopped here.
    DropAnimation();
    m_soundId.Clear();
    m_action.Clear();
}

bool CSoundObject::Update(const float& dt)
{
    if (!m_playing || !m_animation)
        return true;
    // Holds the object for the whole update, across the stops, plays and loads below.
    const THolder<IObjectAnimation> self(static_cast<IObjectAnimation*>(this));
    const float time = m_animation->GetCurrentTime();

    m_soundId.SetChanged(false);
    const bool soundChanged = m_soundId.Update(time);
    // Each key of the action track acts once, even when two in a row hold
    // the same command.
    const int actionBefore = m_action.GetIndex();
    m_action.Update(time);
    const bool actionChanged = m_action.GetIndex() != actionBefore;

    if (soundChanged) {
        Stop();
        // The id is cut to its low 16 bits and sign-extended, so 65535 asks for sound -1.
        m_sound = CResource::Instance()->GetSound(static_cast<int>(static_cast<int16_t>(m_soundId.GetValue())));
        // A new sound clears the command, so a loop stops repeating until the next command key.
        m_state = 0;
    }
    if (actionChanged) {
        const int command = m_action.GetValue();
        switch (command) {
        case CommandPlay:
        case CommandLoop:
            Play();
            break;
        case CommandPause:
            Pause();
            break;
        case CommandStop:
            Stop();
            break;
        default:
            break;
        }
        // Set after the switch, so a Play key after a Pause key finds m_state still CommandPause
        // and resumes the channel. Unknown commands are stored too.
        m_state = command;
    }
    if (m_state == CommandLoop) {
        const CEngineRef engine;
        // Once the engine reports the channel stopped, Play starts the looping sound again on a
        // new channel.
        if (engine && !engine->Channel_IsPlaying(m_channel))
            Play();
    }
    return true;
}

void CSoundObject::Play()
{
    if (!m_sound || m_sound->GetStream() == 0)
        return;
    const CEngineRef engine;
    if (!engine)
        return;
    // Resuming keeps the paused channel; any other state starts the stream anew and replaces
    // m_channel.
    if (m_state == CommandPause)
        engine->Channel_Resume(m_channel);
    else
        m_channel = engine->Stream_Play(m_sound->GetStream(), false, kFullVolume);
}

void CSoundObject::Resume()
{
    if (m_channel == 0)
        return;
    if (const CEngineRef engine; engine)
        engine->Channel_Resume(m_channel);
}

void CSoundObject::Stop()
{
    // Channel 0 means no stream has been started yet; m_channel keeps its value after a stop.
    if (m_channel == 0)
        return;
    if (const CEngineRef engine; engine)
        engine->Channel_Stop(m_channel);
}

void CSoundObject::Pause()
{
    if (m_channel == 0)
        return;
    if (const CEngineRef engine; engine)
        engine->Channel_Pause(m_channel);
}

THolder<IObjectAnimation> CreateSoundObject(const THolder<IObjectData>& data)
{
    THolder<CSoundObject> sound(new CSoundObject());
    sound->SetObjectData(data);
    return THolder<IObjectAnimation>(sound);
}

}  // namespace GF::Eng
