#pragma once

#include <cstring>
#include <new>
#include <string>

namespace GF::Eng {

// A copy of a std::string that may sit at less than its alignment (the
// script library places a script's string values on its stack at 4-byte
// alignment, where a std::string may not be used in place). The bytes of the
// object are first copied to aligned storage, and the characters, which any
// alignment serves, are copied from there. Null gives an empty string.
inline std::string CopyUnalignedString(const void* raw)
{
    if (!raw)
        return {};
    alignas(std::string) unsigned char aligned[sizeof(std::string)];
    std::memcpy(aligned, raw, sizeof(std::string));
    const auto* view = std::launder(reinterpret_cast<const std::string*>(aligned));
    // The character pointer still addresses the original object's buffer
    // (or the heap): the characters are read from there.
    return std::string(view->data(), view->size());
}

} // namespace GF::Eng
