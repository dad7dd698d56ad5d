// The ingredient table: for each of the 50 levels, in level order, the
// ingredients ("product_<kind>.<item>", each also the name of its kitchen
// object description) that the level brings for the first time, and the
// choice of the new-ingredient notice's layout. Built in code at first use
// and kept for the rest of the run.
#pragma once

#include <string>
#include <vector>

using IngredientTable = std::vector<std::vector<std::string>>;

// The table, built first when it is empty.
const IngredientTable& GetIngredientTable();
// Appends the 50 rows; does nothing when the table is built already.
void BuildIngredientTable();
// A new empty row at the end of the table.
void AppendIngredientTableRow();
// A key at the end of the last row (a first row is made when none is).
void AddIngredientKey(const std::string& key);
// The ingredients that level `levelNumber` (1..50) brings; empty outside the table.
const std::vector<std::string>& IngredientsOfLevel(int levelNumber);
// The notice layout for `count` new ingredients: "" for none,
// "main_menu.ingredients_screen_1" for 1-3, "_2" for 4-6, "_3" for more.
std::string IngredientsLayoutForCount(size_t count);
// The display name with its first space made a line break (" \n"), so that a
// two-word name stands on two lines; later spaces stay.
std::u16string BreakAtFirstSpace(const std::u16string& text);
// The notice layout for the current player's level number; "" when that
// level brings no new ingredient.
std::string GetNewIngredientsLayout();
