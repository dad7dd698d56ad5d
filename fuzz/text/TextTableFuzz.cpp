// Feeds arbitrary bytes to the text-table parser and reads every entry back.
#include <cstddef>
#include <cstdint>

#include "framework/resources/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTextTable table;
    table.Parse(data, size);
    for (size_t i = 0; i < table.Size(); ++i)
        (void)table.GetTextByNumber(static_cast<int>(i));
    (void)table.GetText("confirm_quit");
    return 0;
}
