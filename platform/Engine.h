// The 2-D engine interface: window, quad rendering, textures, render targets,
// input, sound streams and channels, the resource pack and the log.
//
// Everything in the game reaches the engine through engCreate(ENG_VERSION),
// which hands out a reference to the one engine of the process; the caller
// gives it back with Release(). The real engine (SDL2 + OpenGL 3.3 +
// libvorbisfile + libpng + zlib) is made on first use; tests may install a
// different implementation with engInstall() before anything asks for one.
//
// Handles (textures, targets, streams, channels) are non-zero integers; 0 is
// "none". Every operation tolerates an unknown or stale handle: it logs when
// that is worth knowing and returns 0/false/nothing.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

constexpr int ENG_VERSION = 0x154;

// The largest texture, in bytes of 32-bit pixels (a 4096 x 4096 picture,
// over thirty times the virtual screen), and what the textures alive at once
// may take together: a picture beyond either is refused before it is decoded.
constexpr uint64_t ENG_MAX_TEXTURE_BYTES = uint64_t{64} << 20;
constexpr uint64_t ENG_TEXTURE_BUDGET_BYTES = uint64_t{512} << 20;

using EngTexture = uint32_t;
using EngTarget = uint32_t;
using EngStream = uint32_t;
using EngChannel = uint32_t;
using EngCallback = bool (*)();

// One corner of a quad. Colour is packed ARGB.
struct EngineVertex {
    float x, y, z;
    uint32_t col;
    float tx, ty;
};
static_assert(sizeof(EngineVertex) == 24, "the quad record is the engine's drawing format");

// Corners in order top-left, top-right, bottom-right, bottom-left.
struct EngineQuad {
    EngineVertex v[4];
    EngTexture tex;
    int32_t blend;
};

// One point sprite of a point batch: centre, size in pixels, ARGB colour.
// The whole texture is drawn over the point's square.
struct EnginePointVertex {
    float x, y;
    float size;
    uint32_t col;
};

// Blend value bits of a quad.
enum : int32_t {
    BLEND_COLORMUL = 0,  // vertex colour multiplies the texel
    BLEND_COLORADD = 1,  // vertex colour is added to the texel
    BLEND_ALPHAADD = 0,  // additive: src*alpha + dst
    BLEND_ALPHABLEND = 2,  // src*alpha + dst*(1 - alpha)
    BLEND_ZWRITE = 4,
    BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND,
};

// Batch primitive types of Gfx_StartBatch.
enum : int {
    ENG_PRIM_POINTSPRITES = 1,  // vertices are EnginePointVertex
    ENG_PRIM_QUADS = 4,         // vertices are EngineVertex, four per quad
};

// Input event types of Input_GetEvent.
enum : int {
    INPUT_KEYDOWN = 1,
    INPUT_KEYUP = 2,
    INPUT_MBUTTONDOWN = 3,
    INPUT_MBUTTONUP = 4,
    INPUT_CHAR = 5,       // one UTF-16 unit of typed text in chr
    INPUT_MOUSEMOVE = 6,
    INPUT_MOUSEWHEEL = 7,
};

// Input event flags.
enum : int {
    INPUT_FLAG_SHIFT = 1,
    INPUT_FLAG_CTRL = 2,
    INPUT_FLAG_ALT = 4,
    INPUT_FLAG_REPEAT = 8,
};

struct EngineInputEvent {
    int type;
    int key;    // Windows virtual-key code (mouse buttons: 0x01 left, 0x02 right, 0x04 middle)
    int flags;
    char16_t chr;
    int wheel;
    float x, y;  // cursor in virtual-screen units
};

// States set and read by number.
enum : int {
    ENG_STATE_FRAMEFUNC = 1,
    ENG_STATE_FOCUSLOSTFUNC = 2,
    ENG_STATE_FOCUSGAINFUNC = 3,
    ENG_STATE_EXITFUNC = 4,
    ENG_STATE_ICON = 6,
    ENG_STATE_TITLE = 7,
    ENG_STATE_SCREENWIDTH = 8,
    ENG_STATE_SCREENHEIGHT = 9,
    ENG_STATE_SCREENBPP = 10,
    ENG_STATE_WINDOWED = 11,
    ENG_STATE_BOOL18 = 18,
    ENG_STATE_INT20 = 20,
    ENG_STATE_INT21 = 21,
    ENG_STATE_FPS = 23,
    ENG_STATE_HIDEMOUSE = 25,
    ENG_STATE_HWND = 26,
    // Read only: full screen is asked for (ENG_STATE_WINDOWED false) and the
    // window really covers its display, which it may not (no window manager
    // to enlarge it).
    ENG_STATE_FULLSCREENSHOWN = 27,
    // Set before System_Initiate (default false): the renderer warms its
    // state variants (draws each once, unseen, so that the GL compiles its
    // shaders) once System_Start has shown its first frame; before, while
    // the start-up makes the first screen, it warms only the variants a
    // first frame draws, which that frame would otherwise compile (the
    // rest would compete with the start-up for the processor, and a
    // frame's hand-over would wait for the compile in progress).
    // Set false while the engine runs, the warming starts at once.
    ENG_STATE_WARMAFTERFIRSTFRAME = 28,
};

class IEngine {
public:
    virtual void AddRef() = 0;
    virtual void Release() = 0;

    // System
    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    // Runs the loop until the frame callback returns true or the window is
    // closed (the exit callback returning true). Returns false when the engine
    // was not initiated.
    virtual bool System_Start() = 0;
    virtual const char* System_GetErrorMessage() = 0;
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    virtual void System_LogV(const char* format, va_list args) = 0;
    virtual bool System_Launch(const char* path) = 0;
    virtual void System_SetStateFunc(int state, EngCallback func) = 0;
    virtual void System_SetStateString(int state, const char* value) = 0;
    virtual void System_SetStateBool(int state, bool value) = 0;
    virtual void System_SetStateInt(int state, int value) = 0;
    virtual bool System_GetStateBool(int state) = 0;
    virtual int System_GetStateInt(int state) = 0;
    virtual void* System_GetStateHwnd(int state) = 0;
    // Waits until every texture asked for so far is made in the GL and
    // every state variant the renderer's warming is not held from is
    // compiled: a load that ends with this leaves its frames nothing to
    // upload or compile.
    virtual void System_WaitReady() = 0;

    // Resources: the pack first, then the data folder on disk. Names match
    // with '\' and '/' alike and without regard to case.
    virtual bool Resource_AttachPack(const char* filename, const char* password) = 0;
    virtual void* Resource_Load(const char* name, uint32_t* size) = 0;
    virtual void Resource_Free(void* data) = 0;
    // Resource_Load for a reader with a limit of its own: a resource of more
    // than `maxSize` bytes gives null (logged, `tooLarge` set when given).
    // The engine holds the limit while it reads, so a pack entry recorded
    // or inflating larger is refused before more than `maxSize` bytes are
    // held; this fallback, for engines that only load whole, loads and
    // compares.
    virtual void* Resource_LoadAtMost(const char* name, uint64_t maxSize, uint32_t* size, bool* tooLarge)
    {
        uint32_t loaded = 0;
        void* data = Resource_Load(name, &loaded);
        const bool over = data && loaded > maxSize;
        if (over) {
            Resource_Free(data);
            data = nullptr;
            loaded = 0;
        }
        if (size)
            *size = loaded;
        if (tooLarge)
            *tooLarge = over;
        return data;
    }

    // Random numbers (seedable; PPP_SEED seeds them at start).
    virtual void Random_Seed(int seed) = 0;
    virtual int Random_Int(int min, int max) = 0;        // inclusive on both ends
    virtual float Random_Float(float min, float max) = 0;

    virtual float Timer_GetDelta() = 0;  // seconds since the previous frame
    virtual float Timer_GetTime() = 0;   // seconds since System_Initiate
    // One frame of the fixed clock for headless runs that step the game
    // themselves instead of System_Start (tests): with PPP_FIXED_DT_MS set
    // when the engine was initiated, the frame time becomes `seconds`, and
    // the engine's time and its sound channels advance by it, as a frame of
    // System_Start does. Refused (logged) on the real clock.
    virtual void Timer_Step(float seconds) = 0;

    // Sound
    virtual EngStream Stream_Load(const char* name, uint32_t size) = 0;
    virtual void Stream_Free(EngStream stream) = 0;
    virtual EngChannel Stream_Play(EngStream stream, bool loop, int volume) = 0;
    virtual void Channel_SetVolume(EngChannel channel, int volume) = 0;
    virtual void Channel_Pause(EngChannel channel) = 0;
    virtual void Channel_Resume(EngChannel channel) = 0;
    virtual void Channel_Stop(EngChannel channel) = 0;
    virtual void Channel_StopAll() = 0;
    virtual bool Channel_IsPlaying(EngChannel channel) = 0;

    // Input
    virtual bool Input_GetEvent(EngineInputEvent* event) = 0;
    virtual bool Input_GetKeyState(int key) = 0;
    virtual int Input_GetKey() = 0;
    // Cursor in window client pixels; false when the engine has no window.
    virtual bool Input_GetMousePos(float* x, float* y) = 0;

    // Graphics
    virtual bool Gfx_BeginScene(EngTarget target) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(uint32_t color) = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) = 0;
    virtual void Gfx_RenderQuad(const EngineQuad* quad) = 0;
    // Returns vertex memory for up to *max_prim primitives of the given type;
    // Gfx_FinishBatch(n) draws the first n. Null when no scene is begun.
    virtual void* Gfx_StartBatch(int prim_type, EngTexture tex, int blend, int* max_prim) = 0;
    virtual void Gfx_FinishBatch(int nprim) = 0;
    virtual void Gfx_SetClipping(int x, int y, int w, int h) = 0;
    virtual void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                  float vscale) = 0;

    virtual EngTarget Target_Create(int width, int height, bool zbuffer) = 0;
    virtual void Target_Free(EngTarget target) = 0;
    virtual EngTexture Target_GetTexture(EngTarget target) = 0;

    virtual EngTexture Texture_Create(int width, int height) = 0;
    // A texture of width x height holding `pixels` (width x height of them,
    // as Texture_Lock gives them, row 0 at the top): what Texture_Create,
    // a lock of the whole texture, copying the rows in and Texture_Unlock
    // make, handed to the GL at once without a lock's copy. 0 when refused,
    // as Texture_Create.
    virtual EngTexture Texture_CreateWith(int width, int height, const uint32_t* pixels) = 0;
    // A PNG picture larger than Texture_Fits allows is refused (and logged)
    // before it is decoded.
    virtual EngTexture Texture_Load(const char* name, uint32_t size) = 0;
    // True when a texture of width x height may be made now: no side beyond
    // the renderer's largest, at most ENG_MAX_TEXTURE_BYTES, and within what
    // the textures alive leave of ENG_TEXTURE_BUDGET_BYTES. Logs nothing;
    // may be asked from any thread (before the window is open, the largest
    // side is not known yet and is not checked).
    virtual bool Texture_Fits(int width, int height) = 0;
    virtual void Texture_Free(EngTexture tex) = 0;
    // original: the image's own size; otherwise the allocated size (which
    // may be larger). Locked rows are Texture_GetWidth(tex, false) * 4 apart.
    virtual int Texture_GetWidth(EngTexture tex, bool original) = 0;
    virtual int Texture_GetHeight(EngTexture tex, bool original) = 0;
    // 32-bit pixels, bytes B, G, R, A in memory, row 0 at the top. The
    // pointer addresses pixel (left, top). Null on failure.
    virtual uint32_t* Texture_Lock(EngTexture tex, bool read_only, int left, int top, int width,
                                   int height) = 0;
    virtual void Texture_Unlock(EngTexture tex) = 0;

protected:
    virtual ~IEngine() = default;
};

// Returns the process's engine with one more reference, or null when version
// is not ENG_VERSION.
IEngine* engCreate(int version);

// Installs another engine (a test double) as the process's engine; null
// restores the real one. The previous installed engine is not released.
void engInstall(IEngine* engine);
// The engine installed with engInstall, without a reference taken; null when
// none is (the real engine's own log is the process log). Defined apart from
// the real engine, so that a program that only logs links nothing of SDL.
IEngine* engInstalled();
