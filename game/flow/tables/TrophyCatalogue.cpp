/*
 * Builds the trophy catalogue once and turns owned entries into the room's decoration map. Each
 * entry's added pairs go into the map keyed by decoration name, and then its replaced names are
 * removed. OwnedRoomDecorations does this for entry 0 and for each owned entry in index order, so
 * a later entry can remove what an earlier one put in.
 */
#include "game/flow/tables/TrophyCatalogue.h"

namespace {

using Entry = TrophyCatalogueEntry;

// Built on first use (the catalogue holds strings: no work before main).
std::array<Entry, kTrophyCount> BuildCatalogue()
{
    // Prerequisite lists shared by several entries, given as entry indices.
    const std::vector<unsigned int> basics = {1, 2, 3};
    const std::vector<unsigned int> furnished = {5, 6, 7};
    std::array<Entry, kTrophyCount> c;
    // The bare room: no icon and no price, and its three decorations are the ones that later
    // entries replace.
    c[0] = {"", 0, {}, {{"trofyroom.glas_bad", "_glas"}, {"trofyroom.table_1", "_table"}, {"trofyroom.floor_bad", "_floor"}}, {}};
    // Worked: with entries 0 and 1 owned, the map holds floor in _floor instead of floor_bad.
    // Owning entry 5 as well swaps floor for floor_new, because entry 5 is applied after entry 1.
    c[1] = {"trofyroom.icon_17", 100, {}, {{"trofyroom.floor", "_floor"}}, {{"trofyroom.floor_bad", "_floor"}}};
    c[2] = {"trofyroom.icon_19", 550, {}, {{"trofyroom.glas", "_glas"}}, {{"trofyroom.glas_bad", "_glas"}}};
    c[3] = {"trofyroom.icon_16", 1550, {}, {{"trofyroom.wall_new", "_wall"}, {"trofyroom.new_panel_bar", "_new_panel_bar"}}, {}};
    c[4] = {"trofyroom.icon_20", 2000, basics, {{"trofyroom.table_3", "_table"}}, {{"trofyroom.table_1", "_table"}}};
    c[5] = {"trofyroom.icon_18", 1500, basics, {{"trofyroom.floor_new", "_floor"}}, {{"trofyroom.floor", "_floor"}}};
    c[6] = {"trofyroom.icon_8", 1000, basics, {{"trofyroom.chair", "_chair"}}, {}};
    c[7] = {"trofyroom.icon_6", 1500, {4}, {{"trofyroom.servirovka", "_table"}}, {}};
    c[8] = {"trofyroom.icon_14", 1500, furnished, {{"trofyroom.bottles", "_bottles"}}, {}};
    c[9] = {"trofyroom.icon_13", 1000, furnished, {{"trofyroom.bar_new", "_bar"}}, {}};
    c[10] = {"trofyroom.icon_7", 2500, furnished, {{"trofyroom.bra", "_glas"}}, {}};
    c[11] = {"trofyroom.icon_2", 1000, furnished, {{"trofyroom.cover", "_cover"}}, {}};
    // Decorations are keyed by name, not container, so table_3 and servirovka can share _table
    // until this entry removes both.
    c[12] = {"trofyroom.icon_9", 3000, furnished, {{"trofyroom.table_new", "_table"}},
             {{"trofyroom.table_3", "_table"}, {"trofyroom.servirovka", "_table"}}};
    // Adds nothing and only removes glas.
    c[13] = {"trofyroom.icon_15", 2000, furnished, {}, {{"trofyroom.glas", "_glas"}}};
    c[14] = {"trofyroom.icon_11", 3200, {13}, {{"trofyroom.fontain", "_fontain"}}, {}};
    c[15] = {"trofyroom.icon_3", 1000, furnished, {{"trofyroom.bottlesbar", "_automat"}}, {}};
    c[16] = {"trofyroom.icon_4", 1000, furnished, {{"trofyroom.glasbar", "_automat"}}, {}};
    c[17] = {"trofyroom.icon_12", 500, furnished, {{"trofyroom.koffeeautomat", "_automat"}}, {}};
    c[18] = {"trofyroom.icon_5", 1000, furnished, {{"trofyroom.chair_new", "_chair"}}, {{"trofyroom.chair", "_chair"}}};
    c[19] = {"trofyroom.icon_10", 4400, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {{"trofyroom.baloons", "_glas"}}, {}};
    // Empty, so applying it changes nothing.
    c[20] = {};
    c[21] = {"", 0, {}, {{"trofyroom.clock", "_clock"}}, {}};
    c[22] = {"", 0, {}, {{"trofyroom.tachka", "_tachka"}}, {}};
    c[23] = {"", 0, {}, {{"trofyroom.piano", "_piano"}}, {}};
    c[24] = {"", 0, {}, {{"trofyroom.afrodita", "_afrodita"}}, {}};
    return c;
}

}  // namespace

const std::array<TrophyCatalogueEntry, kTrophyCount>& GetTrophyCatalogue()
{
    // A function-local static: built on the first call, and the same object is returned from then
    // on.
    static const std::array<TrophyCatalogueEntry, kTrophyCount> catalogue = BuildCatalogue();
    return catalogue;
}

void SetupTrophyDecorations(const TrophyCatalogueEntry& entry, DecorationMap& decorations)
{
    // Added pairs go in first, so an entry that added and replaced the same key would end without
    // that key.
    for (const TrophyDecoration& decoration : entry.added)
        decorations[decoration.key] = decoration.container;
    for (const TrophyDecoration& decoration : entry.replaced)
        decorations.erase(decoration.key);
}

DecorationMap OwnedRoomDecorations(const std::array<int, kTrophyCount>& states)
{
    DecorationMap decorations;
    const auto& catalogue = GetTrophyCatalogue();
    for (int i = 0; i < kTrophyCount; ++i)
        if (i == 0 || states[static_cast<size_t>(i)] == 1)
            SetupTrophyDecorations(catalogue[static_cast<size_t>(i)], decorations);
    return decorations;
}
