// Termination requests from outside the game: SIGTERM (a logout, a system
// shutdown, a service manager), SIGHUP (the terminal or the session went
// away), SIGQUIT (Ctrl+\ in a terminal) and SIGINT (Ctrl+C). They are
// caught from the start of the program, so that the start-up stops at its
// next checkpoint, or the engine's loop at its next frame, and the game
// saves on its way out, instead of the process dying with what was played
// since the last save. A request repeated soon after the first (Ctrl+C
// pressed twice, a service manager that sends SIGTERM twice) is the same
// request: the game is on its way to its exit save, and neither that save
// nor the frame that leads to it is cut off. A request of the same kind
// repeated once the game has had kRepeatGraceMs to get to its save ends the
// process at once, as if nothing were caught (a game that does not end on
// its own can still be stopped), except while the exit save runs: that one
// is not cut off halfway.
#pragma once

// How long after a request a repeat of it is taken as the same request.
constexpr int kRepeatGraceMs = 3000;

// Installs the handlers (once; later calls do nothing).
void InstallTerminationHandlers();

// The signal number of the first request received, or 0.
int TerminationRequested();

// Marks the exit save as running (true) or done (false): while it runs,
// a repeated request does not end the process.
void SetExitSaveRunning(bool running);

// Forgets a received request and installs the handlers again, with
// `repeatGraceMs` in place of kRepeatGraceMs (tests).
void ResetTerminationRequest(int repeatGraceMs = kRepeatGraceMs);
