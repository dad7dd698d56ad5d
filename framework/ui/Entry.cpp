#include "framework/ui/Entry.h"

#include <cstdio>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "framework/core/CoreSingletons.h"
#include "framework/core/DamagedData.h"
#include "framework/core/EngineRef.h"
#include "framework/core/ProcessWide.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceCache.h"
#include "framework/resources/ResourceReader.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/CommandLine.h"
#include "framework/ui/GameManager.h"
#include "platform/AtomicFile.h"
#include "platform/HeapPages.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/ProcessClock.h"
#include "platform/Relaunch.h"
#include "platform/SaveFolder.h"
#include "platform/TerminationSignal.h"

const char* const WindowTitle = "Pan Pan Pasta";
const bool DefaultWindowed = true;
const int ScreenMode = 1;
const int FramePeriodMs = 5;

namespace {

// Windows virtual keys the frame callback reads.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_0 = 0x30;

// The held-over input events' memory, kept between frames.
constexpr size_t kCarryReserve = 64;
// Far beyond any real input: a stream that would keep more waiting is taken
// as it comes, so the wait never grows without bound.
constexpr size_t kMaxCarried = 4096;

// The entry's state, made the first time anything asks for it, so that code
// run before main (another file's static initialiser) finds it made.
EntryState& State()
{
    static EntryState state;
    return state;
}

bool IsMouseEvent(int type)
{
    return type == INPUT_MOUSEMOVE || type == INPUT_MBUTTONDOWN || type == INPUT_MBUTTONUP ||
           type == INPUT_MOUSEWHEEL;
}

// The desktop's colour depth as the engine reports it; 0 when unknown.
int DesktopColorDepth(IEngine* engine)
{
    return engine != nullptr ? engine->System_GetStateInt(ENG_STATE_SCREENBPP) : 0;
}

// 16, 24 and 32 bits draw the game correctly; an engine that cannot tell
// the depth (0) is not held against the player.
bool CheckDisplay(IEngine* engine)
{
    State().startColorDepth = DesktopColorDepth(engine);
    const int depth = State().startColorDepth;
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {
        ShowMessageBox(WindowTitle, "Please change color depth to 16 or 32 bit", MessageIcon::Warning);
        return false;
    }
    return true;
}

// Whether the game was asked to end (a signal) during its start-up; logged
// with the checkpoint that found it.
bool StopRequested(const char* where)
{
    const int signal = TerminationRequested();
    if (signal != 0)
        LogLine("Signal %d: the start-up stops %s", signal, where);
    return signal != 0;
}

// A file of the game's own data was found damaged: the player is told
// which and what is wrong with it. True when the game ends for it.
bool EndForDamagedData()
{
    const std::optional<std::string> text = GF::TakeDamagedData();
    if (!text)
        return false;
    ShowMessageBox(WindowTitle, text->c_str(), MessageIcon::Error);
    return true;
}

}  // namespace

EntryState& TheEntry()
{
    return State();
}

bool CompileDescriptionScript(const std::string& source, const std::string& destination)
{
    return GF::Eng::CResourceReader::Compile(source, destination);
}

void FillKeyMap()
{
    for (int& code : State().keyMap)
        code = 0;
    State().keyMap[VK_LEFT] = GF::CKeyset::KEY_LEFT;
    State().keyMap[VK_UP] = GF::CKeyset::KEY_UP;
    State().keyMap[VK_RIGHT] = GF::CKeyset::KEY_RIGHT;
    State().keyMap[VK_DOWN] = GF::CKeyset::KEY_DOWN;
    State().keyMap[VK_LBUTTON] = GF::CKeyset::KEY_LBUTTON;
    State().keyMap[VK_SPACE] = GF::CKeyset::KEY_SPACE;
    State().keyMap[VK_RETURN] = GF::CKeyset::KEY_RETURN;
    State().keyMap[VK_ESCAPE] = GF::CKeyset::KEY_ESCAPE;
    for (int digit = 0; digit <= 9; ++digit)
        State().keyMap[VK_0 + digit] = GF::CKeyset::KEY_0 + digit;
    State().keyMap[VK_RBUTTON] = GF::CKeyset::KEY_RBUTTON;
}

int MapKey(int engineKey)
{
    if (engineKey < 0 || engineKey >= 256)
        return 0;
    return State().keyMap[engineKey];
}

void ResetInputState()
{
    State().pressedKeys.reset();
    State().altEnterHeld = false;
    State().cursorKnown = false;
    State().carriedIn.clear();
    State().carryOut.clear();
    State().heldButtons = 0;
    State().freshButtons = 0;
}

int HeldMouseButtons()
{
    return State().heldButtons;
}

void SetHeldMouseButtons(int buttons)
{
    State().heldButtons = buttons;
}

int FreshMouseButtons()
{
    return State().freshButtons;
}

void SetFreshMouseButtons(int buttons)
{
    State().freshButtons = buttons;
}

namespace {

// The control's button bit of a mouse button's key (0 for any other key).
int ButtonBit(int key)
{
    using Control = GF::Eng::CBaseControl;
    switch (key) {
    case VK_LBUTTON:
        return Control::MouseLeft;
    case VK_RBUTTON:
        return Control::MouseRight;
    case VK_MBUTTON:
        return Control::MouseMiddle;
    default:
        return 0;
    }
}

// Whether the event changes the state of a key or button.
bool ChangesKey(const EngineInputEvent& event)
{
    if (event.key < 0 || event.key >= 256)
        return false;
    switch (event.type) {
    case INPUT_KEYDOWN:
    case INPUT_MBUTTONDOWN:
        return !State().pressedKeys.test(static_cast<size_t>(event.key));
    case INPUT_KEYUP:
    case INPUT_MBUTTONUP:
        return State().pressedKeys.test(static_cast<size_t>(event.key));
    default:
        return false;
    }
}

void ApplyInputEvent(const EngineInputEvent& event, GF::CKeyset& keyset)
{
    if (IsMouseEvent(event.type)) {
        State().cursorKnown = true;
        State().cursorX = event.x;
        State().cursorY = event.y;
    }
    switch (event.type) {
    case INPUT_KEYDOWN:
    case INPUT_MBUTTONDOWN: {
        if (event.key < 0 || event.key >= 256)
            break;
        const bool firstDown = !State().pressedKeys.test(static_cast<size_t>(event.key));
        State().pressedKeys.set(static_cast<size_t>(event.key));
        if (firstDown && event.type == INPUT_MBUTTONDOWN)
            State().freshButtons |= ButtonBit(event.key);
        keyset.OnKeyDown(State().keyMap[event.key], firstDown);
        break;
    }
    case INPUT_KEYUP:
    case INPUT_MBUTTONUP: {
        if (event.key < 0 || event.key >= 256)
            break;
        const bool wasHeld = State().pressedKeys.test(static_cast<size_t>(event.key));
        State().pressedKeys.reset(static_cast<size_t>(event.key));
        keyset.OnKeyUp(State().keyMap[event.key], wasHeld);
        break;
    }
    case INPUT_CHAR:
        if (GF::HasGameManager())
            GF::GetGameManager()->FireChar(event.chr);
        break;
    default:
        break;
    }
}

// This frame's input: the events held over from the last frame, then the
// engine's, up to the second change of any one key; the rest wait.
void TakeInputEvents(IEngine& engine, GF::CKeyset& keyset)
{
    if (State().carriedIn.capacity() < kCarryReserve) {
        State().carriedIn.reserve(kCarryReserve);
        State().carryOut.reserve(kCarryReserve);
    }
    std::swap(State().carriedIn, State().carryOut);
    State().carryOut.clear();
    State().freshButtons = 0;
    std::bitset<256> changed;
    bool waiting = false;
    auto take = [&](const EngineInputEvent& event) {
        if (!waiting && ChangesKey(event)) {
            const auto key = static_cast<size_t>(event.key);
            if (changed.test(key) && State().carriedIn.size() + State().carryOut.size() < kMaxCarried)
                waiting = true;
            changed.set(key);
        }
        if (waiting)
            State().carryOut.push_back(event);
        else
            ApplyInputEvent(event, keyset);
    };
    for (const EngineInputEvent& event : State().carriedIn)
        take(event);
    State().carriedIn.clear();
    EngineInputEvent event{};
    while (engine.Input_GetEvent(&event)) {
        take(event);
        event = EngineInputEvent{};
    }
    State().heldButtons = (State().pressedKeys.test(VK_LBUTTON) ? ButtonBit(VK_LBUTTON) : 0) |
                          (State().pressedKeys.test(VK_RBUTTON) ? ButtonBit(VK_RBUTTON) : 0) |
                          (State().pressedKeys.test(VK_MBUTTON) ? ButtonBit(VK_MBUTTON) : 0);
}

}  // namespace

void PlaceWindow()
{
    // The engine draws the virtual screen scaled to whatever size the window
    // has, and its mouse events carry virtual-screen positions; the window
    // keeps the size the player gives it and there is no scale to undo.
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    State().clientWidth = properties->virtualWidth;
    State().displayScaleX = 1.0f;
    State().displayScaleY = 1.0f;
}

bool FrameFunc()
{
    GF::CEngineRef engine;
    if (!engine)
        return true;

    // 1. The cursor, undoing the view's and the window's scale, until mouse
    // events give it in virtual units.
    const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
    float mx = 0.0f;
    float my = 0.0f;
    if (!State().cursorKnown && engine->Input_GetMousePos(&mx, &my)) {
        const GF::Eng::SView& view = GF::Eng::DefaultView;
        const float sx = view.hscale * State().displayScaleX;
        const float sy = view.vscale * State().displayScaleY;
        if (sx != 0.0f && sy != 0.0f)
            mouse->SetPosition(mx / sx, my / sy);
    }

    // 2. Alt+Enter (without Control) toggles windowed mode once per press.
    const bool altEnter = !engine->Input_GetKeyState(VK_CONTROL) && engine->Input_GetKeyState(VK_MENU) &&
                          engine->Input_GetKeyState(VK_RETURN);
    if (altEnter && !State().altEnterHeld)
        engine->System_SetStateBool(ENG_STATE_WINDOWED, !engine->System_GetStateBool(ENG_STATE_WINDOWED));
    State().altEnterHeld = altEnter;

    // 3. Input events into the key set and the mouse's buttons; typed text
    // to the game manager.
    TakeInputEvents(*engine.Get(), *GF::GetKeyset());
    if (State().cursorKnown)
        mouse->SetPosition(State().cursorX, State().cursorY);

    // 4. The frame, in milliseconds.
    if (!State().application)
        return true;
    const float dtMs = engine->Timer_GetDelta() * 1000.0f;
    const bool running = State().application->Update(dtMs);
    // A damaged data file found while playing (a font read on first use)
    // ends the frame loop; the game then shuts down without writing its
    // save (the save and its backup are left as they were).
    if (GF::DamagedDataReported())
        return true;
    if (State().preloadsHeld) {
        State().preloadsHeld = false;
        GF::Eng::CResourceCache::Instance()->DropPreloads();
    }
    return !running;
}

bool FocusLostFunc()
{
    // Nothing to tell once the manager has gone at shutdown (and no new one
    // is made for it).
    if (!GF::HasGameManager())
        return false;
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    manager->PauseAudio();
    manager->FireFocusLost();
    return false;
}

bool FocusGainFunc()
{
    GF::CEngineRef engine;
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    if (!engine)
        return false;

    const int depth = DesktopColorDepth(engine.Get());
    const bool windowed = engine->System_GetStateBool(ENG_STATE_WINDOWED);
    if (depth != State().startColorDepth && windowed) {
        State().startColorDepth = depth;
        const bool restart = AskOkCancel(WindowTitle, "The game must restart for these changes to take effect",
                                         /*headlessAnswer=*/false);
        if (restart && !State().programPath.empty()) {
            engine->System_SetStateString(ENG_STATE_TITLE, "Restart");
            manager->SaveSettings();
            // The new process starts once this one has shut down.
            RequestRelaunch();
        }
        manager->DestroyAllScreens();
    }

    State().displayScaleX = 1.0f;
    State().displayScaleY = 1.0f;
    if (windowed)
        PlaceWindow();
    // Texture addressing: the engine clamps every texture to its edge.

    manager->ResumeAudio();
    manager->FireFocusGain();
    return false;
}

bool ExitFunc()
{
    if (!State().application)
        return true;
    return State().application->ExitRequest();
}

void ReleaseSingletons()
{
    GF::ReleaseProcessWide();
}

int RunProgram(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    const CommandLine args(argc, argv);
    const CommandLine::Command command = args.Parse();
    switch (command.mode) {
    case CommandLine::Mode::Usage:
        std::fprintf(stderr, "%s\n", CommandLine::UsageText());
        return 2;
    case CommandLine::Mode::Compile:
        return CompileDescriptionScript(command.source, command.destination) ? 0 : 1;
    case CommandLine::Mode::Game:
    case CommandLine::Mode::TestLevel:
        break;
    }

    // A logout or a Ctrl+C during the start-up is caught from here on; the
    // start-up looks for it at its checkpoints below.
    InstallTerminationHandlers();
    // Before the game allocates: its first frame fills textures,
    // framebuffers and shader code from the main thread's heap
    // (platform/HeapPages.h says what each of the heap's settings buys).
    // The heap's first pages are faulted in on a thread of their own while
    // the window opens, which takes the main thread alone.
    if (SetGameHeapPolicy() > 0)
        PrefaultHeapAsync(kGamePrefaultBytes);
    RememberLaunchArguments(argc, argv);
    State().programPath = args.ProgramPath();
    LogProcessTime("the game starts");

    GF::CEngineRef engine;
    if (!engine) {
        LogLine("The engine cannot be created");
        return 1;
    }
    if (!CheckDisplay(engine.Get()))
        return 0;
    if (StopRequested("before the game's data is opened"))
        return 0;

    // One copy of the game per save folder. A lock file that cannot serve
    // (a link, a folder or another user's file in its place) would let two
    // copies share the save, so the game does not start until it is removed.
    InstanceLock lock;
    if (const std::optional<std::filesystem::path> folder = OpenSaveFolder()) {
        const std::filesystem::path lockFile = *folder / InstanceLock::kFileName;
        switch (lock.Acquire(lockFile)) {
        case InstanceLock::Result::Busy:
            ShowMessageBox(WindowTitle, "Pan Pan Pasta is already running.", MessageIcon::Information);
            return 0;
        case InstanceLock::Result::Unusable: {
            const std::string text = "Pan Pan Pasta cannot start: its lock file \"" + lockFile.string() +
                                     "\" is not a regular file it can open. Remove it and start the game again.";
            ShowMessageBox(WindowTitle, text.c_str(), MessageIcon::Error);
            return 1;
        }
        case InstanceLock::Result::Acquired:
        case InstanceLock::Result::Failed:
            break;
        }
    }

    engine->System_SetStateFunc(ENG_STATE_FRAMEFUNC, FrameFunc);
    engine->System_SetStateString(ENG_STATE_TITLE, WindowTitle);
    engine->System_SetStateBool(ENG_STATE_WINDOWED, DefaultWindowed);
    engine->System_SetStateFunc(ENG_STATE_FOCUSGAINFUNC, FocusGainFunc);
    engine->System_SetStateFunc(ENG_STATE_FOCUSLOSTFUNC, FocusLostFunc);
    engine->System_SetStateFunc(ENG_STATE_EXITFUNC, ExitFunc);
    engine->System_SetStateBool(ENG_STATE_BOOL18, true);
    engine->System_SetStateInt(ENG_STATE_INT20, 0);
    engine->System_SetStateInt(ENG_STATE_INT21, 0);

    {
        const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
        if (command.mode == CommandLine::Mode::TestLevel)
            properties->SetString("TestLevelFromLevelEditor", GF::Utf8ToUtf16(command.levelPath));

        int width = 0;
        int height = 0;
        if (ScreenMode == 0) {
            width = 640;
            height = 480;
        } else if (ScreenMode == 1) {
            width = 800;
            height = 600;
        }
        if (width != 0) {
            engine->System_SetStateInt(ENG_STATE_SCREENWIDTH, width);
            engine->System_SetStateInt(ENG_STATE_SCREENHEIGHT, height);
            State().clientWidth = width;
            properties->virtualWidth = width;
            properties->virtualHeight = height;
        }
    }
    engine->System_SetStateInt(ENG_STATE_FPS, FramePeriodMs > 0 ? 1000 / FramePeriodMs : 0);
    engine->System_SetStateBool(ENG_STATE_HIDEMOUSE, false);
    // The renderer compiles its shaders (warms its state variants) once the
    // first frame is shown: the first screen's textures go to the GL without
    // waiting for those compiles, and the first frame compiles only what it
    // draws.
    engine->System_SetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME, true);

    // The resource descriptions need the pack but not the window: they load
    // on a thread of their own while the engine opens the window and its
    // GL context (which waits mostly on loading the driver); the load is
    // done before anything else runs, and the application's Init takes it.
    if (!engine->Resource_AttachPack("resource.dat", nullptr)) {
        // Without its pack the game would open a black window: the player
        // is told what is wrong and where the game looked, and it ends.
        const char* error = engine->System_GetErrorMessage();
        ShowMessageBox(WindowTitle,
                       error != nullptr && *error != '\0' ? error : "The game's data, resource.dat, cannot be opened.",
                       MessageIcon::Error);
        return 1;
    }
    LogProcessTime("resource pack opened");
    GF::Eng::CResource::Instance()->StartLoadAll(State().firstScreenTextures);
    State().preloadsHeld = !State().firstScreenTextures.empty();
    const bool initiated = engine->System_Initiate();
    GF::Eng::CResource::Instance()->WaitForLoad();
    // Asked to end while the window opened: nothing was read from the save
    // yet, so there is nothing to save either.
    const bool stopEarly = initiated && StopRequested("before the game is set up");

    // A damaged data file ends the game with a message box and status 1,
    // whether it is found at start-up or while playing.
    bool damaged = false;
    if (!initiated) {
        const char* error = engine->System_GetErrorMessage();
        ShowMessageBox(WindowTitle, error != nullptr ? error : "The engine cannot start", MessageIcon::Error);
    } else if (!stopEarly) {
        FocusGainFunc();
        ResetInputState();
        FillKeyMap();

        if (State().applicationFactory != nullptr)
            State().application.reset(State().applicationFactory(engine.Get()));
        if (!State().application) {
            LogLine("No application object; nothing to run");
        } else {
            // The descriptions and the game's tables are read by Init: a
            // damaged one is told before the first frame.
            if (State().application->Init() && !GF::DamagedDataReported() &&
                !StopRequested("before the first frame")) {
                LogProcessTime("first screen made");
                engine->System_Start();
            }
            LogProcessTime("frame loop ended");
            // A game that ends on damaged data leaves the save and its
            // backup as they were: nothing of this run is written.
            if (GF::DamagedDataReported() && GF::HasGameManager()) {
                LogLine("The game ends on damaged data: its save is not written");
                GF::GetGameManager()->DisableSaving();
            }
            // A repeated request to end does not cut the exit save off.
            SetExitSaveRunning(true);
            State().application->Shutdown();
            SetExitSaveRunning(false);
            damaged = EndForDamagedData();
        }
    }

    // Every singleton goes before the engine does.
    State().application.reset();
    ReleaseSingletons();
    const int status = damaged ? 1 : 0;
    if (State().endProcessAfterGame && initiated && !RelaunchRequested()) {
        // Everything the game keeps is saved: the rest is the system's to
        // close and free. Nothing of the process runs after this (no static
        // destructors beside the engine's threads), and the log is written
        // unbuffered.
        lock.Release();
        LogProcessTime("shut down");
        std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
        // Ending here skips the leak check LeakSanitizer runs at exit: it
        // runs now, when the game's objects are gone and what is left is
        // reachable from the engine. A leak ends the process with the
        // sanitizer's exit code.
        __lsan_do_leak_check();
#endif
        std::_Exit(status);
    }
    engine->System_Shutdown();
    engine.Reset();
    lock.Release();
    LogProcessTime("shut down");

    if (RelaunchRequested() && !damaged)
        RelaunchNow();
    return status;
}
