// The text table: every text shown to the player, as 16-bit strings found by
// a narrow key or by number (file order, from 0). Read once at start-up from
// "Binary\\textdata.txt": UTF-16 little-endian with a BOM, lines in pairs of
// a key line and a text line whose first eight characters are not part of
// the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

class CTextTable {
public:
    static constexpr const char* kFileName = "Binary\\textdata.txt";
    // Characters in front of every text that are not part of it.
    static constexpr size_t kTextPrefix = 8;
    // Longest text kept, in 16-bit units: far more than any screen shows
    // (a page of the cooking book is a few hundred). A longer one is cut
    // (logged), so that a damaged or hostile file cannot make every frame
    // lay out and draw a megabyte of glyphs.
    static constexpr size_t kMaxTextLength = 4096;
    // The entry the content builder ends every table with: a file that ends
    // otherwise was cut short, and the texts past the cut are missing.
    static constexpr const char* kEndKey = "text_table_end";
    static constexpr const char16_t* kEndText = u"end";

    // Loads kFileName through the engine and adds its entries. A missing
    // file, an empty one or one without the little-endian BOM changes
    // nothing and gives false (the file is reported as damaged game data:
    // every text of the game would be missing); so is a file that ends with
    // a key line without its text (cut short: its entries are added, and it
    // gives false), and so is one whose last entry is not kEndKey with the
    // text kEndText (cut anywhere in its last entries).
    bool LoadTextData();
    // Adds the entries of a file held in memory (same rules as LoadTextData).
    // Returns false when the bytes do not begin with the BOM; a last key
    // line without its text is not added (and is kept for LoadTextData).
    bool Parse(const uint8_t* data, size_t size);

    // The text of a key, zero-terminated and valid while the table lives; the
    // shared empty text for an unknown key (never null).
    const char16_t* GetText(const std::string& key) const;
    // The text at a position in file order; the empty text for a number
    // outside the table.
    const char16_t* GetTextByNumber(int number) const;
    bool Contains(const std::string& key) const { return m_index.find(key) != m_index.end(); }
    size_t Size() const { return m_texts.size(); }
    // Frees every text and the index.
    void Clear();

private:
    void AddEntry(std::u16string_view keyLine, std::u16string_view textLine);

    // A deque: adding texts never moves the ones already handed out.
    std::deque<std::u16string> m_texts;
    std::unordered_map<std::string, int32_t> m_index;
    // The key of a last line left without its text (a file cut short).
    std::string m_cutKey;
    // The key of the last entry added.
    std::string m_lastKey;
};

// The process-wide table (made on first use; Clear() empties it at shutdown).
CTextTable& GetTextTable();

// Loads the text file into the given table (see CTextTable::LoadTextData).
void LoadTextData(CTextTable& table);

// Shorthands on the process-wide table.
void LoadTextData();
const char16_t* GetText(const std::string& key);
const char16_t* TextTableTextByNumber(int number);
// GetText for a text a screen exists to show (a help or hint page, a story
// line): a key the loaded table does not hold is reported as damaged game
// data, as the screen would show nothing. With no table loaded (its loader
// has reported that) it is GetText.
const char16_t* GetNeededText(const std::string& key);
