// A text layout of the registry ("AddTextInfo"): font, spacings, alignment,
// name and the number of its default text in the text table. Text sprites
// take their font and layout from it.
#pragma once

#include <string>

#include "framework/core/RefCount.h"

namespace GF {

class ITextDescrition : public CRefCount {
public:
    virtual int GetHorizontalAlign() = 0;
    virtual int GetVerticalAlign() = 0;
    virtual int GetFontId() = 0;
    virtual int GetCharSpacing() = 0;
    virtual int GetLineSpacing() = 0;
    virtual const char* GetName() = 0;
    // The text-table line of the record's text number, looked up on each
    // call; an empty text when the number is outside the table.
    virtual const char16_t* GetText() = 0;
};

namespace Eng {

class CTextDescription : public ITextDescrition {
public:
    CTextDescription(int fontId, int charSpacing, int lineSpacing, int alignment, std::string name, int textLine)
        : m_fontId(fontId), m_charSpacing(charSpacing), m_lineSpacing(lineSpacing), m_alignment(alignment),
          m_name(std::move(name)), m_textLine(textLine)
    {
    }

    int GetHorizontalAlign() override { return m_alignment & 0x0F; }
    int GetVerticalAlign() override { return m_alignment & 0xF0; }
    int GetFontId() override { return m_fontId; }
    int GetCharSpacing() override { return m_charSpacing; }
    int GetLineSpacing() override { return m_lineSpacing; }
    const char* GetName() override { return m_name.c_str(); }
    const char16_t* GetText() override;
    int GetTextLine() const { return m_textLine; }

private:
    const int m_fontId;
    const int m_charSpacing;
    const int m_lineSpacing;
    const int m_alignment;
    const std::string m_name;
    const int m_textLine;
};

}  // namespace Eng
}  // namespace GF
