// Sound streams and channels on SDL2's sound device, summed by the Mixer.
// Each Play gives a channel handle that is never reused, so a handle whose
// sound has ended or whose mixer channel went to another sound is inert.
//
// On the stepped clock (headless runs with a fixed frame time) the channels
// keep the game's time instead of the sound device's: a sound lasts its
// length in the time Advance adds, nothing is mixed, and a channel's end
// never depends on how fast the machine runs the frames.
//
// A short sound is decoded whole once; a long one (music) is kept encoded
// and decoded while it plays, on the mixer's thread, so that loading it
// costs no decoding. Sounds loaded by name stay in a cache bounded in bytes
// and in count (least recently used first out), so that a sound played
// again is neither read nor decoded again; the files behind the names do
// not change while the game runs. The records of ended channels are kept
// for later plays, so that a play allocates nothing once the game runs.
#pragma once

#include "platform/Mixer.h"
#include "platform/OggStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Audio {
public:
    // The cache's bounds: decoded bytes (encoded bytes for a streamed
    // sound) and sounds.
    static constexpr size_t kCacheBytes = size_t{48} << 20;
    static constexpr size_t kCacheSounds = 256;
    // Sounds longer than this are streamed instead of decoded whole.
    static constexpr double kStreamSeconds = 5.0;

    explicit Audio(size_t cacheBytes = kCacheBytes, size_t cacheSounds = kCacheSounds,
                   double streamSeconds = kStreamSeconds);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device; when it cannot be opened, falls back to SDL's
    // dummy driver. False when even that fails (every call is then inert).
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }

    // A new stream of the sound loaded before under `name`, without reading
    // or decoding it again; 0 when the cache does not hold it.
    uint32_t LoadCached(std::string_view name);
    // Loads a sound file (Ogg Vorbis or WAV). With a name, the sound is kept
    // in the cache under it.
    uint32_t Load(const void* data, size_t size, const char* cacheName = nullptr);
    void Free(uint32_t stream);
    uint32_t Play(uint32_t stream, bool loop, int volume);
    void SetVolume(uint32_t channel, int volume);
    void Pause(uint32_t channel);
    void Resume(uint32_t channel);
    void Stop(uint32_t channel);
    void StopAll();
    // True while the channel's sound plays or is paused.
    bool IsPlaying(uint32_t channel);

    // Puts the channels on the stepped clock (before anything plays) or
    // back on the sound device's.
    void SetSteppedClock(bool stepped);
    // Moves the stepped clock on: unpaused sounds play that much further.
    void Advance(double seconds);
    // Seconds a stream lasts when played once; 0 for an unknown stream.
    double Length(uint32_t stream) const;
    // What the cache holds, the sounds decoded or opened for streaming
    // since the device opened, and whether a stream plays decoding as it
    // goes (for tests and benchmarks).
    size_t CachedSounds() const { return cache_.size(); }
    size_t CachedBytes() const { return cacheBytes_; }
    uint64_t Decodes() const { return decodes_; }
    bool IsStreamed(uint32_t stream) const;

    // Engine volume 0..100 (clamped) to mixer volume 0..128.
    static int MixerVolume(int volume);
    // The device's format: frames per second, 16-bit stereo.
    static constexpr int kRate = 44100;
    // Decodes a sound file whole into the device's format; null (with the
    // reason in `error`) when it is neither Ogg Vorbis nor WAV, or damaged.
    static Mixer::Samples Decode(const uint8_t* data, size_t size, std::string& error);

private:
    // A loaded sound: decoded whole, or the encoded file of a streamed one.
    struct Sound {
        Mixer::Samples samples;
        OggStream::Bytes encoded;
        double seconds = 0;
    };
    struct CacheEntry {
        Sound sound;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct ChannelRef {
        int mixChannel;
        uint32_t stream;
        // The stepped clock's: seconds still to play, looping, paused.
        double remaining = 0.0;
        bool loop = false;
        bool paused = false;
    };
    using ChannelMap = std::unordered_map<uint32_t, ChannelRef>;

    uint32_t PlayStepped(uint32_t stream, bool loop);
    // Records a channel, in a kept record when there is one.
    void AddChannel(uint32_t handle, const ChannelRef& ref);
    // Forgets a channel, keeping its record; the next channel.
    ChannelMap::iterator ForgetChannel(ChannelMap::iterator it);
    void ForgetChannel(uint32_t handle);
    // Mixer channel of a live handle, or -1.
    int MixChannelOf(uint32_t channel);
    int FreeMixChannel();
    uint32_t AddStream(Sound sound);
    void CacheSound(const char* name, const Sound& sound);
    // Starts a streamed sound on a mixer channel with a decoder of its own.
    bool PlayStreamed(int mix, const Sound& sound, bool loop, int volume);

    size_t cacheLimitBytes_;
    size_t cacheLimitSounds_;
    double streamSeconds_;
    bool open_ = false;
    bool stepped_ = false;
    // The device's thread mixes it while open.
    Mixer mixer_;
    uint32_t nextStream_ = 1;
    uint32_t nextChannel_ = 1;
    std::unordered_map<uint32_t, Sound> streams_;
    ChannelMap channels_;
    std::vector<ChannelMap::node_type> spareChannels_;
    std::vector<uint32_t> owner_;  // handle currently on each mixer channel
    std::unordered_map<std::string, CacheEntry, NameHash, std::equal_to<>> cache_;
    size_t cacheBytes_ = 0;
    uint64_t useClock_ = 0;
    uint64_t decodes_ = 0;
};
