#include "framework/core/EngineLog.h"

#include "framework/core/EngineRef.h"
#include "platform/Log.h"

namespace GF {

void EngineLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    EngineLogV(format, args);
    va_end(args);
}

void EngineLogV(const char* format, va_list args)
{
    // An installed engine (a test's) takes the line; the real engine's log
    // is the process log, written here without making the engine, so that
    // a program that reads the game's data and logs needs no SDL or GL.
    if (IEngine* installed = engInstalled()) {
        const CEngineRef engine(installed);
        engine->System_LogV(format, args);
    } else {
        LogLineV(format, args);
    }
}

}  // namespace GF
