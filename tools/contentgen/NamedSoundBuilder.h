// Makes the sounds that the game plays by name only ("Sound/<name>.ogg"):
// spoken phrases synthesised with espeak-ng and ambient sounds synthesised
// by recipe, from their source content/sound/sounds.json.
#pragma once

#include <string>
#include <vector>

#include "tools/contentgen/JsonSource.h"

class NamedSoundBuilder {
public:
    struct Sound {
        std::string name;
        std::vector<float> samples;  // mono, SoundSynth::kRate
    };

    static bool build(const JsonSource& source, std::vector<Sound>& out, std::string& error);
};
