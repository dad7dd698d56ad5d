#include "framework/resources/TextDescription.h"

#include "framework/resources/TextTable.h"

namespace GF::Eng {

const char16_t* CTextDescription::GetText()
{
    // The table checks the number against its size and gives the empty
    // text outside it.
    return GetTextTable().GetTextByNumber(m_textLine);
}

}  // namespace GF::Eng
