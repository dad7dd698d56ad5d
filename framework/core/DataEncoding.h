// The encodings shared by every binary file of the program, over the byte
// streams:
//   big-endian int32/int16   most significant byte first (save file, fonts)
//   little-endian int32/int16/float   least significant first (level,
//                            object and recipe files)
//   length                   unsigned, 7-bit groups, least significant
//                            first, top bit set when another byte follows;
//                            at most 5 bytes for 32 bits
//   narrow string            length in bytes, then the bytes
//   wide string              length in 16-bit units, then each unit high
//                            byte first
// Every reader returns false when the data ends early or is malformed; the
// output is then left empty or zero. Nothing is allocated for a length the
// remaining data cannot hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"

namespace GF {

// Reads exactly `count` bytes; false (and a log line) on a short read.
bool ReadExact(CInputStream& in, void* buffer, size_t count);

bool ReadInt32BE(CInputStream& in, int32_t& out);
bool ReadInt16BE(CInputStream& in, int16_t& out);
bool ReadInt32LE(CInputStream& in, int32_t& out);
bool ReadInt16LE(CInputStream& in, int16_t& out);
bool ReadFloatLE(CInputStream& in, float& out);
bool ReadByte(CInputStream& in, uint8_t& out);

// At most 5 bytes; a fifth byte with its top bit set or with bits that do
// not fit in 32 bits is malformed.
bool ReadLength7Bit(CInputStream& in, uint32_t& out);
bool ReadString(CInputStream& in, std::string& out);
bool ReadWString(CInputStream& in, std::u16string& out);

// Writers return true when every byte was written.
bool WriteInt32BE(COutputStream& out, int32_t value);
bool WriteInt16BE(COutputStream& out, int16_t value);
bool WriteInt32LE(COutputStream& out, int32_t value);
bool WriteInt16LE(COutputStream& out, int16_t value);
bool WriteFloatLE(COutputStream& out, float value);
bool WriteLength7Bit(COutputStream& out, uint32_t value);
bool WriteString(COutputStream& out, std::string_view value);
bool WriteWString(COutputStream& out, std::u16string_view value);

}  // namespace GF
