#include "platform/TerminationSignal.h"

#include <csignal>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

volatile std::sig_atomic_t g_requested = 0;
// One bit for each kind of request received (by its place in kSignals).
volatile std::sig_atomic_t g_seen = 0;
volatile std::sig_atomic_t g_saving = 0;
bool g_installed = false;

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
    if ((g_seen & bit) != 0 && g_saving == 0) {
        // Asked again while the game has not yet got to its save: a game
        // that does not end on its own can still be stopped.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_seen = g_seen | bit;
    if (g_requested == 0)
        g_requested = signal;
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

void ResetTerminationRequest()
{
    g_requested = 0;
    g_seen = 0;
    g_saving = 0;
    Install();
}
