// The process-wide property store: narrow names mapped to 16-bit text
// values, through which subsystems hand each other settings, names, switches
// and results. Also keeps the size of the virtual screen.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/RefCount.h"

namespace GF {

class CGameProperties : public CRefCount {
public:
    // The value's leading decimal integer (after blanks, with an optional
    // sign), clamped to the int range; 0 when the name is missing or the text
    // does not start with a number.
    int GetInt(const std::string& name) const;
    // A copy of the value; empty when the name is missing (it is not added).
    std::u16string GetString(const std::string& name) const;
    // Stores the value as decimal text.
    void SetInt(const std::string& name, int value);
    void SetString(const std::string& name, std::u16string value);
    // The value for writing; a missing name is added with an empty value.
    std::u16string& Value(const std::string& name);
    bool Contains(const std::string& name) const;

    // Parses text the way GetInt does.
    static int ParseInt(std::u16string_view text);

    // Virtual screen size in pixels; the entry sets 800 × 600 in screen mode 1.
    int virtualWidth = 640;
    int virtualHeight = 480;

private:
    std::unordered_map<std::string, std::u16string> m_values;
};

}  // namespace GF
