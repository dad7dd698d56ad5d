// Makes the sounds that the game plays by name only ("Sound/<name>.ogg"),
// from their source content/sound/sounds.json: spoken phrases from their
// recordings in content/sound/speech/, and ambient sounds synthesised by
// recipe. The recordings are spoken by espeak-ng once, with
// `contentgen --record-speech`, and kept with the sources (as recorded voices
// are): the voice engine's output is not the same from one machine or run to
// the next, and the content pack must be.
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

    // False with "FILE:LINE: FIELD: reason" for a bad source, and for a
    // phrase whose recording is missing or was spoken from other words or
    // another voice than the source now gives.
    static bool build(const JsonSource& source, std::vector<Sound>& out, std::string& error);

    // Speaks every phrase that has no recording of its current words and
    // voice, writes it beside the source ("speech/<name>.wav", with what it
    // was spoken from in "speech/takes.json") and removes the recordings of
    // phrases the source no longer has; `report` lists each file written.
    static bool recordSpeech(const JsonSource& source, std::string& report, std::string& error);
};
