/*
 * Holds the installed engine in one process-wide pointer, taking no reference.
 */
#include "platform/Engine.h"

namespace {

IEngine* g_installed = nullptr;

}  // namespace

void engInstall(IEngine* engine)
{
    g_installed = engine;
}

IEngine* engInstalled()
{
    return g_installed;
}
