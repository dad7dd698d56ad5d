// Termination requests: every kind is caught and remembered; a repeated
// request of the same kind ends the process at once, except while the exit
// save runs. Each case runs in a child process of its own.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/TerminationSignal.h"
#include "tests/support/ChildRun.h"

namespace {

TEST(TerminationSignal, EveryKindIsCaughtAndARepeatEndsTheProcessOnlyOutsideTheExitSave)
{
    const struct {
        const char* what;
        int before;      // requests before the exit save
        int duringSave;  // requests while it runs
        int child;       // the child's status: 0 went on, -1 ended by the signal
    } cases[] = {
        {"one request is caught and the process goes on", 1, 0, 0},
        {"asked again while the exit save runs, the save is not cut off", 1, 2, 0},
        {"asked again before it, the process ends as if nothing were caught", 2, 0, -1},
    };
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(signal) + ": " + c.what);
            EXPECT_EQ(RunInChild([&] {
                          ResetTerminationRequest();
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
