/*
 * Keeps named game properties as UTF-16 text in a map keyed by narrow names. SetInt stores numbers
 * as text, and each GetInt parses them back with ParseInt. Reading a missing name gives 0 or an
 * empty string and adds nothing. Value, by contrast, inserts an empty entry when the name is
 * absent.
 */
#include "framework/core/GameProperties.h"

#include <climits>
#include <cstdint>

#include "framework/core/TextConvert.h"

namespace GF {

int CGameProperties::ParseInt(std::u16string_view text)
{
    size_t i = 0;
    // Blanks are space and the control characters tab through carriage return.
    auto isBlank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulates in 64 bits and saturates at the int range, as a 32-bit
    // wcstol does on overflow.
    int64_t value = 0;
    // Parsing stops at the first non-digit, so "12ab" gives 12 and text with no digits gives 0.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Capping at INT_MAX + 1 keeps long digit strings from overflowing 64 bits, while
        // "-2147483648" still comes out as INT_MIN exactly.
        if (value > int64_t(INT_MAX) + 1)
            value = int64_t(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    // For example, "3000000000" caps at 2147483648 and returns INT_MAX, and "-3000000000" returns
    // INT_MIN.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int CGameProperties::GetInt(const std::string& name) const
{
    auto it = m_values.find(name);
    // A missing name reads as 0, the same as a stored value with no digits.
    return it == m_values.end() ? 0 : ParseInt(it->second);
}

std::u16string CGameProperties::GetString(const std::string& name) const
{
    auto it = m_values.find(name);
    return it == m_values.end() ? std::u16string() : it->second;
}

void CGameProperties::SetInt(const std::string& name, int value)
{
    m_values[name] = IntToUtf16(value);
}

void CGameProperties::SetString(const std::string& name, std::u16string value)
{
    m_values[name] = std::move(value);
}

std::u16string& CGameProperties::Value(const std::string& name)
{
    // An unknown name gets an empty entry here, so Contains is true for it afterwards.
    return m_values[name];
}

bool CGameProperties::Contains(const std::string& name) const
{
    return m_values.find(name) != m_values.end();
}

}  // namespace GF
