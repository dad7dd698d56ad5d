// The recipe table: for each of the 50 levels, in level order, the recipe
// picture keys that the player learns by winning that level for the first
// time. Built in code at first use and kept for the rest of the run; the
// level screen, the new-recipe notice and the cooking book read it.
#pragma once

#include <string>
#include <vector>

using ReceptTable = std::vector<std::vector<std::string>>;

// The table, built first when it is empty.
const ReceptTable& GetReceptTable();
// Appends the 50 groups; does nothing when the table is built already.
void BuildReceptTable();
// A new empty group at the end of the table.
void AppendReceptTableRow();
// A key at the end of the last group (a first group is made when none is).
void AppendReceptKey(const std::string& key);
// The keys that level `levelNumber` (1..50) introduces; empty outside the table.
const std::vector<std::string>& ReceptsOfLevel(int levelNumber);

// Whether the new-recipe notice of the player's last won level is still
// due: the record says so (a first win of a level whose group has keys sets
// it, the notice clears it), the record's level number stands at its
// progress position, one past that level, and the group has keys.
bool ReceptNoticeDue();
// Whether the level just ended brought recipes the player did not know: a
// restaurant level (the flow's level type 0) after which the notice is due.
// A replay of the level won last learns nothing, and finds the notice seen.
bool CountNewRecepts();
// The number of recipes of the level before the current player's level
// number (the one just won); 0 outside the table.
size_t NewReceptCount();
