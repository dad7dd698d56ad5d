// The guarded byte-code file of the description script: our own header in
// front of the script library's byte code. It records a CRC-32 of the
// payload, a hash of the script text it came from, the script library that
// made it and the interface the game registered with that library, so that
// damaged, cut, stale or foreign byte code (another script, another library
// build, another set of registered methods) is refused before the library
// ever sees it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace GF::Eng {

class CByteCodeFile {
public:
    static constexpr uint32_t kMagic = 0x32434250;  // "PBC2" in file order
    // Magic, payload length, CRC-32, then the three hashes of the stamp.
    static constexpr size_t kHeaderSize = 36;

    // What the byte code was made from and for.
    struct Stamp {
        uint64_t script = 0;     // HashScript of the script text
        uint64_t library = 0;    // the script library's version and options
        uint64_t interface = 0;  // every type and function registered with it
    };

    // What Unwrap found: the payload (a view into the file's bytes) or the
    // reason the file was refused.
    struct Result {
        std::span<const uint8_t> payload;
        const char* error = nullptr;

        explicit operator bool() const { return error == nullptr; }
    };

    // 64-bit FNV-1a of the script text: byte code made from another text is
    // stale. Also the hash of the stamp's other texts.
    static uint64_t HashScript(std::string_view text);

    // Header + payload, ready to be written.
    static std::vector<uint8_t> Wrap(std::span<const uint8_t> payload, const Stamp& stamp);

    // Checks the header against the file's own bytes and against `expected`:
    // the library and the interface always, the script only when
    // checkScript is set (byte code shipped without its script).
    static Result Unwrap(std::span<const uint8_t> file, const Stamp& expected, bool checkScript);

    // Checks a header alone (kHeaderSize bytes) against the size of its
    // file and against `expected`, as Unwrap does, all but the checksum: a
    // file can be refused before it is read whole. The reason, or null.
    static const char* CheckHeader(std::span<const uint8_t> header, uint64_t fileSize, const Stamp& expected,
                                   bool checkScript);
};

}  // namespace GF::Eng
