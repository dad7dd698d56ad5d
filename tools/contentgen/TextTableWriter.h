// Turns the readable text source ("key = text" lines in UTF-8, '#' comments,
// blank lines skipped) into the text table file: UTF-16LE with a BOM, a key
// line and a text line per entry, each text line led by an eight-character
// field (the entry number, zero-padded).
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

    // Parses the source; false with `error` naming the line on bad input.
    static bool parse(const std::string& source, std::vector<Entry>& entries, std::string& error);
    static std::vector<uint8_t> serialise(const std::vector<Entry>& entries);
};
