// Conversions between 16-bit text (UTF-16) and UTF-8, used at the edges:
// file names, the log and the platform layer; and whole numbers as 16-bit
// text for what the screens show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace GF {

// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Decimal digits, with a leading '-' for a negative value ("-42").
std::u16string IntToUtf16(int64_t value);

}  // namespace GF
