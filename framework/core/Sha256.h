// GF::Sha256: the SHA-256 digest of a block of bytes, for files the program
// must know to be the very ones its build made (the installed script byte
// code): a checksum tells damage, this tells another file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace GF {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::span<const uint8_t> bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const Sha256Digest& digest);

}  // namespace GF
