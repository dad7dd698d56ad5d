/*
 * A fake engine for tests. Most calls are recorded by name in calls_, and their effects are kept
 * in plain containers that tests inspect after setting up files, textures, streams and input
 * beforehand. Streams, channels, textures and targets all draw their handles from the one counter
 * nextHandle_, so handles of different kinds do not collide. System_Start drives RunFrame, which
 * advances time, delivers scripted input and calls the frame callback until the callback asks to
 * stop or maxFrames_ runs out. Wrong use of the API is noted through Misuse rather than aborting.
 * ClearRecords empties only the records.
 */
#include "tests/support/RecordingEngine.h"

#include "platform/ResourcePack.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sizes beyond this are refused, as a real device would.
constexpr int kMaxTextureSide = 8192;

int ClampVolume(int volume)
{
    // Volumes outside 0..100 move to the nearest end, so 150 becomes 100 and -5 becomes 0. This
    // applies both on play and on later volume changes.
    return std::clamp(volume, 0, 100);
}

bool IsMouseEvent(int type)
{
    // Only these event types move the stored mouse position in Deliver; key and character events
    // leave it alone.
    return type == INPUT_MBUTTONDOWN || type == INPUT_MBUTTONUP || type == INPUT_MOUSEMOVE ||
           type == INPUT_MOUSEWHEEL;
}

}  // namespace

RecordingEngine::RecordingEngine() = default;

RecordingEngine::~RecordingEngine()
{
    // Memory the code under test never gave back; the test may still check
    // OutstandingResources before this point.
    for (void* p : resources_)
        std::free(p);
}

// ---- System ----------------------------------------------------------------

void RecordingEngine::AddRef()
{
    ++refs_;
}

void RecordingEngine::Release()
{
    // The test owns the fake: the count is only kept for checks.
    if (--refs_ < 0)
        Misuse("Release without a reference");
}

bool RecordingEngine::System_Initiate()
{
    Record("System_Initiate");
    // Fails without changing state when SetInitiateResult asked for failure. The call is recorded
    // either way, so a test can count attempts.
    if (!initiateResult_)
        return false;
    initiated_ = true;
    return true;
}

void RecordingEngine::System_Shutdown()
{
    Record("System_Shutdown");
    initiated_ = false;
}

bool RecordingEngine::System_Start()
{
    Record("System_Start");
    if (!initiated_) {
        errorMessage_ = "System_Start: engine not initiated";
        return false;
    }
    if (!StateFunc(ENG_STATE_FRAMEFUNC)) {
        errorMessage_ = "System_Start: no frame function";
        return false;
    }
    // Runs at most maxFrames_ frames and stops early once RunFrame reports that a callback asked
    // to stop. Running out of frames still counts as success.
    for (int n = 0; n < maxFrames_; ++n) {
        if (RunFrame())
            break;
    }
    return true;
}

const char* RecordingEngine::System_GetErrorMessage()
{
    Record("System_GetErrorMessage");
    return errorMessage_.c_str();
}

void RecordingEngine::System_Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    System_LogV(format, args);
    va_end(args);
}

void RecordingEngine::System_LogV(const char* format, va_list args)
{
    Record("System_Log");
    if (!format)
        return;
    // The message is formatted twice. The first pass only measures, and it works on a copy because
    // vsnprintf consumes the list. The second pass writes into a buffer one byte longer for the
    // terminator, which is trimmed afterwards.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<size_t>(n));
    }
    // "x=3\n" is kept as "x=3". A null format records the call but adds no line, while an empty
    // result still stores an empty line.
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    logLines_.push_back(std::move(line));
}

bool RecordingEngine::System_Launch(const char* path)
{
    Record("System_Launch");
    // A null path is stored as an empty string, so launches_ gains one entry per call.
    launches_.emplace_back(path ? path : "");
    return launchResult_;
}

void RecordingEngine::System_SetStateFunc(int state, EngCallback func)
{
    Record("System_SetStateFunc");
    // A later call for the same state replaces the callback. stateSets_ keeps every call in order,
    // with only "set" or "none" for a function.
    funcs_[state] = func;
    stateSets_.push_back({"func", state, func ? "set" : "none"});
}

void RecordingEngine::System_SetStateString(int state, const char* value)
{
    Record("System_SetStateString");
    // A null value is stored as an empty string.
    strings_[state] = value ? value : "";
    stateSets_.push_back({"string", state, strings_[state]});
}

void RecordingEngine::System_SetStateBool(int state, bool value)
{
    Record("System_SetStateBool");
    bools_[state] = value;
    stateSets_.push_back({"bool", state, value ? "true" : "false"});
}

void RecordingEngine::System_SetStateInt(int state, int value)
{
    Record("System_SetStateInt");
    ints_[state] = value;
    stateSets_.push_back({"int", state, std::to_string(value)});
}

bool RecordingEngine::System_GetStateBool(int state)
{
    Record("System_GetStateBool");
    auto it = bools_.find(state);
    // Unless a test says otherwise, the full screen asked for is shown.
    if (state == ENG_STATE_FULLSCREENSHOWN && it == bools_.end()) {
        const auto windowed = bools_.find(ENG_STATE_WINDOWED);
        // With ENG_STATE_WINDOWED set to true this gives false; with it unset or false it gives
        // true. A value set explicitly for FULLSCREENSHOWN takes precedence.
        return windowed == bools_.end() || !windowed->second;
    }
    // Any other state never set reads as false.
    return it != bools_.end() && it->second;
}

int RecordingEngine::System_GetStateInt(int state)
{
    Record("System_GetStateInt");
    auto it = ints_.find(state);
    // Any state never set reads as 0.
    return it != ints_.end() ? it->second : 0;
}

void RecordingEngine::System_WaitReady()
{
    Record("System_WaitReady");
}

void* RecordingEngine::System_GetStateHwnd(int state)
{
    Record("System_GetStateHwnd");
    // Only ENG_STATE_HWND gives the stored window; every other state gives null.
    return state == ENG_STATE_HWND ? hwnd_ : nullptr;
}

// ---- Resources ---------------------------------------------------------------

bool RecordingEngine::Resource_AttachPack(const char* filename, const char* password)
{
    Record("Resource_AttachPack");
    packs_.emplace_back(filename ? filename : "");
    // The password is neither kept nor checked, and the result is whatever the test chose.
    return attachResult_;
}

void* RecordingEngine::Resource_Load(const char* name, uint32_t* size)
{
    Record("Resource_Load");
    // The size is zeroed first, so a caller sees 0 on every failure path.
    if (size)
        *size = 0;
    if (!name)
        return nullptr;
    resourceRequests_.emplace_back(name);
    // Lookup uses the normalised name, so a request matches a file added under any spelling that
    // normalises the same way.
    auto it = files_.find(NormalizeName(name));
    if (it == files_.end())
        return nullptr;
    const std::vector<uint8_t>& bytes = it->second;
    // Exactly the file's size, so that the sanitizers catch a read past it.
    void* data = std::malloc(std::max<size_t>(bytes.size(), 1));
    if (!data)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    // Tracking the block lets Resource_Free tell engine memory from other pointers, and lets the
    // destructor free what was never returned. Allocating at least one byte gives an empty file a
    // distinct non-null pointer.
    resources_.insert(data);
    if (size)
        *size = static_cast<uint32_t>(bytes.size());
    return data;
}

void RecordingEngine::Resource_Free(void* data)
{
    Record("Resource_Free");
    if (!data)
        return;
    // A pointer freed twice, or never given out, is reported and not passed to free.
    if (resources_.erase(data) == 0) {
        Misuse("Resource_Free of memory the engine did not give");
        return;
    }
    std::free(data);
}

// ---- Random numbers and time ----------------------------------------------------

uint32_t RecordingEngine::NextRandom()
{
    // One linear congruential step on 32 bits that wraps on overflow. Callers keep only the top 24
    // bits (>> 8).
    randomState_ = randomState_ * 1664525u + 1013904223u;
    return randomState_;
}

void RecordingEngine::Random_Seed(int seed)
{
    Record("Random_Seed");
    // The same seed gives the same sequence from Random_Int and Random_Float, as long as the test
    // has queued no values.
    randomState_ = static_cast<uint32_t>(seed);
}

int RecordingEngine::Random_Int(int min, int max)
{
    Record("Random_Int");
    // Values queued by the test come first, in order, and ignore min and max entirely.
    if (!randomInts_.empty()) {
        int v = randomInts_.front();
        randomInts_.pop_front();
        return v;
    }
    // An empty or reversed range gives min, so Random_Int(5, 2) returns 5.
    if (max <= min)
        return min;
    // The width is computed in 64 bits, so INT_MIN..INT_MAX gives 2^32 without overflow. For min
    // -1 and max 1 the range is 3, and the result is -1 + (r >> 8) % 3: -1, 0 or 1.
    uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<int64_t>((NextRandom() >> 8) % range));
}

float RecordingEngine::Random_Float(float min, float max)
{
    Record("Random_Float");
    if (!randomFloats_.empty()) {
        float v = randomFloats_.front();
        randomFloats_.pop_front();
        return v;
    }
    // 24 bits divided by 2^24; with min 2, max 6 and a unit of 0.5 the result is 4.
    float unit = static_cast<float>(NextRandom() >> 8) / 16777216.0f;  // [0, 1)
    return min + unit * (max - min);
}

float RecordingEngine::Timer_GetDelta()
{
    Record("Timer_GetDelta");
    return delta_;
}

float RecordingEngine::Timer_GetTime()
{
    Record("Timer_GetTime");
    return static_cast<float>(time_);
}

// Lets a test move time outside System_Start. RunFrame overwrites delta_ at every frame.
void RecordingEngine::Timer_Step(float seconds)
{
    Record("Timer_Step");
    delta_ = seconds;
    time_ += static_cast<double>(seconds);
}

// ---- Sound ---------------------------------------------------------------------

EngStream RecordingEngine::Stream_Load(const char* name, uint32_t size)
{
    Record("Stream_Load");
    if (!name)
        return 0;
    streamLoads_.emplace_back(name);
    std::string key = NormalizeName(name);
    // A stream loads only if its name was registered by AddStream or exists as a file. The size
    // argument is ignored.
    if (!streamNames_.count(key) && !files_.count(key))
        return 0;
    EngStream handle = nextHandle_++;
    streams_[handle] = Stream{name};
    return handle;
}

void RecordingEngine::Stream_Free(EngStream stream)
{
    Record("Stream_Free");
    if (streams_.erase(stream) == 0) {
        // Handle 0, which a failed Stream_Load returns, is accepted quietly.
        if (stream != 0)
            Misuse("Stream_Free of an unknown stream " + std::to_string(stream));
        return;
    }
    // A freed stream cannot go on sounding.
    for (auto& [handle, channel] : channels_) {
        if (channel.stream == stream)
            channel.state = ChannelState::Stopped;
    }
}

EngChannel RecordingEngine::Stream_Play(EngStream stream, bool loop, int volume)
{
    Record("Stream_Play");
    auto it = streams_.find(stream);
    if (it == streams_.end())
        return 0;
    EngChannel handle = nextHandle_++;
    // The channel keeps its own copy of the stream's name, so a test can still read it after the
    // stream is freed. playOrder_ lists every play in order.
    channels_[handle] = Channel{stream, it->second.name, loop, ClampVolume(volume), ChannelState::Playing};
    playOrder_.push_back(handle);
    return handle;
}

// Stopped channels count as missing, so every later call on them does nothing. Entries are never
// erased, so FindChannel still shows their final state.
RecordingEngine::Channel* RecordingEngine::FindLiveChannel(EngChannel channel)
{
    auto it = channels_.find(channel);
    if (it == channels_.end() || it->second.state == ChannelState::Stopped)
        return nullptr;
    return &it->second;
}

const RecordingEngine::Channel* RecordingEngine::FindChannel(EngChannel channel) const
{
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

void RecordingEngine::Channel_SetVolume(EngChannel channel, int volume)
{
    Record("Channel_SetVolume");
    if (Channel* c = FindLiveChannel(channel))
        c->volume = ClampVolume(volume);
}

void RecordingEngine::Channel_Pause(EngChannel channel)
{
    Record("Channel_Pause");
    if (Channel* c = FindLiveChannel(channel))
        c->state = ChannelState::Paused;
}

void RecordingEngine::Channel_Resume(EngChannel channel)
{
    Record("Channel_Resume");
    if (Channel* c = FindLiveChannel(channel))
        c->state = ChannelState::Playing;
}

void RecordingEngine::Channel_Stop(EngChannel channel)
{
    Record("Channel_Stop");
    if (Channel* c = FindLiveChannel(channel))
        c->state = ChannelState::Stopped;
}

void RecordingEngine::Channel_StopAll()
{
    Record("Channel_StopAll");
    for (auto& [handle, channel] : channels_)
        channel.state = ChannelState::Stopped;
}

bool RecordingEngine::Channel_IsPlaying(EngChannel channel)
{
    Record("Channel_IsPlaying");
    // A paused channel still holds its sound, as in the real engine.
    return FindLiveChannel(channel) != nullptr;
}

// Lets a test end a sound as if it had played out: same effect as Channel_Stop, but no call is
// recorded.
void RecordingEngine::FinishChannel(EngChannel channel)
{
    if (Channel* c = FindLiveChannel(channel))
        c->state = ChannelState::Stopped;
}

void RecordingEngine::AddStream(const std::string& name)
{
    // Registers a name that Stream_Load accepts without any file bytes.
    streamNames_.insert(NormalizeName(name));
}

// ---- Input ---------------------------------------------------------------------

bool RecordingEngine::Input_GetEvent(EngineInputEvent* event)
{
    Record("Input_GetEvent");
    // Each event is returned once, oldest first; RunFrame drops any left unread at the end of the
    // frame.
    if (!event || pending_.empty())
        return false;
    *event = pending_.front();
    pending_.pop_front();
    return true;
}

bool RecordingEngine::Input_GetKeyState(int key)
{
    Record("Input_GetKeyState");
    // Keys outside 0..255 read as not pressed.
    return key >= 0 && key < 256 && keys_[key];
}

int RecordingEngine::Input_GetKey()
{
    Record("Input_GetKey");
    // This is the key of the last key-down delivered in this frame; RunFrame resets it to 0 at
    // each frame start.
    return lastKey_;
}

bool RecordingEngine::Input_GetMousePos(float* x, float* y)
{
    Record("Input_GetMousePos");
    // Without a window the coordinates are not written, and the caller's values stay.
    if (!hasWindow_)
        return false;
    if (x)
        *x = mouseX_;
    if (y)
        *y = mouseY_;
    return true;
}

void RecordingEngine::SetMousePos(float x, float y)
{
    mouseX_ = x;
    mouseY_ = y;
}

void RecordingEngine::SetKeyState(int key, bool down)
{
    if (key >= 0 && key < 256)
        keys_[key] = down;
}

// Key state and mouse position change when the event is delivered, before code reads it from the
// queue. So Input_GetKeyState already sees a key pushed this frame. Mouse buttons share keys_ with
// keyboard keys, indexed by button number.
void RecordingEngine::Deliver(const EngineInputEvent& event)
{
    bool tracked = event.key >= 0 && event.key < 256;
    switch (event.type) {
    case INPUT_KEYDOWN:
        if (tracked)
            keys_[event.key] = true;
        lastKey_ = event.key;
        break;
    case INPUT_KEYUP:
    case INPUT_MBUTTONUP:
        if (tracked)
            keys_[event.key] = false;
        break;
    case INPUT_MBUTTONDOWN:
        if (tracked)
            keys_[event.key] = true;
        break;
    default:
        break;
    }
    if (IsMouseEvent(event.type))
        SetMousePos(event.x, event.y);
    pending_.push_back(event);
}

void RecordingEngine::PushEvent(const EngineInputEvent& event)
{
    Deliver(event);
}

void RecordingEngine::PushEvent(int frame, const EngineInputEvent& event)
{
    // Scripted events wait until frame number frame begins. Several events for the same frame
    // arrive in the order they were pushed.
    scripted_[frame].push_back(event);
}

EngineInputEvent RecordingEngine::KeyEvent(int vk, bool down, int flags)
{
    // Value-initialised, so fields not set here, such as x and y of a key event, are zero.
    EngineInputEvent e{};
    e.type = down ? INPUT_KEYDOWN : INPUT_KEYUP;
    e.key = vk;
    e.flags = flags;
    return e;
}

EngineInputEvent RecordingEngine::MouseButtonEvent(int button, bool down, float x, float y)
{
    EngineInputEvent e{};
    e.type = down ? INPUT_MBUTTONDOWN : INPUT_MBUTTONUP;
    e.key = button;
    e.x = x;
    e.y = y;
    return e;
}

EngineInputEvent RecordingEngine::CharEvent(char16_t chr)
{
    EngineInputEvent e{};
    e.type = INPUT_CHAR;
    e.chr = chr;
    return e;
}

void RecordingEngine::PushKey(int vk, bool down, int flags)
{
    PushEvent(KeyEvent(vk, down, flags));
}

void RecordingEngine::PushMouseButton(int button, bool down, float x, float y)
{
    PushEvent(MouseButtonEvent(button, down, x, y));
}

void RecordingEngine::PushChar(char16_t chr)
{
    PushEvent(CharEvent(chr));
}

// ---- Frames --------------------------------------------------------------------

void RecordingEngine::SetFrameTimes(std::vector<float> seconds)
{
    // Times apply from the current frame on. Called at frame 5 with {0.1, 0.2}, frames 5 and 6 get
    // those deltas and later frames get defaultDelta_.
    frameTimes_ = std::move(seconds);
    frameTimeBase_ = static_cast<size_t>(frame_);
}

void RecordingEngine::DeliverFrameEvents()
{
    auto it = scripted_.find(frame_);
    if (it == scripted_.end())
        return;
    for (const EngineInputEvent& e : it->second)
        Deliver(e);
    scripted_.erase(it);
}

bool RecordingEngine::RunFrame()
{
    size_t index = static_cast<size_t>(frame_);
    // The subtraction happens only after checking index >= frameTimeBase_, so the unsigned value
    // cannot wrap.
    delta_ = (index >= frameTimeBase_ && index - frameTimeBase_ < frameTimes_.size())
                 ? frameTimes_[index - frameTimeBase_]
                 : defaultDelta_;
    time_ += static_cast<double>(delta_);
    // Reset before events are delivered, so Input_GetKey reports only this frame's key-downs.
    lastKey_ = 0;
    DeliverFrameEvents();

    bool stop;
    // A close request is used once, because erase both tests for it and removes it. If the exit
    // callback returns false the close is refused and the frame runs as usual. A missing frame
    // callback also stops the run.
    if (closeFrames_.erase(frame_)) {
        // The window is asked to close; without an exit callback it closes.
        EngCallback exitFunc = StateFunc(ENG_STATE_EXITFUNC);
        stop = !exitFunc || exitFunc();
        if (!stop) {
            EngCallback frameFunc = StateFunc(ENG_STATE_FRAMEFUNC);
            stop = !frameFunc || frameFunc();
        }
    } else {
        EngCallback frameFunc = StateFunc(ENG_STATE_FRAMEFUNC);
        stop = !frameFunc || frameFunc();
    }
    ++frame_;
    // Events a frame did not read are gone, as with the real engine.
    pending_.clear();
    return stop;
}

bool RecordingEngine::CallStateFunc(int state)
{
    EngCallback func = StateFunc(state);
    // Without a callback the result is false.
    return func ? func() : false;
}

// ---- Graphics ------------------------------------------------------------------

bool RecordingEngine::Gfx_BeginScene(EngTarget target)
{
    Record("Gfx_BeginScene");
    // The forced failure comes before any misuse check and records no scene.
    if (beginSceneFails_)
        return false;
    if (inScene_) {
        Misuse("Gfx_BeginScene inside a scene");
        return false;
    }
    // Target 0 is accepted without lookup; any other target must be a live one from Target_Create.
    if (target != 0 && !targets_.count(target))
        return false;
    inScene_ = true;
    sceneTarget_ = target;
    scenes_.push_back(Scene{target, false, {}});
    return true;
}

void RecordingEngine::Gfx_EndScene()
{
    Record("Gfx_EndScene");
    if (!inScene_) {
        Misuse("Gfx_EndScene without a scene");
        return;
    }
    // The open batch is dropped, and none of its vertices are recorded.
    if (inBatch_) {
        Misuse("Gfx_EndScene with an unfinished batch");
        inBatch_ = false;
    }
    inScene_ = false;
    if (!scenes_.empty())
        scenes_.back().ended = true;
    sceneTarget_ = 0;
}

void RecordingEngine::Gfx_Clear(uint32_t color)
{
    Record("Gfx_Clear");
    if (!inScene_) {
        Misuse("Gfx_Clear outside a scene");
        return;
    }
    if (scenes_.empty())  // records cleared in the middle of a scene
        scenes_.push_back(Scene{sceneTarget_, false, {}});
    scenes_.back().clears.push_back(color);
}

void RecordingEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z)
{
    Record("Gfx_RenderLine");
    // Kept even outside a scene so that a drawable's Render can be tested on
    // its own; the misuse list tells a test that cares.
    if (!inScene_)
        Misuse("Gfx_RenderLine outside a scene");
    // Each line records the target of the scene it was drawn in, or 0 outside a scene.
    lines_.push_back(Line{x1, y1, x2, y2, color, z, sceneTarget_});
}

void RecordingEngine::Gfx_RenderQuad(const EngineQuad* quad)
{
    Record("Gfx_RenderQuad");
    if (!quad) {
        Misuse("Gfx_RenderQuad without a quad");
        return;
    }
    if (!inScene_)
        Misuse("Gfx_RenderQuad outside a scene");
    // quadTargets_ runs parallel to quads_: entry i holds the target of quad i.
    quads_.push_back(*quad);
    quadTargets_.push_back(sceneTarget_);
}

void* RecordingEngine::Gfx_StartBatch(int prim_type, EngTexture tex, int blend, int* max_prim)
{
    Record("Gfx_StartBatch");
    // Zeroed first, so a refused batch reports room for no primitives.
    if (max_prim)
        *max_prim = 0;
    // Only quads and point sprites can be batched. Anything else, or a missing max_prim, returns
    // null without opening a batch.
    if (!inScene_ || !max_prim)
        return nullptr;
    if (prim_type != ENG_PRIM_QUADS && prim_type != ENG_PRIM_POINTSPRITES)
        return nullptr;
    if (inBatch_)
        Misuse("Gfx_StartBatch before the previous batch was finished");
    inBatch_ = true;
    batchPrim_ = prim_type;
    batchTex_ = tex;
    batchBlend_ = blend;
    *max_prim = kBatchCapacity;
    if (prim_type == ENG_PRIM_QUADS) {
        // Four vertices per quad, zero-filled each time, so data from an earlier batch cannot
        // reach the record.
        batchVertices_.assign(static_cast<size_t>(kBatchCapacity) * 4, EngineVertex{});
        return batchVertices_.data();
    }
    batchPoints_.assign(static_cast<size_t>(kBatchCapacity), EnginePointVertex{});
    return batchPoints_.data();
}

void RecordingEngine::Gfx_FinishBatch(int nprim)
{
    Record("Gfx_FinishBatch");
    if (!inBatch_) {
        Misuse("Gfx_FinishBatch without Gfx_StartBatch");
        return;
    }
    inBatch_ = false;
    // A count outside 0..kBatchCapacity is reported and clamped, so kBatchCapacity + 5 records
    // kBatchCapacity primitives. For quads, nprim 3 copies 12 vertices.
    if (nprim < 0 || nprim > kBatchCapacity) {
        Misuse("Gfx_FinishBatch count outside the batch: " + std::to_string(nprim));
        nprim = std::clamp(nprim, 0, kBatchCapacity);
    }
    Batch batch{batchPrim_, batchTex_, batchBlend_, nprim, {}, {}, sceneTarget_};
    if (batchPrim_ == ENG_PRIM_QUADS)
        batch.vertices.assign(batchVertices_.begin(), batchVertices_.begin() + nprim * 4);
    else
        batch.points.assign(batchPoints_.begin(), batchPoints_.begin() + nprim);
    batches_.push_back(std::move(batch));
}

void RecordingEngine::Gfx_SetClipping(int x, int y, int w, int h)
{
    Record("Gfx_SetClipping");
    // Clip and transform calls are recorded, even outside a scene, and have no other effect.
    clips_.push_back(Clip{x, y, w, h});
}

void RecordingEngine::Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                                       float vscale)
{
    Record("Gfx_SetTransform");
    transforms_.push_back(Transform{x, y, dx, dy, rot, hscale, vscale});
}

// ---- Targets and textures ------------------------------------------------------------

EngTexture RecordingEngine::NewTexture(int width, int height, int allocWidth, int allocHeight)
{
    Texture t;
    t.width = width;
    t.height = height;
    // The allocated size is never smaller than the real one, so 0 gives exactly width by height.
    // All pixels start at 0.
    t.allocWidth = std::max(allocWidth, width);
    t.allocHeight = std::max(allocHeight, height);
    t.pixels.assign(static_cast<size_t>(t.allocWidth) * static_cast<size_t>(t.allocHeight), 0u);
    EngTexture handle = nextHandle_++;
    textures_.emplace(handle, std::move(t));
    return handle;
}

RecordingEngine::Texture* RecordingEngine::FindTexture(EngTexture tex)
{
    auto it = textures_.find(tex);
    return it == textures_.end() ? nullptr : &it->second;
}

const RecordingEngine::Texture* RecordingEngine::FindTexture(EngTexture tex) const
{
    auto it = textures_.find(tex);
    return it == textures_.end() ? nullptr : &it->second;
}

EngTarget RecordingEngine::Target_Create(int width, int height, bool zbuffer)
{
    Record("Target_Create");
    // Sides must be 1..kMaxTextureSide; the zbuffer flag is ignored.
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide)
        return 0;
    EngTexture tex = NewTexture(width, height, width, height);
    EngTarget target = nextHandle_++;
    // The texture remembers its target, so Texture_Free refuses it and only Target_Free releases
    // the pair.
    textures_.at(tex).target = target;
    targets_[target] = tex;
    return target;
}

void RecordingEngine::Target_Free(EngTarget target)
{
    Record("Target_Free");
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        if (target != 0)
            Misuse("Target_Free of an unknown target " + std::to_string(target));
        return;
    }
    if (inScene_ && sceneTarget_ == target)
        Misuse("Target_Free of the target being drawn");
    textures_.erase(it->second);
    targets_.erase(it);
}

EngTexture RecordingEngine::Target_GetTexture(EngTarget target)
{
    Record("Target_GetTexture");
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second;
}

EngTexture RecordingEngine::Texture_Create(int width, int height)
{
    Record("Texture_Create");
    if (width <= 0 || height <= 0 || width > maxTextureSide_ || height > maxTextureSide_)
        return 0;
    return NewTexture(width, height, width, height);
}

EngTexture RecordingEngine::Texture_CreateWith(int width, int height, const uint32_t* pixels)
{
    Record("Texture_CreateWith");
    if (pixels == nullptr) {
        Misuse("Texture_CreateWith without pixels");
        return 0;
    }
    if (width <= 0 || height <= 0 || width > maxTextureSide_ || height > maxTextureSide_)
        return 0;
    const EngTexture handle = NewTexture(width, height, width, height);
    if (Texture* t = FindTexture(handle))
        std::copy(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height), t->pixels.begin());
    return handle;
}

bool RecordingEngine::Texture_Fits(int width, int height)
{
    if (width <= 0 || height <= 0 || width > maxTextureSide_ || height > maxTextureSide_)
        return false;
    // Counts four bytes per pixel of the real sizes, not the allocated ones: 256 by 256 is 262144
    // bytes. Render target textures count toward the total, and both limits must hold.
    const auto bytes = [](int w, int h) { return static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4; };
    uint64_t live = 0;
    for (const auto& [handle, t] : textures_)
        live += bytes(t.width, t.height);
    const uint64_t wanted = bytes(width, height);
    return wanted <= ENG_MAX_TEXTURE_BYTES && live + wanted <= ENG_TEXTURE_BUDGET_BYTES;
}

EngTexture RecordingEngine::Texture_Load(const char* name, uint32_t size)
{
    Record("Texture_Load");
    if (!name)
        return 0;
    textureLoads_.emplace_back(name);
    // The lookup order is: sizes registered with AddTexture, then a PNG header among the files,
    // then the size from SetUnknownTextureSize, and otherwise 0.
    auto it = fakeTextures_.find(NormalizeName(name));
    EngTexture handle;
    if (it != fakeTextures_.end()) {
        const FakeTexture& f = it->second;
        handle = NewTexture(f.width, f.height, f.allocWidth, f.allocHeight);
    } else if (auto pngSize = PngFileSize(NormalizeName(name)); pngSize.first > 0) {
        // As the real engine: a PNG larger than a texture may be is refused.
        if (!Texture_Fits(pngSize.first, pngSize.second))
            return 0;
        handle = NewTexture(pngSize.first, pngSize.second, 0, 0);
    } else if (unknownTextureWidth_ > 0 && unknownTextureHeight_ > 0) {
        handle = NewTexture(unknownTextureWidth_, unknownTextureHeight_, 0, 0);
    } else {
        return 0;
    }
    // The name is kept as requested, not normalised, and TextureName returns it.
    textures_.at(handle).name = name;
    return handle;
}

std::pair<int, int> RecordingEngine::PngFileSize(const std::string& key) const
{
    // Only the header is read: signature, then the IHDR chunk with the
    // big-endian width and height.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto it = files_.find(key);
    // 24 bytes cover the 8-byte signature, a 4-byte length, the type at offset 12, the width at 16
    // and the height at 20.
    if (it == files_.end() || it->second.size() < 24 ||
        std::memcmp(it->second.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(it->second.data() + 12, "IHDR", 4) != 0)
        return {0, 0};
    // Bytes 00 00 01 00 give 256.
    auto be32 = [&](size_t at) {
        const uint8_t* b = it->second.data() + at;
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    };
    uint32_t w = be32(16), h = be32(20);
    // {0, 0} makes Texture_Load treat the file as no PNG and fall through to the unknown size.
    if (w == 0 || h == 0 || w > kMaxTextureSide || h > kMaxTextureSide)
        return {0, 0};
    return {static_cast<int>(w), static_cast<int>(h)};
}

void RecordingEngine::Texture_Free(EngTexture tex)
{
    Record("Texture_Free");
    Texture* t = FindTexture(tex);
    if (!t) {
        if (tex != 0)
            Misuse("Texture_Free of an unknown texture " + std::to_string(tex));
        return;
    }
    // A target's texture is reported and kept; Target_Free owns it.
    if (t->target != 0) {
        Misuse("Texture_Free of a render target's texture");
        return;
    }
    textures_.erase(tex);
}

int RecordingEngine::Texture_GetWidth(EngTexture tex, bool original)
{
    Record("Texture_GetWidth");
    const Texture* t = FindTexture(tex);
    // original chooses the size as created; otherwise the allocated size is returned.
    return t ? (original ? t->width : t->allocWidth) : 0;
}

int RecordingEngine::Texture_GetHeight(EngTexture tex, bool original)
{
    Record("Texture_GetHeight");
    const Texture* t = FindTexture(tex);
    return t ? (original ? t->height : t->allocHeight) : 0;
}

uint32_t* RecordingEngine::Texture_Lock(EngTexture tex, bool read_only, int left, int top, int width,
                                        int height)
{
    Record("Texture_Lock");
    Texture* t = FindTexture(tex);
    if (!t) {
        Misuse("Texture_Lock of an unknown texture " + std::to_string(tex));
        return nullptr;
    }
    if (t->locked) {
        Misuse("Texture_Lock of a locked texture");
        return nullptr;
    }
    // A zero width or height means "to the edge of the texture".
    if (width == 0)
        width = t->allocWidth - left;
    if (height == 0)
        height = t->allocHeight - top;
    // Written as left > allocWidth - width, so a large width cannot overflow. With allocWidth 64,
    // left 10 and width 0, the width becomes 54 and the region ends exactly at the edge.
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left > t->allocWidth - width ||
        top > t->allocHeight - height) {
        Misuse("Texture_Lock outside the texture");
        return nullptr;
    }
    // Only one lock can be open at a time. read_only is only recorded, and the pixels stay
    // writable through the pointer.
    t->locked = true;
    locks_.push_back(Lock{tex, read_only, left, top, width, height});
    // Points at the region's first pixel, with rows allocWidth apart. With top 2, left 3 and
    // allocWidth 64 the offset is 131.
    return t->pixels.data() + static_cast<size_t>(top) * static_cast<size_t>(t->allocWidth) +
           static_cast<size_t>(left);
}

void RecordingEngine::Texture_Unlock(EngTexture tex)
{
    Record("Texture_Unlock");
    Texture* t = FindTexture(tex);
    if (!t || !t->locked) {
        Misuse("Texture_Unlock of a texture that is not locked");
        return;
    }
    t->locked = false;
}

// ---- Set-up and inspection ---------------------------------------------------------

std::string RecordingEngine::NormalizeName(const std::string& name)
{
    // The real engine's rule, so that a name found here is found there.
    return ResourcePack::NormalizeName(name);
}

void RecordingEngine::AddFile(const std::string& name, std::span<const uint8_t> bytes)
{
    // Adding a name again replaces its bytes, and names that normalise alike share one entry.
    files_[NormalizeName(name)].assign(bytes.begin(), bytes.end());
}

void RecordingEngine::AddFile(const std::string& name, const std::string& bytes)
{
    files_[NormalizeName(name)].assign(bytes.begin(), bytes.end());
}

void RecordingEngine::RemoveFile(const std::string& name)
{
    files_.erase(NormalizeName(name));
}

void RecordingEngine::AddTexture(const std::string& name, int width, int height, int allocWidth,
                                 int allocHeight)
{
    // Takes precedence in Texture_Load over a PNG file of the same name.
    fakeTextures_[NormalizeName(name)] = FakeTexture{width, height, allocWidth, allocHeight};
}

void RecordingEngine::SetUnknownTextureSize(int width, int height)
{
    unknownTextureWidth_ = width;
    unknownTextureHeight_ = height;
}

void RecordingEngine::SetInitiateResult(bool ok, const std::string& error)
{
    initiateResult_ = ok;
    // System_GetErrorMessage returns this until a failing System_Start overwrites it.
    errorMessage_ = error;
}

int RecordingEngine::CountCalls(const std::string& name) const
{
    // Counts exact name matches among recorded calls. Texture_Fits records nothing, so it counts
    // 0.
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
}

bool RecordingEngine::ContainsLog(const std::string& part) const
{
    return std::any_of(logLines_.begin(), logLines_.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::string RecordingEngine::StateString(int state) const
{
    auto it = strings_.find(state);
    return it != strings_.end() ? it->second : std::string();
}

EngCallback RecordingEngine::StateFunc(int state) const
{
    auto it = funcs_.find(state);
    return it != funcs_.end() ? it->second : nullptr;
}

std::string RecordingEngine::TextureName(EngTexture tex) const
{
    const Texture* t = FindTexture(tex);
    return t ? t->name : std::string();
}

uint32_t RecordingEngine::TexturePixel(EngTexture tex, int x, int y) const
{
    const Texture* t = FindTexture(tex);
    // Pixels outside the allocated area read as 0.
    if (!t || x < 0 || y < 0 || x >= t->allocWidth || y >= t->allocHeight)
        return 0;
    return t->pixels[static_cast<size_t>(y) * static_cast<size_t>(t->allocWidth) + static_cast<size_t>(x)];
}

// Files, textures, targets, streams, channels, state values, scripted events, time and the frame
// counter stay. A test can clear after set-up and check only what follows.
void RecordingEngine::ClearRecords()
{
    calls_.clear();
    quads_.clear();
    quadTargets_.clear();
    lines_.clear();
    batches_.clear();
    clips_.clear();
    transforms_.clear();
    scenes_.clear();
    locks_.clear();
    logLines_.clear();
    launches_.clear();
    stateSets_.clear();
    packs_.clear();
    resourceRequests_.clear();
    streamLoads_.clear();
    textureLoads_.clear();
    playOrder_.clear();
    misuses_.clear();
}
