// Runs a piece of a test in a forked child under an alarm, so that code that
// could block for ever (a FIFO opened for reading or writing, a lock waited
// on) fails the test instead of hanging it.
#pragma once

#include <functional>

// The child's exit status (what body returned), or -1 when the child was
// ended by a signal (the alarm among them) or could not be started.
int RunInChild(const std::function<int()>& body, unsigned alarmSeconds = 5);
