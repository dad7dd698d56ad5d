// Termination requests from outside the game: SIGTERM (a logout, a system
// shutdown, a service manager), SIGHUP (the terminal or the session went
// away), SIGQUIT (Ctrl+\ in a terminal) and SIGINT (Ctrl+C). They are
// caught from the start of the program, so that the start-up stops at its
// next checkpoint, or the engine's loop at its next frame, and the game
// saves on its way out, instead of the process dying with what was played
// since the last save. A second request of the same kind ends the process
// at once, as if nothing were caught, except while the exit save runs:
// that one is not cut off halfway.
#pragma once

// Installs the handlers (once; later calls do nothing).
void InstallTerminationHandlers();

// The signal number of the first request received, or 0.
int TerminationRequested();

// Marks the exit save as running (true) or done (false): while it runs,
// a repeated request does not end the process.
void SetExitSaveRunning(bool running);

// Forgets a received request and installs the handlers again (tests).
void ResetTerminationRequest();
