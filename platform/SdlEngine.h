// The real engine of the process: implements IEngine on SDL2 (window, input,
// timing), OpenGL 3.3 core (GlRenderer, played on a RenderThread), SDL2's
// sound device with a mixer of its own and libvorbisfile (Audio), its own zip
// reader on zlib (ResourcePack) and libpng (PngImage), with the scripted-run
// hooks of Automation. Made by engCreate; not used directly except by tests,
// which may reach the extra read-back operations through a dynamic_cast.
//
// Texture_Load and Stream_Load take a resource name when size is 0; with a
// non-zero size the name points at that many bytes of the file in memory.
#pragma once

#include "platform/Audio.h"
#include "platform/Automation.h"
#include "platform/Engine.h"
#include "platform/GlRenderer.h"
#include "platform/RenderThread.h"
#include "platform/ResourcePack.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

class SdlEngine final : public IEngine {
public:
    SdlEngine();
    SdlEngine(const SdlEngine&) = delete;
    SdlEngine& operator=(const SdlEngine&) = delete;

    void AddRef() override;
    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override;
    void System_Log(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void System_LogV(const char* format, va_list args) override;
    bool System_Launch(const char* path) override;
    void System_SetStateFunc(int state, EngCallback func) override;
    void System_SetStateString(int state, const char* value) override;
    void System_SetStateBool(int state, bool value) override;
    void System_SetStateInt(int state, int value) override;
    bool System_GetStateBool(int state) override;
    int System_GetStateInt(int state) override;
    void* System_GetStateHwnd(int state) override;
    void System_WaitReady() override;

    bool Resource_AttachPack(const char* filename, const char* password) override;
    void* Resource_Load(const char* name, uint32_t* size) override;
    void* Resource_LoadAtMost(const char* name, uint64_t maxSize, uint32_t* size, bool* tooLarge) override;
    void Resource_Free(void* data) override;

    void Random_Seed(int seed) override;
    int Random_Int(int min, int max) override;
    float Random_Float(float min, float max) override;

    float Timer_GetDelta() override;
    float Timer_GetTime() override;
    void Timer_Step(float seconds) override;

    EngStream Stream_Load(const char* name, uint32_t size) override;
    void Stream_Free(EngStream stream) override;
    EngChannel Stream_Play(EngStream stream, bool loop, int volume) override;
    void Channel_SetVolume(EngChannel channel, int volume) override;
    void Channel_Pause(EngChannel channel) override;
    void Channel_Resume(EngChannel channel) override;
    void Channel_Stop(EngChannel channel) override;
    void Channel_StopAll() override;
    bool Channel_IsPlaying(EngChannel channel) override;

    bool Input_GetEvent(EngineInputEvent* event) override;
    bool Input_GetKeyState(int key) override;
    int Input_GetKey() override;
    bool Input_GetMousePos(float* x, float* y) override;

    bool Gfx_BeginScene(EngTarget target) override;
    void Gfx_EndScene() override;
    void Gfx_Clear(uint32_t color) override;
    void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) override;
    void Gfx_RenderQuad(const EngineQuad* quad) override;
    void* Gfx_StartBatch(int prim_type, EngTexture tex, int blend, int* max_prim) override;
    void Gfx_FinishBatch(int nprim) override;
    void Gfx_SetClipping(int x, int y, int w, int h) override;
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale) override;

    EngTarget Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(EngTarget target) override;
    EngTexture Target_GetTexture(EngTarget target) override;

    EngTexture Texture_Create(int width, int height) override;
    EngTexture Texture_CreateWith(int width, int height, const uint32_t* pixels) override;
    EngTexture Texture_Load(const char* name, uint32_t size) override;
    bool Texture_Fits(int width, int height) override;
    void Texture_Free(EngTexture tex) override;
    int Texture_GetWidth(EngTexture tex, bool original) override;
    int Texture_GetHeight(EngTexture tex, bool original) override;
    uint32_t* Texture_Lock(EngTexture tex, bool read_only, int left, int top, int width, int height) override;
    void Texture_Unlock(EngTexture tex) override;

    // Read-backs for tests and screenshots: the virtual screen (the last
    // frame at the virtual size; a frame drawn scaled into the window is
    // resampled from its letterbox), and the window's drawable as shown.
    bool ReadScreenPixels(std::vector<uint32_t>& pixels, int* width, int* height);
    bool ReadWindowPixels(std::vector<uint32_t>& pixels, int* width, int* height);
    // True when the last frame of the screen was drawn scaled into the
    // window (its drawable differs from the virtual size).
    bool ScreenDrawnScaled() { return renderer_.ScreenScaled(); }
    // Quads that reached the GL (those outside the visible area do not).
    uint64_t QuadsQueued() { return renderer_.QuadsQueued(); }
    // The pack's file name, and the name of the installed data folder (under
    // share/).
    static constexpr const char* kPackName = "resource.dat";
    static constexpr const char* kDataFolderName = "pan-pan-pasta";
    // True when the texture lies on an atlas page (for tests).
    bool OnAtlasPage(EngTexture tex) { return renderer_.OnAtlasPage(tex); }
    // Records the quads drawn into the window while set, as the GL
    // received them (for benchmarks).
    void RecordQuads(GlRenderer::RecordedQuads* record) { renderer_.RecordQuads(record); }
    // The textures alive, in bytes: each at its own size, and as the GL
    // holds them (an atlas page at its GL texture's size); logged at the
    // end of a counted run.
    uint64_t LiveTextureBytes() const { return renderer_.LiveTextureBytes(); }
    uint64_t GlHeldTextureBytes() { return renderer_.GlHeldTextureBytes(); }
    // GL draw calls made so far (for benchmarks).
    uint64_t DrawCalls() { return renderer_.DrawCalls(); }
    // The renderer's state variants warmed so far (for tests).
    int WarmStepsDone() { return renderer_.WarmStepsDone(); }
    // The sound layer (its cache and decoding counts), for tests and
    // benchmarks.
    const Audio& Sound() const { return audio_; }
    // Presented frames the GL may still be working on.
    size_t FramesInFlight() { return renderer_.FramesInFlight(); }
    // Waits until the GL has drawn every frame ended so far (for
    // benchmarks, which time frames as a window's blocking swap would).
    void FinishFrames() { renderer_.Finish(); }
    // The render thread's CPU milliseconds so far (for benchmarks).
    double RenderThreadCpuMs() { return renderer_.ThreadCpuMs(); }
    // The data folder, where a relative pack name and the files the pack
    // lacks are looked for: PPP_DATA_DIR when it is set, else the first of
    // DataDirCandidates that holds the pack, else ".".
    static std::string DataDir();
    // Where the game looks for its data by default, in order.
    static std::vector<std::string> DataDirCandidates();

private:
    ~SdlEngine() override;

    // A resource of at most `maxSize` bytes (and the pack's limit);
    // `tooLarge` tells a larger one from one that is missing or damaged.
    bool ReadFile(const char* name, std::vector<uint8_t>& out, uint64_t maxSize = ResourcePack::kMaxEntrySize,
                  bool* tooLarge = nullptr);
    bool LoadBytes(const char* name, uint32_t size, std::vector<uint8_t>& storage, const void** data,
                   size_t* length);
    void BeginFrameInput();
    void HandleEvent(const SDL_Event& e, bool* quit);
    void ApplyScriptActions(int frame, bool* quit);
    void PushEvent(int type, int key, int flags, char16_t chr = 0, int wheel = 0);
    void PushText(const std::u16string& text);
    void SetMouseFromWindow(float wx, float wy);
    void SetMouseFromVirtual(float vx, float vy);
    // Takes the pointer's position from SDL when it stands over the window.
    void TakePointerPosition();
    int ModifierFlags() const;
    bool RequestClose();
    void TakeScreenshots(int frame);
    void ApplyWindowed();
    // Sets the swap interval and the refresh the loop paces to (see
    // swapInterval_), from the window's display and PPP_REFRESH_HZ.
    void ChoosePresentation();
    // The window's drawable in pixels and its size in window units, as the
    // window really has them.
    void DrawableSize(int* w, int* h) const;
    void WindowSize(int* w, int* h) const;
    // Full screen asked for and the window really covering its display.
    bool FullScreenShown() const;

    // Atomic: the resource descriptions load on a thread of their own while
    // the window opens, and take references as they go.
    std::atomic<int> refs_{1};
    bool initiated_ = false;
    bool videoStarted_ = false;
    std::string error_;

    // States.
    std::array<EngCallback, 5> callbacks_{};
    std::string title_ = "Pan Pan Pasta";
    int screenWidth_ = 800;
    int screenHeight_ = 600;
    bool windowed_ = true;
    // Set once the window has been asked for full screen: from then on its
    // real size is asked of the GL window system, since SDL's may be untrue
    // (without a window manager the window keeps its size, in full screen
    // and after it).
    bool sizeUnsure_ = false;
    // The window may have changed since the drawable was last measured
    // (asked of the GL window system, which costs look-ups by name).
    bool measureDrawable_ = true;
    bool bool18_ = false;
    // ENG_STATE_WARMAFTERFIRSTFRAME: the renderer's warming is held, but
    // for what a first frame draws, until the first frame of System_Start
    // is shown.
    bool warmAfterFirstFrame_ = false;
    int int20_ = 0;
    int int21_ = 0;
    int fps_ = 0;
    // How frames are presented, chosen as the window opens: the swap
    // interval (0: at once, 1: with the display's refresh, -1: adaptive),
    // and the refresh the loop paces itself to under the cap (0: none).
    int swapInterval_ = 0;
    // The textures made from pictures (read from a file or handed over
    // decoded), for the slow frames' log (PPP_SLOW_FRAME_MS).
    std::atomic<uint64_t> texturesMade_{0};
    // Whether each sound read is logged (with PPP_SLOW_FRAME_MS).
    bool logLoads_ = false;
    int paceHz_ = 0;
    bool hideMouse_ = false;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    RenderThread renderer_;
    Audio audio_;
    // Sounds by name that did not decode: not read nor logged again.
    std::set<std::string> undecodableSounds_;
    ResourcePack pack_;
    Automation automation_;

    // Input.
    std::vector<EngineInputEvent> events_;
    size_t eventRead_ = 0;
    std::array<bool, 256> keys_{};
    int lastKey_ = 0;
    float mouseWinX_ = 0, mouseWinY_ = 0;
    float mouseX_ = 0, mouseY_ = 0;
    // The pointer's position is still to be asked of SDL (once, as the
    // frame loop first starts).
    bool pointerUnknown_ = false;

    // Time.
    uint64_t initCounter_ = 0;
    uint64_t lastFrameCounter_ = 0;
    float delta_ = 0;
    double fixedTime_ = 0;

    uint64_t random_ = 0x853C49E6748FEA9Bull;
};
