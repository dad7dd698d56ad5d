// Compiles the game's particle effects from their readable source
// (content/particles/effects.json) into ".fgp" files: the memory image of
// the effect header followed by the emitter segments, bounce lines and guide
// points, byte for byte as the game reads them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/contentgen/JsonSource.h"

class EffectBuilder {
public:
    struct Effect {
        std::string name;  // "star_show" -> "Particle/star_show.fgp"
        std::vector<uint8_t> bytes;
    };

    // Every effect of the source; `textures` are the pack's texture names in
    // number order (an effect names its texture, the file stores its number
    // + 8). False with file, line and field in `error`.
    static bool build(const JsonSource& source, const std::vector<std::string>& textures, std::vector<Effect>& out,
                      std::string& error);
};
