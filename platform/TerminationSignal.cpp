#include "platform/TerminationSignal.h"

#include <csignal>
#include <ctime>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

volatile std::sig_atomic_t g_requested = 0;
// One bit for each kind of request received (by its place in kSignals).
volatile std::sig_atomic_t g_seen = 0;
volatile std::sig_atomic_t g_saving = 0;
// When the first request came, in milliseconds of the monotonic clock
// (clock_gettime is safe in a signal handler).
volatile long long g_firstAtMs = 0;
volatile int g_repeatGraceMs = kRepeatGraceMs;
bool g_installed = false;

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int BitOf(int signal)
{
    for (int i = 0; i < static_cast<int>(sizeof kSignals / sizeof kSignals[0]); ++i) {
        if (kSignals[i] == signal)
            return 1 << i;
    }
    return 0;
}

void OnTerminationSignal(int signal)
{
    const int bit = BitOf(signal);
    if ((g_seen & bit) != 0) {
        // Asked again: soon after the first request the game is still on
        // its way to its exit save, which must not be lost to an impatient
        // repeat; long after it, while the save does not run, the game has
        // not ended on its own and is stopped.
        if (g_saving == 0 && NowMs() - g_firstAtMs >= g_repeatGraceMs) {
            std::signal(signal, SIG_DFL);
            std::raise(signal);
        }
        return;
    }
    g_seen = g_seen | bit;
    if (g_requested == 0) {
        g_firstAtMs = NowMs();
        g_requested = signal;
    }
}

void Install()
{
    struct sigaction action{};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
    g_installed = true;
}

}  // namespace

void InstallTerminationHandlers()
{
    if (!g_installed)
        Install();
}

int TerminationRequested()
{
    return g_requested;
}

void SetExitSaveRunning(bool running)
{
    g_saving = running ? 1 : 0;
}

void ResetTerminationRequest(int repeatGraceMs)
{
    g_repeatGraceMs = repeatGraceMs;
    g_firstAtMs = 0;
    g_requested = 0;
    g_seen = 0;
    g_saving = 0;
    Install();
}
