// The engine's sound loader: any bytes decoded as a sound file (Ogg Vorbis
// or WAV) on the silent driver, then played,
// paused, stopped and freed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Audio.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("PPP_LOG", "/dev/null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Audio* audio = [] {
        auto* a = new Audio();
        a->Open();
        return a;
    }();
    const uint32_t stream = audio->Load(data, size);
    if (stream == 0)
        return 0;
    const uint32_t channel = audio->Play(stream, size % 2 == 0, 50);
    audio->Pause(channel);
    audio->Resume(channel);
    audio->IsPlaying(channel);
    audio->Stop(channel);
    audio->Free(stream);
    return 0;
}
