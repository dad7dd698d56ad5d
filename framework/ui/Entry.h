// The program's entry and its bridge to the engine: the tool mode of the
// command line, the display and single-instance checks, the engine's set-up,
// its four callbacks (frame, focus lost, focus gained, exit), the window
// placement and the table from the engine's key codes (Windows virtual keys)
// to the framework's key codes.
#pragma once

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

// Set by the game before RunProgram.
extern ApplicationFactoryFunc ApplicationFactory;
// Set by the game before RunProgram: the registered names of the textures
// its first screen draws. Their pictures are read and decoded while the
// window opens; what the first frame has not used is given back after it.
extern std::vector<std::string> FirstScreenTextures;
// Set by the game's program before RunProgram: once a game run has saved
// and shut its application down, the process ends there (with exit code 0)
// instead of taking the engine apart piece by piece: the system closes the
// window, the GL context and the sound device and frees the memory anyway,
// and closing the sound device alone waits on the sound thread. Not when a
// relaunch is asked for, which must not inherit the old window and device.
// False (the default) returns from RunProgram as ever.
extern bool EndProcessAfterGame;

extern std::string ProgramPath;
extern int StartColorDepth;
extern int ClientWidth;
extern float DisplayScaleX;
extern float DisplayScaleY;
// One bit per engine key code while the key is held.
extern std::bitset<256> PressedKeys;
// Framework key code per engine key code (0: none).
extern int KeyMap[256];
// The game's application object.
extern std::unique_ptr<GF::Eng::CApplication> Application;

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
// Fills KeyMap with the framework's key codes.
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
