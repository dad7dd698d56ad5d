// The 128-byte particle-system description of a ".psi" file (little-endian)
// and the sample systems of the content: sparkle, steam and confetti.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ParticleFile {
    int32_t emission = 0;  // particles per second
    float lifetime = -1.0f;  // seconds of emission after firing; -1 = for ever
    float particleLifeMin = 0.0f, particleLifeMax = 0.0f;
    float direction = 0.0f, spread = 0.0f;  // radians; 0 points up
    bool relative = false;
    float speedMin = 0.0f, speedMax = 0.0f;
    float gravityMin = 0.0f, gravityMax = 0.0f;
    float radialMin = 0.0f, radialMax = 0.0f;
    float tangentialMin = 0.0f, tangentialMax = 0.0f;
    float sizeStart = 1.0f, sizeEnd = 1.0f, sizeVariation = 0.0f;
    float spinStart = 0.0f, spinEnd = 0.0f, spinVariation = 0.0f;
    std::array<float, 4> colourStart{1, 1, 1, 1};  // red, green, blue, alpha
    std::array<float, 4> colourEnd{1, 1, 1, 0};
    float colourVariation = 0.0f, alphaVariation = 0.0f;

    static constexpr size_t kSize = 128;

    std::vector<uint8_t> serialise() const;

    // The systems numbered as the description script uses them.
    static std::vector<ParticleFile> samples();
};
