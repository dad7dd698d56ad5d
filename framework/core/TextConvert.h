// Conversions between 16-bit text (UTF-16) and UTF-8, used at the edges:
// file names, the log and the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace GF {

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace GF
