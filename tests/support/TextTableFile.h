// The bytes of a text table file as the content builder writes it (UTF-16LE
// with its BOM, a key line and a text line per entry, the end entry last),
// for tests that serve a table through an engine. By default it also holds
// every key the program's code lists as required, so that a table a test
// means to be whole is whole whatever sources the program links.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"

inline std::string TextTableFile(const std::vector<std::pair<std::string, std::u16string>>& entries = {},
                                 bool withListedKeys = true)
{
    std::string bytes("\xff\xfe", 2);
    size_t number = 0;
    const auto add = [&](const std::string& key, const std::u16string& text) {
        std::u16string line;
        for (char c : key)
            line += static_cast<char16_t>(static_cast<unsigned char>(c));
        std::string field = std::to_string(number++);
        field.insert(0, 8 - std::min<size_t>(8, field.size()), '0');
        line += u"\r\n";
        for (char c : field)
            line += static_cast<char16_t>(c);
        line += text + u"\r\n";
        for (char16_t c : line) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
    };
    for (const auto& [key, text] : entries)
        add(key, text);
    if (withListedKeys)
        for (const GF::CTextKey* listed : GF::ListedTextKeys())
            for (const std::string& key : listed->Keys())
                add(key, u"text");
    add(CTextTable::kEndKey, CTextTable::kEndText);
    return bytes;
}
