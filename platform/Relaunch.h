// Starting the game again after it has saved and shut down (the restart the
// player confirms when the display changed): the process image is replaced
// by /proc/self/exe run with the arguments this process was started with.
// No shell is involved, so arguments pass through unchanged.
#pragma once

#include <string>
#include <vector>

// Keeps the process's arguments (argv[0] included) for a later relaunch.
void RememberLaunchArguments(int argc, const char* const* argv);
const std::vector<std::string>& LaunchArguments();

// Marks that the program should start again once it has shut down; main
// checks RelaunchRequested after the engine is shut down.
void RequestRelaunch();
bool RelaunchRequested();

// Replaces this process with a new copy of the program. Returns only when
// that failed (logged). Descriptors opened with close-on-exec, such as the
// instance lock, are not inherited.
bool RelaunchNow();

// The same with an explicit program, for callers that name one.
bool ExecProgram(const char* program, const std::vector<std::string>& arguments);
