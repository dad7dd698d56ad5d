#include "platform/GlFunctions.h"

#include <SDL2/SDL.h>

bool GlFunctions::Load(const char** missing)
{
#define PPP_GL_LOAD(type, name, symbol)                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol));               \
    if (!name) {                                                                 \
        if (missing)                                                             \
            *missing = #symbol;                                                  \
        return false;                                                            \
    }
    PPP_GL_FUNCTIONS(PPP_GL_LOAD)
#undef PPP_GL_LOAD
    return true;
}
