#include "platform/GlRenderer.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

// Bytes of a texture's 32-bit pixels.
uint64_t TextureBytes(int width, int height)
{
    return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
}

// The white block in the corner of every atlas page, drawn by plain quads.
constexpr int kPageWhiteSide = 4;

// The smallest side of a page's GL texture.
constexpr int kMinPageGlSide = 64;

// Quads and lines of both colour modes share a batch: what breaks one is
// only the framebuffer's blend function.
int BatchBlend(int blend)
{
    return blend & BLEND_ALPHABLEND;
}

// Where the source alpha is 0, every blend function here leaves the
// framebuffer's colour and alpha as they were, and the fragment's alpha is
// the texel's times the vertex colour's: a quad whose four corners have
// alpha 0 changes no pixel, in the window or in a render target.
bool Transparent(const EngineQuad& quad)
{
    return ((quad.v[0].col | quad.v[1].col | quad.v[2].col | quad.v[3].col) >> 24) == 0;
}

// A quad vertex's z, which the GL does not use for depth here, carries its
// colour mode to the shader.
float ColorAddFlag(int blend)
{
    return (blend & BLEND_COLORADD) ? 1.0f : 0.0f;
}

const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aCol;
layout(location = 2) in vec2 aUv;
uniform vec3 uView;  // width, height, and -1 when rows run bottom-up
uniform vec4 uXform;
uniform vec2 uXlate;
out vec4 vCol;
out vec2 vUv;
flat out float vColorAdd;
void main() {
    vec2 p = vec2(dot(uXform.xy, aPos.xy), dot(uXform.zw, aPos.xy)) + uXlate;
    gl_Position = vec4(p.x * 2.0 / uView.x - 1.0, uView.z * (p.y * 2.0 / uView.y - 1.0), 0.0, 1.0);
    vCol = aCol.bgra;  // packed ARGB arrives as bytes B, G, R, A
    vUv = aUv;
    vColorAdd = aPos.z;  // the renderer's own: 1 adds the colour, 0 multiplies
}
)";

const char* kPointVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in float aSize;
layout(location = 2) in vec4 aCol;
uniform vec3 uView;  // width, height, and -1 when rows run bottom-up
uniform vec4 uXform;
uniform vec2 uXlate;
uniform float uPointScale;  // framebuffer pixels per virtual pixel
out vec4 vCol;
out vec2 vUv;
void main() {
    vec2 p = vec2(dot(uXform.xy, aPos), dot(uXform.zw, aPos)) + uXlate;
    gl_Position = vec4(p.x * 2.0 / uView.x - 1.0, uView.z * (p.y * 2.0 / uView.y - 1.0), 0.0, 1.0);
    gl_PointSize = max(aSize * uPointScale, 0.0);
    vCol = aCol.bgra;
    vUv = vec2(0.0);
}
)";

// The same colour for both; quads say per vertex whether the colour adds
// (so that both kinds share a batch), points per draw, and points take
// their texture coordinate from the sprite.
const char* kQuadFragment = R"(#version 330 core
in vec4 vCol;
in vec2 vUv;
flat in float vColorAdd;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = vColorAdd > 0.5 ? vec4(min(t.rgb + vCol.rgb, vec3(1.0)), t.a * vCol.a) : t * vCol;
}
)";

const char* kPointFragment = R"(#version 330 core
in vec4 vCol;
in vec2 vUv;
uniform sampler2D uTex;
uniform int uColorAdd;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, gl_PointCoord);
    fragColor = uColorAdd != 0 ? vec4(min(t.rgb + vCol.rgb, vec3(1.0)), t.a * vCol.a) : t * vCol;
}
)";

}  // namespace

GlRenderer::~GlRenderer()
{
    Shutdown();
}

GlRenderer::Rect GlRenderer::Letterbox(int windowW, int windowH, int virtualW, int virtualH)
{
    if (windowW <= 0 || windowH <= 0 || virtualW <= 0 || virtualH <= 0)
        return {0, 0, std::max(windowW, 0), std::max(windowH, 0)};
    // Widest picture of the virtual aspect that fits.
    long long w = windowW, h = windowH;
    if (w * virtualH > h * virtualW)
        w = h * virtualW / virtualH;
    else
        h = w * virtualH / virtualW;
    return {static_cast<int>((windowW - w) / 2), static_cast<int>((windowH - h) / 2), static_cast<int>(w),
            static_cast<int>(h)};
}

namespace {

// One source pixel's share of a resampled pixel along one axis.
struct Tap {
    int index;
    float weight;
};

// The taps of each of `dst` pixels resampled from `src` along one axis:
// those of pixel i are taps[first[i]] up to taps[first[i + 1]].
void AxisTaps(int src, int dst, std::vector<size_t>& first, std::vector<Tap>& taps)
{
    first.assign(static_cast<size_t>(dst) + 1, 0);
    taps.clear();
    const double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        first[static_cast<size_t>(i)] = taps.size();
        if (scale >= 1.0) {
            // The source pixels the destination pixel covers, by overlap.
            const double a = i * scale, b = (i + 1) * scale;
            for (int s = static_cast<int>(a); s < src && s < b; ++s) {
                const double overlap = std::min(b, s + 1.0) - std::max(a, static_cast<double>(s));
                if (overlap > 0)
                    taps.push_back({s, static_cast<float>(overlap / scale)});
            }
        } else {
            const double c = std::clamp((i + 0.5) * scale - 0.5, 0.0, src - 1.0);
            const int s0 = static_cast<int>(c);
            const float f = static_cast<float>(c - s0);
            taps.push_back({s0, 1.0f - f});
            if (f > 0)
                taps.push_back({std::min(s0 + 1, src - 1), f});
        }
    }
    first[static_cast<size_t>(dst)] = taps.size();
}

}  // namespace

void GlRenderer::Resample(const std::vector<uint32_t>& src, int srcW, int srcH, int dstW, int dstH,
                          std::vector<uint32_t>& dst)
{
    dst.assign(static_cast<size_t>(std::max(dstW, 0)) * std::max(dstH, 0), 0);
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 ||
        src.size() < static_cast<size_t>(srcW) * static_cast<size_t>(srcH))
        return;
    std::vector<size_t> firstX, firstY;
    std::vector<Tap> tapsX, tapsY;
    AxisTaps(srcW, dstW, firstX, tapsX);
    AxisTaps(srcH, dstH, firstY, tapsY);
    // Across first (each source row to dstW pixels, four channels), then down.
    std::vector<float> rows(static_cast<size_t>(srcH) * dstW * 4, 0.0f);
    for (int y = 0; y < srcH; ++y) {
        const uint32_t* in = &src[static_cast<size_t>(y) * srcW];
        float* out = &rows[static_cast<size_t>(y) * dstW * 4];
        for (int x = 0; x < dstW; ++x, out += 4)
            for (size_t t = firstX[static_cast<size_t>(x)]; t < firstX[static_cast<size_t>(x) + 1]; ++t) {
                const uint32_t p = in[tapsX[t].index];
                const float w = tapsX[t].weight;
                for (int c = 0; c < 4; ++c)
                    out[c] += w * static_cast<float>((p >> (8 * c)) & 0xFF);
            }
    }
    for (int y = 0; y < dstH; ++y)
        for (int x = 0; x < dstW; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (size_t t = firstY[static_cast<size_t>(y)]; t < firstY[static_cast<size_t>(y) + 1]; ++t) {
                const float* in = &rows[(static_cast<size_t>(tapsY[t].index) * dstW + x) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += tapsY[t].weight * in[c];
            }
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= static_cast<uint32_t>(std::clamp(std::lround(sum[c]), 0L, 255L)) << (8 * c);
            dst[static_cast<size_t>(y) * dstW + x] = p;
        }
}

GLuint GlRenderer::CompileProgram(const char* vs, const char* fs, std::string* error)
{
    auto compile = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = gl_.CreateShader(type);
        gl_.ShaderSource(s, 1, &src, nullptr);
        gl_.CompileShader(s);
        GLint ok = 0;
        gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl_.GetShaderInfoLog(s, sizeof log - 1, nullptr, log);
            if (error)
                *error = std::string("shader compile failed: ") + log;
            gl_.DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = compile(GL_VERTEX_SHADER, vs);
    if (!v)
        return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        gl_.DeleteShader(v);
        return 0;
    }
    GLuint p = gl_.CreateProgram();
    gl_.AttachShader(p, v);
    gl_.AttachShader(p, f);
    gl_.LinkProgram(p);
    // The linked program keeps what it needs; shaders left attached would
    // keep their compiled forms for as long as the program lives.
    gl_.DetachShader(p, v);
    gl_.DetachShader(p, f);
    gl_.DeleteShader(v);
    gl_.DeleteShader(f);
    GLint ok = 0;
    gl_.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl_.GetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        if (error)
            *error = std::string("shader link failed: ") + log;
        gl_.DeleteProgram(p);
        return 0;
    }
    return p;
}

bool GlRenderer::BuildPrograms(std::string* error)
{
    quadProgram_ = CompileProgram(kQuadVertex, kQuadFragment, error);
    if (!quadProgram_)
        return false;
    quadView_ = gl_.GetUniformLocation(quadProgram_, "uView");
    quadXform_ = gl_.GetUniformLocation(quadProgram_, "uXform");
    quadXlate_ = gl_.GetUniformLocation(quadProgram_, "uXlate");
    quadColorAdd_ = gl_.GetUniformLocation(quadProgram_, "uColorAdd");
    quadTex_ = gl_.GetUniformLocation(quadProgram_, "uTex");
    return true;
}

bool GlRenderer::EnsurePointProgram()
{
    if (pointProgram_)
        return true;
    if (pointProgramFailed_)
        return false;
    std::string error;
    pointProgram_ = CompileProgram(kPointVertex, kPointFragment, &error);
    if (!pointProgram_) {
        // Said once: every later point batch is dropped the same way.
        pointProgramFailed_ = true;
        LogLine("Point sprites are off: %s", error.c_str());
        return false;
    }
    pointView_ = gl_.GetUniformLocation(pointProgram_, "uView");
    pointXform_ = gl_.GetUniformLocation(pointProgram_, "uXform");
    pointXlate_ = gl_.GetUniformLocation(pointProgram_, "uXlate");
    pointColorAdd_ = gl_.GetUniformLocation(pointProgram_, "uColorAdd");
    pointTex_ = gl_.GetUniformLocation(pointProgram_, "uTex");
    pointScale_ = gl_.GetUniformLocation(pointProgram_, "uPointScale");
    gl_.UseProgram(pointProgram_);
    gl_.Uniform1i(pointTex_, 0);
    state_.program = pointProgram_;
    state_.point = ProgramState{};
    return true;
}

bool GlRenderer::MakeFramebuffer(Framebuffer& fb, GLuint colour, int width, int height)
{
    fb.colour = colour;
    fb.width = width;
    fb.height = height;
    gl_.GenFramebuffers(1, &fb.fbo);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    bool ok = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        gl_.Viewport(0, 0, width, height);
        DisableScissor();
        gl_.ClearColor(0, 0, 0, 0);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        gl_.DeleteFramebuffers(1, &fb.fbo);
        fb.fbo = 0;
    }
    return ok;
}

bool GlRenderer::Init(int screenW, int screenH, std::string* error)
{
    Shutdown();
    const char* missing = nullptr;
    if (!gl_.Load(&missing)) {
        if (error)
            *error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
        return false;
    }
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    if (maxTextureSize_ <= 0)
        maxTextureSize_ = 2048;
    pageSide_ = std::min(kAtlasPageSide, static_cast<int>(maxTextureSize_));
    copyImage_ = gl_.CopyImageSubData && gl_.HasExtension(4, 3, "GL_ARB_copy_image");
    knownMaxSide_ = static_cast<int>(maxTextureSize_);
    if (!BuildPrograms(error)) {
        Shutdown();
        return false;
    }

    vertices_.clear();
    points_.clear();

    // Quads: four corners each, drawn as two triangles from a fixed index list.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxBatchQuads) * 6);
    for (int q = 0; q < kMaxBatchQuads; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = base;
        i[4] = static_cast<uint16_t>(base + 2);
        i[5] = static_cast<uint16_t>(base + 3);
    }
    // Filled through the array target: no vertex array is bound yet to hold
    // an element buffer binding (each quad stream's binds it).
    gl_.GenBuffers(1, &quadIbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, quadIbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                   GL_STATIC_DRAW);
    // Buffers mapped for good where the GL can, else mapped batch by batch.
    bool persistent = allowPersistent_ && gl_.BufferStorage && gl_.HasExtension(4, 4, "GL_ARB_buffer_storage");
    if (persistent && !(MakeStream(quadStream_, true) && MakeStream(pointStream_, true))) {
        LogLine("Vertex buffers cannot stay mapped: each batch maps its own room");
        DeleteStream(quadStream_);
        DeleteStream(pointStream_);
        persistent = false;
    }
    if (!persistent && !(MakeStream(quadStream_, false) && MakeStream(pointStream_, false))) {
        if (error)
            *error = "OpenGL error making the vertex buffers";
        Shutdown();
        return false;
    }
    gl_.BindVertexArray(0);
    writing_ = nullptr;

    gl_.Enable(GL_BLEND);
    gl_.Enable(GL_PROGRAM_POINT_SIZE);
    // Both programs sample texture unit 0, the only one used. The point
    // sprites' program is compiled when the first point batch is drawn.
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.UseProgram(quadProgram_);
    gl_.Uniform1i(quadTex_, 0);
    GLint doubleBuffered = 0;
    gl_.GetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    doubleBuffered_ = doubleBuffered != 0;
    screenW_ = screenW;
    screenH_ = screenH;
    window_ = Framebuffer{0, 0, screenW, screenH, 0, true};
    screenInWindow_ = false;
    windowSwapped_ = false;
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);

    const uint32_t whitePixel = 0xFFFFFFFFu;
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &whitePixel);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    ready_ = true;
    if (GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
        if (error)
            *error = "OpenGL error during set-up: " + std::to_string(e);
        Shutdown();
        return false;
    }
    // Set-up bound objects of its own; the first draw sets its state.
    state_ = StateCache{};
    return true;
}

bool GlRenderer::MakeStream(Stream& stream, bool persistent)
{
    const bool quads = &stream == &quadStream_;
    const auto bytes = static_cast<GLsizeiptr>(stream.ring.Capacity());
    // Written by the client while the GL draws from other parts of it;
    // written through BufferSubData too, while a benchmark records the quads.
    const GLbitfield persistentAccess = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    bool ok = true;
    for (size_t b = 0; b < kStreamBuffers; ++b) {
        gl_.GenVertexArrays(1, &stream.arrays[b]);
        gl_.BindVertexArray(stream.arrays[b]);
        gl_.GenBuffers(1, &stream.buffers[b]);
        gl_.BindBuffer(GL_ARRAY_BUFFER, stream.buffers[b]);
        if (persistent) {
            gl_.BufferStorage(GL_ARRAY_BUFFER, bytes, nullptr, persistentAccess | GL_DYNAMIC_STORAGE_BIT);
            stream.persistent[b] =
                static_cast<uint8_t*>(gl_.MapBufferRange(GL_ARRAY_BUFFER, 0, bytes, persistentAccess));
            ok = ok && stream.persistent[b] != nullptr;
        } else {
            gl_.BufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        }
        for (GLuint attribute = 0; attribute < 3; ++attribute)
            gl_.EnableVertexAttribArray(attribute);
        if (quads) {
            gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EngineVertex),
                                    reinterpret_cast<void*>(offsetof(EngineVertex, x)));
            gl_.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EngineVertex),
                                    reinterpret_cast<void*>(offsetof(EngineVertex, col)));
            gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EngineVertex),
                                    reinterpret_cast<void*>(offsetof(EngineVertex, tx)));
            gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        } else {
            gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(EnginePointVertex),
                                    reinterpret_cast<void*>(offsetof(EnginePointVertex, x)));
            gl_.VertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(EnginePointVertex),
                                    reinterpret_cast<void*>(offsetof(EnginePointVertex, size)));
            gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EnginePointVertex),
                                    reinterpret_cast<void*>(offsetof(EnginePointVertex, col)));
        }
    }
    gl_.BindVertexArray(0);
    stream.ring.Restart();
    stream.current = 0;
    stream.begun = false;
    stream.memory = nullptr;
    stream.mapped = stream.staged = false;
    return ok && gl_.GetError() == GL_NO_ERROR;
}

bool GlRenderer::GrowStream(Stream& stream, size_t bytes)
{
    if (stream.room >= stream.largestRoom)
        return false;
    const size_t had = stream.room;
    size_t room = had * 2;
    while (room < bytes && room < stream.largestRoom)
        room *= 2;
    const bool persistent = stream.persistent[0] != nullptr;
    DeleteStream(stream);
    // Their names may come back for the new ones.
    state_.vertexArray = state_.arrayBuffer = kUnknown;
    stream.room = std::min(room, stream.largestRoom);
    stream.ring = StreamRing(kStreamBatches * stream.room, stream.stride);
    if (MakeStream(stream, persistent)) {
        LogLine("Vertex buffer grows to %zu bytes", kStreamBatches * stream.room);
        return true;
    }
    LogLine("Vertex buffer cannot grow to %zu bytes: it keeps %zu", kStreamBatches * stream.room,
            kStreamBatches * had);
    DeleteStream(stream);
    stream.room = had;
    stream.ring = StreamRing(kStreamBatches * had, stream.stride);
    MakeStream(stream, persistent);
    stream.largestRoom = had;
    return false;
}

uint8_t* GlRenderer::Staging(const Stream& stream)
{
    if (&stream == &pointStream_) {
        if (points_.empty())
            points_.resize(static_cast<size_t>(kMaxBatchPoints));
        return reinterpret_cast<uint8_t*>(points_.data());
    }
    if (vertices_.empty())
        vertices_.resize(static_cast<size_t>(kMaxBatchQuads) * 4);
    return reinterpret_cast<uint8_t*>(vertices_.data());
}

void GlRenderer::DeleteStream(Stream& stream)
{
    // Deleting a mapped buffer unmaps it.
    for (size_t b = 0; b < kStreamBuffers; ++b) {
        if (stream.buffers[b])
            gl_.DeleteBuffers(1, &stream.buffers[b]);
        if (stream.arrays[b])
            gl_.DeleteVertexArrays(1, &stream.arrays[b]);
        if (stream.fences[b])
            gl_.DeleteSync(stream.fences[b]);
        stream.buffers[b] = stream.arrays[b] = 0;
        stream.fences[b] = nullptr;
        stream.persistent[b] = nullptr;
    }
    stream.memory = nullptr;
    stream.mapped = stream.staged = false;
    if (writing_ == &stream)
        writing_ = nullptr;
}

GLsync GlRenderer::GlSync::Fence()
{
    return m_gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GlRenderer::GlSync::Wait(GLsync fence, uint64_t timeoutNs)
{
    const GLenum result = m_gl.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNs);
    return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
}

void GlRenderer::GlSync::Delete(GLsync fence)
{
    m_gl.DeleteSync(fence);
}

void GlRenderer::Shutdown()
{
    if (!gl_.DeleteTextures) {
        ready_ = false;
        return;
    }
    GlSync sync(gl_);
    fences_.Clear(sync);
    for (GLuint& id : warmTextures_)
        if (id) {
            gl_.DeleteTextures(1, &id);
            id = 0;
        }
    if (warmTarget_.fbo) {
        gl_.DeleteFramebuffers(1, &warmTarget_.fbo);
        gl_.DeleteTextures(1, &warmTarget_.colour);
    }
    warmTarget_ = Framebuffer{};
    warmStep_ = 0;
    for (auto& [id, t] : textures_)
        if (t.page < 0)
            gl_.DeleteTextures(1, &t.id);
    textures_.clear();
    textureBytes_ = 0;
    for (AtlasPage& page : pages_)
        if (page.id)
            gl_.DeleteTextures(1, &page.id);
    pages_.clear();
    if (readFbo_)
        gl_.DeleteFramebuffers(1, &readFbo_);
    readFbo_ = 0;
    ForgetCachedTextures();
    for (auto& [id, fb] : targets_)
        gl_.DeleteFramebuffers(1, &fb.fbo);
    targets_.clear();
    if (white_)
        gl_.DeleteTextures(1, &white_);
    if (quadIbo_)
        gl_.DeleteBuffers(1, &quadIbo_);
    DeleteStream(quadStream_);
    DeleteStream(pointStream_);
    writing_ = nullptr;
    if (quadProgram_)
        gl_.DeleteProgram(quadProgram_);
    if (pointProgram_)
        gl_.DeleteProgram(pointProgram_);
    white_ = quadIbo_ = quadProgram_ = pointProgram_ = 0;
    inScene_ = false;
    batchOpen_ = false;
    prim_ = Prim::None;
    vertexCount_ = 0;
    ready_ = false;
    screenInWindow_ = false;
    screenScaled_ = false;
    windowSwapped_ = false;
    pointProgramFailed_ = false;
    state_ = StateCache{};
    gl_ = GlFunctions{};
}

GlRenderer::Texture* GlRenderer::FindTexture(EngTexture tex, const char* op)
{
    auto it = textures_.find(tex);
    if (it == textures_.end()) {
        if (tex != 0)
            LogLine("%s: unknown texture %u", op, tex);
        return nullptr;
    }
    return &it->second;
}

void GlRenderer::Define(Texture& t)
{
    const std::vector<uint32_t> zeros(static_cast<size_t>(t.width) * t.height, 0);
    Upload(t, zeros.data(), t.width, 0, 0, t.width, t.height);
    t.defined = true;
}

const GlRenderer::CachedTexture* GlRenderer::DrawnTexture(EngTexture tex)
{
    if (tex == 0)
        return nullptr;
    CachedTexture& cached = textureCache_[tex % kTextureCacheSize];
    if (tex != cached.handle) {
        auto it = textures_.find(tex);
        if (it == textures_.end()) {
            if (reportedUnknown_.insert(tex).second)
                LogLine("Drawing with unknown texture %u", tex);
            return nullptr;
        }
        // Only defined textures are kept (a texture never becomes
        // undefined again). The map's elements stay where they are as it
        // grows.
        Texture& t = it->second;
        if (!t.defined)
            Define(t);
        cached = {tex, &t, t.id, t.page, UvMapOf(t)};
    }
    return &cached;
}

void GlRenderer::ForgetCachedTexture(EngTexture tex)
{
    CachedTexture& cached = textureCache_[tex % kTextureCacheSize];
    if (cached.handle == tex)
        cached = CachedTexture{};
}

void GlRenderer::ForgetCachedTextures()
{
    std::fill(std::begin(textureCache_), std::end(textureCache_), CachedTexture{});
}

GlRenderer::UvMap GlRenderer::UvMapOf(const Texture& t) const
{
    UvMap map;
    if (t.page < 0)
        return map;
    const AtlasPage& page = pages_[static_cast<size_t>(t.page)];
    const auto width = static_cast<float>(page.glWidth), height = static_cast<float>(page.glHeight);
    map.scaleU = static_cast<float>(t.width) / width;
    map.scaleV = static_cast<float>(t.height) / height;
    map.offsetU = static_cast<float>(t.atlasX) / width;
    map.offsetV = static_cast<float>(t.atlasY) / height;
    map.identity = false;
    return map;
}

bool GlRenderer::OnAtlasPage(EngTexture tex) const
{
    auto it = textures_.find(tex);
    return it != textures_.end() && it->second.page >= 0;
}

GLuint GlRenderer::NewGlTexture(int width, int height, const uint32_t* pixels)
{
    GLuint id = 0;
    gl_.GenTextures(1, &id);
    BindTexture2D(id);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

int GlRenderer::PageGlSide(int extent) const
{
    int side = kMinPageGlSide;
    while (side < extent && side < pageSide_)
        side *= 2;
    return std::min(side, pageSide_);
}

bool GlRenderer::CoverOnPage(int pageIndex, int right, int bottom)
{
    AtlasPage& page = pages_[static_cast<size_t>(pageIndex)];
    const auto index = static_cast<size_t>(pageIndex);
    if (planning_) {
        if (plannedCover_.size() <= index)
            plannedCover_.resize(index + 1, {0, 0});
        plannedCover_[index].first = std::max(plannedCover_[index].first, right);
        plannedCover_[index].second = std::max(plannedCover_[index].second, bottom);
        if (!page.id)
            page.id = kUnknown;  // in use from now on, as a page made would be
        return true;
    }
    if (right <= page.glWidth && bottom <= page.glHeight)
        return true;
    if (index < plannedCover_.size()) {
        // Grown once to what the textures being made will need.
        right = std::max(right, plannedCover_[index].first);
        bottom = std::max(bottom, plannedCover_[index].second);
    }
    const int width = PageGlSide(std::max(right, page.glWidth));
    const int height = PageGlSide(std::max(bottom, page.glHeight));
    // Quads queued for the page were mapped onto its old size: drawn first.
    if (page.id && batchGlTexture_ == page.id && !batchOpen_)
        Flush();
    const GLuint id = NewGlTexture(width, height, nullptr);
    if (gl_.GetError() != GL_NO_ERROR || !id) {
        if (id) {
            ForgetTexture(id);
            gl_.DeleteTextures(1, &id);
        }
        return false;
    }
    const GLuint old = page.id;
    if (old) {
        if (copyImage_) {
            // The old texture's pixels copied into the new one as they are,
            // without a draw (which the GL may first compile a shader for).
            gl_.CopyImageSubData(old, GL_TEXTURE_2D, 0, 0, 0, 0, id, GL_TEXTURE_2D, 0, 0, 0, 0, page.glWidth,
                                 page.glHeight, 1);
        } else {
            // The old texture's pixels into the new one (bound by
            // NewGlTexture), read through a framebuffer of the old.
            if (!readFbo_)
                gl_.GenFramebuffers(1, &readFbo_);
            gl_.BindFramebuffer(GL_FRAMEBUFFER, readFbo_);
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
            gl_.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, page.glWidth, page.glHeight);
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            if (inScene_)
                BindSceneFramebuffer();
            else
                gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (gl_.GetError() != GL_NO_ERROR) {
            ForgetTexture(id);
            gl_.DeleteTextures(1, &id);
            return false;
        }
        ForgetTexture(old);
        gl_.DeleteTextures(1, &old);
        for (auto& [handle, t] : textures_)
            if (t.page == pageIndex)
                t.id = id;
        if (batchGlTexture_ == old) {
            // A batch whose memory is handed out maps its quads when it is
            // finished: onto the new size.
            if (batchOpen_ && !batchUv_.identity) {
                const float u = static_cast<float>(page.glWidth) / static_cast<float>(width);
                const float v = static_cast<float>(page.glHeight) / static_cast<float>(height);
                batchUv_.scaleU *= u;
                batchUv_.offsetU *= u;
                batchUv_.scaleV *= v;
                batchUv_.offsetV *= v;
            }
            batchGlTexture_ = id;
        }
    }
    page.id = id;
    page.glWidth = width;
    page.glHeight = height;
    // The page's textures have another GL texture and mapping now.
    ForgetCachedTextures();
    return true;
}

bool GlRenderer::PlaceOnPage(Texture& t)
{
    const int w = t.width + 2, h = t.height + 2;
    auto place = [&](int pageIndex, const Slot& slot) {
        AtlasPage& page = pages_[static_cast<size_t>(pageIndex)];
        ++page.textures;
        t.page = pageIndex;
        t.id = page.id;
        t.slotX = slot.x;
        t.slotY = slot.y;
        t.slotW = slot.w;
        t.slotH = slot.h;
        t.atlasX = slot.x + 1;
        t.atlasY = slot.y + 1;
        return true;
    };
    // A freed place that fits without wasting more than half of it, then
    // room on a shelf of about the texture's height, then a new shelf. The
    // page's GL texture grows to cover a place before it is taken.
    for (size_t p = 0; p < pages_.size(); ++p) {
        AtlasPage& page = pages_[p];
        if (!page.id)
            continue;
        for (size_t i = 0; i < page.freed.size(); ++i) {
            const Slot slot = page.freed[i];
            if (slot.w >= w && slot.h >= h && static_cast<long>(slot.w) * slot.h <= 2L * w * h) {
                page.freed[i] = page.freed.back();
                page.freed.pop_back();
                return place(static_cast<int>(p), slot);
            }
        }
        for (Shelf& shelf : page.shelves) {
            if (shelf.height >= h && shelf.height <= h + h / 4 + 4 && shelf.x + w <= pageSide_) {
                if (!CoverOnPage(static_cast<int>(p), shelf.x + w, shelf.y + shelf.height))
                    return false;
                const Slot slot{shelf.x, shelf.y, w, shelf.height};
                shelf.x += w;
                return place(static_cast<int>(p), slot);
            }
        }
        if (page.nextShelfY + h <= pageSide_) {
            if (!CoverOnPage(static_cast<int>(p), w, page.nextShelfY + h))
                return false;
            page.shelves.push_back(Shelf{page.nextShelfY, h, w});
            const Slot slot{0, page.nextShelfY, w, h};
            page.nextShelfY += h;
            return place(static_cast<int>(p), slot);
        }
    }
    // A new page; its top left corner is a block of white for plain quads.
    if (kPageWhiteSide + h > pageSide_)
        return false;
    size_t index = 0;
    while (index < pages_.size() && pages_[index].id)
        ++index;
    if (index == pages_.size())
        pages_.emplace_back();
    AtlasPage& page = pages_[index];
    page = AtlasPage{};
    if (!CoverOnPage(static_cast<int>(index), std::max(kPageWhiteSide, w), kPageWhiteSide + h)) {
        page = AtlasPage{};
        return false;
    }
    const std::vector<uint32_t> white(kPageWhiteSide * kPageWhiteSide, 0xFFFFFFFFu);
    if (!planning_)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPageWhiteSide, kPageWhiteSide, GL_BGRA, GL_UNSIGNED_BYTE,
                          white.data());
    page.shelves.push_back(Shelf{0, kPageWhiteSide, kPageWhiteSide});
    page.nextShelfY = kPageWhiteSide;
    page.shelves.push_back(Shelf{page.nextShelfY, h, w});
    const Slot slot{0, page.nextShelfY, w, h};
    page.nextShelfY += h;
    return place(static_cast<int>(index), slot);
}

void GlRenderer::ReleasePlace(Texture& t)
{
    if (t.page < 0 || static_cast<size_t>(t.page) >= pages_.size())
        return;
    AtlasPage& page = pages_[static_cast<size_t>(t.page)];
    page.freed.push_back(Slot{t.slotX, t.slotY, t.slotW, t.slotH});
    if (--page.textures <= 0) {
        // An empty page goes, and with it the batch's hold on it: a plain
        // quad must not join a batch of a page that is gone.
        if (batchGlTexture_ == page.id) {
            Flush();
            batchGlTexture_ = 0;
            batchPage_ = -1;
        }
        ForgetTexture(page.id);
        gl_.DeleteTextures(1, &page.id);
        page = AtlasPage{};
    }
    t.page = -1;
    t.id = 0;
}

void GlRenderer::Upload(Texture& t, const uint32_t* pixels, int rowLength, int left, int top, int w, int h)
{
    BindTexture2D(t.id);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    auto put = [&](int x, int y, int width, int height, const uint32_t* from) {
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, from);
    };
    if (t.page < 0) {
        put(left, top, w, h, pixels);
    } else {
        const int x = t.atlasX + left, y = t.atlasY + top;
        put(x, y, w, h, pixels);
        // The border repeats the edges the rectangle reaches.
        const bool atLeft = left == 0, atTop = top == 0;
        const bool atRight = left + w == t.width, atBottom = top + h == t.height;
        const uint32_t* lastRow = pixels + static_cast<size_t>(h - 1) * rowLength;
        if (atLeft)
            put(x - 1, y, 1, h, pixels);
        if (atRight)
            put(x + w, y, 1, h, pixels + (w - 1));
        if (atTop)
            put(x, y - 1, w, 1, pixels);
        if (atBottom)
            put(x, y + h, w, 1, lastRow);
        if (atLeft && atTop)
            put(x - 1, y - 1, 1, 1, pixels);
        if (atRight && atTop)
            put(x + w, y - 1, 1, 1, pixels + (w - 1));
        if (atLeft && atBottom)
            put(x - 1, y + h, 1, 1, lastRow);
        if (atRight && atBottom)
            put(x + w, y + h, 1, 1, lastRow + (w - 1));
    }
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlRenderer::ReadTexture(const Texture& t, uint32_t* out)
{
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (t.page < 0) {
        BindTexture2D(t.id);
        gl_.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out);
        return;
    }
    // A page's part is read through a framebuffer of the page.
    if (!readFbo_)
        gl_.GenFramebuffers(1, &readFbo_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, readFbo_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    gl_.ReadPixels(t.atlasX, t.atlasY, t.width, t.height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    if (inScene_)
        BindSceneFramebuffer();
    else
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::MoveToOwnTexture(Texture& t)
{
    if (t.page < 0)
        return true;
    std::vector<uint32_t> pixels(static_cast<size_t>(t.width) * t.height, 0);
    if (t.defined)
        ReadTexture(t, pixels.data());
    const GLuint id = NewGlTexture(t.width, t.height, pixels.data());
    if (gl_.GetError() != GL_NO_ERROR) {
        ForgetTexture(id);
        gl_.DeleteTextures(1, &id);
        return false;
    }
    ReleasePlace(t);
    t.id = id;
    t.defined = true;
    ForgetCachedTextures();
    return true;
}

const GlRenderer::Framebuffer* GlRenderer::CurrentFramebuffer() const
{
    if (sceneTarget_ == 0)
        return &window_;
    auto it = targets_.find(sceneTarget_);
    return it == targets_.end() ? nullptr : &it->second;
}

void GlRenderer::BindSceneFramebuffer()
{
    const Framebuffer* fb = CurrentFramebuffer();
    if (!fb)
        return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fb->fbo);
    const Rect viewport = ViewportOf(fb);
    gl_.Viewport(viewport.x, viewport.y, viewport.w, viewport.h);
}

GlRenderer::Rect GlRenderer::ViewportOf(const Framebuffer* fb) const
{
    if (fb == &window_)
        return {letterbox_.x, windowH_ - letterbox_.y - letterbox_.h, letterbox_.w, letterbox_.h};
    return {0, 0, fb->width, fb->height};
}

void GlRenderer::UseScissor(const Framebuffer* fb, const Clip& clip)
{
    GLint rect[4];
    if (fb == &window_ && screenScaled_) {
        // The clip rectangle, or the whole virtual screen, in window pixels:
        // nothing drawn or cleared in a scaled frame reaches the bars.
        if (!clip.on && letterbox_.w == windowW_ && letterbox_.h == windowH_) {
            DisableScissor();
            return;
        }
        const long long x = clip.on ? clip.x : 0, y = clip.on ? clip.y : 0;
        const long long w = clip.on ? clip.w : screenW_, h = clip.on ? clip.h : screenH_;
        // Edges round to the nearest window pixel edge, as the quads along
        // them are rasterised.
        auto toX = [&](long long v) {
            return static_cast<GLint>(letterbox_.x + (v * letterbox_.w + screenW_ / 2) / screenW_);
        };
        auto toY = [&](long long v) {
            return static_cast<GLint>(letterbox_.y + (v * letterbox_.h + screenH_ / 2) / screenH_);
        };
        const GLint left = toX(x), right = toX(x + w), top = toY(y), bottom = toY(y + h);
        rect[0] = left;
        rect[1] = windowH_ - bottom;
        rect[2] = right - left;
        rect[3] = bottom - top;
    } else if (!clip.on || !fb) {
        DisableScissor();
        return;
    } else {
        rect[0] = clip.x;
        rect[1] = fb->bottomUp ? fb->height - (clip.y + clip.h) : clip.y;
        rect[2] = clip.w;
        rect[3] = clip.h;
    }
    if (state_.scissor != 1) {
        gl_.Enable(GL_SCISSOR_TEST);
        state_.scissor = 1;
    } else if (std::equal(rect, rect + 4, state_.scissorRect)) {
        return;
    }
    gl_.Scissor(rect[0], rect[1], rect[2], rect[3]);
    std::copy(rect, rect + 4, state_.scissorRect);
}

void GlRenderer::DisableScissor()
{
    if (state_.scissor == 0)
        return;
    gl_.Disable(GL_SCISSOR_TEST);
    state_.scissor = 0;
}

void GlRenderer::BindTexture2D(GLuint id)
{
    if (state_.texture == id)
        return;
    gl_.BindTexture(GL_TEXTURE_2D, id);
    state_.texture = id;
}

void GlRenderer::TouchTextures()
{
    if (!ready_ || inScene_)
        return;
    std::vector<GLuint> ids;
    for (const AtlasPage& page : pages_)
        if (page.id != 0)
            ids.push_back(page.id);
    for (const auto& entry : textures_)
        if (entry.second.page < 0 && entry.second.id != 0 && entry.second.target == 0)
            ids.push_back(entry.second.id);
    for (const GLuint id : ids)
        if (touched_.insert(id).second)
            WarmDraw(&window_, Prim::Quads, BLEND_ALPHABLEND, id);
}

void GlRenderer::ForgetTexture(GLuint id)
{
    // A name the GL gives again is a new texture.
    touched_.erase(id);
    // Deleting the bound texture binds none.
    if (state_.texture == id)
        state_.texture = kUnknown;
}

void GlRenderer::ApplyDrawState(const Framebuffer* fb, const Clip& clip, GLuint program, int blend,
                                GLuint glTexture)
{
    if (!fb)
        return;
    const bool points = program == pointProgram_;
    if (state_.program != program) {
        gl_.UseProgram(program);
        state_.program = program;
    }
    ProgramState& ps = points ? state_.point : state_.quad;
    const float view[3] = {static_cast<float>(fb->width), static_cast<float>(fb->height), fb->bottomUp ? -1.0f : 1.0f};
    if (!ps.valid || !std::equal(view, view + 3, ps.view)) {
        gl_.Uniform3f(points ? pointView_ : quadView_, view[0], view[1], view[2]);
        std::copy(view, view + 3, ps.view);
    }
    if (!ps.valid || !std::equal(xform_, xform_ + 4, ps.xform)) {
        gl_.Uniform4f(points ? pointXform_ : quadXform_, xform_[0], xform_[1], xform_[2], xform_[3]);
        std::copy(xform_, xform_ + 4, ps.xform);
    }
    if (!ps.valid || !std::equal(xlate_, xlate_ + 2, ps.xlate)) {
        gl_.Uniform2f(points ? pointXlate_ : quadXlate_, xlate_[0], xlate_[1]);
        std::copy(xlate_, xlate_ + 2, ps.xlate);
    }
    const int colorAdd = (blend & BLEND_COLORADD) ? 1 : 0;
    if (points && ps.colorAdd != colorAdd) {
        gl_.Uniform1i(points ? pointColorAdd_ : quadColorAdd_, colorAdd);
        ps.colorAdd = colorAdd;
    }
    if (points) {
        // Sprite sizes are in virtual pixels: a scaled frame scales them.
        const float scale =
            fb == &window_ && screenW_ > 0 ? static_cast<float>(letterbox_.w) / static_cast<float>(screenW_) : 1.0f;
        if (ps.pointScale != scale) {
            gl_.Uniform1f(pointScale_, scale);
            ps.pointScale = scale;
        }
    }
    ps.valid = true;
    BindTexture2D(glTexture);
    // Colour blends by the source alpha; the framebuffer's alpha keeps
    // coverage so that render targets can be drawn again with their alpha.
    const int alphaBlend = (blend & BLEND_ALPHABLEND) ? 1 : 0;
    if (state_.blend != alphaBlend) {
        if (alphaBlend)
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        state_.blend = alphaBlend;
    }
    UseScissor(fb, clip);
    if (points) {
        // Sprite coordinate (0, 0) on the top row of the picture: the first
        // row of an offscreen framebuffer, the last of the window's.
        const int origin = fb->bottomUp ? 1 : 0;
        if (state_.spriteOrigin != origin) {
            gl_.PointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, origin ? GL_UPPER_LEFT : GL_LOWER_LEFT);
            state_.spriteOrigin = origin;
        }
    }
}

void GlRenderer::Flush()
{
    if (!ready_ || !inScene_ || vertexCount_ == 0 || prim_ == Prim::None) {
        vertexCount_ = 0;
        CloseStream(0);
        return;
    }
    if (recorded_)
        RecordBatch();
    const int count = vertexCount_;
    vertexCount_ = 0;
    if (prim_ == Prim::Points) {
        const GLint first = CloseStream(static_cast<size_t>(count) * sizeof(EnginePointVertex));
        if (!EnsurePointProgram())
            return;
        ApplyDrawState(CurrentFramebuffer(), batchClip_, pointProgram_, batchBlend_, batchGlTexture_);
        BindVertices(pointStream_.arrays[pointStream_.drawn], pointStream_.buffers[pointStream_.drawn]);
        gl_.DrawArrays(GL_POINTS, first, count);
        ++drawCalls_;
    } else {
        const GLint first = CloseStream(static_cast<size_t>(count) * sizeof(EngineVertex));
        ApplyDrawState(CurrentFramebuffer(), batchClip_, quadProgram_, batchBlend_, batchGlTexture_);
        BindVertices(quadStream_.arrays[quadStream_.drawn], quadStream_.buffers[quadStream_.drawn]);
        if (prim_ == Prim::Quads)
            gl_.DrawRangeElementsBaseVertex(GL_TRIANGLES, 0, static_cast<GLuint>(count - 1), count / 4 * 6,
                                            GL_UNSIGNED_SHORT, nullptr, first);
        else
            gl_.DrawArrays(GL_LINES, first, count);
        ++drawCalls_;
    }
}

uint8_t* GlRenderer::OpenStream(Stream& stream, size_t bytes)
{
    CloseStream(0);
    if (bytes > stream.room)
        GrowStream(stream, bytes);
    StreamRing::Room room = stream.ring.Reserve(bytes);
    if (room.fresh) {
        // The buffer written so far is fenced and the next one taken, once
        // the GL has drawn what it was given from it (long done, as a rule:
        // each buffer holds a few frames). Nothing is allocated again.
        if (stream.begun) {
            stream.fences[stream.current] = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            stream.current = (stream.current + 1) % kStreamBuffers;
        }
        stream.begun = true;
        // A buffer the GL still draws from makes the stream grow rather
        // than wait: its buffers hold too few frames.
        if (GLsync fence = stream.fences[stream.current];
            fence && !GlSync(gl_).Wait(fence, 0) && GrowStream(stream, 2 * stream.room)) {
            room = stream.ring.Reserve(bytes);
            stream.begun = true;
        }
        if (GLsync fence = stream.fences[stream.current]) {
            const GLenum waited = gl_.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, FrameFences::kWaitNs);
            if (waited != GL_ALREADY_SIGNALED && waited != GL_CONDITION_SATISFIED)
                gl_.Finish();
            gl_.DeleteSync(fence);
            stream.fences[stream.current] = nullptr;
        }
    }
    stream.offset = room.offset;
    stream.mapped = stream.staged = false;
    writing_ = &stream;
    if (uint8_t* base = stream.persistent[stream.current]) {
        // Written where it is drawn from, with no GL call; while the quads
        // are recorded for a benchmark (which reads them back, and a
        // mapping for writing is not read) they go through the staging copy.
        stream.staged = recorded_ != nullptr;
        stream.memory = stream.staged ? Staging(stream) : base + room.offset;
        return stream.memory;
    }
    BindArrayBuffer(stream.buffers[stream.current]);
    // Nothing drawn from this room is still to be read: no wait. While the
    // quads are recorded for a benchmark they are read back from the room.
    const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                              (recorded_ ? GL_MAP_READ_BIT : GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    void* mapped =
        gl_.MapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(room.offset), static_cast<GLsizeiptr>(bytes), access);
    stream.mapped = mapped != nullptr;
    if (mapped) {
        stream.memory = static_cast<uint8_t*>(mapped);
    } else {
        if (!mapFailed_) {
            mapFailed_ = true;
            LogLine("Vertex buffer not mapped (GL error %u): vertices are copied instead", gl_.GetError());
        }
        stream.staged = true;
        stream.memory = Staging(stream);
    }
    return stream.memory;
}

GLint GlRenderer::CloseStream(size_t bytes)
{
    Stream* stream = writing_;
    if (!stream)
        return 0;
    writing_ = nullptr;
    stream->drawn = stream->current;
    if (stream->mapped) {
        BindArrayBuffer(stream->buffers[stream->current]);
        if (bytes > 0)
            gl_.FlushMappedBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes));
        if (!gl_.UnmapBuffer(GL_ARRAY_BUFFER))
            stream->ring.Restart();  // the storage was lost: fresh storage next time
    } else if (stream->staged && bytes > 0) {
        BindArrayBuffer(stream->buffers[stream->current]);
        gl_.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(stream->offset), static_cast<GLsizeiptr>(bytes),
                          stream->memory);
    }
    stream->memory = nullptr;
    stream->mapped = stream->staged = false;
    stream->ring.Commit(bytes);
    return static_cast<GLint>(stream->offset / stream->stride);
}

EngineVertex* GlRenderer::QuadRoom(int count)
{
    if (static_cast<size_t>(vertexCount_ + count) * sizeof(EngineVertex) > quadStream_.room) {
        // The batch fills its room: it is drawn, and the next ones have
        // more room where the stream can grow.
        Flush();
        GrowStream(quadStream_, 2 * quadStream_.room);
    }
    if (writing_ != &quadStream_ || vertexCount_ == 0)
        OpenStream(quadStream_, quadStream_.room);
    EngineVertex* v = reinterpret_cast<EngineVertex*>(quadStream_.memory) + vertexCount_;
    vertexCount_ += count;
    return v;
}

namespace {

// The state variants drawn while warming, for each framebuffer kind (the
// window, a render target): quads and point sprites with each blend and
// each kind of texture, and lines (drawn with the alpha blend only).
constexpr int kWarmBlends = 2;
constexpr int kWarmTextures = 5;
constexpr int kWarmPerFramebuffer = 2 * kWarmBlends * kWarmTextures + 1;
constexpr int kWarmSteps = 2 * kWarmPerFramebuffer;
// The variants (by their place in the order above) that a first frame of
// the screen draws: quads blended by their alpha on the window, from an
// atlas page (sides that are powers of two) and from a picture of its own
// (sides that are not). They are warmed first.
constexpr int kFirstFrameVariants[] = {1, 4};
static_assert(std::size(kFirstFrameVariants) == GlRenderer::kFirstFrameWarmSteps);

// The variant a warming step draws: the first frame's, then the others in
// their order.
int WarmVariant(int step)
{
    if (step < GlRenderer::kFirstFrameWarmSteps)
        return kFirstFrameVariants[step];
    int rest = step - GlRenderer::kFirstFrameWarmSteps;
    for (int variant = 0;; ++variant) {
        if (std::find(std::begin(kFirstFrameVariants), std::end(kFirstFrameVariants), variant) !=
            std::end(kFirstFrameVariants))
            continue;
        if (rest-- == 0)
            return variant;
    }
}

}  // namespace

bool GlRenderer::WarmStep()
{
    if (!ready_ || inScene_ || warmStep_ >= kWarmSteps)
        return false;
    if (warmStep_ == 0) {
        // The textures whose kinds the sampling code tells apart: the white
        // one (nearest, repeating), and linear ones clamped to their edges
        // with sides that are powers of two or not (an atlas page's, a
        // texture's or a render target's own).
        const std::vector<uint32_t> clear(16, 0);
        const int sides[4][2] = {{4, 4}, {3, 4}, {4, 3}, {3, 3}};
        for (int i = 0; i < 4; ++i)
            warmTextures_[i] = NewGlTexture(sides[i][0], sides[i][1], clear.data());
        warmTarget_ = Framebuffer{};
        const GLuint colour = NewGlTexture(4, 4, nullptr);
        if (!MakeFramebuffer(warmTarget_, colour, 4, 4)) {
            ForgetTexture(colour);
            gl_.DeleteTextures(1, &colour);
            warmTarget_ = Framebuffer{};
        }
    }
    const int step = WarmVariant(warmStep_++);
    const Framebuffer* fb = step < kWarmPerFramebuffer ? &window_ : (warmTarget_.fbo ? &warmTarget_ : nullptr);
    const int kind = step % kWarmPerFramebuffer;
    if (fb) {
        const bool lines = kind == kWarmPerFramebuffer - 1;
        const bool points = !lines && kind >= kWarmBlends * kWarmTextures;
        const int variant = lines ? 0 : kind % (kWarmBlends * kWarmTextures);
        const int blend = lines || variant / kWarmTextures == 0 ? BLEND_ALPHABLEND : BLEND_ALPHAADD;
        const int texture = variant % kWarmTextures;
        const GLuint glTexture = texture == 0 ? white_ : warmTextures_[texture - 1];
        if (!points || EnsurePointProgram())
            WarmDraw(fb, lines ? Prim::Lines : points ? Prim::Points : Prim::Quads, blend, glTexture);
    }
    if (warmStep_ >= kWarmSteps) {
        for (GLuint& id : warmTextures_) {
            ForgetTexture(id);
            gl_.DeleteTextures(1, &id);
            id = 0;
        }
        if (warmTarget_.fbo) {
            gl_.DeleteFramebuffers(1, &warmTarget_.fbo);
            ForgetTexture(warmTarget_.colour);
            gl_.DeleteTextures(1, &warmTarget_.colour);
        }
        warmTarget_ = Framebuffer{};
    }
    return warmStep_ < kWarmSteps;
}

void GlRenderer::WarmDraw(const Framebuffer* fb, Prim prim, int blend, GLuint glTexture)
{
    // Every vertex is transparent black: under each blend function here the
    // framebuffer keeps its colour and alpha (see Transparent), so the draw
    // changes no pixel of the window or of the target. One pixel of
    // viewport keeps the rasterising to a fragment or two.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fb->fbo);
    gl_.Viewport(0, 0, 1, 1);
    const float savedXform[4] = {xform_[0], xform_[1], xform_[2], xform_[3]};
    const float savedXlate[2] = {xlate_[0], xlate_[1]};
    xform_[0] = xform_[3] = 1;
    xform_[1] = xform_[2] = xlate_[0] = xlate_[1] = 0;
    const auto w = static_cast<float>(fb->width), h = static_cast<float>(fb->height);
    if (prim == Prim::Points) {
        const EnginePointVertex point{w / 2, h / 2, 1, 0};
        std::memcpy(OpenStream(pointStream_, sizeof point), &point, sizeof point);
        const GLint first = CloseStream(sizeof point);
        ApplyDrawState(fb, Clip{}, pointProgram_, blend, glTexture);
        BindVertices(pointStream_.arrays[pointStream_.drawn], pointStream_.buffers[pointStream_.drawn]);
        gl_.DrawArrays(GL_POINTS, first, 1);
    } else {
        const EngineVertex quad[4] = {
            {0, 0, 0, 0, 0, 0}, {w, 0, 0, 0, 1, 0}, {w, h, 0, 0, 1, 1}, {0, h, 0, 0, 0, 1}};
        const int count = prim == Prim::Lines ? 2 : 4;
        std::memcpy(OpenStream(quadStream_, sizeof quad), quad, count * sizeof(EngineVertex));
        const GLint first = CloseStream(count * sizeof(EngineVertex));
        ApplyDrawState(fb, Clip{}, quadProgram_, blend, glTexture);
        BindVertices(quadStream_.arrays[quadStream_.drawn], quadStream_.buffers[quadStream_.drawn]);
        if (prim == Prim::Lines)
            gl_.DrawArrays(GL_LINES, first, 2);
        else
            gl_.DrawRangeElementsBaseVertex(GL_TRIANGLES, 0, 3, 6, GL_UNSIGNED_SHORT, nullptr, first);
    }
    std::copy(savedXform, savedXform + 4, xform_);
    std::copy(savedXlate, savedXlate + 2, xlate_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::RecordBatch()
{
    if (prim_ != Prim::Quads || CurrentFramebuffer() != &window_) {
        ++recorded_->otherDraws;
        return;
    }
    RecordedDraw draw;
    draw.texture = batchGlTexture_;
    draw.alphaBlend = (batchBlend_ & BLEND_ALPHABLEND) != 0;
    draw.firstQuad = static_cast<int>(recorded_->vertices.size() / 4);
    draw.quads = vertexCount_ / 4;
    if (batchPage_ >= 0) {
        const AtlasPage& page = pages_[static_cast<size_t>(batchPage_)];
        draw.textureWidth = page.glWidth;
        draw.textureHeight = page.glHeight;
    } else if (batchGlTexture_ == white_) {
        draw.textureWidth = draw.textureHeight = 1;
    } else {
        for (const auto& [handle, t] : textures_)
            if (t.id == batchGlTexture_) {
                draw.textureWidth = t.width;
                draw.textureHeight = t.height;
                break;
            }
    }
    for (int i = 0; i < draw.quads * 4; ++i) {
        const EngineVertex& queued = reinterpret_cast<const EngineVertex*>(quadStream_.memory)[i];
        EngineVertex v = queued;
        v.x = xform_[0] * queued.x + xform_[1] * queued.y + xlate_[0];
        v.y = xform_[2] * queued.x + xform_[3] * queued.y + xlate_[1];
        recorded_->vertices.push_back(v);
    }
    recorded_->draws.push_back(draw);
}

void GlRenderer::BindVertices(GLuint vertexArray, GLuint buffer)
{
    if (state_.vertexArray != vertexArray) {
        gl_.BindVertexArray(vertexArray);
        state_.vertexArray = vertexArray;
    }
    BindArrayBuffer(buffer);
}

void GlRenderer::BindArrayBuffer(GLuint buffer)
{
    if (state_.arrayBuffer != buffer) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, buffer);
        state_.arrayBuffer = buffer;
    }
}

void GlRenderer::SetBatchState(Prim prim, GLuint glTexture, int page, int blend)
{
    if (batchOpen_) {
        // Drawing while a batch's memory is handed out drops that batch.
        LogLine("Drawing while a batch is open: the batch is dropped");
        batchOpen_ = false;
        vertexCount_ = 0;
    }
    if (prim != prim_ || glTexture != batchGlTexture_ || blend != batchBlend_) {
        Flush();
        prim_ = prim;
        batchGlTexture_ = glTexture;
        batchPage_ = page;
        batchBlend_ = blend;
    }
}

bool GlRenderer::BeginScene(EngTarget target, int windowW, int windowH)
{
    if (!ready_)
        return false;
    if (inScene_) {
        LogLine("Gfx_BeginScene: a scene is already begun");
        return false;
    }
    if (target != 0) {
        if (targets_.find(target) == targets_.end()) {
            LogLine("Gfx_BeginScene: unknown render target %u", target);
            return false;
        }
    } else {
        // Straight into the window, scaled into its letterbox when its
        // drawable differs from the virtual screen.
        if (windowW <= 0 || windowH <= 0) {
            windowW = screenW_;
            windowH = screenH_;
        }
        windowW_ = windowW;
        windowH_ = windowH;
        letterbox_ = Letterbox(windowW, windowH, screenW_, screenH_);
        screenScaled_ = windowW != screenW_ || windowH != screenH_;
        screenInWindow_ = true;
        windowSwapped_ = false;
    }
    sceneTarget_ = target;
    inScene_ = true;
    prim_ = Prim::None;
    vertexCount_ = 0;
    batchOpen_ = false;
    clip_ = Clip{};
    batchClip_ = Clip{};
    SetTransform(0, 0, 0, 0, 0, 1, 1);
    BindSceneFramebuffer();
    // The whole framebuffer is cleared, the window's bars included. The
    // screen starts opaque black; a target starts fully transparent.
    DisableScissor();
    if (target == 0)
        gl_.ClearColor(0, 0, 0, 1);
    else
        gl_.ClearColor(0, 0, 0, 0);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool GlRenderer::EndScene()
{
    if (!inScene_)
        return false;
    if (batchOpen_) {
        LogLine("Gfx_EndScene: an open batch is dropped");
        batchOpen_ = false;
        vertexCount_ = 0;
    }
    Flush();
    inScene_ = false;
    prim_ = Prim::None;
    // The window's framebuffer is bound again after a target's scene (a
    // scene keeps its own bound throughout).
    if (sceneTarget_ != 0)
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return sceneTarget_ == 0;
}

void GlRenderer::Clear(uint32_t argb)
{
    if (!inScene_)
        return;
    SetBatchState(Prim::None, 0, -1, BLEND_DEFAULT);
    Flush();
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    gl_.ClearColor(channel(16), channel(8), channel(0), channel(24));
    UseScissor(CurrentFramebuffer(), clip_);
    gl_.Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z)
{
    if (!inScene_)
        return;
    SetBatchState(Prim::Lines, white_, -1, BatchBlend(BLEND_DEFAULT));
    ClipBatch(nullptr);
    // Pixel centres, so that a horizontal line at y covers row y.
    static_cast<void>(z);
    const float colorAdd = ColorAddFlag(BLEND_DEFAULT);
    const EngineVertex line[2] = {{x1 + 0.5f, y1 + 0.5f, colorAdd, color, 0, 0},
                                  {x2 + 0.5f, y2 + 0.5f, colorAdd, color, 0, 0}};
    std::memcpy(QuadRoom(2), line, sizeof line);
}

GlRenderer::Bounds GlRenderer::BoundsOf(const EngineQuad& quad) const
{
    Bounds b{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const EngineVertex& v = quad.v[i];
        const float x = xform_[0] * v.x + xform_[1] * v.y + xlate_[0];
        const float y = xform_[2] * v.x + xform_[3] * v.y + xlate_[1];
        b.minX = i == 0 ? x : std::min(b.minX, x);
        b.maxX = i == 0 ? x : std::max(b.maxX, x);
        b.minY = i == 0 ? y : std::min(b.minY, y);
        b.maxY = i == 0 ? y : std::max(b.maxY, y);
    }
    return b;
}

GlRenderer::VisibleArea GlRenderer::AreaInView() const
{
    VisibleArea area;
    const Framebuffer* fb = CurrentFramebuffer();
    if (!fb)
        return area;
    area.known = true;
    area.left = static_cast<float>(clip_.on ? clip_.x : 0);
    area.top = static_cast<float>(clip_.on ? clip_.y : 0);
    area.right = clip_.on ? static_cast<float>(clip_.x) + static_cast<float>(clip_.w) : static_cast<float>(fb->width);
    area.bottom = clip_.on ? static_cast<float>(clip_.y) + static_cast<float>(clip_.h) : static_cast<float>(fb->height);
    return area;
}

bool GlRenderer::UncutByEither(const Bounds& b) const
{
    const Framebuffer* fb = CurrentFramebuffer();
    if (!fb)
        return false;
    // A scissor keeps the pixels whose centres lie inside it, and so does a
    // quad: one inside the scissor loses no pixel to it. In a scaled frame
    // the scissor's edges round to whole window pixels; a window pixel of
    // margin keeps the rounding from cutting a quad that touches an edge.
    float margin = 0;
    if (fb == &window_ && screenScaled_ && letterbox_.w > 0 && letterbox_.h > 0)
        margin = std::max(static_cast<float>(screenW_) / static_cast<float>(letterbox_.w),
                          static_cast<float>(screenH_) / static_cast<float>(letterbox_.h));
    auto inside = [&](const Clip& c) {
        const float left = static_cast<float>(c.on ? c.x : 0) + margin;
        const float top = static_cast<float>(c.on ? c.y : 0) + margin;
        const float right = static_cast<float>(c.on ? c.x + c.w : fb->width) - margin;
        const float bottom = static_cast<float>(c.on ? c.y + c.h : fb->height) - margin;
        // False for a NaN.
        return b.minX >= left && b.maxX <= right && b.minY >= top && b.maxY <= bottom;
    };
    return inside(clip_) && inside(batchClip_);
}

void GlRenderer::ClipBatch(const Bounds* bounds)
{
    if (vertexCount_ > 0 && !(clip_ == batchClip_) && !(bounds && UncutByEither(*bounds)))
        Flush();
    if (vertexCount_ == 0)
        batchClip_ = clip_;
}

void GlRenderer::RenderQuad(const EngineQuad& quad)
{
    RenderQuads(&quad, 1);
}

void GlRenderer::RenderQuads(const EngineQuad* quads, size_t count)
{
    if (!inScene_)
        return;
    // Nothing a run of quads does changes the clip, the transform or the
    // framebuffer: the area they are culled against is worked out once.
    const VisibleArea area = AreaInView();
    // What the texture of the quad before was found to be: the next quad
    // with the same handle reuses it. Nothing in the run moves a texture
    // or gives it another GL texture (that happens only as textures are
    // made, freed or drawn as point sprites), so the copy stays true.
    EngTexture lastHandle = 0;
    bool looked = false;
    bool found = false;
    CachedTexture drawn;
    for (size_t q = 0; q < count; ++q) {
        const EngineQuad& quad = quads[q];
        if (q + kQuadsAhead < count) {
            // The quads and their textures' cache entries were last
            // written on another thread or long ago: asked for ahead, so
            // that their loads overlap this quad's work.
            const EngineQuad& ahead = quads[q + kQuadsAhead];
            __builtin_prefetch(&ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead) + sizeof ahead - 1);
            __builtin_prefetch(&textureCache_[quads[q + kQuadsAhead / 2].tex % kTextureCacheSize]);
        }
        if (Transparent(quad))
            continue;
        const Bounds bounds = BoundsOf(quad);
        if (area.Outside(bounds))
            continue;
        ++quadsQueued_;
        const int blend = BatchBlend(quad.blend);
        const float colorAdd = ColorAddFlag(quad.blend);
        // The final vertices are written once, straight into the stream.
        if (quad.tex == 0 && !batchOpen_ && prim_ == Prim::Quads && batchPage_ >= 0 && batchBlend_ == blend) {
            // A plain white quad joins the page's batch, drawn from its
            // white corner.
            const AtlasPage& page = pages_[static_cast<size_t>(batchPage_)];
            const float whiteU = (kPageWhiteSide / 2.0f) / static_cast<float>(page.glWidth);
            const float whiteV = (kPageWhiteSide / 2.0f) / static_cast<float>(page.glHeight);
            ClipBatch(&bounds);
            EngineVertex* to = QuadRoom(4);
            for (int i = 0; i < 4; ++i)
                to[i] = EngineVertex{quad.v[i].x, quad.v[i].y, colorAdd, quad.v[i].col, whiteU, whiteV};
            continue;
        }
        if (!looked || quad.tex != lastHandle) {
            const CachedTexture* t = DrawnTexture(quad.tex);
            found = t != nullptr;
            drawn = found ? *t : CachedTexture{};
            lastHandle = quad.tex;
            looked = true;
        }
        SetBatchState(Prim::Quads, found ? drawn.id : white_, found ? drawn.page : -1, blend);
        ClipBatch(&bounds);
        EngineVertex* to = QuadRoom(4);
        if (found && drawn.page >= 0) {
            const UvMap& map = drawn.uv;
            for (int i = 0; i < 4; ++i)
                to[i] = EngineVertex{quad.v[i].x,
                                     quad.v[i].y,
                                     colorAdd,
                                     quad.v[i].col,
                                     quad.v[i].tx * map.scaleU + map.offsetU,
                                     quad.v[i].ty * map.scaleV + map.offsetV};
        } else {
            for (int i = 0; i < 4; ++i)
                to[i] = EngineVertex{quad.v[i].x, quad.v[i].y, colorAdd, quad.v[i].col, quad.v[i].tx, quad.v[i].ty};
        }
    }
}

void* GlRenderer::StartBatch(int primType, EngTexture tex, int blend, int* maxPrim)
{
    if (maxPrim)
        *maxPrim = 0;
    if (!inScene_)
        return nullptr;
    Prim prim;
    int capacity;
    void* memory;
    if (primType == ENG_PRIM_QUADS) {
        prim = Prim::Quads;
        capacity = kMaxBatchQuads;
        memory = Staging(quadStream_);
    } else if (primType == ENG_PRIM_POINTSPRITES) {
        prim = Prim::Points;
        capacity = kMaxBatchPoints;
        memory = Staging(pointStream_);
    } else {
        LogLine("Gfx_StartBatch: unknown primitive type %d", primType);
        return nullptr;
    }
    SetBatchState(Prim::None, 0, -1, BLEND_DEFAULT);
    Flush();
    const CachedTexture* cached = DrawnTexture(tex);
    Texture* t = cached ? cached->texture : nullptr;
    // Point sprites cover their whole texture: it cannot share a page.
    if (t && t->page >= 0 && prim == Prim::Points && !MoveToOwnTexture(*t)) {
        LogLine("Gfx_StartBatch: texture %u cannot be drawn as point sprites", tex);
        t = nullptr;
    }
    prim_ = prim;
    batchGlTexture_ = t ? t->id : white_;
    batchPage_ = t ? t->page : -1;
    batchUv_ = t ? UvMapOf(*t) : UvMap{};
    batchBlend_ = prim == Prim::Quads ? BatchBlend(blend) : blend;
    batchColorAdd_ = ColorAddFlag(blend);
    batchOpen_ = true;
    if (maxPrim)
        *maxPrim = capacity;
    return memory;
}

void GlRenderer::FinishBatch(int nprim)
{
    FinishBatchFrom(Staging(prim_ == Prim::Points ? pointStream_ : quadStream_), nprim);
}

void GlRenderer::FinishBatchFrom(const void* data, int nprim)
{
    if (!batchOpen_)
        return;
    batchOpen_ = false;
    const bool points = prim_ == Prim::Points;
    nprim = std::clamp(nprim, 0, points ? kMaxBatchPoints : kMaxBatchQuads);
    ClipBatch(nullptr);
    if (nprim > 0 && data) {
        // The stream grows to hold the batch; one whose buffers could not
        // be made larger draws as much of it as they hold.
        if (points) {
            uint8_t* to = OpenStream(pointStream_, static_cast<size_t>(nprim) * sizeof(EnginePointVertex));
            nprim = std::min(nprim, static_cast<int>(pointStream_.room / sizeof(EnginePointVertex)));
            const size_t bytes = static_cast<size_t>(nprim) * sizeof(EnginePointVertex);
            // (The same memory when the stream's staging copy is the
            // caller's.)
            std::memmove(to, data, bytes);
            vertexCount_ = nprim;
        } else {
            // The caller's coordinates span the texture: onto its page, and
            // the batch's colour mode on every vertex.
            auto* to = reinterpret_cast<EngineVertex*>(
                OpenStream(quadStream_, static_cast<size_t>(nprim) * 4 * sizeof(EngineVertex)));
            nprim = std::min(nprim, static_cast<int>(quadStream_.room / (4 * sizeof(EngineVertex))));
            const int count = nprim * 4;
            const auto* from = static_cast<const EngineVertex*>(data);
            for (int i = 0; i < count; ++i) {
                EngineVertex v = from[i];
                if (!batchUv_.identity) {
                    v.tx = v.tx * batchUv_.scaleU + batchUv_.offsetU;
                    v.ty = v.ty * batchUv_.scaleV + batchUv_.offsetV;
                }
                v.z = batchColorAdd_;
                to[i] = v;
            }
            vertexCount_ = count;
        }
    }
    batchUv_ = UvMap{};
    Flush();
}

void GlRenderer::SetClipping(int x, int y, int w, int h)
{
    if (!inScene_)
        return;
    // The batch goes on under the new clip: ClipBatch draws it first only
    // when a quad needs that. A batch whose memory is handed out is dropped,
    // as any drawing call drops it.
    if (batchOpen_)
        SetBatchState(Prim::None, 0, -1, BLEND_DEFAULT);
    const Framebuffer* fb = CurrentFramebuffer();
    if ((x == 0 && y == 0 && w == 0 && h == 0) || !fb) {
        clip_ = Clip{};
        return;
    }
    // Clamp in 64 bits: the rectangle may reach far outside the picture.
    long long x0 = std::clamp<long long>(x, 0, fb->width);
    long long y0 = std::clamp<long long>(y, 0, fb->height);
    long long x1 = std::clamp<long long>(static_cast<long long>(x) + std::max(w, 0), 0, fb->width);
    long long y1 = std::clamp<long long>(static_cast<long long>(y) + std::max(h, 0), 0, fb->height);
    clip_.on = true;
    clip_.x = static_cast<int>(x0);
    clip_.y = static_cast<int>(y0);
    clip_.w = static_cast<int>(std::max(x1 - x0, 0LL));
    clip_.h = static_cast<int>(std::max(y1 - y0, 0LL));
}

void GlRenderer::SetTransform(float x, float y, float dx, float dy, float rot, float hscale, float vscale)
{
    if (inScene_) {
        SetBatchState(Prim::None, 0, -1, BLEND_DEFAULT);
        Flush();
    }
    // All zeros is the identity; a zero vertical scale follows the horizontal.
    if (hscale == 0 && vscale == 0) {
        hscale = vscale = 1;
    } else if (vscale == 0) {
        vscale = hscale;
    }
    // p' = R(rot) * S(hscale, vscale) * (p - (x, y)) + (x + dx, y + dy)
    float c = std::cos(rot), s = std::sin(rot);
    float m00 = c * hscale, m01 = -s * vscale, m10 = s * hscale, m11 = c * vscale;
    xform_[0] = m00;
    xform_[1] = m01;
    xform_[2] = m10;
    xform_[3] = m11;
    xlate_[0] = x + dx - (m00 * x + m01 * y);
    xlate_[1] = y + dy - (m10 * x + m11 * y);
}

void GlRenderer::Swapped()
{
    if (screenInWindow_ && !inScene_)
        windowSwapped_ = true;
    if (ready_) {
        GlSync sync(gl_);
        fences_.FramePresented(sync);
    }
}

void GlRenderer::FinishGl()
{
    if (ready_)
        gl_.Finish();
}

bool GlRenderer::ReadWindowRows(int left, int top, int width, int height, int windowH, std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> raw(static_cast<size_t>(width) * height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // After a swap the last frame drawn into the window is the front buffer
    // (a single-buffered window has only the one).
    const bool front = screenInWindow_ && windowSwapped_ && doubleBuffered_;
    if (front)
        gl_.ReadBuffer(GL_FRONT);
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl_.ReadPixels(left, windowH - top - height, width, height, GL_BGRA, GL_UNSIGNED_BYTE, raw.data());
    if (front)
        gl_.ReadBuffer(GL_BACK);
    pixels.resize(raw.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], &raw[static_cast<size_t>(height - 1 - y) * width],
                    static_cast<size_t>(width) * 4);
    return gl_.GetError() == GL_NO_ERROR;
}

bool GlRenderer::ReadScreen(std::vector<uint32_t>& pixels)
{
    if (!ready_)
        return false;
    if (inScene_ && sceneTarget_ == 0)
        Flush();
    bool ok = true;
    if (!screenInWindow_) {
        // Before the first frame the screen is transparent black.
        pixels.assign(static_cast<size_t>(screenW_) * screenH_, 0);
    } else if (!screenScaled_) {
        ok = ReadWindowRows(0, 0, screenW_, screenH_, screenH_, pixels);
    } else {
        std::vector<uint32_t> shown;
        ok = ReadWindowRows(letterbox_.x, letterbox_.y, letterbox_.w, letterbox_.h, windowH_, shown);
        Resample(shown, letterbox_.w, letterbox_.h, screenW_, screenH_, pixels);
    }
    if (inScene_)
        BindSceneFramebuffer();
    else
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool GlRenderer::ReadWindow(int width, int height, std::vector<uint32_t>& pixels)
{
    if (!ready_ || width <= 0 || height <= 0)
        return false;
    return ReadWindowRows(0, 0, width, height, height, pixels);
}

EngTarget GlRenderer::CreateTarget(int width, int height)
{
    if (!ready_)
        return 0;
    EngTexture tex = CreateTexture(width, height, nullptr, true);
    if (!tex)
        return 0;
    Framebuffer fb;
    if (!MakeFramebuffer(fb, textures_[tex].id, width, height)) {
        LogLine("Target_Create: framebuffer of %dx%d incomplete", width, height);
        FreeTexture(tex);
        return 0;
    }
    EngTarget id = nextTarget_++;
    fb.texture = tex;
    textures_[tex].target = id;
    textures_[tex].defined = true;  // the framebuffer's set-up cleared it
    targets_.emplace(id, fb);
    // Setting up the framebuffer bound it and set its viewport: a scene in
    // progress goes on drawing where it was.
    if (inScene_)
        BindSceneFramebuffer();
    return id;
}

void GlRenderer::FreeTarget(EngTarget target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        if (target != 0)
            LogLine("Target_Free: unknown render target %u", target);
        return;
    }
    if (inScene_ && sceneTarget_ == target) {
        LogLine("Target_Free: the target's scene is ended first");
        EndScene();
    }
    FlushIfUses(it->second.texture);
    gl_.DeleteFramebuffers(1, &it->second.fbo);
    EngTexture tex = it->second.texture;
    targets_.erase(it);
    ForgetCachedTexture(tex);
    if (auto t = textures_.find(tex); t != textures_.end()) {
        ForgetTexture(t->second.id);
        gl_.DeleteTextures(1, &t->second.id);
        textureBytes_ -= TextureBytes(t->second.width, t->second.height);
        textures_.erase(t);
    }
}

EngTexture GlRenderer::TargetTexture(EngTarget target)
{
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        if (target != 0)
            LogLine("Target_GetTexture: unknown render target %u", target);
        return 0;
    }
    return it->second.texture;
}

EngTexture GlRenderer::CreateTexture(int width, int height, const uint32_t* pixels, bool ownTexture)
{
    if (!ready_) {
        LogLine("Texture_Create: the engine is not initiated");
        return 0;
    }
    const EngTexture id = ReserveTexture(width, height);
    if (id == 0 || !CreateReserved(id, width, height, pixels, ownTexture))
        return 0;
    return id;
}

EngTexture GlRenderer::ReserveTexture(int width, int height)
{
    if (!TextureFits(width, height)) {
        LogLine("Texture_Create: size %dx%d refused (largest side %d, %llu MiB a texture, %llu of %llu MiB in use)",
                width, height, knownMaxSide_.load(), static_cast<unsigned long long>(kMaxTextureBytes >> 20),
                static_cast<unsigned long long>(textureBytes_.load() >> 20),
                static_cast<unsigned long long>(ENG_TEXTURE_BUDGET_BYTES >> 20));
        return 0;
    }
    // The bytes count from now on, so that creations still to be made
    // keep within the budget together.
    textureBytes_ += TextureBytes(width, height);
    return nextTexture_.fetch_add(1, std::memory_order_relaxed);
}

bool GlRenderer::CreateReserved(EngTexture tex, int width, int height, const uint32_t* pixels, bool ownTexture)
{
    if (!ready_ || tex == 0 || width <= 0 || height <= 0 || textures_.count(tex) != 0) {
        LogLine("Texture_Create: texture %u can't be made here", tex);
        return false;
    }
    Texture t;
    t.width = width;
    t.height = height;
    // Without pixels the GL only reserves the storage: the texture is
    // mostly written whole at once (a decoded image through a lock), so
    // its transparent black is set only when it is needed (Define).
    t.defined = pixels != nullptr;
    if (!ownTexture && width <= kAtlasMaxSide && height <= kAtlasMaxSide && PlaceOnPage(t)) {
        if (pixels)
            Upload(t, pixels, width, 0, 0, width, height);
    } else {
        t.id = NewGlTexture(width, height, pixels);
    }
    if (gl_.GetError() != GL_NO_ERROR) {
        LogLine("Texture_Create: OpenGL refused a %dx%d texture", width, height);
        if (t.page >= 0) {
            ReleasePlace(t);
        } else {
            ForgetTexture(t.id);
            gl_.DeleteTextures(1, &t.id);
        }
        textureBytes_ -= TextureBytes(width, height);
        return false;
    }
    textures_.emplace(tex, std::move(t));
    return true;
}

void GlRenderer::CreateReservedAll(const std::vector<Reserved>& textures)
{
    if (ready_ && textures.size() > 1) {
        // The textures placed in turn on a copy of the pages, only to learn
        // how far each page's places will reach; the placing is the same
        // when they are made, so the pages end at the same sizes as when
        // grown texture by texture.
        const std::vector<AtlasPage> pages = pages_;
        planning_ = true;
        for (const Reserved& r : textures) {
            if (r.width <= 0 || r.height <= 0 || r.width > kAtlasMaxSide || r.height > kAtlasMaxSide)
                continue;
            Texture t;
            t.width = r.width;
            t.height = r.height;
            PlaceOnPage(t);
        }
        planning_ = false;
        pages_ = pages;
    }
    for (const Reserved& r : textures)
        CreateReserved(r.tex, r.width, r.height, r.pixels);
    plannedCover_.clear();
}

uint64_t GlRenderer::GlHeldTextureBytes() const
{
    uint64_t bytes = 0;
    for (const AtlasPage& page : pages_)
        if (page.id)
            bytes += TextureBytes(page.glWidth, page.glHeight);
    for (const auto& [handle, t] : textures_)
        if (t.page < 0)
            bytes += TextureBytes(t.width, t.height);
    return bytes;
}

bool GlRenderer::TextureFits(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return false;
    const int side = knownMaxSide_.load();
    if (side > 0 && (width > side || height > side))
        return false;
    const uint64_t bytes = TextureBytes(width, height);
    return bytes <= kMaxTextureBytes && bytes <= ENG_TEXTURE_BUDGET_BYTES - std::min(ENG_TEXTURE_BUDGET_BYTES, textureBytes_.load());
}

void GlRenderer::FlushIfUses(EngTexture tex)
{
    if (!inScene_ || batchOpen_ || vertexCount_ == 0)
        return;
    auto it = textures_.find(tex);
    if (it != textures_.end() && it->second.id == batchGlTexture_)
        Flush();
}

void GlRenderer::FreeTexture(EngTexture tex)
{
    Texture* t = FindTexture(tex, "Texture_Free");
    if (!t)
        return;
    if (t->target != 0) {
        LogLine("Texture_Free: texture %u belongs to render target %u (use Target_Free)", tex, t->target);
        return;
    }
    FlushIfUses(tex);
    if (t->page >= 0) {
        ReleasePlace(*t);
    } else {
        ForgetTexture(t->id);
        gl_.DeleteTextures(1, &t->id);
    }
    ForgetCachedTexture(tex);
    textureBytes_ -= TextureBytes(t->width, t->height);
    textures_.erase(tex);
}

int GlRenderer::TextureWidth(EngTexture tex, bool)
{
    Texture* t = FindTexture(tex, "Texture_GetWidth");
    return t ? t->width : 0;
}

int GlRenderer::TextureHeight(EngTexture tex, bool)
{
    Texture* t = FindTexture(tex, "Texture_GetHeight");
    return t ? t->height : 0;
}

uint32_t* GlRenderer::LockTexture(EngTexture tex, bool readOnly, int left, int top, int width, int height)
{
    Texture* t = FindTexture(tex, "Texture_Lock");
    if (!t)
        return nullptr;
    if (t->locked) {
        LogLine("Texture_Lock: texture %u is already locked", tex);
        return nullptr;
    }
    if (width == 0 && height == 0 && left == 0 && top == 0) {
        width = t->width;
        height = t->height;
    }
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left > t->width - width || top > t->height - height) {
        LogLine("Texture_Lock: rectangle %d,%d %dx%d outside texture %u (%dx%d)", left, top, width, height, tex,
                t->width, t->height);
        return nullptr;
    }
    FlushIfUses(tex);
    if (inScene_ && t->target != 0 && t->target == sceneTarget_)
        Flush();
    // The buffer always holds the whole texture, so that the row stride is
    // the texture's width and the pointer addresses (left, top).
    // A texture without pixels yet reads as transparent black without
    // asking the GL.
    t->lockBuffer.assign(static_cast<size_t>(t->width) * t->height, 0);
    if (t->defined)
        ReadTexture(*t, t->lockBuffer.data());
    t->locked = true;
    t->lockReadOnly = readOnly;
    t->lockLeft = left;
    t->lockTop = top;
    t->lockWidth = width;
    t->lockHeight = height;
    return t->lockBuffer.data() + static_cast<size_t>(top) * t->width + left;
}

void GlRenderer::UnlockTexture(EngTexture tex)
{
    Texture* t = FindTexture(tex, "Texture_Unlock");
    if (!t)
        return;
    if (!t->locked) {
        LogLine("Texture_Unlock: texture %u is not locked", tex);
        return;
    }
    if (!t->lockReadOnly) {
        FlushIfUses(tex);
        if (!t->defined) {
            // The first write gives the GL the whole texture, the rest of
            // it still transparent black.
            Upload(*t, t->lockBuffer.data(), t->width, 0, 0, t->width, t->height);
            t->defined = true;
        } else {
            Upload(*t, t->lockBuffer.data() + static_cast<size_t>(t->lockTop) * t->width + t->lockLeft, t->width,
                   t->lockLeft, t->lockTop, t->lockWidth, t->lockHeight);
        }
    }
    t->locked = false;
    t->lockBuffer.clear();
    t->lockBuffer.shrink_to_fit();
}
