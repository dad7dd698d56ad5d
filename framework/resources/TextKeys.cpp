/*
 * Keeps a process-wide list of every CTextKey object, added on construction and removed on
 * destruction, and expands each key's pattern into concrete keys. Fill substitutes "{}" with parts
 * in order, and Keys builds every combination of the ranges. FirstMissingTextKey walks all listed
 * keys against a loaded table.
 */
#include "framework/resources/TextKeys.h"

#include <algorithm>

#include "framework/core/EngineLog.h"
#include "framework/resources/TextTable.h"

namespace GF {

namespace {

std::vector<const CTextKey*>& List()
{
    // Never destroyed: listed objects of other sources go at exit in any order.
    static auto* list = new std::vector<const CTextKey*>;
    return *list;
}

}  // namespace

CTextKey::CTextKey(const char* key, ETextNeed need) : m_pattern(key), m_need(need)
{
    List().push_back(this);
}

CTextKey::CTextKey(const char* pattern, std::initializer_list<TextKeyRange> ranges, ETextNeed need)
    : m_pattern(pattern), m_ranges(ranges), m_need(need)
{
    List().push_back(this);
}

CTextKey::~CTextKey()
{
    std::vector<const CTextKey*>& list = List();
    // Removed by identity; the rest of the list keeps its order.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::string CTextKey::Fill(const std::vector<std::string>& parts) const
{
    std::string key;
    size_t part = 0;
    for (size_t i = 0; i < m_pattern.size(); ++i) {
        // A "{}" with no part left stays as text. Example: pattern "a_{}_{}" with parts {"3"}
        // gives "a_3_{}".
        if (m_pattern.compare(i, 2, "{}") == 0 && part < parts.size()) {
            key += parts[part++];
            ++i;
        } else {
            key += m_pattern[i];
        }
    }
    return key;
}

std::string CTextKey::operator()(int number) const
{
    return Fill({std::to_string(number)});
}

std::string CTextKey::operator()(int first, int second) const
{
    return Fill({std::to_string(first), std::to_string(second)});
}

std::string CTextKey::operator()(const std::string& name) const
{
    return Fill({name});
}

std::string CTextKey::operator()(const std::string& name, int number) const
{
    return Fill({name, std::to_string(number)});
}

std::vector<std::string> CTextKey::Keys() const
{
    if (m_need == ETextNeed::ContentNamed)
        return {};
    // Starting from one empty list, a key with no ranges yields a single key, the pattern itself.
    // Ranges {1,7} and {1,2} give 14 keys, from lose_1_1 to lose_7_2. A range whose first value
    // exceeds its last yields no keys at all.
    std::vector<std::vector<std::string>> keys{{}};
    for (const TextKeyRange& range : m_ranges) {
        std::vector<std::vector<std::string>> longer;
        for (const std::vector<std::string>& parts : keys)
            for (int n = range.first; n <= range.last; ++n) {
                longer.push_back(parts);
                longer.back().push_back(std::to_string(n));
            }
        keys = std::move(longer);
    }
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const std::vector<std::string>& parts : keys)
        out.push_back(Fill(parts));
    return out;
}

const std::vector<const CTextKey*>& ListedTextKeys()
{
    return List();
}

std::string FirstMissingTextKey(const CTextTable& table)
{
    for (const CTextKey* listed : ListedTextKeys())
        for (const std::string& key : listed->Keys()) {
            // Content-named keys return no keys from Keys, so they are never checked here.
            if (table.Contains(key))
                continue;
            // A missing optional key is only logged and the walk goes on; the first missing
            // required key ends it.
            if (listed->Need() != ETextNeed::Optional)
                return key;
            EngineLog("Text table: no text \"%s\" (an optional one)", key.c_str());
        }
    return {};
}

}  // namespace GF
