/*
 * Shows or asks through SDL's message boxes, and logs every caption and text first so that the log
 * holds them even when no box appears. IsHeadlessRun decides from the environment whether anyone
 * can answer. When no one can, ShowMessageBox only logs and AskOkCancel returns the caller's
 * headlessAnswer. Null captions and texts become empty strings before they reach the log's format
 * or SDL.
 */
#include "platform/MessageBox.h"

#include "platform/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <strings.h>

namespace {

// Null becomes an empty string, so the log's %s and SDL are always handed a string.
const char* OrEmpty(const char* s)
{
    return s ? s : "";
}

// Warning, and any value outside the three named ones, falls through to the warning flag.
Uint32 IconFlag(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::Warning:
        break;
    }
    return SDL_MESSAGEBOX_WARNING;
}

bool EnvSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

// The checks run in order: a frame limit, then an offscreen or dummy SDL video driver in any
// letter case, then the absence of both display variables, where an empty one counts as unset.
bool IsHeadlessRun()
{
    if (EnvSet("PPP_MAX_FRAMES"))
        return true;
    if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
        if (strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0)
            return true;
    }
    return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

void ShowMessageBox(const char* caption, const char* text, MessageIcon icon, SDL_Window* parent)
{
    LogLine("Message box \"%s\": %s", OrEmpty(caption), OrEmpty(text));
    if (IsHeadlessRun())
        return;
    if (SDL_ShowSimpleMessageBox(IconFlag(icon), OrEmpty(caption), OrEmpty(text), parent) != 0)
        LogLine("Message box could not be shown: %s", SDL_GetError());
}

bool AskOkCancel(const char* caption, const char* text, bool headlessAnswer, SDL_Window* parent)
{
    LogLine("Message box \"%s\": %s", OrEmpty(caption), OrEmpty(text));
    if (IsHeadlessRun()) {
        LogLine("Message box answered %s (no one to ask)", headlessAnswer ? "OK" : "Cancel");
        return headlessAnswer;
    }
    // Return picks OK (id 1) and Escape picks Cancel (id 0), so pressed == 1 means OK.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = parent;
    data.title = OrEmpty(caption);
    data.message = OrEmpty(text);
    data.numbuttons = SDL_arraysize(buttons);
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        LogLine("Message box could not be shown: %s; answered %s", SDL_GetError(),
                headlessAnswer ? "OK" : "Cancel");
        return headlessAnswer;
    }
    // Closing the box without a button (pressed == -1) counts as Cancel.
    bool ok = pressed == 1;
    LogLine("Message box answered %s", ok ? "OK" : "Cancel");
    return ok;
}
