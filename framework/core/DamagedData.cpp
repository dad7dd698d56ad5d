/*
 * Every report is logged. Under the mutex, only the first report builds the player's message and
 * raises the atomic flag, which DamagedDataReported reads without locking. TakeDamagedData hands
 * the text out once and clears both, so a later report is kept again.
 */
#include "framework/core/DamagedData.h"

#include <atomic>
#include <mutex>

#include "framework/core/EngineLog.h"

namespace GF {

namespace {

std::mutex g_mutex;
std::atomic<bool> g_reported{false};
std::optional<std::string> g_first;

}  // namespace

void ReportDamagedData(const std::string& file, const std::string& what)
{
    EngineLog("Damaged game data: %s: %s", file.c_str(), what.c_str());
    const std::lock_guard lock(g_mutex);
    // Later reports before a take are only logged.
    if (g_first)
        return;
    g_first = "Pan Pan Pasta cannot go on: its data file \"" + file + "\" is damaged (" + what +
              ").\n\nReinstall the game to repair it. Your progress is kept.";
    g_reported.store(true);
}

bool DamagedDataReported()
{
    return g_reported.load();
}

std::optional<std::string> TakeDamagedData()
{
    const std::lock_guard lock(g_mutex);
    std::optional<std::string> text = std::move(g_first);
    g_first.reset();
    g_reported.store(false);
    return text;
}

}  // namespace GF
