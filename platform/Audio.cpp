#include "platform/Audio.h"

#include "platform/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

constexpr int kMaxChannels = Mixer::kChannels;
// Channel records kept ready from the start.
constexpr uint32_t kChannelsAtStart = 32;
// Frames of the device's buffer: about 23 ms at 44.1 kHz.
constexpr Uint16 kDeviceFrames = 1024;
constexpr int kFrameBytes = Mixer::kOutChannels * static_cast<int>(sizeof(int16_t));
// A sound decoded whole is refused beyond this many bytes (about six
// minutes; music is streamed): a damaged or hostile file, a WAV header
// with a tiny rate say, must not take the memory.
constexpr uint64_t kMaxDecodedBytes = uint64_t{64} << 20;

const OggStream::Format kDeviceFormat{Audio::kRate, AUDIO_S16SYS, Mixer::kOutChannels};

// The sound device, one per process (SDL's silent driver gives no
// second): every open Audio's mixer is summed into it. The list of mixers
// changes under the device's lock, which SDL holds around the callback.
class SharedDevice {
public:
    // Never destroyed: a device left open at exit still calls it.
    static SharedDevice& Get()
    {
        static SharedDevice* device = new SharedDevice;
        return *device;
    }

    // Opens the device for the first mixer; false when it does not open
    // or already mixes as many as it can.
    bool Attach(Mixer& mixer)
    {
        std::lock_guard lock(mutex_);
        if (id_ != 0) {
            if (count_ == mixers_.size())
                return false;
            SDL_LockAudioDevice(id_);
            mixers_[count_++] = &mixer;
            SDL_UnlockAudioDevice(id_);
            return true;
        }
        SDL_AudioSpec want{};
        want.freq = Audio::kRate;
        want.format = AUDIO_S16SYS;
        want.channels = Mixer::kOutChannels;
        want.samples = kDeviceFrames;
        want.callback = Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to what the hardware plays, so
        // the mixers have one format to sum.
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0)
            return false;
        id_ = id;
        mixers_[0] = &mixer;
        count_ = 1;
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

    // Closes the device after the last mixer; the mixer is not called
    // once this returns.
    void Detach(Mixer& mixer)
    {
        std::lock_guard lock(mutex_);
        if (id_ == 0)
            return;
        SDL_LockAudioDevice(id_);
        const auto end = mixers_.begin() + static_cast<std::ptrdiff_t>(count_);
        const auto it = std::find(mixers_.begin(), end, &mixer);
        if (it != end) {
            std::copy(it + 1, end, it);
            --count_;
        }
        SDL_UnlockAudioDevice(id_);
        if (count_ == 0) {
            SDL_CloseAudioDevice(id_);
            id_ = 0;
        }
    }

private:
    static void SDLCALL Callback(void* device, Uint8* stream, int length)
    {
        static_cast<SharedDevice*>(device)->Fill(stream, length);
    }

    void Fill(Uint8* stream, int length)
    {
        const int frames = length / kFrameBytes;
        auto* out = reinterpret_cast<int16_t*>(stream);
        if (count_ == 0)
            std::memset(stream, 0, static_cast<size_t>(length));
        else
            mixers_[0]->Mix(out, frames);
        if (length > frames * kFrameBytes)
            std::memset(stream + frames * kFrameBytes, 0, static_cast<size_t>(length - frames * kFrameBytes));
        // Further mixers (two sound layers open at once, in tests) are
        // added with clipping.
        for (size_t m = 1; m < count_; ++m) {
            for (int done = 0; done < frames;) {
                const int piece = std::min(frames - done, static_cast<int>(scratch_.size() / Mixer::kOutChannels));
                mixers_[m]->Mix(scratch_.data(), piece);
                int16_t* to = out + static_cast<size_t>(done) * Mixer::kOutChannels;
                for (size_t i = 0; i < static_cast<size_t>(piece) * Mixer::kOutChannels; ++i)
                    to[i] = static_cast<int16_t>(std::clamp(to[i] + scratch_[i], INT16_MIN, INT16_MAX));
                done += piece;
            }
        }
    }

    std::mutex mutex_;  // Attach and Detach from several threads
    SDL_AudioDeviceID id_ = 0;
    std::array<Mixer*, 8> mixers_{};
    size_t count_ = 0;
    std::array<int16_t, size_t{kDeviceFrames} * Mixer::kOutChannels> scratch_{};
};

bool OpenDevice(Mixer& mixer)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (!SharedDevice::Get().Attach(mixer)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// `frames` frames of the device's format as the mixer holds them: one
// channel when both sides are the same in every frame (a mono file, which
// the conversion copies to both sides), else both.
Mixer::Samples Hold(const Uint8* bytes, size_t frames)
{
    const auto sample = [bytes](size_t i) {
        int16_t value;
        std::memcpy(&value, bytes + i * sizeof(int16_t), sizeof value);
        return value;
    };
    bool sidesAlike = true;
    for (size_t i = 0; i < frames && sidesAlike; ++i)
        sidesAlike = sample(2 * i) == sample(2 * i + 1);
    auto sound = std::make_shared<Mixer::Decoded>();
    sound->channels = sidesAlike ? 1 : Mixer::kOutChannels;
    sound->samples.resize(frames * static_cast<size_t>(sound->channels));
    for (size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = sample(sidesAlike ? 2 * i : i);
    return sound;
}

// Samples of any format SDL reads converted whole to the device's, as one
// buffer (a converter fed piece by piece would hold back its last frames).
Mixer::Samples Convert(const Uint8* data, size_t bytes, SDL_AudioFormat format, int channels, int rate,
                       std::string& error)
{
    const uint64_t inFrame = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<uint64_t>(channels);
    if (inFrame == 0 || channels > 255 || rate <= 0) {
        error = "the sound has no valid format";
        return nullptr;
    }
    const uint64_t inFrames = bytes / inFrame;
    if (inFrames == 0) {
        error = "the file holds no sound";
        return nullptr;
    }
    // The converted size, bounded before anything is made for it.
    if ((inFrames * Audio::kRate / static_cast<uint64_t>(rate) + 1) * kFrameBytes > kMaxDecodedBytes) {
        error = "the decoded sound is too long";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, Mixer::kOutChannels,
                          Audio::kRate) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const uint64_t inBytes = inFrames * inFrame;
    const uint64_t room = inBytes * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (room > static_cast<uint64_t>(INT32_MAX) || room > 2 * kMaxDecodedBytes) {
        error = "the decoded sound is too long";
        return nullptr;
    }
    std::vector<Uint8> buffer(static_cast<size_t>(room));
    std::memcpy(buffer.data(), data, static_cast<size_t>(inBytes));
    cvt.len = static_cast<int>(inBytes);
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const size_t outBytes = cvt.needed ? static_cast<size_t>(std::max(cvt.len_cvt, 0)) : static_cast<size_t>(inBytes);
    return Hold(buffer.data(), std::min(outBytes, buffer.size()) / static_cast<size_t>(kFrameBytes));
}

Mixer::Samples DecodeOgg(const uint8_t* data, size_t size, std::string& error)
{
    std::vector<int16_t> pcm;
    int rate = 0, channels = 0;
    if (!OggStream::DecodeWhole(data, size, kMaxDecodedBytes, pcm, rate, channels, error))
        return nullptr;
    return Convert(reinterpret_cast<const Uint8*>(pcm.data()), pcm.size() * sizeof(int16_t), AUDIO_S16SYS, channels,
                   rate, error);
}

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// SDL makes its buffer as large as a WAV's data chunk says, reading only
// what the file holds: a file cut short, or lying, would have it take up to
// 4 GB. The length is cut to the bytes that follow, on a copy; false when
// it needs no cut.
bool ClampWavData(const uint8_t* data, size_t size, std::vector<uint8_t>& clamped)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    for (size_t at = 12; size - at >= 8;) {
        const uint32_t length = ReadU32(data + at + 4);
        const size_t left = size - at - 8;
        if (std::memcmp(data + at, "data", 4) == 0) {
            if (length <= left)
                return false;
            clamped.assign(data, data + size);
            const uint32_t cut = static_cast<uint32_t>(left);
            for (int i = 0; i < 4; ++i)
                clamped[at + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(cut >> (8 * i));
            return true;
        }
        // Chunks are padded to even lengths.
        const uint64_t next = uint64_t{length} + (length & 1u);
        if (next > left)
            return false;
        at += 8 + static_cast<size_t>(next);
    }
    return false;
}

// A WAV file read by SDL.
Mixer::Samples DecodeWav(const uint8_t* data, size_t size, std::string& error)
{
    std::vector<uint8_t> clamped;
    if (ClampWavData(data, size, clamped))
        data = clamped.data();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* wav = nullptr;
    Uint32 wavBytes = 0;
    const bool loaded = SDL_LoadWAV_RW(rw, 0, &spec, &wav, &wavBytes) != nullptr;
    SDL_RWclose(rw);
    if (!loaded) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(wav, SDL_FreeWAV);
    return Convert(wav, wavBytes, spec.format, spec.channels, spec.freq, error);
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
    if (!OpenDevice(mixer_)) {
        LogLine("Can't open the sound device (%s); using the silent driver", SDL_GetError());
        // SDL reads the driver name when the audio subsystem starts. It is
        // given as an overriding hint, not by changing the environment: the
        // resource descriptions load on another thread meanwhile, and setenv
        // is not safe beside a getenv running elsewhere.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice(mixer_)) {
            LogLine("Can't open the silent sound driver either (%s); sound is off", SDL_GetError());
            return false;
        }
    }
    owner_.assign(static_cast<size_t>(kMaxChannels), 0);
    decodes_ = 0;
    open_ = true;
    return true;
}

void Audio::Close()
{
    if (!open_)
        return;
    // The device's thread stops first; then the channels let go of their
    // decoders and sounds.
    SharedDevice::Get().Detach(mixer_);
    mixer_.Halt(-1);
    streams_.clear();
    cache_.clear();
    cacheBytes_ = 0;
    channels_.clear();
    owner_.clear();
    stepped_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

int Audio::MixerVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    return (volume * Mixer::kMaxVolume + 50) / 100;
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
    const size_t bytes = sound.samples ? sound.samples->samples.size() * sizeof(int16_t) : sound.encoded->size();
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
        std::string error;
        sound.samples = Decode(bytes, size, error);
        if (!sound.samples) {
            LogLine("Can't decode sound: %s", error.c_str());
            return 0;
        }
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

Mixer::Samples Audio::Decode(const uint8_t* data, size_t size, std::string& error)
{
    if (!data || size == 0) {
        error = "the file is empty";
        return nullptr;
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "the file is too large";
        return nullptr;
    }
    Mixer::Samples samples =
        OggStream::Duration(data, size) >= 0 ? DecodeOgg(data, size, error) : DecodeWav(data, size, error);
    if (samples && samples->Frames() == 0) {
        error = "the file holds no sound";
        return nullptr;
    }
    return samples;
}

bool Audio::PlayStreamed(int mix, const Sound& sound, bool loop, int volume)
{
    std::unique_ptr<OggStream> decoder = OggStream::Open(sound.encoded, kDeviceFormat, loop);
    return decoder && mixer_.PlayStream(mix, std::move(decoder), volume);
}

void Audio::Free(uint32_t stream)
{
    auto it = streams_.find(stream);
    if (it == streams_.end()) {
        if (stream != 0)
            LogLine("Stream_Free: unknown stream %u", stream);
        return;
    }
    // Its channels end with it, as a stopped channel does.
    for (auto ch = channels_.begin(); ch != channels_.end();) {
        if (ch->second.stream == stream) {
            int mix = ch->second.mixChannel;
            if (mix >= 0 && owner_[static_cast<size_t>(mix)] == ch->first) {
                mixer_.Halt(mix);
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
    const int free = mixer_.FreeChannel();
    if (free < 0 || static_cast<size_t>(free) >= owner_.size())
        return -1;
    // The old handle on this channel has ended; forget it.
    uint32_t& owner = owner_[static_cast<size_t>(free)];
    if (owner != 0)
        ForgetChannel(owner);
    owner = 0;
    return free;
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
    const Sound& sound = it->second;
    const bool started = sound.encoded ? PlayStreamed(mix, sound, loop, MixerVolume(volume))
                                       : mixer_.Play(mix, sound.samples, loop, MixerVolume(volume));
    if (!started) {
        LogLine("Stream_Play: stream %u does not play", stream);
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
    if (!sound.samples)
        return 0.0;
    return static_cast<double>(sound.samples->Frames()) / kRate;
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
        mixer_.SetVolume(mix, MixerVolume(volume));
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
        mixer_.Pause(mix);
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
        mixer_.Resume(mix);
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
    mixer_.Halt(mix);
    owner_[static_cast<size_t>(mix)] = 0;
    ForgetChannel(channel);
}

void Audio::StopAll()
{
    if (!open_)
        return;
    mixer_.Halt(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
    channels_.clear();
}

bool Audio::IsPlaying(uint32_t channel)
{
    if (stepped_)
        return open_ && channels_.count(channel) != 0;
    int mix = MixChannelOf(channel);
    return mix >= 0 && mixer_.Playing(mix);
}
