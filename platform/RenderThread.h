// RenderThread: runs the engine's renderer on a thread of its own, which
// holds the window's GL context, so that the GL driver's work on a frame
// (vertex set-up, state changes, the swap and the frame's fence) overlaps
// the game's next frame instead of adding to it.
//
// The calls that draw a frame (BeginScene to EndScene, with clears, lines,
// quads, batches, clipping and the view transform) are recorded on the
// caller's thread into a command list; ending a frame of the screen hands
// the list to the render thread, which plays it on the renderer and swaps
// the window, while the caller goes on recording the next one. Lists and
// calls go over through a single-producer/single-consumer queue (SpscQueue):
// at most one frame is played while the next is recorded, and handing over
// a frame first waits for the one before, without a lock when the one
// before is done already; a call the caller waits for queues behind a frame
// still playing, so that the render thread goes on to it without sleeping
// in between. Every other call (targets, freeing and locking textures,
// read-backs, counters) first has everything recorded before it played,
// then runs on the render thread while the caller waits, so that calls
// take effect in the order they were made: a texture freed after a frame
// that draws it is freed after that frame, a read-back sees every frame
// drawn before it.
//
// Making a texture does not wait: its handle is taken and its size known
// on the caller's side at once, its pixels are copied, and the making goes
// to the render thread in order with everything else (recorded in the
// frame being recorded, else queued as a job of its own), so that the
// caller goes on (building a screen while the render thread uploads).
// Whatever comes after sees the texture made: a frame drawing it, a lock
// (which reads its pixels), a read-back or its freeing. A texture the GL
// refuses after all is logged there, and its handle stays unknown to the
// renderer (drawn white, refused by locks).
//
// The caller's side keeps what it must answer without waiting: whether a
// scene is in progress, the render targets that exist, and the sizes of
// the textures it has made or asked about (sizes never change, and handles
// are never used again).
//
// While the render thread has nothing to do it warms the renderer (each
// state variant drawn once, unseen), so that the GL's shader compiles fall
// in the game's loading rather than in its frames. The warming can be held
// (HoldWarming), or held after its first steps: the calls made meanwhile
// then never wait for a draw of it past those.
//
// Without a thread (when asked, or when none can be made) every call runs
// on the renderer at once on the caller's thread, and the warming runs
// whole as the renderer is set up or the warming is let go.
#pragma once

#include "platform/GlRenderer.h"
#include "platform/SpscQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Window;

class RenderThread {
public:
    // The render thread's name, as the system lists the process's threads.
    static constexpr const char* kThreadName = "ppp-render";

    RenderThread() = default;
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // `context` is the window's GL context, current on the calling thread.
    // With `threaded` it moves to a new render thread, where the renderer
    // is set up; without (or when the thread cannot be made) everything
    // runs on the calling thread. screenW x screenH is the virtual screen.
    // `meanwhile`, when given, runs on the calling thread while the render
    // thread sets the renderer up (its shaders compiled), before this
    // returns.
    bool Init(SDL_Window* window, void* context, int screenW, int screenH, bool threaded, std::string* error,
              const std::function<void()>& meanwhile = nullptr);
    // Passed to the renderer before Init (for tests): whether its vertex
    // buffers may stay mapped.
    void AllowPersistentBuffers(bool allow) { renderer_.AllowPersistentBuffers(allow); }
    // Deletes the renderer's GL objects and ends the render thread; the
    // context is current on the calling thread again afterwards.
    void Shutdown();
    // True while a render thread plays the frames.
    bool Threaded() const { return thread_.joinable(); }

    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }

    // windowW x windowH is the window's drawable as the caller knows it;
    // with `measureDrawable` the size the GL drawable really has is asked
    // for with the context when the frame is drawn, and used when known.
    bool BeginScene(EngTarget target, int windowW, int windowH, bool measureDrawable);
    // Ends the scene; a frame of the screen is swapped onto the window.
    void EndScene();
    bool InScene() const;
    void Clear(uint32_t argb);
    void RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z);
    void RenderQuad(const EngineQuad& quad);
    void* StartBatch(int primType, EngTexture tex, int blend, int* maxPrim);
    void FinishBatch(int nprim);
    void SetClipping(int x, int y, int w, int h);
    void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);
    // Waits until every frame handed over has been played on the render
    // thread (its calls made and the window swapped).
    void Played();
    // Waits until every frame handed over has been drawn by the GL.
    void Finish();
    // Holds the warming of the renderer's state variants, or lets it go on
    // (the default) when the render thread is idle; held, it still draws
    // its first `after` steps (GlRenderer::kFirstFrameWarmSteps: what a
    // first frame draws, compiled while that frame is made). Takes effect
    // before the next job; holds across Init and Shutdown.
    void HoldWarming(bool hold, int after = 0);
    // Waits until everything handed over so far is done and the state
    // variants the warming is not held from are drawn (on the render
    // thread, in a job of its own).
    void WaitReady();
    // The size of the GL drawable, as last asked for with the context;
    // false when it cannot be told.
    bool ContextDrawableSize(int* w, int* h) const;

    bool ReadScreen(std::vector<uint32_t>& pixels);
    // While on, each frame of the screen is read back just before it is
    // shown, and ReadScreen gives the last one so read: what a window shows
    // cannot always be read back (X's front buffer reads black on some
    // drivers).
    void KeepFrames(bool keep) { keepFrames_.store(keep, std::memory_order_relaxed); }
    bool ReadWindow(int width, int height, std::vector<uint32_t>& pixels);
    EngTarget CreateTarget(int width, int height);
    void FreeTarget(EngTarget target);
    EngTexture TargetTexture(EngTarget target);
    // pixels (may be null: transparent black) are width x height, top row
    // first, copied before this returns.
    EngTexture CreateTexture(int width, int height, const uint32_t* pixels);
    // The same with pixels handed over (width x height of them, else
    // refused and logged).
    EngTexture CreateTexture(int width, int height, std::vector<uint32_t>&& pixels);
    void FreeTexture(EngTexture tex);
    // Asked of the renderer straight away, from any thread (it keeps what
    // these read in atomics).
    bool TextureFits(int width, int height) const { return renderer_.TextureFits(width, height); }
    int MaxTextureSide() const { return renderer_.MaxTextureSide(); }
    int TextureWidth(EngTexture tex, bool original);
    int TextureHeight(EngTexture tex, bool original);
    uint32_t* LockTexture(EngTexture tex, bool readOnly, int left, int top, int width, int height);
    void UnlockTexture(EngTexture tex);

    // The render thread's CPU time so far in milliseconds (0 without one;
    // for benchmarks).
    double ThreadCpuMs();
    // The renderer's own figures (for tests and benchmarks).
    bool ScreenScaled();
    uint64_t QuadsQueued();
    uint64_t DrawCalls();
    uint64_t LiveTextureBytes() const { return renderer_.LiveTextureBytes(); }
    uint64_t GlHeldTextureBytes();
    int WarmStepsDone();
    size_t FramesInFlight();
    bool OnAtlasPage(EngTexture tex);
    bool BuffersStayMapped();
    void RecordQuads(GlRenderer::RecordedQuads* record);

private:
    enum class Op : uint8_t { Begin, End, Clear, Line, Quads, StartBatch, FinishBatch, Clip, Transform, MakeTexture };
    struct Command {
        Op op;
        union {
            struct {
                EngTarget target;
                int w, h;
                bool measure;
            } begin;
            uint32_t argb;
            struct {
                float x1, y1, x2, y2;
                uint32_t color;
                float z;
            } line;
            struct {
                size_t first, count;  // of the list's quads
            } quads;
            struct {
                int prim;
                EngTexture tex;
                int blend;
            } batch;
            struct {
                int nprim;
                size_t offset;  // of its vertices in the list's bytes
                size_t bytes;
            } finish;
            struct {
                int x, y, w, h;
            } clip;
            float xform[7];
            struct {
                EngTexture tex;
                int w, h;
                int pixels;  // index into the list's pixels, -1: none
            } make;
        };
    };
    // What one hand-over asks of the render thread: a list to play, then
    // a call to make (either may be missing). Quads drawn one after another
    // are one command, a run of the list's quads, which the renderer
    // queues in one call.
    struct CommandList {
        std::vector<Command> commands;
        std::vector<EngineQuad> quads;
        std::vector<uint8_t> bytes;
        // The pixels of the textures the list makes.
        std::vector<std::vector<uint32_t>> pixels;
        bool Empty() const { return commands.empty(); }
        // The drawing calls recorded (a run counted once beside its quads).
        size_t Calls() const { return commands.size() + quads.size(); }
        void Reset()
        {
            commands.clear();
            quads.clear();
            bytes.clear();
            pixels.clear();
        }
    };
    // A texture to make outside a frame: queued in makings_, which a job
    // of its own makes (MakeQueued).
    struct Making {
        EngTexture tex;
        int w, h;
        std::vector<uint32_t> pixels;  // empty: none
    };
    // The job's call: makes the textures queued until none is left.
    static void MakeQueued(void* self);
    struct Job {
        CommandList* list = nullptr;
        void (*call)(void*) = nullptr;
        void* context = nullptr;
        bool quit = false;  // the thread is to end
    };
    // Lists handed over and not yet played: one, so that the caller records
    // at most one frame ahead of the one played.
    static constexpr size_t kJobsAhead = 1;
    // Jobs queued at once: a frame's and a call behind it.
    static constexpr size_t kQueuedJobs = 2;

    // Runs f(renderer) on the renderer's thread after what was recorded,
    // and gives back its result.
    template <class F>
    auto Call(F&& f) -> decltype(f(std::declval<GlRenderer&>()));
    Command& Record(Op op);
    // Hands the list being recorded over (with a call, when given); with
    // `wait` returns when both are done.
    void Submit(void (*call)(void*), void* context, bool wait);
    void Loop();
    void Run(const Job& job);
    void Play(CommandList& list);
    // Swaps a frame of the screen that the renderer has ended.
    void EndAndSwap();
    // Without a render thread: draws the state variants the warming is not
    // held from, at once on the calling thread.
    void WarmInline();
    // The drawable's size asked for with the context (current here).
    void MeasureDrawable(int* w, int* h);
    void StopThread();
    // Takes a handle for a texture and sends its making (pixels empty:
    // none) to the render thread.
    EngTexture MakeTexture(int width, int height, std::vector<uint32_t>&& pixels);
    // A texture's width and height, from what is known here or asked for
    // and kept (0, 0 for an unknown handle).
    std::pair<int, int> SizeOf(EngTexture tex, bool original, bool widthAsked);

    GlRenderer renderer_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ready_ = false;
    int screenW_ = 0, screenH_ = 0;

    // The thread and its hand-over.
    std::thread thread_;
    SpscQueue<Job, kQueuedJobs> jobs_;
    // The thread's start, told once under the lock.
    std::mutex startMutex_;
    std::condition_variable startDone_;
    bool started_ = false;  // the thread has made the context current (or failed to)
    bool startOk_ = false;
    // The renderer's set-up on the thread, as it starts: the screen's size
    // and what it answered.
    int startW_ = 0, startH_ = 0;
    bool initOk_ = false;
    std::string initError_;
    // Whether the warming is held: written while no render thread runs, or
    // by a job on the render thread; read by the render thread.
    bool warmHeld_ = false;
    int warmHeldAfter_ = 0;
    std::string startError_;
    // The lists: one recorded here while the other is played (a list is
    // recorded again only once the job that played it is done).
    CommandList lists_[kJobsAhead + 1];
    int recording_ = 0;
    // Batch memory handed out here, and the renderer's on its thread.
    std::vector<uint8_t> staging_;
    int stagingPrim_ = 0;
    bool batchOpen_ = false;
    void* playBatch_ = nullptr;
    int playBatchMax_ = 0;

    // The textures to make, and whether a job queued to make them has yet
    // to find the queue empty (then none is queued again); under
    // makingMutex_.
    std::mutex makingMutex_;
    std::vector<Making> makings_;
    bool makingJobQueued_ = false;

    // What the caller's side knows without asking.
    bool inScene_ = false;
    EngTarget sceneTarget_ = 0;
    std::unordered_map<EngTarget, EngTexture> targets_;
    std::unordered_map<EngTexture, std::pair<int, int>> sizes_;
    // The drawable's size as last measured on the render thread.
    std::atomic<int> drawableW_{0}, drawableH_{0};
    std::atomic<bool> keepFrames_{false};
    // The kept frame's picture (the renderer's thread's).
    std::vector<uint32_t> keptFrame_;
    bool frameKept_ = false;
};
