// Sound streams and channels on SDL2_mixer. A stream is a decoded chunk; each
// Play gives a channel handle that is never reused, so a handle whose sound
// has ended or whose mixer channel went to another sound is inert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device; when it cannot be opened, falls back to SDL's
    // dummy driver. False when even that fails (every call is then inert).
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }

    // Decodes a sound file (Ogg Vorbis, WAV, ... as the mixer supports).
    uint32_t Load(const void* data, size_t size);
    void Free(uint32_t stream);
    uint32_t Play(uint32_t stream, bool loop, int volume);
    void SetVolume(uint32_t channel, int volume);
    void Pause(uint32_t channel);
    void Resume(uint32_t channel);
    void Stop(uint32_t channel);
    void StopAll();
    // True while the channel's sound plays or is paused.
    bool IsPlaying(uint32_t channel);

    // Engine volume 0..100 (clamped) to mixer volume 0..128.
    static int MixerVolume(int volume);

private:
    struct ChannelRef {
        int mixChannel;
        uint32_t stream;
    };
    // Mixer channel of a live handle, or -1.
    int MixChannelOf(uint32_t channel);
    int FreeMixChannel();

    bool open_ = false;
    uint32_t nextStream_ = 1;
    uint32_t nextChannel_ = 1;
    std::unordered_map<uint32_t, Mix_Chunk*> streams_;
    std::unordered_map<uint32_t, ChannelRef> channels_;
    std::vector<uint32_t> owner_;  // handle currently on each mixer channel
};
