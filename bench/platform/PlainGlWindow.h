// PlainGlWindow: the anchor the engine's benchmarks compare against, a plain
// SDL2 + OpenGL 3.3 program with nothing of the engine in it: a window of
// the virtual size, one shader, one textured quad drawn straight into the
// window with alpha blending, and a swap. It loads its GL entry points the
// same way as the engine, so both pay the same dispatch. For the batching
// benchmarks it also draws many small quads, either one upload and one draw
// call each, with a texture change between any two, or all of them in one
// upload and one draw call. Its context can sit beside the engine's, so
// that the two sides of a comparison run in turns.
#pragma once

#include <cstdint>
#include <vector>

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
    // The small quads' shader (pixel positions, as the engine's vertices),
    // buffers and two 32 x 32 textures; quads are x, y of 32 x 32 squares.
    bool PrepareSmallQuads(const float* xy, int count);
    // The same for quads of any shape: eight floats a quad, its corners'
    // x, y in the order top left, top right, bottom right, bottom left.
    bool PrepareQuadCorners(const float* corners, int count);
    // Clears, draws each small quad with its own upload and draw call,
    // alternating the two textures, swaps.
    void FrameTextureChangePerQuad();
    // Clears, draws every small quad with one upload and one draw call,
    // swaps.
    void FrameOneBatch();
    // Makes this window's context the current one.
    void MakeCurrent();
    void Close();

private:
    // A linked program of the two stages, or 0.
    GLuint Link(const char* vertex, const char* fragment);
    // A 32 x 32 checker texture of the two colours.
    GLuint Checker(uint32_t a, uint32_t b);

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

    // The small quads: the same vertex layout as the engine's (x, y, z,
    // packed colour, u, v).
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    std::vector<Vertex> m_quadVertices;
    GLuint m_quadsProgram = 0;
    GLuint m_quadsVao = 0;
    GLuint m_quadsVbo = 0;
    GLuint m_quadsIbo = 0;
    GLuint m_quadTextures[2] = {0, 0};
};
