// The text keys the code looks up, each listed once where the code asks for
// it, as an object at namespace scope of that source:
//
//     const GF::CTextKey kTipsKey("tips_many");
//     const GF::CTextKey kLoseKeys("lose_{}_{}", {{1, 7}, {1, 2}});
//     ... ::GetText(kTipsKey.Key()) ... ::GetText(kLoseKeys(restaurant, variant)) ...
//
// Every key a listed object stands for is required when the text table
// loads (CResource::CheckTextKeys): a table without one is damaged game data,
// as the screen asking for it would show nothing. A key the game does well
// without is listed as ETextNeed::Optional (its absence is logged). Keys the
// code builds from the names of content (a button's "item_" + its name) are
// listed with ETextNeed::ContentNamed: the content names them, so the code
// cannot require them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class CTextTable;

namespace GF {

enum class ETextNeed { Required, Optional, ContentNamed };

struct TextKeyRange {
    int first;
    int last;
};

class CTextKey {
public:
    // One key.
    explicit CTextKey(const char* key, ETextNeed need = ETextNeed::Required);
    // A key for each number: "{}" in the pattern for each number, each
    // taking the numbers of its range.
    CTextKey(const char* pattern, std::initializer_list<TextKeyRange> ranges, ETextNeed need = ETextNeed::Required);
    ~CTextKey();
    CTextKey(const CTextKey&) = delete;
    CTextKey& operator=(const CTextKey&) = delete;

    const std::string& Key() const { return m_pattern; }
    // The pattern with its "{}" filled in order.
    std::string operator()(int number) const;
    std::string operator()(int first, int second) const;
    std::string operator()(const std::string& name) const;
    std::string operator()(const std::string& name, int number) const;

    // Every key it stands for (none for content-named keys).
    std::vector<std::string> Keys() const;
    ETextNeed Need() const { return m_need; }
    const std::string& Pattern() const { return m_pattern; }

private:
    std::string Fill(const std::vector<std::string>& parts) const;

    std::string m_pattern;
    std::vector<TextKeyRange> m_ranges;
    ETextNeed m_need;
};

// Every listed key object of the program, in the order they were made.
const std::vector<const CTextKey*>& ListedTextKeys();

// The first required key of ListedTextKeys the table lacks, or empty; each
// optional key it lacks is logged.
std::string FirstMissingTextKey(const CTextTable& table);

}  // namespace GF
