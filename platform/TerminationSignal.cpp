#include "platform/TerminationSignal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_requested = 0;
bool g_installed = false;

void OnTerminationSignal(int signal)
{
    g_requested = signal;
}

void Install()
{
    struct sigaction action{};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // The default comes back after the first request, so that a game that
    // does not end on its own can still be stopped.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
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

void ResetTerminationRequest()
{
    g_requested = 0;
    Install();
}
