/*
 * Draws with SDL2 and an OpenGL 3.3 core context in three modes: one textured quad over the whole
 * window, many 32 x 32 pixel quads drawn either one call each or in one batch, and a replayed
 * frame of quads grouped into runs by texture and blend. Open must come first, because it creates
 * the window and context and loads the GL entry points that every other method calls through m_gl.
 * PrepareQuad sets up Frame, PrepareSmallQuads sets up the two small-quad frames, and PrepareFrame
 * sets up FrameReplay. The last two share one program, vertex array and buffers, which
 * PrepareQuadBuffers builds from m_quadVertices. Close releases every GL object and the SDL state,
 * and the destructor calls it.
 */
#include "PlainGlWindow.h"

#include <cstddef>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>

namespace {

// Positions arrive already in clip space, so the full-window quad needs no uniform other than the
// sampler.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    gl_Position = vec4(aPos, 0.0, 1.0);
    vUv = aUv;
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv);
}
)";

// The small quads: pixel positions into clip space, colour times texture,
// or added to it where z is 1 (the same picture as the engine's quads).
const char* kQuadsVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aCol;
layout(location = 2) in vec2 aUv;
uniform vec2 uSize;
out vec4 vCol;
out vec2 vUv;
flat out float vColorAdd;
void main() {
    gl_Position = vec4(aPos.x * 2.0 / uSize.x - 1.0, 1.0 - aPos.y * 2.0 / uSize.y, 0.0, 1.0);
    vCol = aCol.bgra;
    vUv = aUv;
    vColorAdd = aPos.z;
}
)";

// z arrives as a flat float, so the add case is picked by z > 0.5. In that case the sum is clamped
// to 1 per channel, and alpha is still multiplied.
const char* kQuadsFragment = R"(#version 330 core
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

}  // namespace

PlainGlWindow::~PlainGlWindow()
{
    // Close checks every handle before releasing it, so destroying a window that was never opened
    // or already closed does nothing harmful.
    Close();
}

bool PlainGlWindow::Open(int width, int height)
{
    // m_videoStarted makes Close quit the video subsystem only when this call started it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    m_videoStarted = true;
    // These attributes take effect only if they are set before the window and context are created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL);
    // On a failed step, whatever was already made stays until Close releases it.
    if (!m_window)
        return false;
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return false;
    SDL_GL_MakeCurrent(m_window, m_context);
    // Swap interval 0 turns off vsync, so a swap does not wait for the display and frame times
    // measure the work.
    SDL_GL_SetSwapInterval(0);
    m_width = width;
    m_height = height;
    return m_gl.Load(nullptr);
}

GLuint PlainGlWindow::Link(const char* vertex, const char* fragment)
{
    // Compile status is not read; a failed compile shows up as a failed link below.
    auto compile = [this](GLenum type, const char* source) {
        GLuint shader = m_gl.CreateShader(type);
        m_gl.ShaderSource(shader, 1, &source, nullptr);
        m_gl.CompileShader(shader);
        return shader;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint program = m_gl.CreateProgram();
    m_gl.AttachShader(program, vs);
    m_gl.AttachShader(program, fs);
    m_gl.LinkProgram(program);
    // Deleting the shaders once they are attached only marks them; the program keeps using them.
    m_gl.DeleteShader(vs);
    m_gl.DeleteShader(fs);
    GLint linked = 0;
    m_gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    // Callers treat a returned 0 as failure.
    if (!linked) {
        m_gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint PlainGlWindow::Checker(uint32_t a, uint32_t b, int width, int height)
{
    // ((x ^ y) & 4) flips every 4 texels, which gives 4 x 4 squares. For example, x=5, y=1 gives
    // 4, so colour a; x=1, y=1 gives 0, so colour b.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                ((x ^ y) & 4) ? a : b;
    GLuint texture = 0;
    m_gl.GenTextures(1, &texture);
    m_gl.BindTexture(GL_TEXTURE_2D, texture);
    // Each uint32 is uploaded as four bytes in memory order, read as BGRA.
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

bool PlainGlWindow::PrepareQuad()
{
    m_program = Link(kVertex, kFragment);
    if (!m_program)
        return false;

    // Two triangles over the whole window: x, y, u, v.
    const float vertices[] = {-1, 1, 0, 0, 1, 1, 1, 0, 1, -1, 1, 1, -1, 1, 0, 0, 1, -1, 1, 1, -1, -1, 0, 1};
    m_gl.GenVertexArrays(1, &m_vao);
    m_gl.BindVertexArray(m_vao);
    m_gl.GenBuffers(1, &m_vbo);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    m_gl.BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    m_gl.EnableVertexAttribArray(0);
    // The stride is 4 floats per vertex: the position at offset 0 and the texture coordinate at 2
    // floats.
    m_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    m_gl.EnableVertexAttribArray(1);
    m_gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));

    m_texture = Checker(0xC0FF8040u, 0x8040C0FFu);
    m_gl.UseProgram(m_program);
    m_gl.Uniform1i(m_gl.GetUniformLocation(m_program, "uTex"), 0);
    m_gl.Enable(GL_BLEND);
    // Colour is blended by source alpha; destination alpha gains the source alpha.
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.Viewport(0, 0, m_width, m_height);
    // Any GL error raised during setup makes preparation fail.
    return m_gl.GetError() == GL_NO_ERROR;
}

void PlainGlWindow::Frame()
{
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    // Without a linked program the frame only clears and swaps.
    if (m_program)
        m_gl.DrawArrays(GL_TRIANGLES, 0, 6);
    SDL_GL_SwapWindow(m_window);
}

bool PlainGlWindow::PrepareSmallQuads(const float* xy, int count, int textureWidth, int textureHeight)
{
    // Each quad samples the first 32 x 32 texels, so smaller textures are refused. For example,
    // textureWidth 128 gives maxU 0.25.
    if (count <= 0 || textureWidth < 32 || textureHeight < 32)
        return false;
    const float maxU = 32.0f / static_cast<float>(textureWidth), maxV = 32.0f / static_cast<float>(textureHeight);
    const float u[4] = {0, maxU, maxU, 0}, v[4] = {0, 0, maxV, maxV};
    m_quadVertices.clear();
    for (int i = 0; i < count; ++i) {
        const float x = xy[2 * i], y = xy[2 * i + 1];
        // Corners run top-left, top-right, bottom-right, bottom-left, which matches the index
        // pattern 0,1,2 / 0,2,3.
        const float cx[4] = {x, x + 32, x + 32, x}, cy[4] = {y, y, y + 32, y + 32};
        for (int c = 0; c < 4; ++c)
            m_quadVertices.push_back({cx[c], cy[c], 0.0f, 0xFFFFFFFFu, u[c], v[c]});
    }
    // m_quadVertices must be filled first, since PrepareQuadBuffers sizes the vertex buffer from
    // it.
    if (!PrepareQuadBuffers(count))
        return false;
    m_quadTextures[0] = Checker(0xC0FF8040u, 0x8040C0FFu, textureWidth, textureHeight);
    m_quadTextures[1] = Checker(0xC040FF80u, 0x80FF40C0u, textureWidth, textureHeight);
    return m_gl.GetError() == GL_NO_ERROR;
}

bool PlainGlWindow::PrepareFrame(const PlainQuadFrame& frame)
{
    // Vertices past a multiple of four are dropped. For example, 10 vertices give 2 quads.
    const int count = static_cast<int>(frame.vertices.size() / 4);
    m_quadVertices.assign(frame.vertices.begin(), frame.vertices.begin() + static_cast<std::ptrdiff_t>(count) * 4);
    if (!PrepareQuadBuffers(count))
        return false;
    // A texture of each size the frame names, once per name; consecutive
    // draws of the same texture and blend make one run.
    std::vector<std::pair<unsigned, GLuint>> made;
    m_runs.clear();
    for (const PlainQuadFrame::Draw& draw : frame.draws) {
        // Empty draws are skipped before validation.
        if (draw.quads <= 0)
            continue;
        // Written as quads > count - firstQuad so that the sum cannot overflow. For example, count
        // 10, firstQuad 8, quads 3 is rejected.
        if (draw.firstQuad < 0 || draw.quads > count - draw.firstQuad || draw.width <= 0 || draw.height <= 0)
            return false;
        GLuint texture = 0;
        for (const auto& [name, id] : made)
            if (name == draw.texture)
                texture = id;
        // GenTextures never returns 0, so 0 here means the name has no texture yet. The first draw
        // naming it decides the texture's size.
        if (texture == 0) {
            texture = Checker(0xC0FF8040u, 0x8040C0FFu, draw.width, draw.height);
            made.emplace_back(draw.texture, texture);
            // m_frameTextures keeps every texture made so that Close can delete them.
            m_frameTextures.push_back(texture);
        }
        // A draw joins the last run only when its texture and blend match and it starts right
        // where that run ends. For example, a run at 0 with 5 quads, then a draw at 5 with 3
        // quads, gives one run of 8.
        if (!m_runs.empty() && m_runs.back().texture == texture && m_runs.back().alphaBlend == draw.alphaBlend &&
            m_runs.back().firstQuad + m_runs.back().quads == draw.firstQuad)
            m_runs.back().quads += draw.quads;
        else
            m_runs.push_back({texture, draw.alphaBlend, draw.firstQuad, draw.quads});
    }
    // A frame whose draws are all empty yields no runs and fails.
    return !m_runs.empty() && m_gl.GetError() == GL_NO_ERROR;
}

bool PlainGlWindow::PrepareQuadBuffers(int count)
{
    // 16,384 quads are 65,536 vertices, so the highest index, 65,535, still fits in uint16_t.
    if (count <= 0 || count > 16384)  // beyond 16-bit indices
        return false;
    m_quadsProgram = Link(kQuadsVertex, kQuadsFragment);
    if (!m_quadsProgram)
        return false;
    m_gl.GenVertexArrays(1, &m_quadsVao);
    m_gl.BindVertexArray(m_quadsVao);
    m_gl.GenBuffers(1, &m_quadsVbo);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_quadsVbo);
    // Room for every quad, for the frame that draws them at once.
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadVertices.size() * sizeof(Vertex)), nullptr,
                    GL_STREAM_DRAW);
    m_gl.EnableVertexAttribArray(0);
    m_gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    m_gl.EnableVertexAttribArray(1);
    // The colour is read as four normalised bytes in memory order, which the vertex shader
    // reorders with .bgra.
    m_gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                             reinterpret_cast<void*>(offsetof(Vertex, colour)));
    m_gl.EnableVertexAttribArray(2);
    m_gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    std::vector<uint16_t> indices;
    // Quad i owns vertices 4i to 4i+3 and six indices starting at 6i.
    for (int i = 0; i < count; ++i)
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(i * 4 + corner));
    m_gl.GenBuffers(1, &m_quadsIbo);
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadsIbo);
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                    indices.data(), GL_STATIC_DRAW);
    m_gl.UseProgram(m_quadsProgram);
    m_gl.Uniform1i(m_gl.GetUniformLocation(m_quadsProgram, "uTex"), 0);
    // The vertex shader maps pixels through uSize, so x=0 becomes -1, x=width becomes 1, and y=0
    // becomes the top.
    m_gl.Uniform2f(m_gl.GetUniformLocation(m_quadsProgram, "uSize"), static_cast<float>(m_width),
                   static_cast<float>(m_height));
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.Viewport(0, 0, m_width, m_height);
    return m_gl.GetError() == GL_NO_ERROR;
}

void PlainGlWindow::FrameTextureChangePerQuad()
{
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    // No frame method binds anything but textures, so drawing uses the program, vertex array and
    // buffers left bound by the last Prepare call.
    const size_t quads = m_quadVertices.size() / 4;
    for (size_t i = 0; i < quads; ++i) {
        m_gl.BindTexture(GL_TEXTURE_2D, m_quadTextures[i % 2]);
        // Every quad overwrites the first four vertices of the buffer and draws the first six
        // indices. The upload then comes between texture changes, like the engine's per-quad path.
        m_gl.BufferSubData(GL_ARRAY_BUFFER, 0, 4 * sizeof(Vertex), &m_quadVertices[i * 4]);
        m_gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    SDL_GL_SwapWindow(m_window);
}

void PlainGlWindow::FrameOneBatch()
{
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    m_gl.BindTexture(GL_TEXTURE_2D, m_quadTextures[0]);
    m_gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_quadVertices.size() * sizeof(Vertex)),
                       m_quadVertices.data());
    // There are six indices per quad.
    m_gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_quadVertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    SDL_GL_SwapWindow(m_window);
}

void PlainGlWindow::FrameReplay()
{
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    m_gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_quadVertices.size() * sizeof(Vertex)),
                       m_quadVertices.data());
    // The blend is set explicitly here, so the tracked value matches GL state before the first run
    // is compared.
    bool alphaBlend = true;
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Run& run : m_runs) {
        if (run.alphaBlend != alphaBlend) {
            if (run.alphaBlend)
                m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            alphaBlend = run.alphaBlend;
        }
        m_gl.BindTexture(GL_TEXTURE_2D, run.texture);
        // The index offset is in bytes: firstQuad × 6 indices × 2 bytes. For example, firstQuad 3
        // gives 36.
        m_gl.DrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_SHORT,
                          reinterpret_cast<void*>(static_cast<size_t>(run.firstQuad) * 6 * sizeof(uint16_t)));
    }
    SDL_GL_SwapWindow(m_window);
}

void PlainGlWindow::MakeCurrent()
{
    // Lets this context take turns with another one on the same thread.
    if (m_window && m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
}

void PlainGlWindow::Close()
{
    if (m_context) {
        // Made current first, so the deletions below act on this context's objects.
        SDL_GL_MakeCurrent(m_window, m_context);
        if (m_quadsProgram)
            m_gl.DeleteProgram(m_quadsProgram);
        if (m_quadsVbo)
            m_gl.DeleteBuffers(1, &m_quadsVbo);
        if (m_quadsIbo)
            m_gl.DeleteBuffers(1, &m_quadsIbo);
        if (m_quadsVao)
            m_gl.DeleteVertexArrays(1, &m_quadsVao);
        // GL ignores the name 0 in DeleteTextures, so slots that were never prepared are harmless.
        m_gl.DeleteTextures(2, m_quadTextures);
        if (!m_frameTextures.empty())
            m_gl.DeleteTextures(static_cast<GLsizei>(m_frameTextures.size()), m_frameTextures.data());
        if (m_program)
            m_gl.DeleteProgram(m_program);
        if (m_vbo)
            m_gl.DeleteBuffers(1, &m_vbo);
        if (m_vao)
            m_gl.DeleteVertexArrays(1, &m_vao);
        if (m_texture)
            m_gl.DeleteTextures(1, &m_texture);
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Everything is reset so that a second Close or a new Open starts from empty state.
    m_program = m_vbo = m_vao = m_texture = 0;
    m_quadsProgram = m_quadsVao = m_quadsVbo = m_quadsIbo = 0;
    m_quadTextures[0] = m_quadTextures[1] = 0;
    m_quadVertices.clear();
    m_frameTextures.clear();
    m_runs.clear();
    m_context = nullptr;
    m_window = nullptr;
    m_videoStarted = false;
}
