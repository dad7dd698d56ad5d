// The engine's renderer on OpenGL 3.3 core: textures and render targets by
// handle, one batched quad/line/point-sprite pipeline, clipping and the view
// transform. A frame of the virtual screen is drawn straight into the
// window at whatever size its drawable has: the viewport is the letterbox
// (the largest rectangle of the virtual aspect, centred), the projection
// stays in virtual coordinates, and the bars around it are cleared black at
// the start of the frame. In a scaled frame the scissor keeps every clear
// and draw inside the letterbox (or inside the clip rectangle, given in
// virtual pixels and scaled to the window's), and point sprites grow by the
// same factor (lines stay one window pixel wide); culling still works in
// virtual coordinates. Render targets are drawn at their own size. No
// offscreen copy of the screen is kept: reading the screen back from a
// scaled frame resamples the window's letterbox to the virtual size, so
// screenshots of a full-screen frame are the picture the window shows,
// filtered down (or up) to the virtual size, not one drawn at that size.
//
// Every offscreen framebuffer of this renderer keeps row 0 at the top of the
// picture (the projection maps virtual y = 0 to the first row), so textures,
// render targets, read-backs and scissor rectangles all share one
// orientation; the window's rows run bottom-up, so drawing into it flips the
// projection, the scissor and the point sprites, and its read-backs flip the
// rows.
//
// The GL state that draws set (program, uniforms, texture, blend function,
// scissor, vertex array, sprite origin) is cached; a flush sets only what
// differs from the last one. A quad's colour mode (added to or multiplying
// the texel) goes with its vertices, so quads of both modes share a batch.
// The clip rectangle goes with the batch too: changing it draws nothing by
// itself, and a quad drawn under another clip joins the batch when the
// scissor of neither would cut it (it lies inside both).
//
// Each quad's final vertices (its place on an atlas page, its colour mode)
// are written once, straight into a streamed vertex buffer (StreamRing):
// batches follow one another in the buffer and each is drawn from its
// offset, so nothing drawn is written over; a full buffer is fenced and the
// stream goes on in its other buffer, which the GL has long finished with
// by then. Where the GL keeps a buffer mapped while it draws from it
// (persistent, coherent mappings: GL 4.4 or its buffer-storage extension)
// each buffer is mapped once, and a batch costs no GL call but its draw;
// elsewhere each batch's room is mapped without waiting and unmapped
// before its draw.
//
// Small textures share large GL textures, atlas pages, so that art drawn
// one piece after another draws in one batch: each keeps its own handle and
// size, and its quads' texture coordinates (0 to 1 over the texture) are
// mapped into its place on the page as they are queued. A page's places
// are laid out on a square of kAtlasPageSide, but its GL texture covers
// only the part its places reach, each side a power of two: it starts
// small and grows (its pixels copied over) as places are taken further
// out. A texture coordinate over a power-of-two side scales exactly, so a
// texture samples the same texels at every size of its page. Each place has a
// one-texel border repeating the texture's edges, so that filtering at the
// edges samples as a texture of its own would (clamped to its edge). Plain
// white quads join a page's batch through the page's white corner. A texture
// drawn as point sprites moves out to a GL texture of its own, since the
// sprites cover the whole texture.
#pragma once

#include "platform/Engine.h"
#include "platform/FrameFences.h"
#include "platform/GlFunctions.h"
#include "platform/StreamRing.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class GlRenderer {
public:
    // The side of an atlas page, and the largest side of a texture placed
    // on one (larger ones get a GL texture of their own).
    static constexpr int kAtlasPageSide = 2048;
    static constexpr int kAtlasMaxSide = 512;
    // Most quads (and points) one batch holds.
    static constexpr int kMaxBatchQuads = 8192;
    static constexpr int kMaxBatchPoints = 8192;
    // Largest texture in bytes: a size that the GL would accept may still be
    // far more memory than any picture needs.
    static constexpr uint64_t kMaxTextureBytes = ENG_MAX_TEXTURE_BYTES;

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 context. screenW x screenH is the virtual screen.
    bool Init(int screenW, int screenH, std::string* error);
    // Whether the next Init keeps the vertex buffers mapped where the GL
    // can (the default), or maps each batch's room as a GL without
    // persistent mappings has it done (for tests of that way).
    void AllowPersistentBuffers(bool allow) { allowPersistent_ = allow; }
    // True when the vertex buffers stay mapped (for tests).
    bool BuffersStayMapped() const { return quadStream_.persistent[0] != nullptr; }
    // Deletes every GL object; all handles become unknown.
    void Shutdown();
    bool IsReady() const { return ready_; }

    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }

    // windowW x windowH is the window's drawable at the start of a frame of
    // the screen (target 0), which the frame is scaled into; zero sizes
    // stand for the virtual size.
    bool BeginScene(EngTarget target, int windowW = 0, int windowH = 0);
    // Ends the scene; true when it was drawn on the screen.
    bool EndScene();
    // The window's buffers were swapped: a frame drawn into the window is
    // now in its front buffer. The frame is fenced, and when too many are
    // still queued this waits for the oldest.
    void Swapped();
    // Waits until the GL has drawn everything asked of it.
    void FinishGl();
    // Presented frames the GL may not have finished yet.
    size_t FramesInFlight() const { return fences_.InFlight(); }
    // True when the last frame of the screen was drawn scaled (into a
    // window whose drawable differs from the virtual size).
    bool ScreenScaled() const { return screenInWindow_ && screenScaled_; }
    bool InScene() const { return inScene_; }
    void Clear(uint32_t argb);
    void RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z);
    // Queues a quad; one wholly outside the visible area (the clip
    // rectangle, else the picture drawn into, after the view transform) is
    // dropped, so that what cannot be seen (the hidden part of a long text)
    // costs no drawing.
    void RenderQuad(const EngineQuad& quad);
    // Queues `count` quads in turn, as many RenderQuad calls would (the
    // render thread's recorded runs of quads).
    void RenderQuads(const EngineQuad* quads, size_t count);
    // Quads queued for drawing since the renderer was made (for tests).
    uint64_t QuadsQueued() const { return quadsQueued_; }
    // The quads drawn into the window, as the GL received them, for
    // benchmarks that draw the same with plain GL: each quad's four
    // vertices (x, y after the view transform, in virtual pixels; the
    // colour; z the colour mode, 1 adding the colour; the texture
    // coordinates on the GL texture drawn, an atlas page's included), and
    // for each draw call of them the GL texture's name and size and its
    // framebuffer blend. Lines, point sprites and draws into render
    // targets are only counted.
    struct RecordedDraw {
        GLuint texture = 0;
        int textureWidth = 0, textureHeight = 0;
        bool alphaBlend = true;
        int firstQuad = 0, quads = 0;
    };
    struct RecordedQuads {
        std::vector<EngineVertex> vertices;
        std::vector<RecordedDraw> draws;
        int otherDraws = 0;
    };
    // While set, every draw call appends to `record`; null stops it.
    void RecordQuads(RecordedQuads* record) { recorded_ = record; }
    // The bytes of the textures alive (each counted at its own size), and
    // of what the GL holds for them: an atlas page at the size of its GL
    // texture (for benchmarks that weigh the process's memory against its
    // textures).
    uint64_t LiveTextureBytes() const { return textureBytes_.load(); }
    uint64_t GlHeldTextureBytes() const;
    // GL draw calls made since the renderer was made (for benchmarks).
    uint64_t DrawCalls() const { return drawCalls_; }
    // Draws one more of the state variants that frames draw with (each
    // program with each blend, kind of texture and kind of framebuffer, the
    // point sprites' program compiled with its first), outside a scene and changing
    // no pixel: a GL that compiles its shaders for the state of their first
    // draw (Mesa's software renderer does) does so here, while the game
    // loads, instead of in a frame. False once every variant is drawn (or
    // in a scene, or before Init).
    bool WarmStep();
    // Draws from each GL texture (atlas pages and textures of their own)
    // not drawn from since it was made, once, unseen: the GL driver may
    // finish a texture (its storage laid out, its pixels moved in) only as
    // a draw first samples it, which then falls here (a load's end) rather
    // than in the frame that first shows it.
    void TouchTextures();
    // The first steps of WarmStep draw the variants a first frame of the
    // screen draws (quads blended by their alpha on the window, from an
    // atlas page and from a picture of its own); this many of them.
    static constexpr int kFirstFrameWarmSteps = 2;
    // How many of the state variants WarmStep has drawn (for tests).
    int WarmStepsDone() const { return warmStep_; }
    void* StartBatch(int primType, EngTexture tex, int blend, int* maxPrim);
    void FinishBatch(int nprim);
    // Finishes the batch with its `nprim` primitives read from `data`
    // instead of the memory StartBatch gave (the render thread's copy).
    void FinishBatchFrom(const void* data, int nprim);
    void SetClipping(int x, int y, int w, int h);
    void SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale);

    // The virtual screen, top row first, B, G, R, A bytes: the last frame
    // of the screen (transparent black before the first), its letterbox
    // resampled to the virtual size when it was drawn scaled.
    bool ReadScreen(std::vector<uint32_t>& pixels);
    // The default framebuffer (the window's back buffer), top row first.
    bool ReadWindow(int width, int height, std::vector<uint32_t>& pixels);

    EngTarget CreateTarget(int width, int height);
    void FreeTarget(EngTarget target);
    EngTexture TargetTexture(EngTarget target);

    // pixels (may be null: transparent black) are width x height, top row
    // first. A small texture goes on an atlas page unless `ownTexture`.
    // Refused (and logged) when TextureFits says no.
    EngTexture CreateTexture(int width, int height, const uint32_t* pixels, bool ownTexture = false);
    // CreateTexture in two halves, for a texture made after its handle is
    // given out: ReserveTexture (from any thread, one at a time) takes the
    // handle and counts the texture's bytes, or answers 0 (logged) when
    // TextureFits says no; CreateReserved (on the renderer's thread) makes
    // the texture under that handle. When the GL refuses it, that is
    // logged, the bytes are given back and the handle stays unknown (drawn
    // white, refused by locks).
    EngTexture ReserveTexture(int width, int height);
    bool CreateReserved(EngTexture tex, int width, int height, const uint32_t* pixels, bool ownTexture = false);
    // CreateReserved for each of several textures in turn, placed as they
    // would be one by one, but each atlas page's GL texture made at once
    // at the size they all need rather than grown (copied) as each comes.
    struct Reserved {
        EngTexture tex;
        int width, height;
        const uint32_t* pixels;
    };
    void CreateReservedAll(const std::vector<Reserved>& textures);
    // The engine's Texture_Fits.
    bool TextureFits(int width, int height) const;
    // The GL's largest texture side (0 before Init).
    int MaxTextureSide() const { return knownMaxSide_.load(); }
    // True when the texture lies on an atlas page (for tests).
    bool OnAtlasPage(EngTexture tex) const;
    void FreeTexture(EngTexture tex);
    int TextureWidth(EngTexture tex, bool original);
    int TextureHeight(EngTexture tex, bool original);
    uint32_t* LockTexture(EngTexture tex, bool readOnly, int left, int top, int width, int height);
    void UnlockTexture(EngTexture tex);

    // Where the virtual screen lands in a window of the given size.
    struct Rect {
        int x, y, w, h;
    };
    // The bytes of each buffer of a stream: room for this many full
    // batches before the next buffer is taken.
    static constexpr size_t kStreamBatches = 2;
    // The quads (or points) of the batch a stream first makes room for. A
    // frame of a busy level draws a few hundred quads in a few tens of
    // batches; a stream grows, its room doubled up to a batch of the most
    // quads or points, when a batch needs more or when the buffer it goes
    // on to is still being drawn from.
    static constexpr size_t kStreamFirstBatch = 1024;
    static Rect Letterbox(int windowW, int windowH, int virtualW, int virtualH);
    // Resamples a picture of srcW x srcH (top row first) to dstW x dstH:
    // each pixel the average of the source area it covers when shrinking,
    // the linear sample at its centre when growing.
    static void Resample(const std::vector<uint32_t>& src, int srcW, int srcH, int dstW, int dstH,
                         std::vector<uint32_t>& dst);

private:
    enum class Prim { None, Quads, Lines, Points };

    struct Texture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
        EngTarget target = 0;  // non-zero for a render target's colour buffer
        // False while the GL holds no pixels for it yet: a texture made
        // without pixels is transparent black, which is set only when it is
        // used before being written whole.
        bool defined = true;
        // Its atlas page (-1: a GL texture of its own), its corner on the
        // page, and its place with the border as the page's allocator gave it.
        int page = -1;
        int atlasX = 0, atlasY = 0;
        int slotX = 0, slotY = 0, slotW = 0, slotH = 0;
        bool locked = false;
        bool lockReadOnly = false;
        int lockLeft = 0, lockTop = 0, lockWidth = 0, lockHeight = 0;
        std::vector<uint32_t> lockBuffer;
    };
    struct Framebuffer {
        GLuint fbo = 0;
        GLuint colour = 0;
        int width = 0;
        int height = 0;
        EngTexture texture = 0;
        // Rows run bottom-up (the window's own framebuffer).
        bool bottomUp = false;
    };
    // A place on an atlas page, border included.
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // A row of places of at most its height, filled from the left.
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct AtlasPage {
        GLuint id = 0;  // 0: not in use
        // The GL texture's size: powers of two (at most the page's side)
        // covering every place taken on the page.
        int glWidth = 0, glHeight = 0;
        int textures = 0;
        int nextShelfY = 0;
        std::vector<Shelf> shelves;
        std::vector<Slot> freed;  // places of freed textures, used again
    };
    // How a quad's texture coordinates map onto its GL texture.
    struct UvMap {
        float scaleU = 1, scaleV = 1, offsetU = 0, offsetV = 0;
        bool identity = true;
    };
    // The GL state last set by this renderer; kUnknown where it must be set
    // again before use.
    static constexpr GLuint kUnknown = ~GLuint{0};
    struct ProgramState {
        float view[3] = {0, 0, 0};
        float xform[4] = {0, 0, 0, 0};
        float xlate[2] = {0, 0};
        int colorAdd = -1;
        float pointScale = -1;  // point sprites only
        bool valid = false;
    };
    // The clip rectangle in the framebuffer's pixels, clamped to it.
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Clip&) const = default;
    };
    // A quad's extent after the view transform, in the framebuffer's
    // (virtual) pixels.
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    // A streamed vertex buffer, made of buffers used in turn, and the batch
    // being written into it.
    static constexpr size_t kStreamBuffers = 2;
    struct Stream {
        GLuint buffers[kStreamBuffers] = {};
        GLuint arrays[kStreamBuffers] = {};  // the vertex array of each
        // Set when a buffer is left: it is written again once the GL is done.
        GLsync fences[kStreamBuffers] = {};
        size_t current = 0;  // the buffer written into
        size_t drawn = 0;  // the buffer of the batch last closed
        bool begun = false;
        StreamRing ring;
        size_t stride;
        // The bytes one batch may take now, and at most.
        size_t room;
        size_t largestRoom;
        // Each buffer's storage mapped for good, where the GL has
        // persistent mappings (null otherwise).
        uint8_t* persistent[kStreamBuffers] = {};
        // The batch's memory while it is written (the buffer's persistent
        // mapping, the room mapped for the batch, or the staging copy when
        // neither is there), and its offset.
        uint8_t* memory = nullptr;
        bool mapped = false;  // mapped for the batch: unmapped when closed
        bool staged = false;  // the staging copy: uploaded when closed
        size_t offset = 0;
        Stream(size_t roomBytes, size_t largestRoomBytes, size_t vertexBytes)
            : ring(kStreamBatches * roomBytes, vertexBytes), stride(vertexBytes), room(roomBytes),
              largestRoom(largestRoomBytes)
        {
        }
    };
    struct StateCache {
        GLuint program = kUnknown;
        GLuint vertexArray = kUnknown;
        GLuint arrayBuffer = kUnknown;
        GLuint texture = kUnknown;
        int blend = -1;  // 1 alpha blend, 0 additive
        int scissor = -1;  // 1 on, 0 off
        GLint scissorRect[4] = {0, 0, 0, 0};
        int spriteOrigin = -1;
        ProgramState quad, point;
    };

    // The GL's sync objects for the frame fences.
    class GlSync final : public FrameFences::Sync {
    public:
        explicit GlSync(const GlFunctions& gl) : m_gl(gl) {}
        GLsync Fence() override;
        bool Wait(GLsync fence, uint64_t timeoutNs) override;
        void Delete(GLsync fence) override;

    private:
        const GlFunctions& m_gl;
    };

    bool BuildPrograms(std::string* error);
    // The point sprites' program, compiled on first use; false (said once
    // in the log) when the GL refuses it.
    bool EnsurePointProgram();
    GLuint CompileProgram(const char* vs, const char* fs, std::string* error);
    bool MakeFramebuffer(Framebuffer& fb, GLuint colour, int width, int height);
    void Flush();
    // Appends the batch about to be drawn to recorded_.
    void RecordBatch();
    // The batch in progress is drawn first when the primitive, the GL
    // texture or the blend mode changes; `page` is the atlas page of
    // `glTexture`, or -1.
    void SetBatchState(Prim prim, GLuint glTexture, int page, int blend);
    // What a quad needs of the texture it is drawn with: the texture, its
    // GL texture, atlas page and mapping onto it, kept together so that a
    // frame's quads read them from the cache alone.
    struct CachedTexture {
        EngTexture handle = 0;
        Texture* texture = nullptr;
        GLuint id = 0;
        int page = -1;
        UvMap uv;
    };
    // The texture a quad is drawn with (null for an unknown handle, which
    // draws white), through a cache; gives an undefined texture
    // its transparent black.
    const CachedTexture* DrawnTexture(EngTexture tex);
    UvMap UvMapOf(const Texture& t) const;
    // Atlas pages: a place for a texture of the given size (false when none
    // can be made), and giving it back.
    bool PlaceOnPage(Texture& t);
    void ReleasePlace(Texture& t);
    // Grows the page's GL texture to cover (right, bottom), its pixels
    // kept; false when the GL refuses the larger texture (the page is left
    // as it was).
    bool CoverOnPage(int pageIndex, int right, int bottom);
    // While set, CoverOnPage only notes in plannedCover_ what each page
    // would be grown to (CreateReservedAll's trial placing).
    bool planning_ = false;
    // The extent (right, bottom) each page will need in the making under
    // way, by page: a page covers it whenever it grows meanwhile.
    std::vector<std::pair<int, int>> plannedCover_;
    // The side of a page's GL texture that covers `extent` texels.
    int PageGlSide(int extent) const;
    // Uploads `w` x `h` pixels, rows `rowLength` pixels apart, at (left, top)
    // of the texture; on a page also the border where the rectangle meets
    // the texture's edges.
    void Upload(Texture& t, const uint32_t* pixels, int rowLength, int left, int top, int w, int h);
    // The texture's pixels as the GL holds them, into `out` (its size).
    void ReadTexture(const Texture& t, uint32_t* out);
    // Moves a texture off its page into a GL texture of its own.
    bool MoveToOwnTexture(Texture& t);
    GLuint NewGlTexture(int width, int height, const uint32_t* pixels);
    // Gives a texture made without pixels its transparent black.
    void Define(Texture& t);
    void ApplyDrawState(const Framebuffer* fb, const Clip& clip, GLuint program, int blend, GLuint glTexture);
    void WarmDraw(const Framebuffer* fb, Prim prim, int blend, GLuint glTexture);
    Texture* FindTexture(EngTexture tex, const char* op);
    const Framebuffer* CurrentFramebuffer() const;
    // Binds the framebuffer of the scene in progress with its viewport.
    void BindSceneFramebuffer();
    // The viewport of a framebuffer in its own pixels (GL's, rows from the
    // bottom for the window): the letterbox for the window.
    Rect ViewportOf(const Framebuffer* fb) const;
    void FlushIfUses(EngTexture tex);
    Bounds BoundsOf(const EngineQuad& quad) const;
    // The visible area (the clip rectangle, else the picture drawn into)
    // in the framebuffer's (virtual) pixels; unknown without a framebuffer.
    struct VisibleArea {
        bool known = false;
        float left = 0, top = 0, right = 0, bottom = 0;
        // True when a quad of these bounds, transformed, lies wholly
        // outside the area. Comparisons with a NaN are false: such a quad
        // is left to the GL.
        bool Outside(const Bounds& b) const
        {
            return known && (b.maxX <= left || b.minX >= right || b.maxY <= top || b.minY >= bottom);
        }
    };
    VisibleArea AreaInView() const;
    // How many quads of a run RenderQuads asks the memory for ahead.
    static constexpr size_t kQuadsAhead = 4;
    // Before primitives are added to the batch: a batch drawn under another
    // clip is drawn first, unless `bounds` (null for primitives of unknown
    // extent) lie where neither clip's scissor cuts.
    void ClipBatch(const Bounds* bounds);
    bool UncutByEither(const Bounds& bounds) const;
    // Room for `count` more vertices of the batch in its stream (drawn
    // first when the batch is full).
    EngineVertex* QuadRoom(int count);
    // Makes a stream's buffers and vertex arrays; with `persistent`, each
    // buffer's storage is mapped for good (false when the GL refuses it).
    bool MakeStream(Stream& stream, bool persistent);
    void DeleteStream(Stream& stream);
    // Makes a stream's buffers again with room for a batch of `bytes`, at
    // least twice the room it had; false when it has its largest room
    // already. Only between batches.
    bool GrowStream(Stream& stream, size_t bytes);
    // The memory StartBatch hands out for a stream's batches, also the
    // staging copy of a batch when its stream cannot be mapped; made when
    // first needed (with buffers that stay mapped, only a kind of batch
    // started through StartBatch needs it).
    uint8_t* Staging(const Stream& stream);
    // Opens the batch's room in a stream for writing.
    uint8_t* OpenStream(Stream& stream, size_t bytes);
    // Ends the writing of the open stream with `bytes` written; the first
    // written vertex's index in the buffer.
    GLint CloseStream(size_t bytes);
    // The state setters of the cache.
    void UseScissor(const Framebuffer* fb, const Clip& clip);
    void BindArrayBuffer(GLuint buffer);
    void DisableScissor();
    void BindTexture2D(GLuint id);
    void BindVertices(GLuint vertexArray, GLuint buffer);
    void ForgetTexture(GLuint id);
    // Reads a rectangle of the window's framebuffer (bottom-up rows; `top`
    // counts from the top of a drawable `windowH` high) into top-down
    // pixels, from the buffer that holds the last frame.
    bool ReadWindowRows(int left, int top, int width, int height, int windowH, std::vector<uint32_t>& pixels);

    GlFunctions gl_;
    bool ready_ = false;
    GLint maxTextureSize_ = 0;
    // The largest side once the GL has told it (0 before), and the bytes of
    // the textures alive: read by TextureFits on any thread.
    std::atomic<int> knownMaxSide_{0};
    std::atomic<uint64_t> textureBytes_{0};

    GLuint quadProgram_ = 0, pointProgram_ = 0;
    bool pointProgramFailed_ = false;
    GLint quadView_ = -1, quadXform_ = -1, quadXlate_ = -1, quadColorAdd_ = -1, quadTex_ = -1;
    GLint pointView_ = -1, pointXform_ = -1, pointXlate_ = -1, pointColorAdd_ = -1, pointTex_ = -1;
    GLint pointScale_ = -1;
    GLuint quadIbo_ = 0;
    GLuint white_ = 0;

    // The window: its size is the virtual screen's, the coordinates drawn
    // in; windowW_ x windowH_ is its drawable and letterbox_ the virtual
    // screen's place on it (rows from the top), for the frame in progress
    // or the last one.
    Framebuffer window_;
    int screenW_ = 0, screenH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    Rect letterbox_{0, 0, 0, 0};
    bool screenScaled_ = false;
    bool doubleBuffered_ = false;
    // A frame of the screen is in progress or has been drawn into the
    // window; after the swap that frame is in the front buffer.
    bool screenInWindow_ = false;
    bool windowSwapped_ = false;
    StateCache state_;
    FrameFences fences_;
    std::unordered_map<EngTexture, Texture> textures_;
    std::unordered_map<EngTarget, Framebuffer> targets_;
    // Given out by ReserveTexture on the caller's thread as well.
    std::atomic<uint32_t> nextTexture_{1};
    uint32_t nextTarget_ = 1;
    std::unordered_set<uint32_t> reportedUnknown_;
    std::vector<AtlasPage> pages_;
    int pageSide_ = kAtlasPageSide;
    GLuint readFbo_ = 0;  // reads a page's pixels back
    // The GL copies between textures directly (a page grows so).
    bool copyImage_ = false;
    // The textures DrawnTexture found last, by handle modulo the cache's
    // size (handles are given out in turn, so the textures of a frame
    // rarely share an entry); an entry goes with its texture, and every
    // entry goes when a texture's GL texture or place changes (a page
    // grows, a texture moves off its page).
    static constexpr size_t kTextureCacheSize = 256;
    CachedTexture textureCache_[kTextureCacheSize] = {};
    void ForgetCachedTexture(EngTexture tex);
    void ForgetCachedTextures();

    // Scene and batch state.
    bool inScene_ = false;
    EngTarget sceneTarget_ = 0;
    Prim prim_ = Prim::None;
    GLuint batchGlTexture_ = 0;
    int batchPage_ = -1;
    UvMap batchUv_;  // of the texture an open batch was started with
    // The blend a batch was started with: for quads and lines only its
    // framebuffer blend (the colour mode goes with each vertex).
    int batchBlend_ = BLEND_DEFAULT;
    float batchColorAdd_ = 0;  // of an open batch's quads
    bool batchOpen_ = false;  // memory handed out by StartBatch
    int vertexCount_ = 0;
    // The memory StartBatch hands out, and the staging copy of a batch
    // when its stream cannot be mapped.
    std::vector<EngineVertex> vertices_;
    std::vector<EnginePointVertex> points_;
    Stream quadStream_{kStreamFirstBatch * 4 * sizeof(EngineVertex), kMaxBatchQuads * 4 * sizeof(EngineVertex),
                       sizeof(EngineVertex)};
    Stream pointStream_{kStreamFirstBatch * sizeof(EnginePointVertex), kMaxBatchPoints * sizeof(EnginePointVertex),
                        sizeof(EnginePointVertex)};
    Stream* writing_ = nullptr;  // the stream the open batch is written into
    bool mapFailed_ = false;  // said once in the log
    bool allowPersistent_ = true;

    // The clip set last, and the one the batch in progress is drawn with.
    Clip clip_;
    Clip batchClip_;
    float xform_[4] = {1, 0, 0, 1};
    float xlate_[2] = {0, 0};
    uint64_t quadsQueued_ = 0;
    uint64_t drawCalls_ = 0;
    // Warming: the next step, and the textures and target drawn with.
    int warmStep_ = 0;
    // The GL textures drawn from since they were made (TouchTextures).
    std::unordered_set<GLuint> touched_;
    GLuint warmTextures_[4] = {};
    Framebuffer warmTarget_;
    RecordedQuads* recorded_ = nullptr;
};
