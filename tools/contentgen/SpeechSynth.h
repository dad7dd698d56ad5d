// Speaks short phrases with espeak-ng into mono samples at the content's
// sound rate, so the game's speech sounds are real spoken words; used to
// record them (contentgen --record-speech), not by the content build.
#pragma once

#include <string>
#include <vector>

class SpeechSynth {
public:
    struct Voice {
        std::string name = "en";  // espeak-ng voice with optional variant ("en+f3")
        int pitch = 50;           // 0..100
        int rate = 160;           // words per minute
    };

    // Speaks `text` (UTF-8); the result is trimmed of leading and trailing
    // silence and normalised to a peak of 0.8. False with a reason when
    // espeak-ng cannot be started or says nothing.
    static bool speak(const std::string& text, const Voice& voice, std::vector<float>& samples, std::string& error);
};
