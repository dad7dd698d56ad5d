#include "platform/Audio.h"

#include "platform/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

bool OpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

Audio::~Audio()
{
    Close();
}

bool Audio::Open()
{
    if (open_)
        return true;
    if (!OpenDevice()) {
        LogLine("Can't open the sound device (%s); using the silent driver", SDL_GetError());
        // SDL reads the driver name when the audio subsystem starts. It is
        // given as an overriding hint, not by changing the environment: the
        // resource descriptions load on another thread meanwhile, and setenv
        // is not safe beside a getenv running elsewhere.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice()) {
            LogLine("Can't open the silent sound driver either (%s); sound is off", SDL_GetError());
            return false;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    int channels = Mix_AllocateChannels(kInitialChannels);
    owner_.assign(static_cast<size_t>(channels), 0);
    open_ = true;
    return true;
}

void Audio::Close()
{
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : streams_)
        Mix_FreeChunk(chunk);
    streams_.clear();
    channels_.clear();
    owner_.clear();
    stepped_ = false;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

int Audio::MixerVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    return (volume * MIX_MAX_VOLUME + 50) / 100;
}

uint32_t Audio::Load(const void* data, size_t size)
{
    if (!open_ || !data || size == 0)
        return 0;
    if (size > static_cast<size_t>(INT32_MAX)) {
        LogLine("Sound file too large (%zu bytes)", size);
        return 0;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return 0;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
        LogLine("Can't decode sound: %s", Mix_GetError());
        return 0;
    }
    uint32_t id = nextStream_++;
    streams_.emplace(id, chunk);
    return id;
}

void Audio::Free(uint32_t stream)
{
    auto it = streams_.find(stream);
    if (it == streams_.end()) {
        if (stream != 0)
            LogLine("Stream_Free: unknown stream %u", stream);
        return;
    }
    // The chunk must not be freed while a channel still mixes it.
    for (auto ch = channels_.begin(); ch != channels_.end();) {
        if (ch->second.stream == stream) {
            int mix = ch->second.mixChannel;
            if (mix >= 0 && owner_[static_cast<size_t>(mix)] == ch->first) {
                Mix_HaltChannel(mix);
                owner_[static_cast<size_t>(mix)] = 0;
            }
            ch = channels_.erase(ch);
        } else {
            ++ch;
        }
    }
    Mix_FreeChunk(it->second);
    streams_.erase(it);
}

int Audio::FreeMixChannel()
{
    for (size_t i = 0; i < owner_.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) {
            // The old handle on this channel has ended; forget it.
            if (owner_[i] != 0)
                channels_.erase(owner_[i]);
            owner_[i] = 0;
            return static_cast<int>(i);
        }
    }
    if (owner_.size() >= kMaxChannels)
        return -1;
    size_t first = owner_.size();
    int count = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(owner_.size() * 2, kMaxChannels)));
    owner_.resize(static_cast<size_t>(count), 0);
    return count > static_cast<int>(first) ? static_cast<int>(first) : -1;
}

uint32_t Audio::Play(uint32_t stream, bool loop, int volume)
{
    if (!open_)
        return 0;
    auto it = streams_.find(stream);
    if (it == streams_.end()) {
        // Stream 0 is a sound that did not load, already reported when it
        // was loaded; its plays are simply silent.
        if (stream != 0)
            LogLine("Stream_Play: unknown stream %u", stream);
        return 0;
    }
    if (stepped_)
        return PlayStepped(stream, loop);
    int mix = FreeMixChannel();
    if (mix < 0) {
        LogLine("Stream_Play: no free sound channel");
        return 0;
    }
    Mix_Volume(mix, MixerVolume(volume));
    if (Mix_PlayChannel(mix, it->second, loop ? -1 : 0) < 0) {
        LogLine("Stream_Play: %s", Mix_GetError());
        return 0;
    }
    uint32_t handle = nextChannel_++;
    owner_[static_cast<size_t>(mix)] = handle;
    channels_[handle] = ChannelRef{mix, stream};
    return handle;
}

uint32_t Audio::PlayStepped(uint32_t stream, bool loop)
{
    // As many sounds at once as the mixer gives channels.
    if (channels_.size() >= kMaxChannels) {
        LogLine("Stream_Play: no free sound channel");
        return 0;
    }
    uint32_t handle = nextChannel_++;
    channels_[handle] = ChannelRef{-1, stream, Length(stream), loop, false};
    return handle;
}

void Audio::SetSteppedClock(bool stepped)
{
    if (stepped == stepped_)
        return;
    // What plays on one clock does not go on on the other.
    StopAll();
    stepped_ = stepped;
}

void Audio::Advance(double seconds)
{
    if (!stepped_ || !(seconds > 0.0))
        return;
    for (auto it = channels_.begin(); it != channels_.end();) {
        ChannelRef& ref = it->second;
        if (!ref.loop && !ref.paused) {
            ref.remaining -= seconds;
            if (ref.remaining <= 0.0) {
                it = channels_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

double Audio::Length(uint32_t stream) const
{
    auto it = streams_.find(stream);
    if (it == streams_.end() || !it->second)
        return 0.0;
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0)
        return 0.0;
    const int bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    if (bytesPerFrame <= 0)
        return 0.0;
    return static_cast<double>(it->second->alen / static_cast<uint32_t>(bytesPerFrame)) / frequency;
}

int Audio::MixChannelOf(uint32_t channel)
{
    if (!open_ || stepped_)
        return -1;
    auto it = channels_.find(channel);
    if (it == channels_.end())
        return -1;
    int mix = it->second.mixChannel;
    if (mix < 0 || static_cast<size_t>(mix) >= owner_.size() || owner_[static_cast<size_t>(mix)] != channel)
        return -1;
    return mix;
}

void Audio::SetVolume(uint32_t channel, int volume)
{
    int mix = MixChannelOf(channel);
    if (mix >= 0)
        Mix_Volume(mix, MixerVolume(volume));
}

void Audio::Pause(uint32_t channel)
{
    if (stepped_) {
        if (auto it = channels_.find(channel); it != channels_.end())
            it->second.paused = true;
        return;
    }
    int mix = MixChannelOf(channel);
    if (mix >= 0)
        Mix_Pause(mix);
}

void Audio::Resume(uint32_t channel)
{
    if (stepped_) {
        if (auto it = channels_.find(channel); it != channels_.end())
            it->second.paused = false;
        return;
    }
    int mix = MixChannelOf(channel);
    if (mix >= 0)
        Mix_Resume(mix);
}

void Audio::Stop(uint32_t channel)
{
    if (stepped_) {
        channels_.erase(channel);
        return;
    }
    int mix = MixChannelOf(channel);
    if (mix < 0)
        return;
    Mix_HaltChannel(mix);
    owner_[static_cast<size_t>(mix)] = 0;
    channels_.erase(channel);
}

void Audio::StopAll()
{
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
    channels_.clear();
}

bool Audio::IsPlaying(uint32_t channel)
{
    if (stepped_)
        return open_ && channels_.count(channel) != 0;
    int mix = MixChannelOf(channel);
    return mix >= 0 && Mix_Playing(mix) != 0;
}
