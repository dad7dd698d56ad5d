/*
 * Builds and checks the 36-byte header: Wrap writes the magic, payload length, CRC-32 and the
 * three stamp hashes, all little-endian, then the payload. CheckHeader tests the fields in a fixed
 * order and stops at the first failure. Unwrap adds the checksum and returns the payload as a
 * view.
 */
#include "framework/resources/ByteCodeFile.h"

#include <algorithm>

#include "framework/core/Crc32.h"

namespace GF::Eng {

namespace {

// Least significant byte first on any host: 0x11223344 is stored as 44 33 22 11.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Low word first, matching GetU64, which reads p and then p + 4.
void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}

uint64_t GetU64(const uint8_t* p)
{
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

}  // namespace

uint64_t CByteCodeFile::HashScript(std::string_view text)
{
    // FNV-1a: xor in each byte, then multiply by the prime, wrapping mod 2^64.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<uint8_t> CByteCodeFile::Wrap(std::span<const uint8_t> payload, const Stamp& stamp)
{
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + payload.size());
    PutU32(out, kMagic);
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU32(out, Crc32(payload));
    PutU64(out, stamp.script);
    PutU64(out, stamp.library);
    PutU64(out, stamp.interface);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

const char* CByteCodeFile::CheckHeader(std::span<const uint8_t> header, uint64_t fileSize, const Stamp& expected,
                                       bool checkScript)
{
    // Both sizes are checked, because a full header span does not prove the file is that long.
    if (header.size() < kHeaderSize || fileSize < kHeaderSize)
        return "byte code shorter than its header";
    const uint8_t* p = header.data();
    if (GetU32(p) != kMagic)
        return "byte code without its header";
    const uint32_t length = GetU32(p + 4);
    // Field offsets are length 4, CRC 8, script 12, library 20 and interface 28. An empty payload
    // is refused, and a 100-byte file must claim 64.
    if (length == 0 || length != fileSize - kHeaderSize)
        return "byte code length does not match its header";
    if (GetU64(p + 20) != expected.library)
        return "byte code was made by another build of the script library";
    if (GetU64(p + 28) != expected.interface)
        return "byte code was made for another script interface";
    // The script hash is tested last, and only on request.
    if (checkScript && GetU64(p + 12) != expected.script)
        return "byte code was made from another script";
    return nullptr;
}

CByteCodeFile::Result CByteCodeFile::Unwrap(std::span<const uint8_t> file, const Stamp& expected, bool checkScript)
{
    Result result;
    // At most kHeaderSize bytes are passed, so a short file fails CheckHeader's size test instead
    // of a call to first() beyond the end.
    if (const char* error = CheckHeader(file.first(std::min(file.size(), kHeaderSize)), file.size(), expected,
                                        checkScript)) {
        result.error = error;
        return result;
    }
    // CheckHeader proved that the length equals file.size() - kHeaderSize, so this subspan stays
    // in bounds.
    const auto payload = file.subspan(kHeaderSize, GetU32(file.data() + 4));
    if (Crc32(payload) != GetU32(file.data() + 8)) {
        result.error = "byte code checksum does not match";
        return result;
    }
    // The payload points into file and is usable only while the caller's bytes live.
    result.payload = payload;
    return result;
}

}  // namespace GF::Eng
