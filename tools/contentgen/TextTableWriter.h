// Turns the readable text source ("key = text" lines in UTF-8, '#' comments,
// blank lines skipped) into the text table file: UTF-16LE with a BOM, a key
// line and a text line per entry, each text line led by an eight-character
// field (the entry number, zero-padded). The file ends with one more entry,
// kEndKey with the text kEndText, which the game requires as the table's
// last entry: a file cut anywhere in its last entries loses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TextTableWriter {
public:
    struct Entry {
        std::string key;
        std::u16string text;
    };

    static constexpr const char* kEndKey = "text_table_end";
    static constexpr const char16_t* kEndText = u"end";

    // Parses the source; false with `error` naming the line on bad input (a
    // key given twice among it, or the end entry's key).
    static bool parse(const std::string& source, std::vector<Entry>& entries, std::string& error);
    static std::vector<uint8_t> serialise(const std::vector<Entry>& entries);
};
