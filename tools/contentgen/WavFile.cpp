/*
 * Encodes float samples as a mono 16-bit PCM RIFF/WAVE image with a fixed 44-byte header, and
 * decodes that same layout back to floats. Little-endian put and get helpers do all byte order
 * work. Decode walks the chunks from offset 12, needs a "fmt " chunk before "data", and stops at
 * the first "data" chunk.
 */
#include "tools/contentgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace WavFile {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// p[3] is widened before the 24-bit shift so a high byte of 0x80 or more never shifts into the
// sign bit of int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr int16_t ToPcm(float sample)
{
    const float clipped = std::clamp(sample, -1.0f, 1.0f);
    // Rounds half away from zero: 0.5 gives 16383.5 + 0.5 = 16384, and -1 gives -32767.5, which
    // truncates to -32767, so -32768 is never written.
    return static_cast<int16_t>(clipped * 32767.0f + (clipped >= 0 ? 0.5f : -0.5f));
}

}  // namespace

std::vector<uint8_t> Encode(const std::vector<float>& samples, int rate)
{
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4) plus the fmt chunk (24)
    // plus the data header (8) makes 36.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(rate));
    // Byte rate is rate times the 2-byte block, e.g. 22050 Hz gives 44100.
    PutU32(out, static_cast<uint32_t>(rate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (float sample : samples)
        PutU16(out, static_cast<uint16_t>(ToPcm(sample)));
    return out;
}

bool Decode(const std::vector<uint8_t>& bytes, int rate, std::vector<float>& samples, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    // A chunk header needs 8 bytes; the check at the loop's end keeps `at` from passing the size,
    // so this subtraction cannot wrap.
    while (bytes.size() - at >= 8) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = U32(chunk + 4);
        // Compared by subtraction so a huge declared size cannot overflow `at + 8 + size`.
        if (size > bytes.size() - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Body offsets: format tag at 0, channel count at 2, rate at 4, bits per sample at 14.
            if (size < 16 || U16(body) != 1 || U16(body + 2) != 1 || U16(body + 14) != 16) {
                error = "only mono 16-bit PCM is taken";
                return false;
            }
            if (U32(body + 4) != static_cast<uint32_t>(rate)) {
                error = "the rate is " + std::to_string(U32(body + 4)) + " Hz, not " + std::to_string(rate) + " Hz";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the samples come before their format";
                return false;
            }
            // An odd data size drops its last byte.
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float>(static_cast<int16_t>(U16(body + 2 * i))) / 32767.0f;
            return true;
        }
        // Chunks are padded to even length, so a 5-byte chunk advances 14 bytes.
        at += 8 + size + (size & 1);
        if (at > bytes.size())
            break;
    }
    error = "no samples in the file";
    return false;
}

}  // namespace WavFile
