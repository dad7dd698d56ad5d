// The automation input script (PPP_INPUT_SCRIPT) and the screenshot list
// (PPP_SCREENSHOT) over any text. Whatever is kept must be in order and
// within the frame range, and every frame's actions must be found again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Automation.h"

// Log lines (one per refused input) would slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PPP_LOG", "/dev/null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Automation automation;
    automation.ParseScript(text);
    automation.ParseScreenshots(text);

    int last = -1;
    size_t found = 0;
    for (const Automation::Action& action : automation.Actions()) {
        if (action.frame < 0 || action.frame > Automation::kMaxFrame || action.frame < last)
            std::abort();
        if (action.frame != last)
            found += automation.ActionsAt(action.frame).size();
        last = action.frame;
    }
    if (found != automation.Actions().size())
        std::abort();
    for (const Automation::Shot& shot : automation.Shots())
        if (shot.frame < 0 || shot.frame > Automation::kMaxFrame || shot.path.empty())
            std::abort();
    return 0;
}
