#include "framework/resources/ByteCodeFile.h"

#include "framework/core/Crc32.h"

namespace GF::Eng {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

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

CByteCodeFile::Result CByteCodeFile::Unwrap(std::span<const uint8_t> file, const Stamp& expected, bool checkScript)
{
    Result result;
    if (file.size() < kHeaderSize) {
        result.error = "byte code shorter than its header";
        return result;
    }
    const uint8_t* p = file.data();
    if (GetU32(p) != kMagic) {
        result.error = "byte code without its header";
        return result;
    }
    const uint32_t length = GetU32(p + 4);
    if (length == 0 || length != file.size() - kHeaderSize) {
        result.error = "byte code length does not match its header";
        return result;
    }
    const auto payload = file.subspan(kHeaderSize, length);
    if (Crc32(payload) != GetU32(p + 8)) {
        result.error = "byte code checksum does not match";
        return result;
    }
    if (GetU64(p + 20) != expected.library) {
        result.error = "byte code was made by another build of the script library";
        return result;
    }
    if (GetU64(p + 28) != expected.interface) {
        result.error = "byte code was made for another script interface";
        return result;
    }
    if (checkScript && GetU64(p + 12) != expected.script) {
        result.error = "byte code was made from another script";
        return result;
    }
    result.payload = payload;
    return result;
}

}  // namespace GF::Eng
