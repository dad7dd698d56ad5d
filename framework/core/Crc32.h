// GF::Crc32: the CRC-32 (zlib's polynomial) of a block of bytes, the
// checksum of the program's own files (script byte code, the game's block of
// the save file).
#pragma once

#include <cstdint>
#include <span>

namespace GF {

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace GF
