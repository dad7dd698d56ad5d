// PlainGlWindow: the anchor the engine's benchmarks compare against, a plain
// SDL2 + OpenGL 3.3 program with nothing of the engine in it: a window of
// the virtual size, one shader, one textured quad drawn straight into the
// window with alpha blending, and a swap. It loads its GL entry points the
// same way as the engine, so both pay the same dispatch.
#pragma once

#include <cstdint>

#include "platform/GlFunctions.h"

struct SDL_Window;

class PlainGlWindow {
public:
    PlainGlWindow() = default;
    ~PlainGlWindow();
    PlainGlWindow(const PlainGlWindow&) = delete;
    PlainGlWindow& operator=(const PlainGlWindow&) = delete;

    // A bare window and context of width x height: nothing is compiled.
    bool Open(int width, int height);
    // The quad's shader, buffers and a 32 x 32 texture.
    bool PrepareQuad();
    // Clears, draws the quad over the whole window when prepared, swaps.
    void Frame();
    void Close();

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_videoStarted = false;
    GlFunctions m_gl;
    int m_width = 0;
    int m_height = 0;
    GLuint m_program = 0;
    GLuint m_vao = 0;
    GLuint m_vbo = 0;
    GLuint m_texture = 0;
};
