// PlainGlWindow: the anchor the engine's benchmarks compare against, a plain
// SDL2 + OpenGL 3.3 program with nothing of the engine in it: a window of
// the virtual size, one shader, one textured quad drawn straight into the
// window with alpha blending, and a swap. It loads its GL entry points the
// same way as the engine, so both pay the same dispatch. For the batching
// benchmarks it also draws many small quads, either one upload and one draw
// call each, with a texture change between any two, or all of them in one
// upload and one draw call; and it replays a frame of quads given with
// their textures' sizes (PlainQuadFrame): one upload, and one draw call for
// each run of quads of the same texture and blend. Its context can sit
// beside the engine's, so that the two sides of a comparison run in turns.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/GlFunctions.h"

struct SDL_Window;

// A frame of quads to draw: four vertices a quad (x, y in window pixels,
// top left first; z 1 where the colour is added to the texel, 0 where it
// multiplies it; the colour as packed ARGB; texture coordinates), and the
// draws that cover them in order, each with its texture (a name of the
// caller's, the same name for the same texture), the texture's size and
// whether it blends by alpha (else it adds).
struct PlainQuadFrame {
    struct Vertex {
        float x, y, z;
        uint32_t colour;
        float u, v;
    };
    struct Draw {
        unsigned texture = 0;
        int width = 0, height = 0;
        bool alphaBlend = true;
        int firstQuad = 0, quads = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<Draw> draws;
};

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
    // buffers and two checker textures of textureWidth x textureHeight;
    // quads are x, y of 32 x 32 squares, each showing the textures' first
    // 32 x 32 texels.
    bool PrepareSmallQuads(const float* xy, int count, int textureWidth = 32, int textureHeight = 32);
    // The same shader and buffers for the quads of `frame`, with a checker
    // texture of each size it names; at most 16,384 quads.
    bool PrepareFrame(const PlainQuadFrame& frame);
    // Clears, draws the prepared frame (one upload, a draw call for each run
    // of quads with the same texture and blend), swaps.
    void FrameReplay();
    // Draw calls of one FrameReplay.
    int ReplayDraws() const { return static_cast<int>(m_runs.size()); }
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
    // A checker texture of the two colours, 32 x 32 unless given.
    GLuint Checker(uint32_t a, uint32_t b, int width = 32, int height = 32);
    // The small quads' program, buffers and index buffer for `count`
    // quads; m_quadVertices must hold them.
    bool PrepareQuadBuffers(int count);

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
    using Vertex = PlainQuadFrame::Vertex;
    std::vector<Vertex> m_quadVertices;
    GLuint m_quadsProgram = 0;
    GLuint m_quadsVao = 0;
    GLuint m_quadsVbo = 0;
    GLuint m_quadsIbo = 0;
    GLuint m_quadTextures[2] = {0, 0};
    // The replayed frame's textures and its runs of quads.
    std::vector<GLuint> m_frameTextures;
    struct Run {
        GLuint texture;
        bool alphaBlend;
        int firstQuad, quads;
    };
    std::vector<Run> m_runs;
};
