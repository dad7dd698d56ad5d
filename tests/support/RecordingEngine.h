// An in-memory engine for unit tests: it implements every engine operation
// without a window, a GPU or a sound device, records what the code under test
// asked for (quads, lines, batches, clipping, transforms, scenes, sounds, log
// lines, launches, state changes), serves files from a map, and plays a
// scripted run: input events and frame times per frame, a frame limit, a
// close request. Install it with ScopedEngine.
#pragma once

#include "platform/Engine.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

class RecordingEngine : public IEngine {
public:
    // Default frame time of a frame without a scripted one (seconds).
    static constexpr float kDefaultDelta = 1.0f / 60.0f;
    // Vertex capacity of Gfx_StartBatch, in primitives.
    static constexpr int kBatchCapacity = 256;

    enum class ChannelState { Playing, Paused, Stopped };

    struct Line {
        float x1, y1, x2, y2;
        uint32_t color;
        float z;
        EngTarget target;  // target of the scene it was drawn in
    };
    struct Clip {
        int x, y, w, h;
    };
    struct Transform {
        float x, y, dx, dy, rot, hscale, vscale;
    };
    struct Batch {
        int primType;
        EngTexture tex;
        int blend;
        int count;                               // primitives drawn
        std::vector<EngineVertex> vertices;      // ENG_PRIM_QUADS: 4 per quad
        std::vector<EnginePointVertex> points;   // ENG_PRIM_POINTSPRITES
        EngTarget target;
    };
    struct Scene {
        EngTarget target;
        bool ended = false;
        std::vector<uint32_t> clears;  // Gfx_Clear colours, in order
    };
    struct Lock {
        EngTexture tex;
        bool readOnly;
        int left, top, width, height;
    };
    struct Channel {
        EngStream stream;
        std::string streamName;
        bool loop;
        int volume;  // 0..100
        ChannelState state;
    };
    struct StateSet {
        const char* kind;  // "func", "string", "bool", "int"
        int state;
        std::string value;
    };

    RecordingEngine();
    ~RecordingEngine() override;
    RecordingEngine(const RecordingEngine&) = delete;
    RecordingEngine& operator=(const RecordingEngine&) = delete;

    // ---- IEngine -------------------------------------------------------
    void AddRef() override;
    void Release() override;

    bool System_Initiate() override;
    void System_Shutdown() override;
    bool System_Start() override;
    const char* System_GetErrorMessage() override;
    __attribute__((format(printf, 2, 3))) void System_Log(const char* format, ...) override;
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
    void Gfx_SetTransform(float x, float y, float dx, float dy, float rot, float hscale,
                          float vscale) override;

    EngTarget Target_Create(int width, int height, bool zbuffer) override;
    void Target_Free(EngTarget target) override;
    EngTexture Target_GetTexture(EngTarget target) override;

    EngTexture Texture_Create(int width, int height) override;
    EngTexture Texture_CreateWith(int width, int height, const uint32_t* pixels) override;
    EngTexture Texture_Load(const char* name, uint32_t size) override;
    // The real engine's rule over the textures alive here (not recorded).
    bool Texture_Fits(int width, int height) override;
    void Texture_Free(EngTexture tex) override;
    int Texture_GetWidth(EngTexture tex, bool original) override;
    int Texture_GetHeight(EngTexture tex, bool original) override;
    uint32_t* Texture_Lock(EngTexture tex, bool read_only, int left, int top, int width,
                           int height) override;
    void Texture_Unlock(EngTexture tex) override;

    // ---- Set-up ----------------------------------------------------------
    // Files served by Resource_Load (and loadable by Stream_Load). Names
    // match with '\' and '/' alike and without regard to ASCII case.
    void AddFile(const std::string& name, std::span<const uint8_t> bytes);
    void AddFile(const std::string& name, const std::string& bytes);
    void RemoveFile(const std::string& name);
    // A texture Texture_Load finds by name. Allocated size 0 means the
    // image's own size; pixels start transparent black.
    void AddTexture(const std::string& name, int width, int height, int allocWidth = 0,
                    int allocHeight = 0);
    // Texture_Load also accepts a PNG file of the file map (its size is read
    // from the header; pixels start transparent). Any other name gives a
    // texture of this size (0: fail).
    void SetUnknownTextureSize(int width, int height);
    // The largest texture side Texture_Create and Texture_Fits allow
    // (8192 unless set).
    void SetMaxTextureSide(int side) { maxTextureSide_ = side; }
    // A sound name Stream_Load accepts even without a file.
    void AddStream(const std::string& name);
    // Ends a channel as if its sound had played to the end.
    void FinishChannel(EngChannel channel);

    void SetInitiateResult(bool ok, const std::string& error = {});
    void SetLaunchResult(bool ok) { launchResult_ = ok; }
    void SetAttachPackResult(bool ok) { attachResult_ = ok; }
    void SetHwnd(void* hwnd) { hwnd_ = hwnd; }
    void SetHasWindow(bool hasWindow) { hasWindow_ = hasWindow; }
    void SetMousePos(float x, float y);
    void SetKeyState(int key, bool down);
    // Gfx_BeginScene fails while set (a lost device, a missing target).
    void SetBeginSceneFails(bool fails) { beginSceneFails_ = fails; }

    // Frames System_Start runs at most (default 1000) before it returns.
    void SetMaxFrames(int frames) { maxFrames_ = frames; }
    // Frame times in seconds, one per frame from the next frame on; later
    // frames take the default.
    void SetFrameTimes(std::vector<float> seconds);
    // Frame time of frames without a scripted one; also the current value of
    // Timer_GetDelta, for tests that call frame code directly.
    void SetDefaultDelta(float seconds) { defaultDelta_ = delta_ = seconds; }
    // Asks to close the window at the start of that frame (0 = the first
    // frame System_Start runs): the exit callback decides.
    void RequestCloseAtFrame(int frame) { closeFrames_.insert(frame); }

    // Events delivered through Input_GetEvent in the current frame (or, with
    // a frame number, in that frame of System_Start / RunFrame; 0 = first).
    // Key and mouse events also update the key states, Input_GetKey and the
    // mouse position when they are delivered to a frame.
    void PushEvent(const EngineInputEvent& event);
    void PushEvent(int frame, const EngineInputEvent& event);
    void PushKey(int vk, bool down, int flags = 0);
    void PushMouseButton(int button, bool down, float x, float y);
    void PushChar(char16_t chr);
    static EngineInputEvent KeyEvent(int vk, bool down, int flags = 0);
    static EngineInputEvent MouseButtonEvent(int button, bool down, float x, float y);
    static EngineInputEvent CharEvent(char16_t chr);

    // Values Random_Int / Random_Float return next (before the generator).
    void QueueRandomInt(int value) { randomInts_.push_back(value); }
    void QueueRandomFloat(float value) { randomFloats_.push_back(value); }

    // Runs one frame as System_Start does (events and time of the frame, then
    // the frame callback); returns the callback's result (true: stop), or
    // true when no frame callback is set.
    bool RunFrame();
    // Calls a state callback (focus, exit) as the engine would; false when
    // none is set.
    bool CallStateFunc(int state);

    // ---- Inspection ------------------------------------------------------
    int RefCount() const { return refs_; }
    bool IsInitiated() const { return initiated_; }
    int FrameIndex() const { return frame_; }  // frames run so far
    bool InScene() const { return inScene_; }

    // Calls the real engine tolerates but that point to a fault in the code
    // under test: drawing outside a scene, freeing unknown memory, unlocking
    // an unlocked texture, releasing more references than taken, ...
    const std::vector<std::string>& Misuses() const { return misuses_; }

    // Every engine call by name, in order ("Gfx_RenderQuad", ...).
    const std::vector<std::string>& Calls() const { return calls_; }
    int CountCalls(const std::string& name) const;

    const std::vector<EngineQuad>& Quads() const { return quads_; }
    EngTarget QuadTarget(size_t index) const { return quadTargets_.at(index); }
    const std::vector<Line>& Lines() const { return lines_; }
    const std::vector<Batch>& Batches() const { return batches_; }
    const std::vector<Clip>& Clips() const { return clips_; }
    const std::vector<Transform>& Transforms() const { return transforms_; }
    const std::vector<Scene>& Scenes() const { return scenes_; }
    const std::vector<Lock>& Locks() const { return locks_; }

    const std::vector<std::string>& LogLines() const { return logLines_; }
    bool ContainsLog(const std::string& part) const;
    const std::vector<std::string>& Launches() const { return launches_; }
    const std::vector<StateSet>& StateSets() const { return stateSets_; }
    std::string StateString(int state) const;
    EngCallback StateFunc(int state) const;
    const std::vector<std::string>& AttachedPacks() const { return packs_; }
    // Names asked of Resource_Load, found or not.
    const std::vector<std::string>& ResourceRequests() const { return resourceRequests_; }
    size_t OutstandingResources() const { return resources_.size(); }

    const std::vector<std::string>& StreamLoads() const { return streamLoads_; }
    bool IsStreamLoaded(EngStream stream) const { return streams_.count(stream) != 0; }
    size_t LiveStreamCount() const { return streams_.size(); }
    // Every channel ever started, by handle (channels are never forgotten).
    const std::map<EngChannel, Channel>& Channels() const { return channels_; }
    const Channel* FindChannel(EngChannel channel) const;
    // Channels started so far, in order.
    const std::vector<EngChannel>& PlayOrder() const { return playOrder_; }

    bool IsTextureLive(EngTexture tex) const { return textures_.count(tex) != 0; }
    size_t LiveTextureCount() const { return textures_.size(); }
    size_t LiveTargetCount() const { return targets_.size(); }
    // Name a texture was loaded by; empty for created ones and unknown handles.
    std::string TextureName(EngTexture tex) const;
    const std::vector<std::string>& TextureLoads() const { return textureLoads_; }
    // Pixel (x, y) of a texture's memory (BGRA as Texture_Lock gives it);
    // 0 outside.
    uint32_t TexturePixel(EngTexture tex, int x, int y) const;

    // Forgets what was recorded (calls, drawing, logs, launches, loads,
    // locks, state sets) but keeps textures, targets, streams, channels,
    // files, states and the script.
    void ClearRecords();

    // Canonical form of a resource name, as the resource pack keys it:
    // '/' for '\', ASCII lower case, no leading slashes.
    static std::string NormalizeName(const std::string& name);

private:
    struct Texture {
        int width, height;            // the image's own size
        int allocWidth, allocHeight;  // the memory's size
        std::vector<uint32_t> pixels;
        std::string name;
        bool locked = false;
        EngTarget target = 0;  // owning target, for render-target textures
    };
    struct FakeTexture {
        int width, height, allocWidth, allocHeight;
    };
    struct Stream {
        std::string name;
    };

    void Record(const char* call) { calls_.emplace_back(call); }
    void Misuse(std::string what) { misuses_.push_back(std::move(what)); }
    void DeliverFrameEvents();
    void Deliver(const EngineInputEvent& event);
    EngTexture NewTexture(int width, int height, int allocWidth, int allocHeight);
    // Size from the header of a PNG file in the file map; {0, 0} if none.
    std::pair<int, int> PngFileSize(const std::string& key) const;
    Texture* FindTexture(EngTexture tex);
    const Texture* FindTexture(EngTexture tex) const;
    Channel* FindLiveChannel(EngChannel channel);
    uint32_t NextRandom();

    int refs_ = 0;
    bool initiated_ = false;
    bool initiateResult_ = true;
    std::string errorMessage_;
    bool launchResult_ = true;
    bool attachResult_ = true;
    void* hwnd_ = nullptr;
    bool hasWindow_ = true;
    bool beginSceneFails_ = false;

    // script
    int maxFrames_ = 1000;
    int frame_ = 0;
    std::vector<float> frameTimes_;
    size_t frameTimeBase_ = 0;  // frame index frameTimes_[0] belongs to
    float defaultDelta_ = kDefaultDelta;
    float delta_ = kDefaultDelta;
    double time_ = 0.0;
    std::set<int> closeFrames_;
    std::map<int, std::deque<EngineInputEvent>> scripted_;
    std::deque<EngineInputEvent> pending_;
    bool keys_[256] = {};
    int lastKey_ = 0;
    float mouseX_ = 0.0f, mouseY_ = 0.0f;

    // states
    std::map<int, EngCallback> funcs_;
    std::map<int, std::string> strings_;
    std::map<int, bool> bools_;
    std::map<int, int> ints_;

    // random
    uint32_t randomState_ = 1;
    std::deque<int> randomInts_;
    std::deque<float> randomFloats_;

    // resources
    std::map<std::string, std::vector<uint8_t>> files_;
    std::set<void*> resources_;
    std::map<std::string, FakeTexture> fakeTextures_;
    int unknownTextureWidth_ = 0, unknownTextureHeight_ = 0;
    int maxTextureSide_ = 8192;
    std::set<std::string> streamNames_;

    // handles (never reused)
    uint32_t nextHandle_ = 1;
    std::map<EngTexture, Texture> textures_;
    std::map<EngTarget, EngTexture> targets_;
    std::map<EngStream, Stream> streams_;
    std::map<EngChannel, Channel> channels_;

    // scene
    bool inScene_ = false;
    EngTarget sceneTarget_ = 0;
    bool inBatch_ = false;
    int batchPrim_ = 0;
    EngTexture batchTex_ = 0;
    int batchBlend_ = 0;
    std::vector<EngineVertex> batchVertices_;
    std::vector<EnginePointVertex> batchPoints_;

    // records
    std::vector<std::string> calls_;
    std::vector<EngineQuad> quads_;
    std::vector<EngTarget> quadTargets_;
    std::vector<Line> lines_;
    std::vector<Batch> batches_;
    std::vector<Clip> clips_;
    std::vector<Transform> transforms_;
    std::vector<Scene> scenes_;
    std::vector<Lock> locks_;
    std::vector<std::string> logLines_;
    std::vector<std::string> launches_;
    std::vector<StateSet> stateSets_;
    std::vector<std::string> packs_;
    std::vector<std::string> resourceRequests_;
    std::vector<std::string> streamLoads_;
    std::vector<std::string> textureLoads_;
    std::vector<EngChannel> playOrder_;
    std::vector<std::string> misuses_;
};
