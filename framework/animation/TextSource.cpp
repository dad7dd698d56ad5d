/*
 * A single global pointer holds the look-up. LookupText turns a missing look-up or a null answer
 * into the empty text.
 */
#include "framework/animation/TextSource.h"

namespace GF {

namespace {
TextLookupFunction g_lookup = nullptr;
}

void SetTextLookup(TextLookupFunction lookup)
{
    g_lookup = lookup;
}

const char16_t* LookupText(const std::string& key)
{
    const char16_t* text = g_lookup ? g_lookup(key) : nullptr;
    return text ? text : u"";
}

}  // namespace GF
