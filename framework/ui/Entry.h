// The program's entry and its bridge to the engine: the tool mode of the
// command line, the display and single-instance checks, the engine's set-up,
// its four callbacks (frame, focus lost, focus gained, exit), the window
// placement and the table from the engine's key codes (Windows virtual keys)
// to the framework's key codes.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/Application.h"
#include "platform/Engine.h"

// The game's factory of its application object.
using ApplicationFactoryFunc = GF::Eng::CApplication* (*)(IEngine* engine);

// The game's title: window title, message-box caption, save folder name.
extern const char* const WindowTitle;
// Compile-time defaults: windowed, 800 x 600 (mode 1; mode 0 is 640 x 480),
// a frame period of 5 ms (a cap of 200 frames per second).
extern const bool DefaultWindowed;
extern const int ScreenMode;
extern const int FramePeriodMs;

// Everything the entry keeps from one call to the next, in one object: what
// the game gives it before RunProgram, what the start-up records, and the
// input state the frame callback carries from frame to frame. It lives as
// long as the process (made on first use) and is not among the process-wide
// objects ReleaseSingletons gives back: the game's settings and the key
// table hold across runs of RunProgram.
struct EntryState {
    // Set by the game before RunProgram.
    // The game's factory of its application object (`ApplicationFactory`).
    ApplicationFactoryFunc applicationFactory = nullptr;
    // The registered names of the textures the game's first screen draws
    // (`FirstScreenTextures`). Their pictures are read and decoded while the
    // window opens; what the first frame has not used is given back after it.
    std::vector<std::string> firstScreenTextures;
    // Once a game run has saved and shut its application down, the process
    // ends there (with exit code 0) instead of taking the engine apart piece
    // by piece: the system closes the window, the GL context and the sound
    // device and frees the memory anyway, and closing the sound device alone
    // waits on the sound thread. Not when a relaunch is asked for, which must
    // not inherit the old window and device. False (the default) returns
    // from RunProgram as ever (`EndProcessAfterGame`).
    bool endProcessAfterGame = false;

    // Recorded by the start-up and the focus callback.
    // The program's own path, kept for the relaunch (`ProgramPath`).
    std::string programPath;
    // The desktop's colour depth the display check saw (`StartColorDepth`).
    int startColorDepth = 0;
    // The window's client width as last set (`ClientWidth`).
    int clientWidth = 0;
    // Window client size over the virtual screen's (`DisplayScaleX`, `DisplayScaleY`).
    float displayScaleX = 1.0f;
    float displayScaleY = 1.0f;
    // One bit per engine key code while the key is held (`PressedKeys`).
    std::bitset<256> pressedKeys;
    // Framework key code per engine key code, 0 for none (`KeyMap`).
    std::array<int, 256> keyMap{};
    // The game's application object (`Application`).
    std::unique_ptr<GF::Eng::CApplication> application;
    // Textures decoded ahead for the first screen wait to be given back once
    // its first frame is drawn.
    bool preloadsHeld = false;

    // The frame callback's input state (ResetInputState clears it).
    // Whether Alt+Enter was down in the previous frame: windowed mode toggles
    // once per press, not on every frame the keys are held.
    bool altEnterHeld = false;
    // The cursor in virtual-screen units as the last mouse event gave it.
    // Mouse events carry the engine's exact mapping from the window (which
    // may be scaled and letterboxed in any way) to the virtual screen.
    bool cursorKnown = false;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    // Input events held over to the next frame. A key or button changes
    // state at most once a frame: a second change of the same key (a tap
    // whose press and release come in one frame) waits, with every event
    // after it, so each frame's update sees the key down and a later one sees
    // it up, and no press goes unseen however quick. `carriedIn` is this
    // frame's share of them, `carryOut` the next frame's; both keep their
    // memory between frames.
    std::vector<EngineInputEvent> carriedIn;
    std::vector<EngineInputEvent> carryOut;
    // The mouse buttons the events taken so far leave held.
    int heldButtons = 0;
    // The mouse buttons this frame's input events pressed down.
    int freshButtons = 0;
};

// The entry's one state object.
EntryState& TheEntry();

// Gives back every process-wide object (the framework's and the game's:
// game manager, particle list, sound, music, custom cursor, resources,
// property store, mouse, key set...), last made first, so that none of them
// outlives the engine. Later accesses make fresh ones.
void ReleaseSingletons();

// Runs the program: the tool mode or the game. The process's exit code.
int RunProgram(int argc, char** argv);

bool FrameFunc();
bool FocusLostFunc();
bool FocusGainFunc();
bool ExitFunc();

// Fits the window to the display (windowed mode only).
void PlaceWindow();
// Fills the key table (EntryState::keyMap) with the framework's key codes.
void FillKeyMap();
// The framework key code of an engine key code (0 when it has none).
int MapKey(int engineKey);
// Forgets the held keys, the input events held over and the Alt+Enter state
// (a new run, or a test).
void ResetInputState();
// The mouse buttons held (CBaseControl's button bits) as this frame's input
// events leave them, which may differ from the device's state of the
// moment: a press released within one frame reads as held for that frame,
// and as released in the next. The frame callback sets them; tests that
// drive controls without it set them too.
int HeldMouseButtons();
void SetHeldMouseButtons(int buttons);
// The mouse buttons a press event of this frame put down (a press the
// pointer brought in from outside a control is not among them).
int FreshMouseButtons();
void SetFreshMouseButtons(int buttons);

// Compiles a resource-description script into byte code (the "/cr" tool
// mode). False, with a log line, when it cannot.
bool CompileDescriptionScript(const std::string& source, const std::string& destination);
