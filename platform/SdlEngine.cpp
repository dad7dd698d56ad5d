#include "platform/SdlEngine.h"

#include "platform/AtomicFile.h"
#include "platform/FramePacer.h"
#include "platform/KeyMap.h"
#include "platform/LeakReports.h"
#include "platform/Log.h"
#include "platform/PngImage.h"
#include "platform/ProcessClock.h"
#include "platform/TerminationSignal.h"

#include <SDL2/SDL.h>

#include <dirent.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

extern char** environ;

namespace {

SdlEngine* g_engine = nullptr;

double ThisThreadCpuMs()
{
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// PPP_SLOW_FRAME_MS=N: every frame of the loop in which the main thread or
// the render thread spends more than N ms of CPU is logged, with the sounds
// decoded, the textures made and the lines logged meanwhile (what it did);
// the loop's end logs the slowest frame of each thread. Off (no clock read)
// when unset.
class SlowFrameWatch {
public:
    explicit SlowFrameWatch(const char* limit)
    {
        if (limit == nullptr || *limit == '\0')
            return;
        char* end = nullptr;
        const double ms = std::strtod(limit, &end);
        if (end == limit || *end != '\0' || !(ms >= 0) || ms > 1e6) {
            LogLine("PPP_SLOW_FRAME_MS is not a number of milliseconds: %s", limit);
            return;
        }
        limitMs_ = ms;
        on_ = true;
    }
    bool On() const { return on_; }

    void Start(double renderCpuMs, uint64_t decodes, uint64_t textures)
    {
        mainStart_ = ThisThreadCpuMs();
        renderStart_ = renderCpuMs;
        decodes_ = decodes;
        textures_ = textures;
        lines_ = LoggedLines();
    }
    void EndMain() { mainMs_ = ThisThreadCpuMs() - mainStart_; }
    void End(int frame, double renderCpuMs, uint64_t decodes, uint64_t textures)
    {
        const double renderMs = renderCpuMs - renderStart_;
        ++frames_;
        if (mainMs_ > slowestMain_) {
            slowestMain_ = mainMs_;
            slowestMainFrame_ = frame;
        }
        if (renderMs > slowestRender_) {
            slowestRender_ = renderMs;
            slowestRenderFrame_ = frame;
        }
        if (mainMs_ <= limitMs_ && renderMs <= limitMs_)
            return;
        ++slow_;
        const unsigned long long lines = LoggedLines() - lines_;
        LogLine("Slow frame %d: main thread %.2f ms, render thread %.2f ms of CPU; %llu sounds decoded, %llu "
                "textures made, %llu lines logged in it",
                frame, mainMs_, renderMs, static_cast<unsigned long long>(decodes - decodes_),
                static_cast<unsigned long long>(textures - textures_), lines);
    }
    void Summary() const
    {
        if (!on_)
            return;
        LogLine("Frame CPU: %llu frames, %llu over %.2f ms; slowest main thread %.2f ms (frame %d), render thread "
                "%.2f ms (frame %d)",
                frames_, slow_, limitMs_, slowestMain_, slowestMainFrame_, slowestRender_, slowestRenderFrame_);
    }

private:
    bool on_ = false;
    double limitMs_ = 0;
    double mainStart_ = 0, renderStart_ = 0, mainMs_ = 0;
    uint64_t decodes_ = 0, textures_ = 0;
    unsigned long long lines_ = 0, frames_ = 0, slow_ = 0;
    double slowestMain_ = 0, slowestRender_ = 0;
    int slowestMainFrame_ = -1, slowestRenderFrame_ = -1;
};

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Finds a file under dir whose relative path matches rel ('/'-separated)
// without regard to case. Exact matches are tried first at every level.
bool ResolveCaseInsensitive(const std::string& dir, const std::string& rel, std::string* out)
{
    std::string current = dir;
    size_t pos = 0;
    while (pos <= rel.size()) {
        size_t end = rel.find('/', pos);
        if (end == std::string::npos)
            end = rel.size();
        std::string part = rel.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".")
            continue;
        std::string exact = current + "/" + part;
        struct stat st;
        if (::stat(exact.c_str(), &st) == 0) {
            current = exact;
            continue;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(current.c_str()), ::closedir);
        if (!d)
            return false;
        bool found = false;
        while (dirent* entry = ::readdir(d.get())) {
            if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
                current += "/";
                current += entry->d_name;
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    *out = current;
    return IsRegularFile(current);
}

int MouseButtonKey(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 0x01;
    case SDL_BUTTON_RIGHT: return 0x02;
    case SDL_BUTTON_MIDDLE: return 0x04;
    default: return 0;
    }
}

}  // namespace

IEngine* engCreate(int version)
{
    if (version != ENG_VERSION) {
        LogLine("engCreate: interface version 0x%X is not supported (0x%X is)", version, ENG_VERSION);
        return nullptr;
    }
    if (IEngine* installed = engInstalled()) {
        installed->AddRef();
        return installed;
    }
    if (g_engine)
        g_engine->AddRef();
    else
        g_engine = new SdlEngine();
    return g_engine;
}

SdlEngine::SdlEngine() = default;

SdlEngine::~SdlEngine()
{
    if (initiated_)
        System_Shutdown();
}

void SdlEngine::AddRef()
{
    ++refs_;
}

void SdlEngine::Release()
{
    if (--refs_ > 0)
        return;
    if (g_engine == this)
        g_engine = nullptr;
    delete this;
}

// ---------------------------------------------------------------- system

bool SdlEngine::System_Initiate()
{
    if (initiated_)
        return true;
    error_.clear();
    automation_.LoadFromEnvironment();
    if (automation_.Seed())
        Random_Seed(*automation_.Seed());
    else
        Random_Seed(static_cast<int>(SDL_GetPerformanceCounter()));

    auto fail = [this](const std::string& what) {
        error_ = what;
        LogLine("System_Initiate: %s", what.c_str());
        renderer_.Shutdown();
        if (glContext_)
            SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        if (window_)
            SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (videoStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
        return false;
    };

    if (screenWidth_ <= 0 || screenHeight_ <= 0)
        return fail("bad screen size " + std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_));
    // SDL would turn SIGTERM and SIGINT into a quit event, which is the
    // window's close request and asks the player; the engine catches them
    // itself and ends its loop without asking.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallTerminationHandlers();
    // No timer subsystem: the engine sets no SDL timers, and SDL would
    // start a thread for them as it opens (its clock and its delays work
    // without it).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("can't start the video system: ") + SDL_GetError());
    videoStarted_ = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | (windowed_ ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    sizeUnsure_ = !windowed_;
    measureDrawable_ = true;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth_,
                               screenHeight_, flags);
    if (!window_)
        return fail(std::string("can't create the window: ") + SDL_GetError());
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_)
        return fail(std::string("can't create an OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, glContext_);
    KeepLoadedLibrariesForLeakReports();
    ChoosePresentation();
    LogProcessTime("window and OpenGL context made");
    std::string glError;
    // The frames are drawn on a thread of their own, which takes the
    // context over.
    // Held, the warming still draws what a first frame draws, while the
    // first screen is made (its textures are made without waiting for it).
    renderer_.HoldWarming(warmAfterFirstFrame_, GlRenderer::kFirstFrameWarmSteps);
    // The sound device opens on this thread (SDL starts its subsystems from
    // one thread only, so it does not open beside the window's making),
    // while the render thread sets the renderer up.
    bool soundOn = false;
    // PPP_RENDER_THREAD=0 draws on the main thread instead (to measure and
    // test the inline path the engine falls back to without a thread).
    const char* renderThread = std::getenv("PPP_RENDER_THREAD");
    const bool threaded = renderThread == nullptr || std::strcmp(renderThread, "0") != 0;
    if (!threaded)
        LogLine("The renderer runs on the main thread: PPP_RENDER_THREAD=0");
    if (!renderer_.Init(window_, glContext_, screenWidth_, screenHeight_, threaded, &glError,
                        [&] { soundOn = audio_.Open(); })) {
        audio_.Close();
        return fail("can't set up rendering: " + glError);
    }
    if (!soundOn)
        LogLine("Sound is off");
    // A fixed frame time runs the frames as fast as the machine goes: the
    // sound channels then keep the frames' clock, so that nothing the game
    // waits for hangs on the machine's speed.
    audio_.SetSteppedClock(automation_.FixedDeltaMs() > 0);

    SDL_ShowCursor(hideMouse_ ? SDL_DISABLE : SDL_ENABLE);
    SDL_StartTextInput();
    LogProcessTime("engine started");
    events_.reserve(256);
    keys_.fill(false);
    initCounter_ = lastFrameCounter_ = SDL_GetPerformanceCounter();
    fixedTime_ = 0;
    delta_ = 0;
    pointerUnknown_ = true;
    initiated_ = true;
    return true;
}

void SdlEngine::ChoosePresentation()
{
    // A display that tells its refresh shows no more frames than that: the
    // frames are presented with it (adaptive where the driver has it, so
    // that a late frame is shown at once rather than a whole refresh
    // later), and where the swap cannot wait for it the loop paces itself
    // to it. Runs at a fixed frame time go as fast as the machine goes. A
    // display that tells none (headless runs) keeps the cap alone, unless
    // PPP_REFRESH_HZ names a refresh to pace to.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int displayHz =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? std::max(mode.refresh_rate, 0) : 0;
    swapInterval_ = 0;
    if (displayHz > 0 && automation_.FixedDeltaMs() == 0) {
        if (SDL_GL_SetSwapInterval(-1) == 0)
            swapInterval_ = -1;
        else if (SDL_GL_SetSwapInterval(1) == 0)
            swapInterval_ = 1;
    }
    if (swapInterval_ == 0)
        SDL_GL_SetSwapInterval(0);
    const char* asked = std::getenv("PPP_REFRESH_HZ");
    int askedHz = FramePacer::ParseRefreshHz(asked);
    if (askedHz < 0) {
        LogLine("PPP_REFRESH_HZ is not a refresh from 1 to %d frames a second: %s", FramePacer::kMaxRefreshHz, asked);
        askedHz = 0;
    }
    paceHz_ = swapInterval_ != 0 ? 0 : displayHz > 0 ? displayHz : askedHz;
    if (swapInterval_ != 0)
        LogLine("Frames presented with the display's %d Hz refresh%s", displayHz,
                swapInterval_ < 0 ? " (adaptive)" : "");
    else if (paceHz_ > 0)
        LogLine("Frames paced to %d Hz under the frame cap", paceHz_);
}

void SdlEngine::System_Shutdown()
{
    if (!initiated_)
        return;
    audio_.Close();
    renderer_.Shutdown();
    SDL_StopTextInput();
    SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
    events_.clear();
    eventRead_ = 0;
    initiated_ = false;
}

bool SdlEngine::RequestClose()
{
    EngCallback exitFunc = callbacks_[ENG_STATE_EXITFUNC];
    return !exitFunc || exitFunc();
}

bool SdlEngine::System_Start()
{
    if (!initiated_) {
        LogLine("System_Start: the engine is not initiated");
        return false;
    }
    EngCallback frameFunc = callbacks_[ENG_STATE_FRAMEFUNC];
    if (!frameFunc) {
        LogLine("System_Start: no frame function");
        return false;
    }
    if (pointerUnknown_) {
        pointerUnknown_ = false;
        TakePointerPosition();
    }
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const FramePacer pacer;
    lastFrameCounter_ = SDL_GetPerformanceCounter();
    // The end of the current frame on the capped clock; 0 while the loop is
    // not paced.
    uint64_t deadline = 0;
    SlowFrameWatch watch(std::getenv("PPP_SLOW_FRAME_MS"));
    // The slow frames' log says which sounds they read.
    logLoads_ = watch.On();
    // Frames are counted for the scripted runs; the count stops at the
    // largest frame a script can name instead of overflowing in a long run.
    for (int frame = 0;; frame = std::min(frame + 1, Automation::kMaxFrame + 1)) {
        if (watch.On())
            watch.Start(renderer_.ThreadCpuMs(), audio_.Decodes(), texturesMade_);
        uint64_t frameStart = SDL_GetPerformanceCounter();
        if (automation_.FixedDeltaMs() > 0) {
            delta_ = static_cast<float>(automation_.FixedDeltaMs()) / 1000.0f;
            fixedTime_ += automation_.FixedDeltaMs() / 1000.0;
            audio_.Advance(automation_.FixedDeltaMs() / 1000.0);
        } else {
            delta_ = static_cast<float>(static_cast<double>(frameStart - lastFrameCounter_) / static_cast<double>(freq));
        }
        lastFrameCounter_ = frameStart;

        BeginFrameInput();
        bool quit = false;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            HandleEvent(e, &quit);
        ApplyScriptActions(frame, &quit);
        if (quit)
            break;
        if (const int signal = TerminationRequested()) {
            LogLine("Signal %d: the game ends without asking", signal);
            break;
        }
        // The frame callback sees the latest frame callbacks set (it may
        // change them).
        frameFunc = callbacks_[ENG_STATE_FRAMEFUNC];
        // A screenshot is read from the frame as it is shown.
        const bool shot = automation_.HasShotAt(frame);
        renderer_.KeepFrames(shot);
        if (!frameFunc || frameFunc()) {
            // The last frame counts too (its render thread's CPU as far as
            // it has gone).
            if (watch.On()) {
                watch.EndMain();
                watch.End(frame, renderer_.ThreadCpuMs(), audio_.Decodes(), texturesMade_);
            }
            break;
        }
        if (!initiated_)
            break;  // the frame shut the engine down: nothing is left to run
        if (frame == 0) {
            renderer_.Played();
            LogProcessTime("first frame shown");
            if (warmAfterFirstFrame_)
                renderer_.HoldWarming(false);
        }
        if (shot) {
            TakeScreenshots(frame);
            renderer_.KeepFrames(false);
        }
        if (automation_.MaxFrames() > 0 && frame + 1 >= automation_.MaxFrames()) {
            if (watch.On()) {
                watch.EndMain();
                watch.End(frame, renderer_.ThreadCpuMs(), audio_.Decodes(), texturesMade_);
            }
            // What the textures take at the end of a counted run, for the
            // benchmarks that weigh the process's memory against it.
            LogLine("Frames done: textures %llu KiB, %llu KiB in the GL",
                    static_cast<unsigned long long>(LiveTextureBytes() >> 10),
                    static_cast<unsigned long long>(GlHeldTextureBytes() >> 10));
            break;
        }

        // The frame's work, without the wait for the next one; the render
        // thread's up to the next frame's start, where it draws this one.
        if (watch.On())
            watch.EndMain();
        const int pacedFps = FramePacer::PacedFps(fps_, paceHz_);
        if (automation_.FixedDeltaMs() == 0 && pacedFps > 0) {
            // The first paced frame counts from its own start.
            if (deadline == 0)
                deadline = frameStart;
            const uint64_t period = freq / static_cast<uint64_t>(pacedFps);
            deadline = FramePacer::NextDeadline(deadline, period, SDL_GetPerformanceCounter(),
                                                FramePacer::MaxLag(period, freq));
            pacer.WaitUntil(deadline);
        } else {
            deadline = 0;
        }
        if (watch.On())
            watch.End(frame, renderer_.ThreadCpuMs(), audio_.Decodes(), texturesMade_);
    }
    watch.Summary();
    return true;
}

const char* SdlEngine::System_GetErrorMessage()
{
    return error_.c_str();
}

void SdlEngine::System_Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LogLineV(format, args);
    va_end(args);
}

void SdlEngine::System_LogV(const char* format, va_list args)
{
    LogLineV(format, args);
}

bool SdlEngine::System_Launch(const char* path)
{
    if (!path || !*path) {
        LogLine("System_Launch: no program given");
        return false;
    }
    // Started directly, never through a shell: the path is not interpreted.
    std::string program(path);
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        LogLine("System_Launch: can't start %s: %s", path, std::strerror(rc));
        return false;
    }
    return true;
}

void SdlEngine::System_SetStateFunc(int state, EngCallback func)
{
    if (state >= ENG_STATE_FRAMEFUNC && state <= ENG_STATE_EXITFUNC)
        callbacks_[static_cast<size_t>(state)] = func;
    else
        LogLine("System_SetStateFunc: unknown state %d", state);
}

void SdlEngine::System_SetStateString(int state, const char* value)
{
    switch (state) {
    case ENG_STATE_ICON:
        break;  // no icon resources on this platform
    case ENG_STATE_TITLE:
        title_ = value ? value : "";
        if (window_)
            SDL_SetWindowTitle(window_, title_.c_str());
        break;
    default:
        LogLine("System_SetStateString: unknown state %d", state);
    }
}

void SdlEngine::ApplyWindowed()
{
    if (!window_)
        return;
    SDL_SetWindowFullscreen(window_, windowed_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sizeUnsure_ = true;
    measureDrawable_ = true;
}

// In full screen SDL reports the desktop's size whether or not the window
// got it (without a window manager it keeps its old size), and it goes on
// reporting it when the window is back from full screen: once full screen
// has been asked for, the picture and the pointer never go past the size
// the GL drawable really has. A window that never was in full screen takes
// the size SDL reports, which its resize events keep true.
void SdlEngine::DrawableSize(int* w, int* h) const
{
    *w = 0;
    *h = 0;
    if (!window_)
        return;
    SDL_GL_GetDrawableSize(window_, w, h);
    int realW = 0, realH = 0;
    if (!sizeUnsure_ || !renderer_.ContextDrawableSize(&realW, &realH))
        return;
    *w = std::min(*w, realW);
    *h = std::min(*h, realH);
}

bool SdlEngine::FullScreenShown() const
{
    if (windowed_ || !window_)
        return false;
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    int w = 0, h = 0;
    WindowSize(&w, &h);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0)
        return w > 0 && h > 0;
    return w >= display.w && h >= display.h;
}

void SdlEngine::WindowSize(int* w, int* h) const
{
    if (!window_)
        return;
    SDL_GetWindowSize(window_, w, h);
    if (!sizeUnsure_)
        return;
    // Window units per drawable pixel stay as SDL has them (high-density
    // displays); only the size is the real one.
    int drawW = 0, drawH = 0, realW = 0, realH = 0;
    SDL_GL_GetDrawableSize(window_, &drawW, &drawH);
    DrawableSize(&realW, &realH);
    if (drawW <= 0 || drawH <= 0 || realW <= 0 || realH <= 0)
        return;
    *w = static_cast<int>(std::lround(static_cast<double>(realW) * *w / drawW));
    *h = static_cast<int>(std::lround(static_cast<double>(realH) * *h / drawH));
}

void SdlEngine::System_SetStateBool(int state, bool value)
{
    switch (state) {
    case ENG_STATE_WINDOWED:
        if (windowed_ != value) {
            windowed_ = value;
            ApplyWindowed();
        }
        break;
    case ENG_STATE_BOOL18:
        bool18_ = value;
        break;
    case ENG_STATE_WARMAFTERFIRSTFRAME:
        warmAfterFirstFrame_ = value;
        // Before System_Initiate it is passed on there; a running engine
        // warms from now on when it is turned off.
        if (initiated_ && !value)
            renderer_.HoldWarming(false);
        break;
    case ENG_STATE_HIDEMOUSE:
        hideMouse_ = value;
        if (initiated_)
            SDL_ShowCursor(value ? SDL_DISABLE : SDL_ENABLE);
        break;
    default:
        LogLine("System_SetStateBool: unknown state %d", state);
    }
}

void SdlEngine::System_SetStateInt(int state, int value)
{
    switch (state) {
    case ENG_STATE_SCREENWIDTH:
    case ENG_STATE_SCREENHEIGHT:
        if (initiated_) {
            LogLine("System_SetStateInt: the screen size is fixed once the engine runs");
            break;
        }
        if (value <= 0 || value > 16384) {
            LogLine("System_SetStateInt: screen size %d refused", value);
            break;
        }
        (state == ENG_STATE_SCREENWIDTH ? screenWidth_ : screenHeight_) = value;
        break;
    case ENG_STATE_INT20:
        int20_ = value;
        break;
    case ENG_STATE_INT21:
        int21_ = value;
        break;
    case ENG_STATE_FPS:
        fps_ = std::max(value, 0);
        break;
    default:
        LogLine("System_SetStateInt: unknown state %d", state);
    }
}

bool SdlEngine::System_GetStateBool(int state)
{
    switch (state) {
    case ENG_STATE_WINDOWED: return windowed_;
    case ENG_STATE_FULLSCREENSHOWN: return FullScreenShown();
    case ENG_STATE_BOOL18: return bool18_;
    case ENG_STATE_WARMAFTERFIRSTFRAME: return warmAfterFirstFrame_;
    case ENG_STATE_HIDEMOUSE: return hideMouse_;
    default:
        LogLine("System_GetStateBool: unknown state %d", state);
        return false;
    }
}

int SdlEngine::System_GetStateInt(int state)
{
    switch (state) {
    case ENG_STATE_SCREENWIDTH: return screenWidth_;
    case ENG_STATE_SCREENHEIGHT: return screenHeight_;
    case ENG_STATE_SCREENBPP: {
        // The desktop's depth; asking before the engine runs starts the
        // video system for the question only.
        bool temporary = !videoStarted_;
        if (temporary && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return 32;
        SDL_DisplayMode mode;
        int bpp = 0;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
            bpp = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
        if (temporary)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // 24-bit colour in a 32-bit pixel is what a desktop reports as 32.
        if (bpp == 24 && SDL_BYTESPERPIXEL(mode.format) == 4)
            bpp = 32;
        return bpp > 0 ? bpp : 32;
    }
    case ENG_STATE_INT20: return int20_;
    case ENG_STATE_INT21: return int21_;
    case ENG_STATE_FPS: return fps_;
    default:
        LogLine("System_GetStateInt: unknown state %d", state);
        return 0;
    }
}

void SdlEngine::System_WaitReady()
{
    if (initiated_)
        renderer_.WaitReady();
}

void* SdlEngine::System_GetStateHwnd(int state)
{
    if (state == ENG_STATE_HWND)
        return window_;
    LogLine("System_GetStateHwnd: unknown state %d", state);
    return nullptr;
}

// ---------------------------------------------------------------- resources

std::vector<std::string> SdlEngine::DataDirCandidates()
{
    // Beside the executable; the build tree's content folder next to the
    // executable's folder; the installed data folder relative to the
    // executable (bin/ beside share/) and where the build installs it; and
    // the working folder last.
    std::vector<std::string> dirs;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path()) {
        const std::filesystem::path folder = exe.parent_path();
        dirs.push_back(folder.string());
        dirs.push_back((folder.parent_path() / "content").string());
        dirs.push_back((folder.parent_path() / "share" / kDataFolderName).string());
    }
#ifdef PPP_INSTALL_DATA_DIR
    dirs.emplace_back(PPP_INSTALL_DATA_DIR);
#endif
    const std::filesystem::path working = std::filesystem::current_path(error);
    dirs.push_back(error ? std::string(".") : working.string());
    return dirs;
}

std::string SdlEngine::DataDir()
{
    const char* dir = std::getenv("PPP_DATA_DIR");
    if (dir && *dir)
        return dir;
    // The first folder of the candidates that holds the pack.
    for (const std::string& candidate : DataDirCandidates()) {
        std::string found;
        if (ResolveCaseInsensitive(candidate, kPackName, &found))
            return candidate;
    }
    return ".";
}

bool SdlEngine::Resource_AttachPack(const char* filename, const char* password)
{
    if (!filename || !*filename) {
        pack_.Close();
        return false;
    }
    std::string path = filename;
    if (path.front() != '/') {
        std::string inData;
        std::string rel = path;
        std::replace(rel.begin(), rel.end(), '\\', '/');
        const std::string dir = DataDir();
        // Something that is not a file under the name is still named: the
        // pack refuses it with the reason.
        if (ResolveCaseInsensitive(dir, rel, &inData) || !inData.empty()) {
            path = inData;
        } else {
            // Not found anywhere the game looks: say where it looked.
            std::string places;
            if (const char* set = std::getenv("PPP_DATA_DIR"); set && *set) {
                places = "\n" + dir + " (PPP_DATA_DIR)";
            } else {
                for (const std::string& candidate : DataDirCandidates())
                    places += "\n" + candidate;
            }
            pack_.Close();
            LogLine("Can't open resource pack %s: it is in none of the data folders", rel.c_str());
            error_ = "The game's data, " + rel + ", was not found. It was looked for in:" + places +
                     "\n\nReinstall the game, or set PPP_DATA_DIR to the folder that holds " + rel + ".";
            return false;
        }
    }
    if (pack_.Open(path, password))
        return true;
    error_ = "The game's data, the resource pack \"" + path + "\", cannot be used: " + pack_.LastError() +
             ".\n\nReinstall the game to repair it.";
    return false;
}

bool SdlEngine::ReadFile(const char* name, std::vector<uint8_t>& out, uint64_t maxSize, bool* tooLarge)
{
    out.clear();
    if (tooLarge)
        *tooLarge = false;
    if (!name || !*name)
        return false;
    maxSize = std::min(maxSize, ResourcePack::kMaxEntrySize);
    if (pack_.Read(name, out, maxSize, tooLarge))
        return true;
    if (pack_.Contains(name))
        return false;  // in the pack but unreadable: already logged
    std::string rel = name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    std::string path;
    if (rel.front() == '/') {
        if (!IsRegularFile(rel))
            return false;
        path = rel;
    } else if (!ResolveCaseInsensitive(DataDir(), rel, &path)) {
        return false;
    }
    // Loose files are held to the same limit.
    FileReadResult file = ReadWholeFile(path, static_cast<size_t>(maxSize));
    if (!file) {
        if (tooLarge)
            *tooLarge = file.status == FileReadStatus::TooLarge;
        return false;
    }
    out = std::move(file.bytes);
    return true;
}

void* SdlEngine::Resource_Load(const char* name, uint32_t* size)
{
    return Resource_LoadAtMost(name, ResourcePack::kMaxEntrySize, size, nullptr);
}

void* SdlEngine::Resource_LoadAtMost(const char* name, uint64_t maxSize, uint32_t* size, bool* tooLarge)
{
    if (size)
        *size = 0;
    std::vector<uint8_t> bytes;
    if (!ReadFile(name, bytes, maxSize, tooLarge))
        return nullptr;
    // One zero byte past the end, so that text resources are terminated.
    auto* block = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
    if (!block) {
        LogLine("Resource_Load: out of memory for %s", name);
        return nullptr;
    }
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    block[bytes.size()] = 0;
    if (size)
        *size = static_cast<uint32_t>(bytes.size());
    return block;
}

void SdlEngine::Resource_Free(void* data)
{
    std::free(data);
}

bool SdlEngine::LoadBytes(const char* name, uint32_t size, std::vector<uint8_t>& storage, const void** data,
                          size_t* length)
{
    if (!name)
        return false;
    if (size != 0) {
        *data = name;
        *length = size;
        return true;
    }
    if (!ReadFile(name, storage))
        return false;
    *data = storage.data();
    *length = storage.size();
    return true;
}

// ---------------------------------------------------------------- random and time

void SdlEngine::Random_Seed(int seed)
{
    random_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

int SdlEngine::Random_Int(int min, int max)
{
    if (min > max)
        std::swap(min, max);
    random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
    uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<int64_t>((random_ >> 16) % range));
}

float SdlEngine::Random_Float(float min, float max)
{
    random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
    double unit = static_cast<double>(random_ >> 40) / static_cast<double>(1ull << 24);  // [0, 1)
    return static_cast<float>(static_cast<double>(min) + unit * (static_cast<double>(max) - static_cast<double>(min)));
}

float SdlEngine::Timer_GetDelta()
{
    return delta_;
}

void SdlEngine::Timer_Step(float seconds)
{
    if (!initiated_ || automation_.FixedDeltaMs() == 0) {
        LogLine("Timer_Step: the engine runs on the real clock (PPP_FIXED_DT_MS was not set when it started)");
        return;
    }
    if (!(seconds >= 0.0f) || seconds > 60.0f) {
        LogLine("Timer_Step: a frame of %g seconds refused", static_cast<double>(seconds));
        return;
    }
    delta_ = seconds;
    fixedTime_ += static_cast<double>(seconds);
    audio_.Advance(seconds);
}

float SdlEngine::Timer_GetTime()
{
    if (!initiated_)
        return 0;
    if (automation_.FixedDeltaMs() > 0)
        return static_cast<float>(fixedTime_);
    return static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - initCounter_) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
}

// ---------------------------------------------------------------- sound

EngStream SdlEngine::Stream_Load(const char* name, uint32_t size)
{
    if (!audio_.IsOpen())
        return 0;
    std::vector<uint8_t> storage;
    const void* data = nullptr;
    size_t length = 0;
    // A sound loaded by name before is neither read nor decoded again.
    if (size == 0 && name) {
        if (EngStream cached = audio_.LoadCached(name))
            return cached;
        // Nor is one that did not decode: it is told once.
        if (undecodableSounds_.count(name) != 0)
            return 0;
    }
    // A missing file is no fault here: callers try several names and say
    // themselves when none is found.
    if (!LoadBytes(name, size, storage, &data, &length))
        return 0;
    EngStream stream = audio_.Load(data, length, size == 0 ? name : nullptr);
    if (stream && logLoads_)
        LogLine("Sound %s read", size ? "(memory)" : name);
    if (!stream) {
        LogLine("Stream_Load: can't decode %s", size ? "(memory)" : name);
        if (size == 0 && name)
            undecodableSounds_.insert(name);
    }
    return stream;
}

void SdlEngine::Stream_Free(EngStream stream)
{
    audio_.Free(stream);
}

EngChannel SdlEngine::Stream_Play(EngStream stream, bool loop, int volume)
{
    return audio_.Play(stream, loop, volume);
}

void SdlEngine::Channel_SetVolume(EngChannel channel, int volume)
{
    audio_.SetVolume(channel, volume);
}

void SdlEngine::Channel_Pause(EngChannel channel)
{
    audio_.Pause(channel);
}

void SdlEngine::Channel_Resume(EngChannel channel)
{
    audio_.Resume(channel);
}

void SdlEngine::Channel_Stop(EngChannel channel)
{
    audio_.Stop(channel);
}

void SdlEngine::Channel_StopAll()
{
    audio_.StopAll();
}

bool SdlEngine::Channel_IsPlaying(EngChannel channel)
{
    return audio_.IsPlaying(channel);
}

// ---------------------------------------------------------------- input

void SdlEngine::BeginFrameInput()
{
    events_.clear();
    eventRead_ = 0;
    lastKey_ = 0;
}

int SdlEngine::ModifierFlags() const
{
    SDL_Keymod mod = SDL_GetModState();
    int flags = 0;
    auto held = [this](size_t shared, size_t left, size_t right) { return keys_[shared] || keys_[left] || keys_[right]; };
    if ((mod & KMOD_SHIFT) || held(0x10, 0xA0, 0xA1))
        flags |= INPUT_FLAG_SHIFT;
    if ((mod & KMOD_CTRL) || held(0x11, 0xA2, 0xA3))
        flags |= INPUT_FLAG_CTRL;
    if ((mod & KMOD_ALT) || held(0x12, 0xA4, 0xA5))
        flags |= INPUT_FLAG_ALT;
    return flags;
}

void SdlEngine::PushEvent(int type, int key, int flags, char16_t chr, int wheel)
{
    events_.push_back(EngineInputEvent{type, key, flags, chr, wheel, mouseX_, mouseY_});
}

void SdlEngine::PushText(const std::u16string& text)
{
    int flags = ModifierFlags();
    for (char16_t unit : text)
        PushEvent(INPUT_CHAR, 0, flags, unit);
}

void SdlEngine::SetMouseFromWindow(float wx, float wy)
{
    mouseWinX_ = wx;
    mouseWinY_ = wy;
    int w = screenWidth_, h = screenHeight_;
    WindowSize(&w, &h);
    GlRenderer::Rect r = GlRenderer::Letterbox(w, h, screenWidth_, screenHeight_);
    mouseX_ = r.w > 0 ? (wx - static_cast<float>(r.x)) * static_cast<float>(screenWidth_) / static_cast<float>(r.w) : wx;
    mouseY_ = r.h > 0 ? (wy - static_cast<float>(r.y)) * static_cast<float>(screenHeight_) / static_cast<float>(r.h) : wy;
}

void SdlEngine::TakePointerPosition()
{
    // Only motion events move the stored position; a pointer resting over
    // the window when the game starts sends none, and would read (0, 0)
    // until the player moves it. SDL's own record is taken unless it
    // belongs to another window (drivers without pointer focus keep none).
    const SDL_Window* focus = SDL_GetMouseFocus();
    if (!window_ || (focus != nullptr && focus != window_))
        return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SetMouseFromWindow(static_cast<float>(x), static_cast<float>(y));
}

void SdlEngine::SetMouseFromVirtual(float vx, float vy)
{
    mouseX_ = vx;
    mouseY_ = vy;
    int w = screenWidth_, h = screenHeight_;
    WindowSize(&w, &h);
    GlRenderer::Rect r = GlRenderer::Letterbox(w, h, screenWidth_, screenHeight_);
    mouseWinX_ = static_cast<float>(r.x) + vx * static_cast<float>(r.w) / static_cast<float>(screenWidth_);
    mouseWinY_ = static_cast<float>(r.y) + vy * static_cast<float>(r.h) / static_cast<float>(screenHeight_);
}

void SdlEngine::HandleEvent(const SDL_Event& e, bool* quit)
{
    switch (e.type) {
    case SDL_QUIT:
        if (RequestClose())
            *quit = true;
        break;
    case SDL_WINDOWEVENT:
        // Whatever may change the window's size, or the display it is on,
        // has the drawable measured again with the next frame.
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_CLOSE:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_HIT_TEST:
            break;
        default:
            measureDrawable_ = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (EngCallback f = callbacks_[ENG_STATE_FOCUSGAINFUNC])
                f();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys released while another window has focus never report it.
            keys_.fill(false);
            if (EngCallback f = callbacks_[ENG_STATE_FOCUSLOSTFUNC])
                f();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        if (vk == 0)
            break;
        bool down = e.type == SDL_KEYDOWN;
        int side = SideVirtualKeyFromSdl(e.key.keysym.sym);
        keys_[static_cast<size_t>(side ? side : vk)] = down;
        int flags = ModifierFlags();
        if (down && e.key.repeat)
            flags |= INPUT_FLAG_REPEAT;
        if (down)
            lastKey_ = vk;
        PushEvent(down ? INPUT_KEYDOWN : INPUT_KEYUP, vk, flags);
        break;
    }
    case SDL_MOUSEMOTION:
        SetMouseFromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        PushEvent(INPUT_MOUSEMOVE, 0, ModifierFlags());
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int vk = MouseButtonKey(e.button.button);
        if (vk == 0)
            break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        SetMouseFromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        keys_[static_cast<size_t>(vk)] = down;
        if (down)
            lastKey_ = vk;
        PushEvent(down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP, vk, ModifierFlags());
        break;
    }
    case SDL_MOUSEWHEEL:
        PushEvent(INPUT_MOUSEWHEEL, 0, ModifierFlags(), 0, e.wheel.y);
        break;
    case SDL_TEXTINPUT:
        PushText(Automation::Utf8ToUtf16(std::string_view(e.text.text, ::strnlen(e.text.text, sizeof e.text.text))));
        break;
    default:
        break;
    }
}

void SdlEngine::ApplyScriptActions(int frame, bool* quit)
{
    using Kind = Automation::Action::Kind;
    for (const Automation::Action* a : automation_.ActionsAt(frame)) {
        switch (a->kind) {
        case Kind::KeyDown:
        case Kind::KeyUp: {
            bool down = a->kind == Kind::KeyDown;
            keys_[static_cast<size_t>(a->key & 0xFF)] = down;
            if (down)
                lastKey_ = a->key;
            PushEvent(down ? INPUT_KEYDOWN : INPUT_KEYUP, a->key, ModifierFlags());
            break;
        }
        case Kind::MouseMove:
            SetMouseFromVirtual(a->x, a->y);
            PushEvent(INPUT_MOUSEMOVE, 0, ModifierFlags());
            break;
        case Kind::MouseDown:
        case Kind::MouseUp: {
            bool down = a->kind == Kind::MouseDown;
            SetMouseFromVirtual(a->x, a->y);
            keys_[static_cast<size_t>(a->key & 0xFF)] = down;
            if (down)
                lastKey_ = a->key;
            PushEvent(down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP, a->key, ModifierFlags());
            break;
        }
        case Kind::Text:
            PushText(a->text);
            break;
        case Kind::Close:
            if (RequestClose())
                *quit = true;
            break;
        case Kind::FocusLost:
            // As the window's own event: keys held are let go.
            keys_.fill(false);
            if (EngCallback f = callbacks_[ENG_STATE_FOCUSLOSTFUNC])
                f();
            break;
        case Kind::FocusGained:
            if (EngCallback f = callbacks_[ENG_STATE_FOCUSGAINFUNC])
                f();
            break;
        }
    }
}

bool SdlEngine::Input_GetEvent(EngineInputEvent* event)
{
    if (eventRead_ >= events_.size())
        return false;
    if (event)
        *event = events_[eventRead_];
    ++eventRead_;
    return true;
}

bool SdlEngine::Input_GetKeyState(int key)
{
    if (key < 0 || key > 255)
        return false;
    switch (key) {
    case 0x10: return keys_[0x10] || keys_[0xA0] || keys_[0xA1];
    case 0x11: return keys_[0x11] || keys_[0xA2] || keys_[0xA3];
    case 0x12: return keys_[0x12] || keys_[0xA4] || keys_[0xA5];
    default: return keys_[static_cast<size_t>(key)];
    }
}

int SdlEngine::Input_GetKey()
{
    return lastKey_;
}

bool SdlEngine::Input_GetMousePos(float* x, float* y)
{
    if (!window_)
        return false;
    if (x)
        *x = mouseWinX_;
    if (y)
        *y = mouseWinY_;
    return true;
}

// ---------------------------------------------------------------- graphics

bool SdlEngine::Gfx_BeginScene(EngTarget target)
{
    if (!initiated_) {
        LogLine("Gfx_BeginScene: the engine is not initiated");
        return false;
    }
    // A frame of the screen is drawn straight into the window, scaled to
    // the size its drawable really has.
    // Where SDL's size may be untrue, the drawable's real size is measured
    // (on the render thread, which holds the context) after the window has
    // changed; in between the size last measured holds.
    int w = 0, h = 0;
    bool measure = false;
    if (target == 0) {
        measure = sizeUnsure_ && measureDrawable_;
        measureDrawable_ = false;
        if (measure)
            SDL_GL_GetDrawableSize(window_, &w, &h);
        else
            DrawableSize(&w, &h);
    }
    return renderer_.BeginScene(target, w, h, measure);
}

void SdlEngine::Gfx_EndScene()
{
    renderer_.EndScene();
}

void SdlEngine::Gfx_Clear(uint32_t color)
{
    renderer_.Clear(color);
}

void SdlEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z)
{
    renderer_.RenderLine(x1, y1, x2, y2, color, z);
}

void SdlEngine::Gfx_RenderQuad(const EngineQuad* quad)
{
    if (quad)
        renderer_.RenderQuad(*quad);
}

void* SdlEngine::Gfx_StartBatch(int prim_type, EngTexture tex, int blend, int* max_prim)
{
    return renderer_.StartBatch(prim_type, tex, blend, max_prim);
}

void SdlEngine::Gfx_FinishBatch(int nprim)
{
    renderer_.FinishBatch(nprim);
}

void SdlEngine::Gfx_SetClipping(int x, int y, int w, int h)
{
    renderer_.SetClipping(x, y, w, h);
}

void SdlEngine::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    renderer_.SetTransform(x, y, dx, dy, rot, hscale, vscale);
}

EngTarget SdlEngine::Target_Create(int width, int height, bool)
{
    if (!initiated_) {
        LogLine("Target_Create: the engine is not initiated");
        return 0;
    }
    return renderer_.CreateTarget(width, height);
}

void SdlEngine::Target_Free(EngTarget target)
{
    renderer_.FreeTarget(target);
}

EngTexture SdlEngine::Target_GetTexture(EngTarget target)
{
    return renderer_.TargetTexture(target);
}

EngTexture SdlEngine::Texture_Create(int width, int height)
{
    return renderer_.CreateTexture(width, height, nullptr);
}

EngTexture SdlEngine::Texture_CreateWith(int width, int height, const uint32_t* pixels)
{
    if (pixels == nullptr) {
        LogLine("Texture_CreateWith: no pixels");
        return 0;
    }
    ++texturesMade_;
    return renderer_.CreateTexture(width, height, pixels);
}

EngTexture SdlEngine::Texture_Load(const char* name, uint32_t size)
{
    if (!initiated_) {
        LogLine("Texture_Load: the engine is not initiated");
        return 0;
    }
    std::vector<uint8_t> storage;
    const void* data = nullptr;
    size_t length = 0;
    // Quiet about a missing file, as Stream_Load: the texture loader tries
    // the PNG before other formats and logs itself when none loads.
    if (!LoadBytes(name, size, storage, &data, &length))
        return 0;
    // The picture's size is read from its header first: one larger than a
    // texture may be is not decoded at all.
    int width = 0;
    int height = 0;
    if (PngImage::ReadSize(data, length, &width, &height) && !renderer_.TextureFits(width, height)) {
        LogLine("Texture_Load: %s is %dx%d, larger than a texture may be (largest side %d, %llu MiB a texture, "
                "%llu MiB for all); not loaded",
                size ? "(memory)" : name, width, height, renderer_.MaxTextureSide(),
                static_cast<unsigned long long>(ENG_MAX_TEXTURE_BYTES >> 20),
                static_cast<unsigned long long>(ENG_TEXTURE_BUDGET_BYTES >> 20));
        return 0;
    }
    PngImage image;
    ++texturesMade_;
    if (!image.Decode(data, length)) {
        LogLine("Texture_Load: can't decode %s", size ? "(memory)" : name);
        return 0;
    }
    // The decoded pixels go over as they are, without a copy.
    const int decodedW = image.Width(), decodedH = image.Height();
    return renderer_.CreateTexture(decodedW, decodedH, image.TakePixels());
}

bool SdlEngine::Texture_Fits(int width, int height)
{
    return renderer_.TextureFits(width, height);
}

void SdlEngine::Texture_Free(EngTexture tex)
{
    renderer_.FreeTexture(tex);
}

int SdlEngine::Texture_GetWidth(EngTexture tex, bool original)
{
    return renderer_.TextureWidth(tex, original);
}

int SdlEngine::Texture_GetHeight(EngTexture tex, bool original)
{
    return renderer_.TextureHeight(tex, original);
}

uint32_t* SdlEngine::Texture_Lock(EngTexture tex, bool read_only, int left, int top, int width, int height)
{
    return renderer_.LockTexture(tex, read_only, left, top, width, height);
}

void SdlEngine::Texture_Unlock(EngTexture tex)
{
    renderer_.UnlockTexture(tex);
}

// ---------------------------------------------------------------- read-backs

bool SdlEngine::ReadScreenPixels(std::vector<uint32_t>& pixels, int* width, int* height)
{
    if (!initiated_ || !renderer_.ReadScreen(pixels))
        return false;
    if (width)
        *width = renderer_.ScreenWidth();
    if (height)
        *height = renderer_.ScreenHeight();
    return true;
}

bool SdlEngine::ReadWindowPixels(std::vector<uint32_t>& pixels, int* width, int* height)
{
    if (!initiated_ || renderer_.InScene())
        return false;
    int w = 0, h = 0;
    DrawableSize(&w, &h);
    if (!renderer_.ReadWindow(w, h, pixels))
        return false;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

void SdlEngine::TakeScreenshots(int frame)
{
    std::vector<std::string> paths = automation_.ShotsAt(frame);
    if (paths.empty())
        return;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (renderer_.InScene() || !ReadScreenPixels(pixels, &w, &h)) {
        LogLine("Screenshot of frame %d: can't read the screen", frame);
        return;
    }
    for (const std::string& path : paths)
        if (PngImage::WriteFile(path, pixels.data(), w, h, static_cast<size_t>(w) * 4, false))
            LogLine("Screenshot of frame %d saved as %s", frame, path.c_str());
}
