// GF::ReportDamagedData: a file of the game's own data (its descriptions,
// tables, fonts) that cannot be used. The game cannot play on without it,
// so the first such report is kept, and the entry point ends the game at
// its next checkpoint with a message box that names the file and what is
// wrong with it, instead of playing on with parts silently missing.
// Reports may come from the loading thread.
#pragma once

#include <optional>
#include <string>

namespace GF {

// Logs the report and keeps it when it is the first.
void ReportDamagedData(const std::string& file, const std::string& what);

// Whether any file was reported since the last TakeDamagedData.
bool DamagedDataReported();

// The player's text of the first report (once), or nothing.
std::optional<std::string> TakeDamagedData();

}  // namespace GF
