/*
 * Plays looping background tracks by name, keeping each track's channel and sound in m_tracks, and
 * ramps volumes through CChangeMusic records in m_fades that Update advances each frame. A track
 * starts at volume 0 and is then set to the MusicVolume setting at once or faded in. A fade-out
 * erases the track's entry when it ends, while an immediate stop keeps the entry for a later
 * restart. Pause and Resume act on one track or on all of them.
 */
#include "framework/media/Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/ProcessWide.h"
#include "framework/resources/Resource.h"

namespace GF::Eng {

namespace {

constinit TProcessWide<CMusic> g_instance;

int MusicVolume()
{
    return GetGameProperties()->GetInt("MusicVolume");
}

// volume × factor toward zero, kept within 0 and the full volume: the step
// that ends a ramp overshoots its end factor by up to one frame's share.
int RampVolume(int volume, float factor)
{
    const float v = static_cast<float>(volume) * factor;
    // Negative and NaN products give 0; with volume 80, factor 0.5 gives 40, and an overshooting
    // factor of 1.02 gives 81.6, clamped to 80.
    if (!(v > 0.0f))
        return 0;
    const int full = std::max(volume, 0);
    if (v >= static_cast<float>(full))
        return full;
    return static_cast<int>(v);
}

}  // namespace

THolder<CChangeMusic> CreateChangeMusic(float from, float to, EngChannel channel, int volume,
                                        const std::string& name)
{
    THolder<CChangeMusic> ramp(new CChangeMusic());
    ramp->length = CChangeMusic::kLengthMs;
    ramp->start = from;
    // Slope is the factor change per millisecond, so a fade-in from 0 to 1 gains 1/length each
    // millisecond.
    ramp->slope = (to - from) / ramp->length;
    ramp->channel = channel;
    ramp->volume = volume;
    ramp->name = name;
    return ramp;
}

THolder<CMusic> CMusic::Create()
{
    return g_instance.Get();
}

void CMusic::ReleaseInstance()
{
    g_instance.Release();
}

CMusic::~CMusic()
{
    if (const CEngineRef engine; engine)
        engine->Channel_StopAll();
    m_fades.clear();
    m_tracks.clear();
}

const CMusic::Entry* CMusic::Find(const std::string& name) const
{
    auto it = m_tracks.find(name);
    return it == m_tracks.end() ? nullptr : &it->second;
}

void CMusic::Play(const std::string& name, bool fade)
{
    const CEngineRef engine;
    if (!engine)
        return;
    const int volume = MusicVolume();
    auto it = m_tracks.find(name);
    if (it == m_tracks.end()) {
        THolder<ISnd> sound = CResource::Instance()->GetSound(name);
        if (!sound)
            return;
        // Started silent; the volume set or fade-in below raises it.
        const EngChannel channel = engine->Stream_Play(sound->GetStream(), true, 0);
        it = m_tracks.emplace(name, Entry{channel, std::move(sound)}).first;
    } else if (engine->Channel_IsPlaying(it->second.channel)) {
        // A track that is already playing jumps to the set volume without a fade.
        fade = false;
    } else {
        const EngStream stream = it->second.sound ? it->second.sound->GetStream() : 0;
        it->second.channel = engine->Stream_Play(stream, true, 0);
    }

    // A track asked to play again while it fades out keeps playing: its
    // fade-out would otherwise go on lowering it and remove it.
    m_fades.remove_if([&](const THolder<CChangeMusic>& ramp) { return ramp->IsFadeOut() && ramp->name == name; });

    // Fade-ins carry no name, so only this track's fade-outs were removed above.
    const EngChannel channel = it->second.channel;
    if (channel != 0) {
        if (fade)
            m_fades.push_back(CreateChangeMusic(0.0f, 1.0f, channel, volume));
        else
            engine->Channel_SetVolume(channel, volume);
    }
}

void CMusic::Stop(const std::string& name, bool fade)
{
    auto it = m_tracks.find(name);
    if (it == m_tracks.end())
        return;
    if (fade) {
        m_fades.push_back(CreateChangeMusic(1.0f, 0.0f, it->second.channel, MusicVolume(), name));
        return;
    }
    const EngChannel channel = it->second.channel;
    // The entry stays, so a later Play finds the channel idle and restarts the same sound.
    if (const CEngineRef engine; engine)
        engine->Channel_Stop(channel);
}

void CMusic::Update(const float& dtMs)
{
    if (m_fades.empty())
        return;
    const float dt = dtMs;
    const CEngineRef engine;
    if (!engine)
        return;
    for (auto it = m_fades.begin(); it != m_fades.end();) {
        const THolder<CChangeMusic> ramp = *it;
        const float factor = ramp->Advance(dt);
        // The volume is set before the done check, so the last step lands on the ramp's end value.
        engine->Channel_SetVolume(ramp->channel, RampVolume(ramp->volume, factor));
        if (!ramp->IsDone()) {
            ++it;
            continue;
        }
        // A finished fade-out erases its track's entry after the final volume step.
        if (ramp->IsFadeOut())
            m_tracks.erase(ramp->name);
        it = m_fades.erase(it);
    }
}

void CMusic::ApplyVolume()
{
    const int volume = MusicVolume();
    const CEngineRef engine;
    if (!engine)
        return;
    // A fading track is set here too, but its ramp's next step overwrites that with the volume the
    // ramp was made with.
    for (const auto& [name, entry] : m_tracks) {
        if (engine->Channel_IsPlaying(entry.channel))
            engine->Channel_SetVolume(entry.channel, volume);
    }
}

void CMusic::Pause(const std::string& name)
{
    const CEngineRef engine;
    if (!engine)
        return;
    for (const auto& [trackName, entry] : m_tracks) {
        // An empty name matches every track; tracks without a channel are skipped.
        if ((name.empty() || name == trackName) && entry.channel != 0)
            engine->Channel_Pause(entry.channel);
    }
}

void CMusic::Resume(const std::string& name)
{
    const CEngineRef engine;
    if (!engine)
        return;
    for (const auto& [trackName, entry] : m_tracks) {
        if ((name.empty() || name == trackName) && entry.channel != 0)
            engine->Channel_Resume(entry.channel);
    }
}

}  // namespace GF::Eng
