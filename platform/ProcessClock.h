// The process's own clock for the start-up's timed log: milliseconds since
// the process started, and one log line per phase boundary ("At 123.4 ms:
// engine started"). Cheap enough to stay on in every run; maintainers read
// the lines to see where a slow start spends its time.
#pragma once

// Milliseconds since the process started. The start comes from the kernel's
// record of the process (clock ticks, usually 10 ms); the time since the
// first call is measured with the monotonic clock, so that the phases
// logged in one run are exact relative to each other.
double MillisecondsSinceProcessStart();

// Writes "At N ms: what" to the process log.
void LogProcessTime(const char* what);
