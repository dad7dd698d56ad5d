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
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        SCOPED_TRACE(signal);
        // One request: caught, remembered, the process goes on.
        EXPECT_EQ(RunInChild([signal] {
                      ResetTerminationRequest();
                      std::raise(signal);
                      return TerminationRequested() == signal ? 0 : 1;
                  }),
                  0);
        // Asked again while the exit save runs: the save is not cut off.
        EXPECT_EQ(RunInChild([signal] {
                      ResetTerminationRequest();
                      std::raise(signal);
                      SetExitSaveRunning(true);
                      std::raise(signal);
                      std::raise(signal);
                      return TerminationRequested() == signal ? 0 : 1;
                  }),
                  0);
        // Asked again before it: the process ends as if nothing were caught.
        EXPECT_EQ(RunInChild([signal] {
                      ResetTerminationRequest();
                      std::raise(signal);
                      std::raise(signal);
                      return 0;
                  }),
                  -1);
    }
}

}  // namespace
