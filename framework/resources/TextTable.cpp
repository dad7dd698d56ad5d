#include "framework/resources/TextTable.h"

#include <string_view>

#include "framework/core/DamagedData.h"
#include "framework/core/EngineRef.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

constexpr char16_t kEmpty[] = u"";
constexpr char16_t kBom = 0xFEFF;

}  // namespace

bool CTextTable::Parse(const uint8_t* data, size_t size)
{
    m_cutKey.clear();
    if (!data || size < 2 || (data[0] | (data[1] << 8)) != kBom)
        return false;

    // The characters after the BOM; an odd last byte is not a character.
    const size_t count = size / 2 - 1;
    std::u16string text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 2 + 2 * i;
        text += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    }

    // Lines end at LF (a final LF ends the last line; it does not start an
    // empty one); a CR before the LF is dropped. Lines pair up as key, text.
    std::u16string_view rest(text);
    std::u16string_view pending;
    bool havePending = false;
    while (!rest.empty()) {
        const size_t lf = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, lf);
        rest = lf == std::u16string_view::npos ? std::u16string_view() : rest.substr(lf + 1);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (!havePending) {
            pending = line;
            havePending = true;
        } else {
            AddEntry(pending, line);
            havePending = false;
        }
    }
    // A key line that is the last line has no text: it is not added, and
    // the file is taken as cut inside its entries.
    if (havePending && !pending.empty()) {
        m_cutKey.clear();
        for (char16_t c : pending)
            m_cutKey += static_cast<char>(c & 0xFF);
    }
    return true;
}

void CTextTable::AddEntry(std::u16string_view keyLine, std::u16string_view textLine)
{
    std::string key;
    key.reserve(keyLine.size());
    for (char16_t c : keyLine)
        key += static_cast<char>(c & 0xFF);
    // A line shorter than the prefix has an empty text.
    std::u16string_view text = textLine.size() > kTextPrefix ? textLine.substr(kTextPrefix) : std::u16string_view();
    if (text.size() > kMaxTextLength) {
        size_t kept = kMaxTextLength;
        // Not between the two halves of a surrogate pair.
        if (text[kept - 1] >= 0xD800 && text[kept - 1] <= 0xDBFF)
            --kept;
        LogLine("Text table: text \"%s\" cut from %zu to %zu characters", key.c_str(), text.size(), kept);
        text = text.substr(0, kept);
    }
    // The first entry of a key wins; a later one still takes its number.
    m_lastKey = key;
    m_index.emplace(std::move(key), static_cast<int32_t>(m_texts.size()));
    m_texts.emplace_back(text);
}

bool CTextTable::LoadTextData()
{
    const GF::CEngineRef engine;
    if (!engine) {
        LogLine("Text table: no engine");
        return false;
    }
    uint32_t size = 0;
    void* data = engine->Resource_Load(kFileName, &size);
    if (!data) {
        GF::ReportDamagedData(kFileName, "it is missing or cannot be read");
        return false;
    }
    const bool parsed = Parse(static_cast<const uint8_t*>(data), size);
    engine->Resource_Free(data);
    if (!parsed) {
        GF::ReportDamagedData(kFileName, "it is not UTF-16 text with its byte-order mark");
        return false;
    }
    // A file cut short loses the texts past the cut: the screens that show
    // them would be blank.
    if (!m_cutKey.empty()) {
        GF::ReportDamagedData(kFileName, "it ends inside its entries: the key \"" + m_cutKey + "\" has no text");
        return false;
    }
    if (m_texts.empty() || m_lastKey != kEndKey || m_texts.back() != kEndText) {
        GF::ReportDamagedData(kFileName, "it is cut short: it does not end with its entry \"" + std::string(kEndKey) +
                                             "\"");
        return false;
    }
    return true;
}

const char16_t* CTextTable::GetText(const std::string& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? kEmpty : m_texts[static_cast<size_t>(it->second)].c_str();
}

const char16_t* CTextTable::GetTextByNumber(int number) const
{
    if (number < 0 || static_cast<size_t>(number) >= m_texts.size()) {
        LogLine("Text table: no text number %d (%zu texts)", number, m_texts.size());
        return kEmpty;
    }
    return m_texts[static_cast<size_t>(number)].c_str();
}

void CTextTable::Clear()
{
    m_texts.clear();
    m_index.clear();
    m_cutKey.clear();
    m_lastKey.clear();
}

CTextTable& GetTextTable()
{
    static CTextTable table;
    return table;
}

void LoadTextData(CTextTable& table)
{
    table.LoadTextData();
}

void LoadTextData()
{
    LoadTextData(GetTextTable());
}

const char16_t* GetText(const std::string& key)
{
    return GetTextTable().GetText(key);
}

const char16_t* GetNeededText(const std::string& key)
{
    const CTextTable& table = GetTextTable();
    if (table.Size() > 0 && !table.Contains(key))
        GF::ReportDamagedData(CTextTable::kFileName, "it has no text \"" + key + "\"");
    return table.GetText(key);
}

const char16_t* TextTableTextByNumber(int number)
{
    return GetTextTable().GetTextByNumber(number);
}
