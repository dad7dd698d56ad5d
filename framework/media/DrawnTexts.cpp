/*
 * Records the texts drawn each frame, for a listener callback and for a file named by an
 * environment variable. Add collects a frame's texts while recording is on. EndFrame numbers the
 * frame, gives the listener all of its texts and writes to the file only those missing from the
 * previous frame.
 */
#include "framework/media/DrawnTexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"

namespace GF::Eng {

namespace {

struct State {
    CDrawnTexts::Listener listener;
    std::FILE* file = nullptr;
    bool environmentRead = false;
    uint64_t frame = 0;
    std::vector<DrawnText> current;
    std::vector<DrawnText> previous;  // the file's last frame, to write only what appeared
};

State& GetState()
{
    // Never destroyed: a frame may end while the process exits.
    static State* state = new State;
    return *state;
}

}  // namespace

void CDrawnTexts::Listen(Listener listener)
{
    State& state = GetState();
    state.listener = std::move(listener);
    state.current.clear();
    // Recording stays on while either a listener or the file is set.
    s_recording = state.listener || state.file;
}

void CDrawnTexts::StartFromEnvironment()
{
    State& state = GetState();
    // The environment is read at most once, even if the file cannot be opened.
    if (state.environmentRead)
        return;
    state.environmentRead = true;
    const char* path = std::getenv("PPP_DRAWN_TEXTS");
    if (path == nullptr || *path == '\0')
        return;
    state.file = std::fopen(path, "w");
    if (state.file == nullptr) {
        EngineLog("Drawn texts: cannot write %s", path);
        return;
    }
    s_recording = true;
}

void CDrawnTexts::Add(const char* layout, const std::u16string& text)
{
    // Empty texts are not recorded, and a null layout is kept as empty.
    if (!s_recording || text.empty())
        return;
    GetState().current.push_back({layout ? layout : "", text});
}

void CDrawnTexts::EndFrame()
{
    if (!s_recording)
        return;
    State& state = GetState();
    ++state.frame;
    if (state.listener)
        state.listener(state.frame, state.current);
    if (state.file) {
        bool wrote = false;
        for (const DrawnText& text : state.current)
            if (std::find(state.previous.begin(), state.previous.end(), text) == state.previous.end()) {
                const std::string line = FileLine(state.frame, text);
                std::fwrite(line.data(), 1, line.size(), state.file);
                wrote = true;
            }
        // Written through at once: a game may end without closing its files.
        if (wrote)
            std::fflush(state.file);
        // The previous list is kept only while a file is open.
        state.previous.swap(state.current);
    }
    state.current.clear();
}

std::string CDrawnTexts::FileLine(uint64_t frame, const DrawnText& text)
{
    // Example: frame 7, layout "menu" and text "a\r\nb" give 7, tab, menu, tab, then a, backslash,
    // n, b, and a closing newline.
    std::string line = std::to_string(frame) + "\t" + text.layout + "\t";
    for (char c : Utf16ToUtf8(text.text)) {
        if (c == '\n')
            line += "\\n";
        else if (c != '\r')
            line += c;
    }
    return line + "\n";
}

}  // namespace GF::Eng
