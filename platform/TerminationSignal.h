// Termination requests from outside the game: SIGTERM (a logout, a system
// shutdown, a service manager) and SIGINT (Ctrl+C in a terminal). They are
// caught, so that the engine's loop ends at its next frame and the game
// saves on its way out, instead of the process dying with what was played
// since the last save. A second request of the same kind ends the process
// at once, as if nothing were caught.
#pragma once

// Installs the handlers (once; later calls do nothing).
void InstallTerminationHandlers();

// The signal number of the first request received, or 0.
int TerminationRequested();

// Forgets a received request and installs the handlers again (tests).
void ResetTerminationRequest();
