/*
 * Reads and writes fixed-size integers and floats byte by byte in a chosen order. Lengths take
 * seven bits per byte, low bits first, with the top bit meaning that more bytes follow. A string
 * is such a length followed by its bytes; UTF-16 strings are stored as big-endian units. Every
 * reader first zeroes or clears its output, logs the reason and returns false on a short read or a
 * bad length. Writers return false when the stream takes fewer bytes than they gave.
 */
#include "framework/core/DataEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/Log.h"

namespace GF {

namespace {

// Strings whose length the stream cannot vouch for are read in chunks of
// this size, so that a bogus length fails at the end of the data instead of
// allocating its full size up front.
constexpr size_t kChunk = 64 * 1024;

// Lengths above 32 bits cannot be written with fewer than 5 bytes, and 5
// bytes carry at most 35 bits: a sixth byte is never valid.
constexpr int kMaxLengthBytes = 5;

bool Fits(const CInputStream& in, uint64_t bytes)
{
    // When the stream cannot tell what is left, the length is accepted and the reads themselves
    // find the end.
    const size_t remaining = in.Remaining();
    return remaining == CInputStream::kUnknown || bytes <= remaining;
}

bool WriteAll(COutputStream& out, const void* data, size_t count)
{
    return out.Write(data, count) == count;
}

}  // namespace

bool ReadExact(CInputStream& in, void* buffer, size_t count)
{
    const size_t got = in.Read(buffer, count);
    if (got != count) {
        LogLine("Data stream: read %zu of %zu bytes", got, count);
        return false;
    }
    return true;
}

bool ReadByte(CInputStream& in, uint8_t& out)
{
    out = 0;
    return ReadExact(in, &out, 1);
}

bool ReadInt32BE(CInputStream& in, int32_t& out)
{
    out = 0;
    uint8_t b[4];
    if (!ReadExact(in, b, 4))
        return false;
    // The first byte is the most significant: 00 00 01 02 gives 258.
    out = static_cast<int32_t>((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]);
    return true;
}

bool ReadInt16BE(CInputStream& in, int16_t& out)
{
    out = 0;
    uint8_t b[2];
    if (!ReadExact(in, b, 2))
        return false;
    out = static_cast<int16_t>((uint16_t(b[0]) << 8) | b[1]);
    return true;
}

bool ReadInt32LE(CInputStream& in, int32_t& out)
{
    out = 0;
    uint8_t b[4];
    if (!ReadExact(in, b, 4))
        return false;
    // The last byte is the most significant: 02 01 00 00 gives 258.
    out = static_cast<int32_t>((uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | b[0]);
    return true;
}

bool ReadInt16LE(CInputStream& in, int16_t& out)
{
    out = 0;
    uint8_t b[2];
    if (!ReadExact(in, b, 2))
        return false;
    out = static_cast<int16_t>((uint16_t(b[1]) << 8) | b[0]);
    return true;
}

bool ReadFloatLE(CInputStream& in, float& out)
{
    out = 0.0f;
    int32_t bits = 0;
    if (!ReadInt32LE(in, bits))
        return false;
    // bit_cast keeps the stored bits exactly, with no numeric conversion.
    out = std::bit_cast<float>(bits);
    return true;
}

bool ReadLength7Bit(CInputStream& in, uint32_t& out)
{
    out = 0;
    uint64_t value = 0;
    for (int i = 0; i < kMaxLengthBytes; ++i) {
        uint8_t byte = 0;
        if (in.Read(&byte, 1) != 1) {
            LogLine("Data stream: the data ends inside a length");
            return false;
        }
        // Each byte adds seven bits above the earlier ones: 0xAC then 0x02 gives 44 + 2*128 = 300.
        value |= uint64_t(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            // The fifth byte can carry bits above bit 31, so the sum is held in 64 bits and
            // checked here.
            if (value > std::numeric_limits<uint32_t>::max()) {
                LogLine("Data stream: length does not fit in 32 bits");
                return false;
            }
            out = static_cast<uint32_t>(value);
            return true;
        }
    }
    // Reached only when five bytes in a row all have their top bit set.
    LogLine("Data stream: length longer than %d bytes", kMaxLengthBytes);
    return false;
}

bool ReadString(CInputStream& in, std::string& out)
{
    out.clear();
    uint32_t length = 0;
    if (!ReadLength7Bit(in, length))
        return false;
    if (!Fits(in, length)) {
        LogLine("Data stream: string of %u bytes beyond the end of the data", length);
        return false;
    }
    std::string text;
    // The string grows only as data actually arrives: a length of 150000 is read as 65536, 65536
    // and 18928 bytes.
    while (text.size() < length) {
        const size_t part = std::min<size_t>(kChunk, length - text.size());
        const size_t at = text.size();
        text.resize(at + part);
        if (!ReadExact(in, text.data() + at, part))
            return false;
    }
    out = std::move(text);
    return true;
}

bool ReadWString(CInputStream& in, std::u16string& out)
{
    out.clear();
    uint32_t length = 0;
    if (!ReadLength7Bit(in, length))
        return false;
    // Doubling in 64 bits keeps a length near 2^32 from wrapping before the check.
    if (!Fits(in, uint64_t(length) * 2)) {
        LogLine("Data stream: string of %u units beyond the end of the data", length);
        return false;
    }
    std::u16string text;
    uint8_t buffer[8192];
    size_t left = length;
    while (left > 0) {
        // Up to 4096 units per pass through the fixed buffer.
        const size_t units = std::min(left, sizeof(buffer) / 2);
        if (!ReadExact(in, buffer, units * 2))
            return false;
        for (size_t i = 0; i < units; ++i)
            text += static_cast<char16_t>((uint16_t(buffer[2 * i]) << 8) | buffer[2 * i + 1]);
        left -= units;
    }
    out = std::move(text);
    return true;
}

bool WriteInt32BE(COutputStream& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    return WriteAll(out, b, 4);
}

bool WriteInt16BE(COutputStream& out, int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
    return WriteAll(out, b, 2);
}

bool WriteInt32LE(COutputStream& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return WriteAll(out, b, 4);
}

bool WriteInt16LE(COutputStream& out, int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return WriteAll(out, b, 2);
}

bool WriteFloatLE(COutputStream& out, float value)
{
    return WriteInt32LE(out, std::bit_cast<int32_t>(value));
}

bool WriteLength7Bit(COutputStream& out, uint32_t value)
{
    uint8_t bytes[kMaxLengthBytes];
    size_t n = 0;
    // Writes the low seven bits first, setting the top bit while more remain: 300 becomes 0xAC
    // 0x02. Even UINT32_MAX needs only five bytes.
    while (value >= 0x80) {
        bytes[n++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    bytes[n++] = static_cast<uint8_t>(value);
    return WriteAll(out, bytes, n);
}

bool WriteString(COutputStream& out, std::string_view value)
{
    // A size above 32 bits is refused before anything is written.
    if (value.size() > std::numeric_limits<uint32_t>::max())
        return false;
    // The && means the bytes are written only after the length has been written in full.
    return WriteLength7Bit(out, static_cast<uint32_t>(value.size())) && WriteAll(out, value.data(), value.size());
}

bool WriteWString(COutputStream& out, std::u16string_view value)
{
    if (value.size() > std::numeric_limits<uint32_t>::max())
        return false;
    if (!WriteLength7Bit(out, static_cast<uint32_t>(value.size())))
        return false;
    std::string bytes;
    bytes.reserve(value.size() * 2);
    // The high byte is written first, matching what ReadWString expects.
    for (char16_t c : value) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return WriteAll(out, bytes.data(), bytes.size());
}

}  // namespace GF
