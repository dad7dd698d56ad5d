// GF::EngineLog: the one way the framework and the game write a log line.
// The line goes through the engine's System_Log (a reference taken for the
// call), or to the process log when no engine can be had. Names and other
// outside text are arguments, never part of the format.
#pragma once

#include <cstdarg>

namespace GF {

void EngineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void EngineLogV(const char* format, va_list args);

}  // namespace GF
