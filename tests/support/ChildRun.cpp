/*
 * Forks, arms the alarm in the child, and reports the child's exit status, or -1.
 */
#include "tests/support/ChildRun.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

int RunInChild(const std::function<int()>& body, unsigned alarmSeconds)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        alarm(alarmSeconds);
        _exit(body());
    }
    int status = 0;
    pid_t done;
    // Retry when a signal interrupts the wait.
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
