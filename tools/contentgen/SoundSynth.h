// Synthesises the sample sounds (menu click, hover tick, ding, a two-second
// music loop) and encodes them as Ogg Vorbis, identically on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SoundSynth {
public:
    static constexpr int kRate = 22050;

    // Mono samples in -1..1 for a registered sound name; false for a name
    // without a recipe.
    static bool synthesise(const std::string& name, std::vector<float>& samples);

    // Ogg Vorbis file of mono samples at kRate (fixed stream serial number).
    static bool encodeVorbis(const std::vector<float>& samples, std::vector<uint8_t>& out, std::string& error);
};
