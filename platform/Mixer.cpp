/*
 * Sums up to kChannels sound channels into 16-bit stereo for the audio device, under one mutex
 * shared by the device's Mix and the game's control calls. Play and PlayStream build a channel and
 * hand it to Start, which swaps it in under the lock and lets the old sound go after the lock is
 * released; Halt does the same for one channel or for all of them. Mix works in blocks of
 * kBlockFrames: it sums each playing channel into a 32-bit buffer through AddSamples or AddSource,
 * then clips once to 16 bits.
 */
#include "platform/Mixer.h"

#include <algorithm>
#include <cstring>
#include <utility>

Mixer::Mixer() : channels_(kChannels) {}

Mixer::Released Mixer::Release(Channel& channel)
{
    Released old{std::move(channel.samples), std::move(channel.source)};
    channel.state = State::Idle;
    channel.position = 0;
    return old;
}

bool Mixer::Play(int channel, Samples samples, bool loop, int volume)
{
    // A decoded sound must be mono or stereo and hold at least one whole frame: a stereo sound of
    // 3 samples has 1 frame, while one of 1 sample has 0 and is refused.
    if (!samples || (samples->channels != 1 && samples->channels != kOutChannels) || samples->Frames() == 0)
        return false;
    Channel sound;
    sound.samples = std::move(samples);
    sound.loop = loop;
    return Start(channel, std::move(sound), volume);
}

bool Mixer::PlayStream(int channel, std::unique_ptr<MixSource> source, int volume)
{
    if (!source)
        return false;
    Channel sound;
    sound.source = std::move(source);
    return Start(channel, std::move(sound), volume);
}

bool Mixer::Start(int channel, Channel sound, int volume)
{
    if (!Valid(channel))
        return false;
    // Declared outside the locked block, so the previous sound's samples or source are destroyed
    // at return, after the lock is gone.
    Released old;
    {
        std::lock_guard lock(mutex_);
        Channel& c = channels_[static_cast<size_t>(channel)];
        old = Release(c);
        c.samples = std::move(sound.samples);
        c.source = std::move(sound.source);
        c.loop = sound.loop;
        c.volume = std::clamp(volume, 0, kMaxVolume);
        c.state = State::Playing;
    }
    return true;
}

int Mixer::FreeChannel() const
{
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].state == State::Idle)
            return static_cast<int>(i);
    return -1;
}

void Mixer::SetVolume(int channel, int volume)
{
    if (!Valid(channel))
        return;
    std::lock_guard lock(mutex_);
    channels_[static_cast<size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

void Mixer::Pause(int channel)
{
    if (!Valid(channel))
        return;
    std::lock_guard lock(mutex_);
    Channel& c = channels_[static_cast<size_t>(channel)];
    if (c.state == State::Playing)
        c.state = State::Paused;
}

void Mixer::Resume(int channel)
{
    if (!Valid(channel))
        return;
    std::lock_guard lock(mutex_);
    Channel& c = channels_[static_cast<size_t>(channel)];
    if (c.state == State::Paused)
        c.state = State::Playing;
}

void Mixer::Halt(int channel)
{
    if (channel != -1 && !Valid(channel))
        return;
    // What the channels held goes once the mutex is released (the lock is
    // made after `old`, so it goes first): a decoder's teardown must not
    // hold up the device.
    std::array<Released, kChannels> old;
    std::lock_guard lock(mutex_);
    if (channel == -1) {
        for (size_t i = 0; i < channels_.size(); ++i)
            old[i] = Release(channels_[i]);
    } else {
        old[0] = Release(channels_[static_cast<size_t>(channel)]);
    }
}

bool Mixer::Playing(int channel) const
{
    if (!Valid(channel))
        return false;
    std::lock_guard lock(mutex_);
    return channels_[static_cast<size_t>(channel)].state != State::Idle;
}

// Copies whole runs up to the sound's end and wraps to frame 0 when looping: with 100 frames,
// position 90 and 20 frames asked, it adds 10, wraps, then adds 10 more. Each sample is scaled by
// volume/128 in 32-bit arithmetic, so a sample of 1000 at volume 64 adds 500.
void Mixer::AddSamples(Channel& channel, int frames)
{
    const Decoded& sound = *channel.samples;
    const size_t total = sound.Frames();
    const bool mono = sound.channels == 1;
    int32_t* sum = sum_.data();
    const int volume = channel.volume;
    int done = 0;
    while (done < frames) {
        if (channel.position >= total) {
            if (!channel.loop)
                break;
            channel.position = 0;
        }
        const size_t take = std::min(static_cast<size_t>(frames - done), total - channel.position);
        int32_t* to = sum + static_cast<size_t>(done) * kOutChannels;
        if (mono) {
            // Each sample scaled once and added to both sides, as a frame
            // holding it twice would be.
            const int16_t* from = sound.samples.data() + channel.position;
            for (size_t i = 0; i < take; ++i) {
                const int32_t scaled = static_cast<int32_t>(from[i]) * volume / kMaxVolume;
                to[2 * i] += scaled;
                to[2 * i + 1] += scaled;
            }
        } else {
            const int16_t* from = sound.samples.data() + channel.position * kOutChannels;
            for (size_t i = 0; i < take * kOutChannels; ++i)
                to[i] += static_cast<int32_t>(from[i]) * volume / kMaxVolume;
        }
        channel.position += take;
        done += static_cast<int>(take);
    }
    // A sound that played its last frame is over now, not a buffer later.
    if (!channel.loop && channel.position >= total)
        channel.state = State::Idle;
}

void Mixer::AddSource(Channel& channel, int frames)
{
    // The byte count of a stereo 16-bit block: 1024 frames ask for 4096 bytes. Only the bytes the
    // source reports as sound are added; a negative or oversized count is clamped to 0..bytes.
    const int bytes = frames * kOutChannels * static_cast<int>(sizeof(int16_t));
    const int got = channel.source->Fill(reinterpret_cast<uint8_t*>(sourceBuffer_.data()), bytes);
    const size_t samples = static_cast<size_t>(std::clamp(got, 0, bytes)) / sizeof(int16_t);
    const int volume = channel.volume;
    for (size_t i = 0; i < samples; ++i)
        sum_[i] += static_cast<int32_t>(sourceBuffer_[i]) * volume / kMaxVolume;
    // A short fill alone does not end the channel; it goes Idle only once the source also reports
    // that it has ended.
    if (got < bytes && channel.source->Ended())
        channel.state = State::Idle;
}

void Mixer::Mix(int16_t* out, int frames)
{
    if (!out || frames <= 0)
        return;
    std::lock_guard lock(mutex_);
    while (frames > 0) {
        // A request longer than the sum buffer is mixed in pieces: 2500 frames are done as 1024,
        // 1024 and 452.
        const int block = std::min(frames, kBlockFrames);
        const size_t samples = static_cast<size_t>(block) * kOutChannels;
        std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(samples), 0);
        for (Channel& c : channels_) {
            if (c.state != State::Playing)
                continue;
            if (c.samples)
                AddSamples(c, block);
            else if (c.source)
                AddSource(c, block);
        }
        for (size_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(std::clamp(sum_[i], int32_t{INT16_MIN}, int32_t{INT16_MAX}));
        out += samples;
        frames -= block;
    }
}
