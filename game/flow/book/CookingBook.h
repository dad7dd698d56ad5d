// The cooking book's contents and pages. The plan lists the book's spreads:
// for each of the seven restaurant owners a title spread and one spread per
// recipe of that restaurant's levels (locked until the player has learned
// it), then the ingredients-and-devices section, ten items a spread. The
// page builders make one page at a time from the "cookingbook" layouts and
// fill it: the owner's picture and logo, the dish with its name and its
// ingredients in a column, or five items with their captions. A page is
// built either for capture into a page-turn sheet (laid out from the origin;
// the sheet mirrors a left page as it reads it back) or to be shown directly
// on the tilted book. Depends
// on the recipe table, the kitchen's object descriptions and recipes, and
// the animation interfaces.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/resources/TextKeys.h"
#include "game/common/files/ObjectDescript.h"
#include "game/common/files/Recept.h"
#include "game/flow/tables/ReceptTable.h"

namespace CookingBook {

inline constexpr int kChapterCount = 7;
inline constexpr int kItemsPerSpread = 10;
inline constexpr int kItemsPerPage = 5;

// The chapters' owners, in chapter order: the title spread's entry, the
// picture of its left page, and with "_logo" the logo of its right page.
inline constexpr std::array<const char*, kChapterCount> kCharacters = {
    "cookingbook.joe",   "cookingbook.oneel",   "cookingbook.gonzales", "cookingbook.rakorshi",
    "cookingbook.akira", "cookingbook.vincent", "cookingbook.lili"};
// The devices of the items section, after the ingredients.
inline constexpr std::array<const char*, 5> kDevices = {"Devices.microwave", "Devices.saucepan", "Devices.griddle",
                                                        "Devices.mixer", "Devices.electric_stove_8"};
inline constexpr const char* kItemsEntry = "ingridients";
// Every electric stove is drawn as this one.
inline constexpr const char* kStove = "Devices.electric_stove_8";

struct Item {
    std::string name;
    std::u16string caption;
};

enum class PageKind { None, Title, Recipe, Items };

// What the book holds for one player.
struct Plan {
    // One entry per spread; spread k (from 1) is entry k - 1: a chapter's
    // key, a recipe key, "" for a locked recipe, "ingridients" or "" for
    // the items section.
    std::vector<std::string> pages;
    // The spread number of each chapter's title spread.
    std::array<int, kChapterCount> chapterStarts{};
    // The spread number of the first items spread.
    int itemsStart = 0;
    std::vector<Item> items;

    int SpreadCount() const { return static_cast<int>(pages.size()); }
    // The kind of page spread `spread` shows; None outside 1..SpreadCount.
    PageKind KindOf(int spread) const;
    // The entry of spread `spread`; "" outside the book.
    const std::string& EntryOf(int spread) const;
};

// The plan for a player who knows the first `learned` recipes of the
// table's order. The items are the ingredient stores of `descripts` (in
// their order) that have a caption, three empty slots, the devices and the
// six-plate stove; the items section has as many spreads as its items fill.
Plan BuildPlan(const ReceptTable& table, int learned, const std::vector<GF::THolder<CObjectDescript>>& descripts);

// How pages are made: for capture (plain off) or shown directly (plain on),
// and the scene that makes them.
struct Builder {
    bool plain = false;
    GF::THolder<GF::IScene> scene;
};

// The pages' places when shown directly: where the page-turn sheets lie
// them, turned with the book.
inline constexpr float kPlainLeftX = 292.0f;
inline constexpr float kPlainLeftY = 352.0f;
inline constexpr float kPlainRightX = 584.0f;
inline constexpr float kPlainRightY = 292.0f;
inline constexpr float kPlainAngle = -0.2024582f;
inline constexpr int kPlainLayer = 7;

// Ingredient columns (page pixels from the page's top-left corner).
struct Column {
    float left, top, right, bottom;
};
inline constexpr Column kLeftColumn{80.0f, 300.0f, 250.0f, 450.0f};
inline constexpr Column kRightColumn{80.0f, 70.0f, 250.0f, 450.0f};
// Rows are never further apart than this.
inline constexpr float kMaxRowStep = 48.0f;

// The left-hand and the right-hand page of spread `spread` with its page
// number (2 x spread - 1 on the left, 2 x spread on the right); empty for a
// spread outside the book or a layout that is missing.
GF::TAnimationPtr BuildLeftPage(const Builder& builder, const Plan& plan, int spread);
GF::TAnimationPtr BuildRightPage(const Builder& builder, const Plan& plan, int spread);

// The pages by kind. A recipe entry "" is a locked recipe.
GF::TAnimationPtr BuildTitlePage2(const Builder& builder, const std::string& entry);
GF::TAnimationPtr BuildTitlePage1(const Builder& builder, const std::string& entry);
GF::TAnimationPtr BuildRecipePage2(const Builder& builder, const std::string& entry);
GF::TAnimationPtr BuildRecipePage1(const Builder& builder, const std::string& entry);
GF::TAnimationPtr BuildItemsPage2(const Builder& builder, int spread, int itemsStart, const std::vector<Item>& items);
GF::TAnimationPtr BuildItemsPage1(const Builder& builder, int spread, int itemsStart, const std::vector<Item>& items);

// The texts that name the map's places (its restaurants, the trophy room,
// the ingredients and devices): the map's hints and the book's chapters.
extern const GF::CTextKey kPlaceHintKeys;
// The number of the "map_hint_" text that names chapter `chapter` (0..6;
// 7 is the items section).
int ChapterHintNumber(int chapter);
// How a recipe's n ingredients share the two pages: the left page shows
// ingredients 0 .. LeftShare(n) (inclusive), the right page the rest.
int LeftShare(int count);
// The distance of the rows of a column of `count` ingredients.
float RowStep(const Column& column, int count);
// The object drawn for an ingredient of that name.
std::string IngredientObject(const std::string& name);
// The first item of the page of spread `spread` (right pages five later).
int FirstItem(int spread, int itemsStart, bool right);
// Whether the page whose first item is `first` holds the item list's end.
bool HoldsListEnd(int first, size_t itemCount);

// Lays out ingredients first .. last - 1 of the recipe in `column` of the page.
void PlaceIngredients(const GF::TAnimationPtr& page, int first, int last, const CRecept& recept, const Column& column);

}  // namespace CookingBook
