#include "PlainGlWindow.h"

#include <SDL2/SDL.h>

namespace {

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

}  // namespace

PlainGlWindow::~PlainGlWindow()
{
    Close();
}

bool PlainGlWindow::Open(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    m_videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL);
    if (!m_window)
        return false;
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return false;
    SDL_GL_MakeCurrent(m_window, m_context);
    SDL_GL_SetSwapInterval(0);
    m_width = width;
    m_height = height;
    return m_gl.Load(nullptr);
}

bool PlainGlWindow::PrepareQuad()
{
    auto compile = [this](GLenum type, const char* source) {
        GLuint shader = m_gl.CreateShader(type);
        m_gl.ShaderSource(shader, 1, &source, nullptr);
        m_gl.CompileShader(shader);
        return shader;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
    m_program = m_gl.CreateProgram();
    m_gl.AttachShader(m_program, vs);
    m_gl.AttachShader(m_program, fs);
    m_gl.LinkProgram(m_program);
    m_gl.DeleteShader(vs);
    m_gl.DeleteShader(fs);
    GLint linked = 0;
    m_gl.GetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked)
        return false;

    // Two triangles over the whole window: x, y, u, v.
    const float vertices[] = {-1, 1, 0, 0, 1, 1, 1, 0, 1, -1, 1, 1, -1, 1, 0, 0, 1, -1, 1, 1, -1, -1, 0, 1};
    m_gl.GenVertexArrays(1, &m_vao);
    m_gl.BindVertexArray(m_vao);
    m_gl.GenBuffers(1, &m_vbo);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_vbo);
    m_gl.BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    m_gl.EnableVertexAttribArray(0);
    m_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    m_gl.EnableVertexAttribArray(1);
    m_gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));

    uint32_t pixels[32 * 32];
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[y * 32 + x] = ((x ^ y) & 4) ? 0xC0FF8040u : 0x8040C0FFu;
    m_gl.GenTextures(1, &m_texture);
    m_gl.BindTexture(GL_TEXTURE_2D, m_texture);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl.UseProgram(m_program);
    m_gl.Uniform1i(m_gl.GetUniformLocation(m_program, "uTex"), 0);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.Viewport(0, 0, m_width, m_height);
    return m_gl.GetError() == GL_NO_ERROR;
}

void PlainGlWindow::Frame()
{
    m_gl.ClearColor(0, 0, 0, 1);
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    if (m_program)
        m_gl.DrawArrays(GL_TRIANGLES, 0, 6);
    SDL_GL_SwapWindow(m_window);
}

void PlainGlWindow::Close()
{
    if (m_context) {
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
    m_program = m_vbo = m_vao = m_texture = 0;
    m_context = nullptr;
    m_window = nullptr;
    m_videoStarted = false;
}
