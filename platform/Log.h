// The process log: one line per call, appended to the file named by PPP_LOG
// when that is set, otherwise written to stderr. Safe to call from any thread.
#pragma once

#include <cstdarg>

// Writes one printf-style line to the log (a newline is added).
void LogLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void LogLineV(const char* fmt, va_list args);
// The lines logged so far by this process.
unsigned long long LoggedLines();
