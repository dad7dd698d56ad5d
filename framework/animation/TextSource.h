// The text-table look-up used by animations to set a text part by key. The
// resource layer installs it once the text table exists; until then every
// key gives the empty text.
#pragma once

#include <string>

namespace GF {

using TextLookupFunction = const char16_t* (*)(const std::string& key);

// Installs the look-up (null restores the empty default).
void SetTextLookup(TextLookupFunction lookup);
// The text of `key`; never null.
const char16_t* LookupText(const std::string& key);

}  // namespace GF
