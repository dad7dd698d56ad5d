/*
 * parse reads the source line by line. It trims each line, skips blank and '#' lines, splits at
 * the first '=', checks the key, and converts the text strictly from UTF-8 to UTF-16. serialise
 * writes the entries, plus the end entry it appends itself, as UTF-16LE after a BOM. Each entry
 * becomes a key line and then a text line that starts with its eight-digit number.
 */
#include "tools/contentgen/TextTableWriter.h"

#include <cstdio>
#include <map>

namespace {

std::string trim(const std::string& s)
{
    // CR is trimmed as well, so CRLF sources parse like LF ones.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Strict UTF-8 to UTF-16 (no overlongs, no surrogates, nothing above U+10FFFF).
bool utf8ToUtf16(const std::string& in, std::u16string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        char32_t cp;
        size_t extra;
        // The lead byte fixes the number of continuation bytes. Lone continuation bytes
        // (0x80..0xBF) and bytes 0xF8 and up are refused.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // Written as a subtraction so it cannot overflow; i < in.size() keeps the right side from
        // going below zero.
        if (extra > in.size() - i - 1)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // The minimum table rejects overlong forms; for example, C0 80 decodes to 0 with one extra
        // byte, which is below 0x80.
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // A surrogate pair: U+1F600 leaves 0xF600, giving a high unit of 0xD800 + 0x3D = 0xD83D
        // and a low unit of 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return true;
}

void put16(std::vector<uint8_t>& out, char16_t c)
{
    // Low byte first, for UTF-16LE.
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
}

}  // namespace

bool TextTableWriter::parse(const std::string& source, std::vector<Entry>& entries, std::string& error)
{
    entries.clear();
    // A key's first line, to name both lines of a key given twice (the
    // table would keep the first text and never show the second).
    std::map<std::string, int> firstLine;
    size_t start = 0;
    int lineNumber = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        const std::string line = trim(source.substr(start, end - start));
        // For a last line without a newline, end is source.size(), so start moves past the end and
        // the loop stops.
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first '=' splits the line, so the text may contain '='.
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": expected \"key = text\"";
            return false;
        }
        Entry entry;
        entry.key = trim(line.substr(0, eq));
        if (entry.key.empty()) {
            error = "line " + std::to_string(lineNumber) + ": empty key";
            return false;
        }
        // Bytes at or below space and at or above DEL are refused, so each key byte can later be
        // written as a single UTF-16 unit.
        for (char c : entry.key)
            if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
                error = "line " + std::to_string(lineNumber) + ": keys are plain ASCII without spaces";
                return false;
            }
        if (entry.key == kEndKey) {
            error = "line " + std::to_string(lineNumber) + ": the key \"" + entry.key +
                    "\" is the builder's own (it ends the table)";
            return false;
        }
        // emplace keeps the first line number, which the error then names next to the duplicate's.
        if (const auto [first, added] = firstLine.emplace(entry.key, lineNumber); !added) {
            error = "line " + std::to_string(lineNumber) + ": the key \"" + entry.key + "\" is on line " +
                    std::to_string(first->second) + " already";
            return false;
        }
        if (!utf8ToUtf16(trim(line.substr(eq + 1)), entry.text)) {
            error = "line " + std::to_string(lineNumber) + ": text is not valid UTF-8";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

std::vector<uint8_t> TextTableWriter::serialise(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> out;
    // The BOM 0xFEFF is written as the bytes FF FE.
    put16(out, 0xFEFF);
    std::vector<Entry> all = entries;
    // The end entry follows the caller's entries, so its number is entries.size().
    all.push_back({kEndKey, kEndText});
    for (size_t i = 0; i < all.size(); ++i) {
        for (char c : all[i].key)
            put16(out, static_cast<char16_t>(static_cast<unsigned char>(c)));
        put16(out, u'\r');
        put16(out, u'\n');
        char field[16];
        // Zero-padded to eight digits, so entry 42 writes 00000042. The modulo keeps the field at
        // eight characters even past 99999999 entries.
        std::snprintf(field, sizeof field, "%08zu", i % 100000000);
        for (int k = 0; k < 8; ++k)
            put16(out, static_cast<char16_t>(field[k]));
        for (char16_t c : all[i].text)
            put16(out, c);
        put16(out, u'\r');
        put16(out, u'\n');
    }
    return out;
}
