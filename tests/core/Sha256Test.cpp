/*
 * Hashes generated byte runs of chosen lengths and compares each hex digest with a fixed expected
 * string, plus one three-byte text input.
 */
#include "framework/core/Sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Digests from another implementation, of lengths on each side of the
// block's end and of the room the length needs in the last block.
TEST(Sha256, DigestsMatchTheStandardOnEveryKindOfLastBlock)
{
    struct Case {
        size_t size;
        const char* hex;
    };
    // SHA-256 pads with one 0x80 byte and an 8-byte length. So 55 bytes still fit one 64-byte
    // block while 56 spill into a second. The lengths 63, 64 and 65 sit on the block's end, and
    // 119 and 120 repeat the 55/56 split one block later.
    const Case cases[] = {
        {0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {3, "6ab0dba1f4f1dfbb37b4f9eeb092c09fca4900ad32bdcd147d8dde35d6c87c35"},
        {55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {65, "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
        {119, "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
        {120, "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
        {1000, "1e9bc38cbf860b9ec31918b065f9b52476c549a782e0e7990bed8ce3868d2371"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.size);
        for (size_t i = 0; i < c.size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        EXPECT_EQ(GF::Sha256Hex(GF::Sha256(bytes)), c.hex) << c.size << " bytes";
    }
    const std::string abc = "abc";
    EXPECT_EQ(GF::Sha256Hex(GF::Sha256({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()})),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
