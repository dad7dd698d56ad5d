/*
 * Lays out a particle-system description as a fixed 128-byte little-endian record and defines
 * three sample systems. serialise writes each field at a fixed offset, writing floats by their
 * IEEE bit pattern. samples returns the systems in an order that gives them their numbers 0 to 2.
 */
#include "tools/contentgen/ParticleFile.h"

#include <cstring>

namespace {

// Writes least significant byte first. For example, 0x01020304 becomes the bytes 04 03 02 01 at
// `at` through `at + 3`.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// memcpy copies the float's bit pattern unchanged. For example, 1.0f is written as 00 00 80 3F.
void putF32(std::vector<uint8_t>& out, size_t at, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    putU32(out, at, v);
}

}  // namespace

std::vector<uint8_t> ParticleFile::serialise() const
{
    // The vector starts zeroed, so offset 0, the pad bytes 29 to 31 and any unset byte stay 0.
    std::vector<uint8_t> out(kSize, 0);
    putU32(out, 0, 0);  // sprite: supplied by the loader
    putU32(out, 4, static_cast<uint32_t>(emission));
    putF32(out, 8, lifetime);
    putF32(out, 12, particleLifeMin);
    putF32(out, 16, particleLifeMax);
    putF32(out, 20, direction);
    putF32(out, 24, spread);
    // The flag takes one byte at 28. The next float starts at 32, keeping the 4-byte alignment.
    out[28] = relative ? 1 : 0;
    putF32(out, 32, speedMin);
    putF32(out, 36, speedMax);
    putF32(out, 40, gravityMin);
    putF32(out, 44, gravityMax);
    putF32(out, 48, radialMin);
    putF32(out, 52, radialMax);
    putF32(out, 56, tangentialMin);
    putF32(out, 60, tangentialMax);
    putF32(out, 64, sizeStart);
    putF32(out, 68, sizeEnd);
    putF32(out, 72, sizeVariation);
    putF32(out, 76, spinStart);
    putF32(out, 80, spinEnd);
    putF32(out, 84, spinVariation);
    // Each colour takes four floats: start at 88 to 103, end at 104 to 119. The two variations
    // then end exactly at byte 127.
    for (int i = 0; i < 4; ++i) {
        putF32(out, 88 + 4 * i, colourStart[i]);
        putF32(out, 104 + 4 * i, colourEnd[i]);
    }
    putF32(out, 120, colourVariation);
    putF32(out, 124, alphaVariation);
    return out;
}

std::vector<ParticleFile> ParticleFile::samples()
{
    std::vector<ParticleFile> list;

    // Each system's number is its position in the list, so the push order must not change.
    ParticleFile sparkle;  // 0: golden sparks bursting round the emitter
    sparkle.emission = 40;
    sparkle.lifetime = -1.0f;
    sparkle.particleLifeMin = 0.4f;
    sparkle.particleLifeMax = 0.9f;
    // 6.2831855 is 2π, so sparks leave in every direction.
    sparkle.spread = 6.2831855f;
    sparkle.speedMin = 1.0f;
    sparkle.speedMax = 3.0f;
    sparkle.gravityMin = 2.0f;
    sparkle.gravityMax = 4.0f;
    sparkle.sizeStart = 0.8f;
    sparkle.sizeEnd = 0.1f;
    sparkle.sizeVariation = 0.3f;
    sparkle.spinStart = 2.0f;
    sparkle.spinEnd = 0.0f;
    sparkle.colourStart = {1.0f, 0.9f, 0.4f, 1.0f};
    sparkle.colourEnd = {1.0f, 0.5f, 0.1f, 0.0f};
    sparkle.colourVariation = 0.1f;
    list.push_back(sparkle);

    ParticleFile steam;  // 1: slow grey puffs rising
    steam.emission = 12;
    steam.lifetime = -1.0f;
    steam.particleLifeMin = 1.0f;
    steam.particleLifeMax = 1.8f;
    steam.direction = 0.0f;
    steam.spread = 0.5f;
    steam.speedMin = 0.3f;
    steam.speedMax = 0.7f;
    steam.gravityMin = -1.0f;
    steam.gravityMax = -0.5f;
    steam.tangentialMin = -0.5f;
    steam.tangentialMax = 0.5f;
    steam.sizeStart = 0.5f;
    steam.sizeEnd = 1.6f;
    steam.sizeVariation = 0.2f;
    steam.colourStart = {0.9f, 0.9f, 0.9f, 0.6f};
    steam.colourEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    steam.alphaVariation = 0.2f;
    list.push_back(steam);

    ParticleFile confetti;  // 2: coloured stars falling for two seconds
    confetti.emission = 60;
    // A lifetime of 2 stops emission after two seconds. The other two systems use -1, which emits
    // for ever.
    confetti.lifetime = 2.0f;
    confetti.particleLifeMin = 2.0f;
    confetti.particleLifeMax = 3.0f;
    // π turns the direction from up to straight down.
    confetti.direction = 3.1415927f;
    confetti.spread = 1.2f;
    confetti.speedMin = 1.0f;
    confetti.speedMax = 2.5f;
    confetti.gravityMin = 3.0f;
    confetti.gravityMax = 6.0f;
    confetti.sizeStart = 0.6f;
    confetti.sizeEnd = 0.6f;
    confetti.spinStart = -3.0f;
    confetti.spinEnd = 3.0f;
    confetti.spinVariation = 1.0f;
    confetti.colourStart = {0.9f, 0.3f, 0.3f, 1.0f};
    confetti.colourEnd = {0.3f, 0.5f, 0.9f, 0.8f};
    confetti.colourVariation = 0.8f;
    list.push_back(confetti);

    return list;
}
