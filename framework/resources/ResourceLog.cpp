/*
 * Sends a printf-style line to the engine's log when engCreate yields an engine, else to the
 * process log.
 */
#include "framework/resources/ResourceLog.h"

#include <cstdarg>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace GF::Eng {

void ResourceLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Each call takes and releases its own engine reference; args is used by exactly one branch,
    // so it needs no copy.
    if (IEngine* engine = engCreate(ENG_VERSION)) {
        engine->System_LogV(format, args);
        engine->Release();
    } else {
        LogLineV(format, args);
    }
    va_end(args);
}

}  // namespace GF::Eng
