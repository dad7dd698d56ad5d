// The texts a run draws, recorded for tests: every frame, each text sprite's
// layout name and the string it shows, in drawing order. Off unless a test
// asks for it, in its own process through a listener, or for a game started
// as a program of its own through the environment: PPP_DRAWN_TEXTS names a
// file that gets a line for each text as it appears (drawn this frame and
// not the frame before), "frame<TAB>layout<TAB>text", the text in UTF-8 with
// its line breaks written as \n. Off, a drawn text costs one test of a flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GF::Eng {

struct DrawnText {
    std::string layout;  // the text layout's name
    std::u16string text;
    bool operator==(const DrawnText&) const = default;
};

class CDrawnTexts {
public:
    // Called at the end of every drawn frame with its number (frames drawn
    // since the process started, from 1) and the texts it drew.
    using Listener = std::function<void(uint64_t frame, const std::vector<DrawnText>& texts)>;

    // Installs the listener (an empty one removes it). Recording runs while
    // a listener or the environment's file wants it.
    static void Listen(Listener listener);
    // Opens the file PPP_DRAWN_TEXTS names, once per process; a file that
    // cannot be opened is logged and recording stays as it was.
    static void StartFromEnvironment();

    static bool Recording() { return s_recording; }
    // A text drawn this frame (only while recording).
    static void Add(const char* layout, const std::u16string& text);
    // The frame is drawn: hands its texts on and starts the next.
    static void EndFrame();

    // One line of the environment's file for a text that appeared.
    static std::string FileLine(uint64_t frame, const DrawnText& text);

private:
    static inline bool s_recording = false;
};

}  // namespace GF::Eng
