// Termination requests: every kind is caught and remembered; a request
// repeated within the grace after the first is the same request; repeated
// after it, it ends the process at once, except while the exit save runs.
// Each case runs in a child process of its own.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/TerminationSignal.h"
#include "tests/support/ChildRun.h"

namespace {

TEST(TerminationSignal, EveryKindIsCaughtAndARepeatEndsTheProcessOnlyLateAndOutsideTheExitSave)
{
    const struct {
        const char* what;
        int graceMs;     // how long a repeat counts as the same request
        int before;      // requests before the exit save
        int duringSave;  // requests while it runs
        int child;       // the child's status: 0 went on, -1 ended by the signal
    } cases[] = {
        {"one request is caught and the process goes on", kRepeatGraceMs, 1, 0, 0},
        {"asked twice at once, the save that has not started yet is not lost", kRepeatGraceMs, 2, 0, 0},
        {"asked again while the exit save runs, the save is not cut off", 0, 1, 2, 0},
        {"asked again past the grace before it, the process ends as if nothing were caught", 0, 2, 0, -1},
    };
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(signal) + ": " + c.what);
            EXPECT_EQ(RunInChild([&] {
                          ResetTerminationRequest(c.graceMs);
                          for (int i = 0; i < c.before; ++i)
                              std::raise(signal);
                          SetExitSaveRunning(c.duringSave > 0);
                          for (int i = 0; i < c.duringSave; ++i)
                              std::raise(signal);
                          return TerminationRequested() == signal ? 0 : 1;
                      }),
                      c.child);
        }
    }
}

}  // namespace
