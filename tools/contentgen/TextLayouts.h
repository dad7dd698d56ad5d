// Text layouts name their text by its key in the content sources: the last
// argument of every AddTextInfo of the description script is TEXT("key").
// The builder replaces each TEXT("key") by the key's number in the text
// table (its position, from 0), the number the game's text layouts read; a
// text added or removed anywhere in the table then moves no layout onto its
// neighbour's text.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class TextLayouts {
public:
    // One AddTextInfo of a script, in call order.
    struct Layout {
        std::string name;  // the layout's name (its first argument)
        std::string key;   // the key of TEXT("key"); empty when the text is not named by key
        std::string text;  // the last argument as written
        size_t line = 0;   // 1-based line of the call
    };

    // The AddTextInfo calls of `script` outside comments, in order.
    static std::vector<Layout> find(const std::string& script);

    // Replaces every TEXT("key") outside comments by the key's number in
    // `numbers`. False with `error` ("line N: ...") for a key the table does
    // not hold or a TEXT without a quoted key.
    static bool resolve(const std::string& script, const std::map<std::string, size_t>& numbers, std::string& out,
                        std::string& error);
};
