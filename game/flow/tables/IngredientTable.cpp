/*
 * Builds the ingredient table on first request from a flat array in which each null entry closes a
 * row, then answers per-level lookups and picks the notice layout from a row's size.
 * GetIngredientTable and IngredientsOfLevel build the table when it is empty. Each new row arms a
 * release step that later swaps the table for an empty one, after which the next request builds it
 * again. The layout choice and the line-break helper work on plain values, and
 * GetNewIngredientsLayout joins them to the current player's level number.
 */
#include "game/flow/tables/IngredientTable.h"

#include <iterator>

#include "framework/core/ProcessWide.h"
#include "game/flow/players/Players.h"

namespace {

// constinit makes the empty table part of static initialization, so no static constructor runs for
// it and its state does not depend on the order in which files are initialized.
constinit IngredientTable g_ingredientTable;

void EmptyIngredientTable()
{
    // Swapping with a temporary frees the rows' storage as well as the rows; clear() would keep
    // the outer vector's capacity.
    IngredientTable().swap(g_ingredientTable);
}

constinit GF::CReleaseStep g_release(EmptyIngredientTable);

// Level by level, the ingredients met for the first time. Each row
// ends with a null entry.
constexpr const char* kIngredients[] = {
    "product_meat.meat_133", "product_other.other_012", "product_spicery.spiceri_018", "product_meat.meat_069", "product_other.other_011", "product_vegetables.vegetables_092", "product_vegetables.vegetables_112", nullptr,
    "product_other.other_132b", "product_other.other_122", "product_spicery.spiceri_054", nullptr,
    "product_vegetables.vegetables_086", "product_spicery.spiceri_135", "product_spicery.spiceri_134", nullptr,
    "product_vegetables.vegetables_052", "product_vegetables.vegetables_020", "product_vegetables.vegetables_079", "product_other.other_060", "product_meat.meat_015", "product_vegetables.vegetables_075", "product_vegetables.vegetables_003", nullptr,
    "product_vegetables.vegetables_073", "product_vegetables.vegetables_046", "product_spicery.spiceri_100", "product_vegetables.vegetables_127", "product_meat.meat_009", "product_spicery.spiceri_033", nullptr,
    "product_vegetables.vegetables_031", "product_spicery.spiceri_061", "product_spicery.spiceri_114a", "product_spicery.spiceri_087", nullptr,
    "product_vegetables.vegetables_053", "product_meat.meat_072", "product_other.other_013", "product_other.other_055", "product_vegetables.vegetables_126", "product_spicery.spiceri_106", nullptr,
    "product_spicery.spiceri_064", "product_vegetables.vegetables_095", "product_vegetables.vegetables_131", "product_spicery.spiceri_136", "product_other.other_068", "product_other.other_137", nullptr,
    "product_meat.meat_036", "product_vegetables.vegetables_093", "product_vegetables.vegetables_050", "product_vegetables.vegetables_111", "product_meat.meat_071", nullptr,
    "product_vegetables.vegetables_034", "product_vegetables.vegetables_006", "product_vegetables.vegetables_001", "product_meat.meat_049", "product_vegetables.vegetables_066", "product_spicery.spiceri_062", nullptr,
    nullptr,
    "product_drink.drink_084", "product_fish.fish_119", "product_fish.fish_096", "product_drink.drink_042", "product_other.other_121", "product_fish.fish_051", "product_meat.meat_043", "product_fish.fish_067", "product_meat.meat_041", nullptr,
    "product_drink.drink_037", "product_vegetables.vegetables_130", "product_vegetables.vegetables_128", "product_fish.fish_063", "product_vegetables.vegetables_138", nullptr,
    nullptr,
    nullptr,
    "product_fish.fish_028", "product_vegetables.vegetables_045", "product_other.other_090", nullptr,
    nullptr,
    "product_vegetables.vegetables_123", "product_vegetables.vegetables_109", nullptr,
    "product_vegetables.vegetables_029", "product_other.other_088", "product_vegetables.vegetables_027", "product_vegetables.vegetables_150", "product_vegetables.vegetables_143", "product_spicery.spiceri_026", "product_vegetables.vegetables_140", nullptr,
    "product_vegetables.vegetables_010", "product_vegetables.vegetables_007", nullptr,
    "product_vegetables.vegetables_129", "product_spicery.spiceri_105", nullptr,
    "product_vegetables.vegetables_113", nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "product_vegetables.vegetables_014", "product_vegetables.vegetables_142", "product_other.other_144", "product_vegetables.vegetables_139", "product_vegetables.vegetables_017", "product_spicery.spiceri_141", nullptr,
    "product_spicery.spiceri_065", nullptr,
    "product_vegetables.vegetables_057", nullptr,
    nullptr,
    nullptr,
    "product_vegetables.vegetables_002", nullptr,
    nullptr,
    nullptr,
    "product_spicery.spiceri_023", "product_fish.fish_005", "product_meat.meat_115", "product_vegetables.vegetables_022", nullptr,
    nullptr,
    "product_meat.meat_103", nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "product_vegetables.vegetables_144", nullptr,
    nullptr,
    nullptr,
    "product_vegetables.vegetables_149", "product_spicery.spiceri_148", nullptr,
};

}  // namespace

void AppendIngredientTableRow()
{
    // Arming comes before the row is added, so even the first row is covered by the step that
    // empties the table at release.
    g_release.Arm();
    g_ingredientTable.emplace_back();
}

void AddIngredientKey(const std::string& key)
{
    // Without a row, back() would be undefined, so a key added before any build gets a first row
    // made for it; from then on BuildIngredientTable sees the table as built and adds nothing.
    if (g_ingredientTable.empty())
        AppendIngredientTableRow();
    g_ingredientTable.back().push_back(key);
}

void BuildIngredientTable()
{
    // Any content counts as built, so repeated calls return at once and never append the rows
    // twice.
    if (!g_ingredientTable.empty())
        return;
    // Row 0 exists before the loop so the first keys have a row to join; each later null opens the
    // next row, and a run of nulls leaves empty rows for levels that bring nothing new.
    AppendIngredientTableRow();
    for (size_t i = 0; i < std::size(kIngredients); ++i) {
        // The array's last entry is a null that opens nothing; without the i + 1 check the table
        // would end with one empty row past the last level.
        if (kIngredients[i] != nullptr)
            AddIngredientKey(kIngredients[i]);
        else if (i + 1 < std::size(kIngredients))
            AppendIngredientTableRow();
    }
}

const IngredientTable& GetIngredientTable()
{
    BuildIngredientTable();
    return g_ingredientTable;
}

const std::vector<std::string>& IngredientsOfLevel(int levelNumber)
{
    // Returned for out-of-range levels so callers always get a reference that lives for the whole
    // run.
    static const std::vector<std::string> none;
    const IngredientTable& table = GetIngredientTable();
    // Levels are 1-based, so level 1 is row 0; level 0, negative numbers and numbers past the last
    // row get the empty row. The < 1 test comes first, so a negative number never reaches the
    // size_t cast.
    if (levelNumber < 1 || static_cast<size_t>(levelNumber) > table.size())
        return none;
    return table[static_cast<size_t>(levelNumber) - 1];
}

std::string IngredientsLayoutForCount(size_t count)
{
    // No new ingredients means no notice, signalled by the empty string.
    if (count == 0)
        return {};
    // Three ingredients a line: the integer part of n / 3 + 0.99 lines.
    const size_t lines = (count + 2) / 3;
    // Worked: a count of 3 gives (3 + 2) / 3 = 1 line, 4 gives 2 lines and 7 gives 3, so any count
    // above six lands on the three-line layout.
    if (lines <= 1)
        return "main_menu.ingredients_screen_1";
    if (lines == 2)
        return "main_menu.ingredients_screen_2";
    return "main_menu.ingredients_screen_3";
}

std::u16string BreakAtFirstSpace(const std::u16string& text)
{
    std::u16string result = text;
    // Only the first space is replaced, by a space, a backslash and the letter n; text without a
    // space comes back unchanged.
    const size_t space = result.find(u' ');
    if (space != std::u16string::npos)
        result.replace(space, 1, u" \\n");
    return result;
}

std::string GetNewIngredientsLayout()
{
    // The level number is read on each call, so the layout follows whichever player is current at
    // that moment.
    return IngredientsLayoutForCount(IngredientsOfLevel(GetPlayers()->GetCurrentPlayer().levelNumber).size());
}
