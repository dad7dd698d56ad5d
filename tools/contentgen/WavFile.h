// Reads and writes the recorded speech kept in the content sources: mono
// 16-bit PCM WAV files at the content's sound rate. The reader takes only
// that one layout and checks every size against the file before using it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace WavFile {

// The RIFF/WAVE bytes of `samples` (mono, -1..1, clipped) at `rate` Hz.
std::vector<uint8_t> Encode(const std::vector<float>& samples, int rate);

// The samples of a mono 16-bit PCM WAV file at `rate` Hz; false with a
// reason for anything else (another layout, a cut or oversized chunk).
bool Decode(const std::vector<uint8_t>& bytes, int rate, std::vector<float>& samples, std::string& error);

}  // namespace WavFile
