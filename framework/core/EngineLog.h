// GF::EngineLog: the one way the framework and the game write a log line.
// The line goes through the System_Log of an engine installed in its place
// (a test's, a reference taken for the call), else to the process log, which
// is the real engine's log too; it never makes the engine, so that headless
// programs log without SDL or GL. Names and other outside text are
// arguments, never part of the format.
#pragma once

#include <cstdarg>

namespace GF {

void EngineLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void EngineLogV(const char* format, va_list args);

}  // namespace GF
