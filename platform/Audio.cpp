#include "platform/Audio.h"

#include "platform/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Channel records kept ready from the start.
constexpr uint32_t kChannelsAtStart = 32;
// Frames of the silent chunk that carries a streamed sound: the channel
// ends at most this much after the sound.
constexpr int kStreamChunkFrames = 4096;

// The mixer's hooks of a streamed play: the effect writes the decoded sound
// over the silent chunk, and the play's decoder goes when the channel ends
// or is halted.
void StreamEffect(int, void* stream, int length, void* play)
{
    static_cast<OggStream*>(play)->Fill(static_cast<uint8_t*>(stream), length);
}

void StreamDone(int, void* play)
{
    delete static_cast<OggStream*>(play);
}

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

Audio::Audio(size_t cacheBytes, size_t cacheSounds, double streamSeconds)
    : cacheLimitBytes_(cacheBytes), cacheLimitSounds_(cacheSounds), streamSeconds_(streamSeconds)
{
    spareChannels_.reserve(static_cast<size_t>(kMaxChannels));
    // Records for the sounds a busy scene plays at once, made now, so that
    // starting a sound during play takes a kept record instead of memory.
    channels_.reserve(static_cast<size_t>(kChannelsAtStart));
    for (uint32_t i = 0; i < kChannelsAtStart; ++i) {
        channels_.emplace(i, ChannelRef{-1, 0});
        spareChannels_.push_back(channels_.extract(i));
    }
}

void Audio::AddChannel(uint32_t handle, const ChannelRef& ref)
{
    if (spareChannels_.empty()) {
        channels_[handle] = ref;
        return;
    }
    ChannelMap::node_type node = std::move(spareChannels_.back());
    spareChannels_.pop_back();
    node.key() = handle;
    node.mapped() = ref;
    channels_.insert(std::move(node));
}

Audio::ChannelMap::iterator Audio::ForgetChannel(ChannelMap::iterator it)
{
    const auto next = std::next(it);
    if (spareChannels_.size() < static_cast<size_t>(kMaxChannels))
        spareChannels_.push_back(channels_.extract(it));
    else
        channels_.erase(it);
    return next;
}

void Audio::ForgetChannel(uint32_t handle)
{
    if (auto it = channels_.find(handle); it != channels_.end())
        ForgetChannel(it);
}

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
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &outChannels) == 0) {
        rate = 44100;
        format = MIX_DEFAULT_FORMAT;
        outChannels = 2;
    }
    format_ = OggStream::Format{rate, format, outChannels};
    silence_.assign(static_cast<size_t>(kStreamChunkFrames) * static_cast<size_t>(outChannels) *
                        (SDL_AUDIO_BITSIZE(format) / 8),
                    0);
    silentChunk_ = std::make_unique<Mix_Chunk>();
    silentChunk_->allocated = 0;
    silentChunk_->abuf = silence_.data();
    silentChunk_->alen = static_cast<Uint32>(silence_.size());
    silentChunk_->volume = MIX_MAX_VOLUME;
    decodes_ = 0;
    open_ = true;
    return true;
}

void Audio::Close()
{
    if (!open_)
        return;
    // Halting ends the streamed plays' decoders; the decoded chunks go with
    // their last stream or cache entry, before the device closes.
    Mix_HaltChannel(-1);
    streams_.clear();
    cache_.clear();
    cacheBytes_ = 0;
    channels_.clear();
    owner_.clear();
    stepped_ = false;
    silentChunk_.reset();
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

uint32_t Audio::AddStream(Sound sound)
{
    uint32_t id = nextStream_++;
    streams_.emplace(id, std::move(sound));
    return id;
}

uint32_t Audio::LoadCached(std::string_view name)
{
    if (!open_)
        return 0;
    auto it = cache_.find(name);
    if (it == cache_.end())
        return 0;
    it->second.lastUse = ++useClock_;
    return AddStream(it->second.sound);
}

void Audio::CacheSound(const char* name, const Sound& sound)
{
    const size_t bytes = sound.chunk ? sound.chunk->alen : sound.encoded->size();
    if (bytes > cacheLimitBytes_ || cacheLimitSounds_ == 0)
        return;
    if (auto old = cache_.find(std::string_view(name)); old != cache_.end()) {
        cacheBytes_ -= old->second.bytes;
        cache_.erase(old);
    }
    // The least recently used sounds make room; streams of theirs that are
    // still loaded keep their sound until freed.
    while (!cache_.empty() && (cacheBytes_ + bytes > cacheLimitBytes_ || cache_.size() >= cacheLimitSounds_)) {
        auto oldest = cache_.begin();
        if (oldest == cache_.end())
            break;
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        cacheBytes_ -= oldest->second.bytes;
        cache_.erase(oldest);
    }
    cache_.emplace(name, CacheEntry{sound, bytes, ++useClock_});
    cacheBytes_ += bytes;
}

uint32_t Audio::Load(const void* data, size_t size, const char* cacheName)
{
    if (!open_ || !data || size == 0)
        return 0;
    if (size > static_cast<size_t>(INT32_MAX)) {
        LogLine("Sound file too large (%zu bytes)", size);
        return 0;
    }
    Sound sound;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const double seconds = OggStream::Duration(bytes, size);
    if (seconds > streamSeconds_) {
        // Kept encoded; each play decodes it as it goes.
        sound.encoded = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
        sound.seconds = seconds;
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw)
            return 0;
        // The reader is closed here: the mixer leaves it open when it
        // refuses a file shorter than its format check reads.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
        if (!chunk) {
            LogLine("Can't decode sound: %s", Mix_GetError());
            return 0;
        }
        sound.chunk = std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
    }
    ++decodes_;
    if (cacheName)
        CacheSound(cacheName, sound);
    return AddStream(std::move(sound));
}

bool Audio::IsStreamed(uint32_t stream) const
{
    auto it = streams_.find(stream);
    return it != streams_.end() && it->second.encoded != nullptr;
}

bool Audio::PlayStreamed(int mix, const Sound& sound, bool loop)
{
    std::unique_ptr<OggStream> decoder = OggStream::Open(sound.encoded, format_, loop);
    if (!decoder || !silentChunk_)
        return false;
    // The silent chunk repeats for as long as the sound lasts (for ever
    // when looping), so that the channel ends as the sound does.
    int repeats = -1;
    if (!loop) {
        const double frames = sound.seconds * format_.rate;
        repeats = static_cast<int>(std::min(std::ceil(frames / kStreamChunkFrames), double{INT32_MAX})) - 1;
        repeats = std::max(repeats, 0);
    }
    if (Mix_PlayChannel(mix, silentChunk_.get(), repeats) < 0)
        return false;
    OggStream* play = decoder.release();
    if (Mix_RegisterEffect(mix, StreamEffect, StreamDone, play) == 0) {
        Mix_HaltChannel(mix);
        delete play;
        LogLine("Stream_Play: %s", Mix_GetError());
        return false;
    }
    return true;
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
            ch = ForgetChannel(ch);
        } else {
            ++ch;
        }
    }
    streams_.erase(it);
}

int Audio::FreeMixChannel()
{
    for (size_t i = 0; i < owner_.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) {
            // The old handle on this channel has ended; forget it.
            if (owner_[i] != 0)
                ForgetChannel(owner_[i]);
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
    const Sound& sound = it->second;
    if (sound.encoded) {
        if (!PlayStreamed(mix, sound, loop))
            return 0;
    } else if (Mix_PlayChannel(mix, sound.chunk.get(), loop ? -1 : 0) < 0) {
        LogLine("Stream_Play: %s", Mix_GetError());
        return 0;
    }
    uint32_t handle = nextChannel_++;
    owner_[static_cast<size_t>(mix)] = handle;
    AddChannel(handle, ChannelRef{mix, stream});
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
    AddChannel(handle, ChannelRef{-1, stream, Length(stream), loop, false});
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
                it = ForgetChannel(it);
                continue;
            }
        }
        ++it;
    }
}

double Audio::Length(uint32_t stream) const
{
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return 0.0;
    const Sound& sound = it->second;
    if (sound.encoded)
        return sound.seconds;
    if (!sound.chunk)
        return 0.0;
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0)
        return 0.0;
    const int bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    if (bytesPerFrame <= 0)
        return 0.0;
    return static_cast<double>(sound.chunk->alen / static_cast<uint32_t>(bytesPerFrame)) / frequency;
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
        ForgetChannel(channel);
        return;
    }
    int mix = MixChannelOf(channel);
    if (mix < 0)
        return;
    Mix_HaltChannel(mix);
    owner_[static_cast<size_t>(mix)] = 0;
    ForgetChannel(channel);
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
