// The guarded byte-code file of the description script: our own header
// (magic word, payload length, CRC-32 of the payload, hash of the script
// text) in front of the script library's byte code, so that damaged, cut or
// stale byte code is refused before the library ever sees it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace GF::Eng {

class CByteCodeFile {
public:
    static constexpr uint32_t kMagic = 0x31434250;  // "PBC1" in file order
    static constexpr size_t kHeaderSize = 20;

    // What Unwrap found: the payload (a view into the file's bytes) or the
    // reason the file was refused.
    struct Result {
        std::span<const uint8_t> payload;
        const char* error = nullptr;

        explicit operator bool() const { return error == nullptr; }
    };

    // 64-bit FNV-1a of the script text: byte code made from another text is
    // stale.
    static uint64_t HashScript(std::string_view text);

    // Header + payload, ready to be written.
    static std::vector<uint8_t> Wrap(std::span<const uint8_t> payload, uint64_t scriptHash);

    // Checks the header against the file's own bytes. With checkScript set,
    // byte code made from a script of another hash is refused as stale.
    static Result Unwrap(std::span<const uint8_t> file, bool checkScript, uint64_t scriptHash);
};

}  // namespace GF::Eng
