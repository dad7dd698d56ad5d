#include "platform/RenderThread.h"

#include "platform/DrawableSize.h"
#include "platform/Log.h"

#include <SDL2/SDL.h>

#include <pthread.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <system_error>
#include <type_traits>

namespace {

constexpr size_t kQuadBatchBytes = size_t{GlRenderer::kMaxBatchQuads} * 4 * sizeof(EngineVertex);
constexpr size_t kPointBatchBytes = size_t{GlRenderer::kMaxBatchPoints} * sizeof(EnginePointVertex);
// A target's scene waits for the next frame of the screen to be handed
// over with it, unless this many calls wait already.
constexpr size_t kHandOverCommands = 4096;

}  // namespace

RenderThread::~RenderThread()
{
    Shutdown();
}

template <class F>
auto RenderThread::Call(F&& f) -> decltype(f(std::declval<GlRenderer&>()))
{
    using Result = decltype(f(std::declval<GlRenderer&>()));
    if (!Threaded())
        return f(renderer_);
    struct Frame {
        RenderThread* self;
        F* f;
        std::conditional_t<std::is_void_v<Result>, char, Result> result{};
    } frame{this, &f};
    Submit(
        [](void* context) {
            auto* fr = static_cast<Frame*>(context);
            if constexpr (std::is_void_v<Result>)
                (*fr->f)(fr->self->renderer_);
            else
                fr->result = (*fr->f)(fr->self->renderer_);
        },
        &frame, true);
    if constexpr (!std::is_void_v<Result>)
        return frame.result;
}

bool RenderThread::Init(SDL_Window* window, void* context, int screenW, int screenH, bool threaded, std::string* error,
                        const std::function<void()>& meanwhile)
{
    Shutdown();
    window_ = window;
    context_ = context;
    screenW_ = screenW;
    screenH_ = screenH;
    bool setUp = false;  // the render thread has set the renderer up
    bool ranMeanwhile = false;
    if (threaded && window && context) {
        SDL_GL_MakeCurrent(window, nullptr);
        {
            std::lock_guard<std::mutex> lock(startMutex_);
            started_ = startOk_ = initOk_ = false;
            startW_ = screenW;
            startH_ = screenH;
            initError_.clear();
        }
        try {
            thread_ = std::thread([this] { Loop(); });
        } catch (const std::system_error& e) {
            LogLine("The renderer runs on the main thread: no render thread (%s)", e.what());
        }
        if (thread_.joinable()) {
            // The thread sets the renderer up as it starts, while this one
            // does the rest of its work.
            if (meanwhile)
                meanwhile();
            ranMeanwhile = true;
            std::unique_lock<std::mutex> lock(startMutex_);
            startDone_.wait(lock, [this] { return started_; });
            if (startOk_) {
                setUp = true;
                ready_ = initOk_;
                if (!ready_ && error)
                    *error = initError_;
            } else {
                lock.unlock();
                thread_.join();
                LogLine("The renderer runs on the main thread: the render thread can't take the GL context (%s)",
                        startError_.c_str());
            }
        }
        if (!thread_.joinable())
            SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
    }
    if (!setUp) {
        if (window && context) {
            // The drawable as it is made (the render thread measures it as
            // it starts).
            int w = 0, h = 0;
            MeasureDrawable(&w, &h);
        }
        ready_ = renderer_.Init(screenW, screenH, error);
    }
    if (!ranMeanwhile && meanwhile)
        meanwhile();
    if (!ready_)
        StopThread();
    else if (!Threaded())
        WarmInline();
    return ready_;
}

void RenderThread::WarmInline()
{
    // Without a thread nothing warms between frames: the variants not held
    // back are drawn at once, so that their compiles fall here (the start,
    // or the level's load that lets the warming go) instead of in the frame
    // that first draws each.
    if (!ready_ || !renderer_.IsReady() || renderer_.InScene())
        return;
    while (!warmHeld_ || renderer_.WarmStepsDone() < warmHeldAfter_)
        if (!renderer_.WarmStep())
            break;
}

void RenderThread::Shutdown()
{
    if (Threaded()) {
        lists_[recording_].Reset();
        Call([](GlRenderer& r) { r.Shutdown(); });
        StopThread();
    } else {
        renderer_.Shutdown();
    }
    ready_ = false;
    inScene_ = false;
    batchOpen_ = false;
    targets_.clear();
    sizes_.clear();
    {
        // Every job has run by now (the thread has ended, or there was none).
        std::lock_guard<std::mutex> lock(makingMutex_);
        makings_.clear();
        makingJobQueued_ = false;
    }
    staging_.clear();
    staging_.shrink_to_fit();
    lists_[0].Reset();
    lists_[1].Reset();
}

void RenderThread::StopThread()
{
    if (!thread_.joinable())
        return;
    Job quit;
    quit.quit = true;
    jobs_.Push(quit);
    thread_.join();
    // The thread let the context go: it is the caller's again.
    if (window_ && context_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

// ---------------------------------------------------------------- the thread

void RenderThread::Loop()
{
    // Named, so that a debugger, a profiler or a benchmark can tell it from
    // the GL driver's threads.
    pthread_setname_np(pthread_self(), kThreadName);
    // SDL keeps per-thread data (its error text, the current context) for
    // this thread, which it did not make: that data is freed as it ends.
    struct ThreadDataCleanup {
        ~ThreadDataCleanup() { SDL_TLSCleanup(); }
    } threadData;
    const bool current = SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
    bool initOk = false;
    std::string initError;
    if (current) {
        int w = 0, h = 0;
        MeasureDrawable(&w, &h);
        int screenW = 0, screenH = 0;
        {
            std::lock_guard<std::mutex> lock(startMutex_);
            screenW = startW_;
            screenH = startH_;
        }
        initOk = renderer_.Init(screenW, screenH, &initError);
    }
    {
        std::lock_guard<std::mutex> lock(startMutex_);
        started_ = true;
        startOk_ = current;
        initOk_ = initOk;
        initError_ = initError;
        if (!current)
            startError_ = SDL_GetError();  // SDL keeps its errors per thread
    }
    startDone_.notify_all();
    if (!current)
        return;
    bool warm = true;
    for (;;) {
        // While nothing waits, the renderer draws its state variants one at
        // a time, so that the GL compiles what frames will need while the
        // game loads (a job coming meanwhile waits for one draw at most).
        if (warm && (!warmHeld_ || renderer_.WarmStepsDone() < warmHeldAfter_) && renderer_.IsReady() &&
            !renderer_.InScene() && !jobs_.TryFront()) {
            warm = renderer_.WarmStep();
            continue;
        }
        // The job keeps its place in the queue while it runs: the caller,
        // waiting for room or for the queue to drain, waits for it to be done.
        const Job& job = jobs_.Front();
        const bool quit = job.quit;
        if (!quit)
            Run(job);
        jobs_.Pop();
        if (quit)
            break;
    }
    SDL_GL_MakeCurrent(window_, nullptr);
}

void RenderThread::Run(const Job& job)
{
    if (job.list)
        Play(*job.list);
    if (job.call)
        job.call(job.context);
}

void RenderThread::Submit(void (*call)(void*), void* context, bool wait)
{
    CommandList* list = lists_[recording_].Empty() ? nullptr : &lists_[recording_];
    if (!list && !call)
        return;
    // A list handed over without waiting is followed by recording into the
    // other list: the job before, which may play that one, is done first.
    // A job waited for goes behind the one before (its list, if any, is not
    // the one played there).
    if (list && !wait)
        jobs_.Drain();
    jobs_.Push(Job{list, call, context});
    if (wait) {
        jobs_.Drain();
        lists_[recording_].Reset();
    } else if (list) {
        // Record into the next list: the job that played it is done, since
        // the queue was drained before the push.
        static_assert(kJobsAhead == 1, "a list is reused once its job is done");
        recording_ = (recording_ + 1) % static_cast<int>(std::size(lists_));
        lists_[recording_].Reset();
    }
}

void RenderThread::Play(CommandList& list)
{
    for (const Command& c : list.commands) {
        switch (c.op) {
        case Op::Begin: {
            int w = c.begin.w, h = c.begin.h;
            if (c.begin.measure)
                MeasureDrawable(&w, &h);
            renderer_.BeginScene(c.begin.target, w, h);
            break;
        }
        case Op::End:
            EndAndSwap();
            break;
        case Op::Clear:
            renderer_.Clear(c.argb);
            break;
        case Op::Line:
            renderer_.RenderLine(c.line.x1, c.line.y1, c.line.x2, c.line.y2, c.line.color, c.line.z);
            break;
        case Op::Quads: renderer_.RenderQuads(list.quads.data() + c.quads.first, c.quads.count); break;
        case Op::StartBatch:
            playBatch_ = renderer_.StartBatch(c.batch.prim, c.batch.tex, c.batch.blend, &playBatchMax_);
            break;
        case Op::FinishBatch: {
            // The vertices go from the list straight to the renderer's
            // vertex buffer.
            const int nprim = std::min(c.finish.nprim, playBatchMax_);
            if (playBatch_ && nprim > 0)
                renderer_.FinishBatchFrom(list.bytes.data() + c.finish.offset, nprim);
            else
                renderer_.FinishBatch(0);
            playBatch_ = nullptr;
            playBatchMax_ = 0;
            break;
        }
        case Op::Clip:
            renderer_.SetClipping(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
            break;
        case Op::Transform:
            renderer_.SetTransform(c.xform[0], c.xform[1], c.xform[2], c.xform[3], c.xform[4], c.xform[5],
                                   c.xform[6]);
            break;
        case Op::MakeTexture: {
            const auto index = static_cast<size_t>(c.make.pixels);
            const uint32_t* pixels =
                c.make.pixels >= 0 && index < list.pixels.size() ? list.pixels[index].data() : nullptr;
            renderer_.CreateReserved(c.make.tex, c.make.w, c.make.h, pixels);
            break;
        }
        }
    }
}

void RenderThread::EndAndSwap()
{
    if (renderer_.EndScene() && window_) {
        frameKept_ = keepFrames_.load(std::memory_order_relaxed) && renderer_.ReadScreen(keptFrame_);
        SDL_GL_SwapWindow(window_);
        renderer_.Swapped();
    }
}

void RenderThread::MeasureDrawable(int* w, int* h)
{
    int mw = 0, mh = 0;
    if (!QueryCurrentDrawableSize(&mw, &mh))
        return;
    // The size asked for is kept where the drawable really has it; never
    // past the drawable.
    *w = *w > 0 ? std::min(*w, mw) : mw;
    *h = *h > 0 ? std::min(*h, mh) : mh;
    drawableW_.store(mw, std::memory_order_relaxed);
    drawableH_.store(mh, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- the frame

RenderThread::Command& RenderThread::Record(Op op)
{
    Command& c = lists_[recording_].commands.emplace_back();
    c.op = op;
    return c;
}

bool RenderThread::BeginScene(EngTarget target, int windowW, int windowH, bool measureDrawable)
{
    if (!Threaded()) {
        if (measureDrawable && renderer_.IsReady())
            MeasureDrawable(&windowW, &windowH);
        return renderer_.BeginScene(target, windowW, windowH);
    }
    if (!ready_ || inScene_ || (target != 0 && targets_.find(target) == targets_.end())) {
        // The renderer says why not (or begins after all).
        const bool begun = Call([&](GlRenderer& r) {
            int w = windowW, h = windowH;
            if (measureDrawable && r.IsReady())
                MeasureDrawable(&w, &h);
            return r.BeginScene(target, w, h);
        });
        if (begun) {
            inScene_ = true;
            sceneTarget_ = target;
        }
        return begun;
    }
    Command& c = Record(Op::Begin);
    c.begin = {target, windowW, windowH, measureDrawable};
    inScene_ = true;
    sceneTarget_ = target;
    batchOpen_ = false;
    return true;
}

void RenderThread::EndScene()
{
    if (!Threaded()) {
        EndAndSwap();
        return;
    }
    if (!inScene_)
        return;
    Record(Op::End);
    inScene_ = false;
    batchOpen_ = false;
    // A frame of the screen goes to be drawn; a target's scene goes with it.
    if (sceneTarget_ == 0 || lists_[recording_].Calls() >= kHandOverCommands)
        Submit(nullptr, nullptr, false);
}

bool RenderThread::InScene() const
{
    return Threaded() ? inScene_ : renderer_.InScene();
}

void RenderThread::Clear(uint32_t argb)
{
    if (!Threaded())
        return renderer_.Clear(argb);
    if (inScene_)
        Record(Op::Clear).argb = argb;
}

void RenderThread::RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z)
{
    if (!Threaded())
        return renderer_.RenderLine(x1, y1, x2, y2, color, z);
    if (inScene_)
        Record(Op::Line).line = {x1, y1, x2, y2, color, z};
}

void RenderThread::RenderQuad(const EngineQuad& quad)
{
    if (!Threaded())
        return renderer_.RenderQuad(quad);
    if (!inScene_)
        return;
    // A quad after a quad joins its run.
    CommandList& list = lists_[recording_];
    if (list.commands.empty() || list.commands.back().op != Op::Quads)
        Record(Op::Quads).quads = {list.quads.size(), 0};
    list.quads.push_back(quad);
    ++list.commands.back().quads.count;
}

void* RenderThread::StartBatch(int primType, EngTexture tex, int blend, int* maxPrim)
{
    if (!Threaded())
        return renderer_.StartBatch(primType, tex, blend, maxPrim);
    if (maxPrim)
        *maxPrim = 0;
    if (!inScene_)
        return nullptr;
    int capacity = 0;
    if (primType == ENG_PRIM_QUADS)
        capacity = GlRenderer::kMaxBatchQuads;
    else if (primType == ENG_PRIM_POINTSPRITES)
        capacity = GlRenderer::kMaxBatchPoints;
    else
        return Call([&](GlRenderer& r) { return r.StartBatch(primType, tex, blend, maxPrim); });
    // Room for the largest batch of its kind, made when a batch of that
    // kind is first asked for (the game draws only point sprites so).
    const size_t bytes = primType == ENG_PRIM_QUADS ? kQuadBatchBytes : kPointBatchBytes;
    if (staging_.size() < bytes)
        staging_.resize(bytes);
    Command& c = Record(Op::StartBatch);
    c.batch = {primType, tex, blend};
    stagingPrim_ = primType;
    batchOpen_ = true;
    if (maxPrim)
        *maxPrim = capacity;
    return staging_.data();
}

void RenderThread::FinishBatch(int nprim)
{
    if (!Threaded())
        return renderer_.FinishBatch(nprim);
    if (!batchOpen_)
        return;
    batchOpen_ = false;
    const bool points = stagingPrim_ == ENG_PRIM_POINTSPRITES;
    const int capacity = points ? GlRenderer::kMaxBatchPoints : GlRenderer::kMaxBatchQuads;
    nprim = std::clamp(nprim, 0, capacity);
    const size_t stride = points ? sizeof(EnginePointVertex) : 4 * sizeof(EngineVertex);
    CommandList& list = lists_[recording_];
    const size_t offset = list.bytes.size();
    const size_t bytes = stride * static_cast<size_t>(nprim);
    list.bytes.insert(list.bytes.end(), staging_.data(), staging_.data() + bytes);
    Command& c = Record(Op::FinishBatch);
    c.finish = {nprim, offset, bytes};
}

void RenderThread::SetClipping(int x, int y, int w, int h)
{
    if (!Threaded())
        return renderer_.SetClipping(x, y, w, h);
    if (inScene_)
        Record(Op::Clip).clip = {x, y, w, h};
}

void RenderThread::SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    if (!Threaded())
        return renderer_.SetTransform(x, y, dx, dy, rot, hscale, vscale);
    if (!inScene_)
        return;
    Command& c = Record(Op::Transform);
    const float values[7] = {x, y, dx, dy, rot, hscale, vscale};
    std::memcpy(c.xform, values, sizeof values);
}

void RenderThread::Played()
{
    Call([](GlRenderer&) {});
}

void RenderThread::Finish()
{
    Call([](GlRenderer& r) { r.FinishGl(); });
}

void RenderThread::HoldWarming(bool hold, int after)
{
    // The render thread reads the flag between its jobs: a running thread
    // is told through one, and a new one starts after it is written.
    if (Threaded()) {
        Call([this, hold, after](GlRenderer&) {
            warmHeld_ = hold;
            warmHeldAfter_ = after;
        });
    } else {
        warmHeld_ = hold;
        warmHeldAfter_ = after;
        WarmInline();
    }
}

void RenderThread::WaitReady()
{
    if (!ready_)
        return;
    if (!Threaded()) {
        WarmInline();
        renderer_.TouchTextures();
        return;
    }
    // The flags are the render thread's own once it runs (written in its
    // jobs), read here in one.
    Call([this](GlRenderer& r) {
        if (!r.IsReady() || r.InScene())
            return;
        while (!warmHeld_ || r.WarmStepsDone() < warmHeldAfter_)
            if (!r.WarmStep())
                break;
        r.TouchTextures();
    });
}

bool RenderThread::ContextDrawableSize(int* w, int* h) const
{
    const int mw = drawableW_.load(std::memory_order_relaxed), mh = drawableH_.load(std::memory_order_relaxed);
    if (mw <= 0 || mh <= 0)
        return false;
    *w = mw;
    *h = mh;
    return true;
}

// ---------------------------------------------------------------- the rest

bool RenderThread::ReadScreen(std::vector<uint32_t>& pixels)
{
    return Call([&](GlRenderer& r) {
        if (!frameKept_ || !keepFrames_.load(std::memory_order_relaxed))
            return r.ReadScreen(pixels);
        pixels = keptFrame_;
        return true;
    });
}

bool RenderThread::ReadWindow(int width, int height, std::vector<uint32_t>& pixels)
{
    return Call([&](GlRenderer& r) { return r.ReadWindow(width, height, pixels); });
}

EngTarget RenderThread::CreateTarget(int width, int height)
{
    EngTexture texture = 0;
    const EngTarget target = Call([&](GlRenderer& r) {
        const EngTarget made = r.CreateTarget(width, height);
        texture = made ? r.TargetTexture(made) : 0;
        return made;
    });
    if (target)
        targets_[target] = texture;
    return target;
}

void RenderThread::FreeTarget(EngTarget target)
{
    Call([&](GlRenderer& r) { r.FreeTarget(target); });
    if (inScene_ && sceneTarget_ == target)
        inScene_ = false;  // the renderer ended the target's scene first
    if (auto it = targets_.find(target); it != targets_.end()) {
        sizes_.erase(it->second);
        targets_.erase(it);
    }
}

EngTexture RenderThread::TargetTexture(EngTarget target)
{
    if (Threaded())
        if (auto it = targets_.find(target); it != targets_.end())
            return it->second;
    return Call([&](GlRenderer& r) { return r.TargetTexture(target); });
}

EngTexture RenderThread::CreateTexture(int width, int height, const uint32_t* pixels)
{
    if (!Threaded() || !ready_)
        return Call([&](GlRenderer& r) { return r.CreateTexture(width, height, pixels); });
    std::vector<uint32_t> copy;
    if (pixels && width > 0 && height > 0 && renderer_.TextureFits(width, height))
        copy.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    return MakeTexture(width, height, std::move(copy));
}

EngTexture RenderThread::CreateTexture(int width, int height, std::vector<uint32_t>&& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        LogLine("Texture_Create: %zu pixels for a %dx%d texture", pixels.size(), width, height);
        return 0;
    }
    if (!Threaded() || !ready_)
        return Call([&](GlRenderer& r) { return r.CreateTexture(width, height, pixels.data()); });
    return MakeTexture(width, height, std::move(pixels));
}

EngTexture RenderThread::MakeTexture(int width, int height, std::vector<uint32_t>&& pixels)
{
    const EngTexture tex = renderer_.ReserveTexture(width, height);
    if (tex == 0)
        return 0;
    sizes_[tex] = {width, height};
    CommandList& list = lists_[recording_];
    if (!list.Empty()) {
        // Made where it comes among the calls recorded (before a frame's
        // quads that draw it).
        Command& c = Record(Op::MakeTexture);
        c.make = {tex, width, height, -1};
        if (!pixels.empty()) {
            c.make.pixels = static_cast<int>(list.pixels.size());
            list.pixels.push_back(std::move(pixels));
        }
        return tex;
    }
    // Queued behind what is handed over already, without waiting for it.
    // Textures made one after another go to one job: the caller never
    // waits for room in the render thread's queue (as it would behind a
    // warming draw), and the render thread makes them in one go.
    bool queueJob = false;
    {
        std::lock_guard<std::mutex> lock(makingMutex_);
        makings_.push_back(Making{tex, width, height, std::move(pixels)});
        queueJob = !makingJobQueued_;
        makingJobQueued_ = true;
    }
    if (queueJob)
        Submit(&RenderThread::MakeQueued, this, false);
    return tex;
}

void RenderThread::MakeQueued(void* context)
{
    auto* self = static_cast<RenderThread*>(context);
    std::vector<Making> makings;
    for (;;) {
        {
            // A texture queued while these are made is made by this job
            // too: whatever the caller hands over after it comes after it.
            std::lock_guard<std::mutex> lock(self->makingMutex_);
            makings.clear();
            makings.swap(self->makings_);
            if (makings.empty()) {
                self->makingJobQueued_ = false;
                return;
            }
        }
        std::vector<GlRenderer::Reserved> reserved;
        reserved.reserve(makings.size());
        for (const Making& m : makings)
            reserved.push_back({m.tex, m.w, m.h, m.pixels.empty() ? nullptr : m.pixels.data()});
        self->renderer_.CreateReservedAll(reserved);
    }
}

void RenderThread::FreeTexture(EngTexture tex)
{
    Call([&](GlRenderer& r) { r.FreeTexture(tex); });
    sizes_.erase(tex);
}

std::pair<int, int> RenderThread::SizeOf(EngTexture tex, bool original, bool widthAsked)
{
    if (auto it = sizes_.find(tex); it != sizes_.end())
        return it->second;
    // The side asked for first: an unknown handle is reported once, under
    // the call that was made.
    const std::pair<int, int> size = Call([&](GlRenderer& r) {
        const int asked = widthAsked ? r.TextureWidth(tex, original) : r.TextureHeight(tex, original);
        if (asked <= 0)
            return std::pair<int, int>{0, 0};
        const int other = widthAsked ? r.TextureHeight(tex, original) : r.TextureWidth(tex, original);
        return widthAsked ? std::pair<int, int>{asked, other} : std::pair<int, int>{other, asked};
    });
    if (size.first > 0 && size.second > 0)
        sizes_[tex] = size;
    return size;
}

int RenderThread::TextureWidth(EngTexture tex, bool original)
{
    return Threaded() ? SizeOf(tex, original, true).first : renderer_.TextureWidth(tex, original);
}

int RenderThread::TextureHeight(EngTexture tex, bool original)
{
    return Threaded() ? SizeOf(tex, original, false).second : renderer_.TextureHeight(tex, original);
}

uint32_t* RenderThread::LockTexture(EngTexture tex, bool readOnly, int left, int top, int width, int height)
{
    return Call([&](GlRenderer& r) { return r.LockTexture(tex, readOnly, left, top, width, height); });
}

void RenderThread::UnlockTexture(EngTexture tex)
{
    Call([&](GlRenderer& r) { r.UnlockTexture(tex); });
}

double RenderThread::ThreadCpuMs()
{
    clockid_t clock{};
    timespec t{};
    if (!Threaded() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 || clock_gettime(clock, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool RenderThread::ScreenScaled()
{
    return Call([](GlRenderer& r) { return r.ScreenScaled(); });
}

uint64_t RenderThread::QuadsQueued()
{
    return Call([](GlRenderer& r) { return r.QuadsQueued(); });
}

uint64_t RenderThread::DrawCalls()
{
    return Call([](GlRenderer& r) { return r.DrawCalls(); });
}

int RenderThread::WarmStepsDone()
{
    return Call([](GlRenderer& r) { return r.WarmStepsDone(); });
}

size_t RenderThread::FramesInFlight()
{
    return Call([](GlRenderer& r) { return r.FramesInFlight(); });
}

uint64_t RenderThread::GlHeldTextureBytes()
{
    return Call([](GlRenderer& r) { return r.GlHeldTextureBytes(); });
}

bool RenderThread::OnAtlasPage(EngTexture tex)
{
    return Call([&](GlRenderer& r) { return r.OnAtlasPage(tex); });
}

bool RenderThread::BuffersStayMapped()
{
    return Call([](GlRenderer& r) { return r.BuffersStayMapped(); });
}

void RenderThread::RecordQuads(GlRenderer::RecordedQuads* record)
{
    Call([&](GlRenderer& r) { r.RecordQuads(record); });
}
