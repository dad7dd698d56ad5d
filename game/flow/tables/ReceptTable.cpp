/*
 * Holds the recipe table: one row of recipe keys per level, built on first request from a flat
 * array whose null entries close rows, and emptied by a release step that each new row arms.
 * ReceptsOfLevel gives a level's row, and NewReceptCount looks up the row before the current
 * player's level number. ReceptNoticeDue and CountNewRecepts combine that count with the player's
 * record and the flow's level type to decide whether the new-recipe notice applies.
 */
#include "game/flow/tables/ReceptTable.h"

#include <iterator>

#include "framework/core/CoreSingletons.h"
#include "framework/core/ProcessWide.h"
#include "game/flow/FlowState.h"
#include "game/flow/players/Players.h"

namespace {

// Constant-initialized like the ingredient table, so it is usable from any static setup with no
// ordering concern.
constinit ReceptTable g_receptTable;

void EmptyReceptTable()
{
    // Swap rather than clear, so the storage is freed as well as the rows.
    ReceptTable().swap(g_receptTable);
}

constinit GF::CReleaseStep g_release(EmptyReceptTable);

// Level by level, the recipes a first win teaches, in the order the book
// shows them. Each row ends with a null entry.
constexpr const char* kRecepts[] = {
    "recepts.recepts_001", "recepts.recepts_003", "recepts.recepts_002", nullptr,
    "recepts.recepts_023", nullptr,
    "recepts.recepts_025", "recepts.recepts_021", nullptr,
    "recepts.recepts_020", "recepts.recepts_006", "recepts.recepts_013", nullptr,
    "recepts.recepts_022", "recepts.recepts_014", "recepts.recepts_005", "recepts.recepts_024", "recepts.recepts_019", nullptr,
    "recepts_restoran.rec_res_045", "recepts_restoran.rec_res_062", "recepts_restoran.rec_res_048", "recepts_restoran.rec_res_041", "recepts_restoran.rec_res_051", nullptr,
    "recepts_restoran.rec_res_043", "recepts_restoran.rec_res_042", "recepts_restoran.rec_res_044", nullptr,
    "recepts_restoran.rec_res_050", "recepts_restoran.rec_res_046", "recepts_restoran.rec_res_059", nullptr,
    "recepts_restoran.rec_res_056", "recepts_restoran.rec_res_057", "recepts_restoran.rec_res_060", "recepts_restoran.rec_res_049", nullptr,
    "recepts_restoran.rec_res_054", "recepts_restoran.rec_res_047", "recepts_restoran.rec_res_053", "recepts_restoran.rec_res_052", "recepts_restoran.rec_res_058", "recepts_restoran.rec_res_055", nullptr,
    nullptr,
    "recepts_restoran_3.037", "recepts_restoran_3.030", "recepts_restoran_3.025", "recepts_restoran_3.026", "recepts_restoran_3.027", "recepts_restoran_3.032", "recepts_restoran_3.036", "recepts_restoran_3.029", nullptr,
    "recepts_restoran_3.028", "recepts_restoran_3.039", "recepts_restoran_3.038", "recepts_restoran_3.031", "recepts_restoran_3.041", "recepts_restoran_3.013", nullptr,
    nullptr,
    nullptr,
    "recepts_restoran_3.043", "recepts_restoran_3.033", "recepts_restoran_3.035", "recepts_restoran_3.042", "recepts_restoran_3.034", "recepts_restoran_3.044", nullptr,
    "recepts_restoran_3.045", nullptr,
    "recepts_restoran_3.022", "recepts_restoran_3.046", "recepts_restoran_3.047", nullptr,
    "recepts_restoran_4.024", "recepts_restoran_4.037", "recepts_restoran_4.031", "recepts_restoran_4.028", "recepts_restoran_4.002", "recepts_restoran_4.033", nullptr,
    "recepts_restoran_4.025", "recepts_restoran_4.029", "recepts_restoran_4.027", "recepts_restoran_4.026", "recepts_restoran_4.034", "recepts_restoran_4.004", nullptr,
    "recepts_restoran_4.003", "recepts_restoran_4.030", "recepts_restoran_4.035", "recepts_restoran_4.036", nullptr,
    "recepts_restoran_4.001", nullptr,
    "recepts_restoran_4.032", nullptr,
    nullptr,
    nullptr,
    nullptr,
    "recepts_restoran_5.recepts_026", "recepts_restoran_5.recepts_028", "recepts_restoran_5.recepts_036", "recepts_restoran_5.recepts_027", "recepts_restoran_5.recepts_024", "recepts_restoran_5.recepts_031", nullptr,
    "recepts_restoran_5.recepts_034", "recepts_restoran_5.recepts_023", "recepts_restoran_5.recepts_019", "recepts_restoran_5.recepts_032", "recepts_restoran_5.recepts_018", nullptr,
    "recepts_restoran_5.recepts_037", "recepts_restoran_5.recepts_035", "recepts_restoran_5.recepts_033", "recepts_restoran_5.recepts_038", "recepts_restoran_5.recepts_039", nullptr,
    "recepts_restoran_5.recepts_030", "recepts_restoran_5.recepts_022", "recepts_restoran_5.recepts_029", nullptr,
    "recepts_restoran_5.recepts_020", nullptr,
    "recepts_restoran_5.recepts_021", nullptr,
    "recepts_restoran_5.recepts_025", nullptr,
    nullptr,
    "recepts_restoran_6.016", "recepts_restoran_6.015", "recepts_restoran_6.001", "recepts_restoran_6.014", "recepts_restoran_6.007", "recepts_restoran_6.006", "recepts_restoran_6.002", nullptr,
    "recepts_restoran_6.004", "recepts_restoran_6.012", "recepts_restoran_6.009", "recepts_restoran_6.008", "recepts_restoran_6.013", nullptr,
    "recepts_restoran_6.003", "recepts_restoran_6.005", "recepts_restoran_6.010", nullptr,
    "recepts_restoran_6.011", nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "recepts_final.010", nullptr,
    "recepts_final.006", nullptr,
    "recepts_final.004", nullptr,
    "recepts_final.008", nullptr,
    "recepts_final.007", nullptr,
    "recepts_final.009", nullptr,
    "recepts_final.005", nullptr,
};

}  // namespace

void AppendReceptTableRow()
{
    // Armed before the push, so the release step covers every row that exists.
    g_release.Arm();
    g_receptTable.emplace_back();
}

void AppendReceptKey(const std::string& key)
{
    // A key given before any row gets a first row made for it; after that, BuildReceptTable treats
    // the table as built and adds nothing.
    if (g_receptTable.empty())
        AppendReceptTableRow();
    g_receptTable.back().push_back(key);
}

void BuildReceptTable()
{
    // A second call returns at once instead of appending the groups again.
    if (!g_receptTable.empty())
        return;
    // Row 0 exists before the loop; each later null opens the next row, and consecutive nulls
    // leave empty rows for levels that teach no recipe.
    AppendReceptTableRow();
    for (size_t i = 0; i < std::size(kRecepts); ++i) {
        // The final null opens nothing, and the i + 1 check keeps the table from ending in an
        // extra empty row.
        if (kRecepts[i] != nullptr)
            AppendReceptKey(kRecepts[i]);
        else if (i + 1 < std::size(kRecepts))
            AppendReceptTableRow();
    }
}

const ReceptTable& GetReceptTable()
{
    BuildReceptTable();
    return g_receptTable;
}

const std::vector<std::string>& ReceptsOfLevel(int levelNumber)
{
    // A shared empty row returned whenever the level is out of range.
    static const std::vector<std::string> none;
    const ReceptTable& table = GetReceptTable();
    // Level 1 maps to row 0; level 0 or below, or a level past the table's end, gets the empty
    // row. Testing < 1 first keeps negative numbers away from the size_t cast.
    if (levelNumber < 1 || static_cast<size_t>(levelNumber) > table.size())
        return none;
    return table[static_cast<size_t>(levelNumber) - 1];
}

size_t NewReceptCount()
{
    // The row before the current level number: a player whose number is 5 gets level 4's row, and
    // number 1 asks for level 0 and counts 0.
    return ReceptsOfLevel(GetPlayers()->GetCurrentPlayer().levelNumber - 1).size();
}

bool ReceptNoticeDue()
{
    // Builds the table even when the first two tests below fail and NewReceptCount never runs.
    BuildReceptTable();
    // The holder stays in scope while `record`, a reference obtained through it, is read.
    const GF::THolder<CPlayers> players = GetPlayers();
    const PlayerRecord& record = players->GetCurrentPlayer();
    // The tests stop at the first false: the pending flag, then the record's level number against
    // the global one, and only then the table lookup.
    return record.receptNoticePending && record.levelNumber == players->GetGlobalLevelNumber() &&
           NewReceptCount() != 0;
}

bool CountNewRecepts()
{
    // Level type 0 is tested first, so for any other type the player's record is never read.
    return GetFlowState()->levelType == 0 && ReceptNoticeDue();
}
