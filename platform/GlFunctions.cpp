/*
 * Fills a GlFunctions table through SDL_GL_GetProcAddress, using whichever context is current when
 * Load runs. It also answers whether that context offers a feature, either by its core version or
 * by its extension name. HasExtension answers false until GetIntegerv and GetStringi are loaded.
 */
#include "platform/GlFunctions.h"

#include <SDL2/SDL.h>

bool GlFunctions::Load(const char** missing)
{
// Each required entry point is fetched in list order. The first one not found stops Load and is
// reported by its GL name, and the members fetched before it stay set.
#define PPP_GL_LOAD(type, name, symbol)                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol));               \
    if (!name) {                                                                 \
        if (missing)                                                             \
            *missing = #symbol;                                                  \
        return false;                                                            \
    }
    PPP_GL_FUNCTIONS(PPP_GL_LOAD)
#undef PPP_GL_LOAD
#define PPP_GL_LOAD_OPTIONAL(type, name, symbol) name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol));
    PPP_GL_OPTIONAL_FUNCTIONS(PPP_GL_LOAD_OPTIONAL)
#undef PPP_GL_LOAD_OPTIONAL
    return true;
}

bool GlFunctions::HasExtension(int major, int minor, const char* extension) const
{
    if (!GetIntegerv || !GetStringi)
        return false;
    GLint haveMajor = 0, haveMinor = 0;
    GetIntegerv(GL_MAJOR_VERSION, &haveMajor);
    GetIntegerv(GL_MINOR_VERSION, &haveMinor);
    // A core version at or above the one asked counts as having the feature, so the extension list
    // is searched only on older contexts. For example, asking (4, 3) on a 4.5 context returns true
    // at once.
    if (haveMajor > major || (haveMajor == major && haveMinor >= minor))
        return true;
    GLint count = 0;
    GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && SDL_strcmp(name, extension) == 0)
            return true;
    }
    return false;
}
