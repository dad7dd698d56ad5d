#include "platform/DrawableSize.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace {

// The few EGL and GLX names needed here, declared by their ABI so that no
// window-system header or library is pulled in.
using EglGetCurrentDisplay = void* (*)();
using EglGetCurrentSurface = void* (*)(int32_t readdraw);
using EglQuerySurface = unsigned (*)(void* display, void* surface, int32_t attribute, int32_t* value);
constexpr int32_t kEglDraw = 0x3059;
constexpr int32_t kEglWidth = 0x3057;
constexpr int32_t kEglHeight = 0x3056;

using GlxGetCurrentDisplay = void* (*)();
using GlxGetCurrentDrawable = unsigned long (*)();
using GlxQueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
constexpr int kGlxWidth = 0x801D;
constexpr int kGlxHeight = 0x801E;

template <class F>
F Lookup(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

bool QueryEgl(int* width, int* height)
{
    const auto currentDisplay = Lookup<EglGetCurrentDisplay>("eglGetCurrentDisplay");
    const auto currentSurface = Lookup<EglGetCurrentSurface>("eglGetCurrentSurface");
    const auto querySurface = Lookup<EglQuerySurface>("eglQuerySurface");
    if (!currentDisplay || !currentSurface || !querySurface)
        return false;
    void* display = currentDisplay();
    void* surface = currentSurface(kEglDraw);
    if (!display || !surface)
        return false;
    int32_t w = 0, h = 0;
    if (!querySurface(display, surface, kEglWidth, &w) || !querySurface(display, surface, kEglHeight, &h) ||
        w <= 0 || h <= 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

bool QueryGlx(int* width, int* height)
{
    const auto currentDisplay = Lookup<GlxGetCurrentDisplay>("glXGetCurrentDisplay");
    const auto currentDrawable = Lookup<GlxGetCurrentDrawable>("glXGetCurrentDrawable");
    const auto queryDrawable = Lookup<GlxQueryDrawable>("glXQueryDrawable");
    if (!currentDisplay || !currentDrawable || !queryDrawable)
        return false;
    void* display = currentDisplay();
    const unsigned long drawable = currentDrawable();
    if (!display || drawable == 0)
        return false;
    unsigned w = 0, h = 0;
    queryDrawable(display, drawable, kGlxWidth, &w);
    queryDrawable(display, drawable, kGlxHeight, &h);
    if (w == 0 || h == 0 || w > 65536 || h > 65536)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace

bool QueryCurrentDrawableSize(int* width, int* height)
{
    if (!width || !height || !SDL_GL_GetCurrentContext())
        return false;
    // SDL's X11 driver draws through GLX unless asked for EGL; its other
    // drivers (offscreen, Wayland) through EGL. Only the system in use is
    // asked: a look-up of the other's names may give a stub.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && SDL_strcmp(driver, "x11") == 0;
    if (x11 && !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return QueryGlx(width, height);
    return QueryEgl(width, height);
}
