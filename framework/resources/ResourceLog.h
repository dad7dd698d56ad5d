// Log lines of the resource library: through the engine's System_Log when an
// engine can be had (a freshly taken reference), else to the process log.
// Names in the lines are arguments, never part of the format.
#pragma once

namespace GF::Eng {

void ResourceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace GF::Eng
