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
    if (const CEngineRef engine; engine)
        engine->System_LogV(format, args);
    else
        LogLineV(format, args);
}

}  // namespace GF
