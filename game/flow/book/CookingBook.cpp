/*
 * Builds the cooking book's plan and its pages. BuildPlan walks the recipe table chapter by
 * chapter into one entry per spread, then adds the items section. KindOf and EntryOf read a spread
 * back out of the plan. BuildLeftPage and BuildRightPage pick the builder for that kind. Each
 * builder makes its page from a layout through MakePage, which places it for capture or for direct
 * showing according to Builder::plain, fills it through PutInto, and numbers it. Nothing is kept
 * between calls: every page is made anew from the plan and the builder's scene.
 */
#include "game/flow/book/CookingBook.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/Drawable.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"

namespace CookingBook {

const GF::CTextKey kPlaceHintKeys("map_hint_{}", {{1, 9}});

namespace {

// The headings of the lists' pages.
const GF::CTextKey kIngredientsHeadingKey("book_ingredients");
const GF::CTextKey kDevicesHeadingKey("devices");

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

// EntryOf returns this by reference for spreads outside the book, so it has to outlive every call.
const std::string kNoEntry;
constexpr const char* kSign = "cookingbook.znak";
// Each ingredient's label object: its "_text" part gets the ingredient's name, and it sits one row
// step right of the picture.
constexpr const char* kCookItem = "cookingbook.cook_item";
// Ingredient rows are laid out in this part, which stands at the page's
// top-left corner.
constexpr const char* kColumnPlace = "_column_place";
// Locked recipes: the sign's layer, and its tilt on a captured left page.
constexpr int kSignLayer = 2;
constexpr float kSignAngle = -0.3f;
// Item pictures are at most this tall.
constexpr float kItemHeight = 40.0f;

// Returns the display name of the first non-null description called `name`, or an empty caption
// when none matches.
std::u16string Caption(const std::vector<GF::THolder<CObjectDescript>>& descripts, const std::string& name)
{
    for (const GF::THolder<CObjectDescript>& descript : descripts) {
        if (descript && descript->name == name)
            return descript->displayName;
    }
    return {};
}

// Returns the page's child part `name`, seen through the substituted-container interface; empty
// for an empty page, so callers may pass a page that failed to build.
ContainerPtr Place(const GF::TAnimationPtr& page, const std::string& name)
{
    if (!page)
        return {};
    return ContainerPtr(page->FindChildByName(name).Get());
}

// Puts the object of that name into the page's place; empty when either is missing.
GF::TAnimationPtr PutInto(const GF::TAnimationPtr& page, const std::string& placeName, const std::string& object)
{
    const ContainerPtr place = Place(page, placeName);
    if (!place)
        return {};
    // The container makes a new animation from the named layout object inside itself. A failure is
    // logged and gives empty, so callers simply skip the picture.
    GF::TAnimationPtr placed(place->CreateSubstAnimation(object).Get());
    if (!placed) {
        GF::EngineLog("Cooking book: no picture \"%s\"", object.c_str());
        return {};
    }
    // The time-zero update gives the new animation its bounds, which BuildItemList and
    // PlaceIngredients measure right after.
    placed->Update(0.0f);
    return placed;
}

// Places a newly made page: for capture, laid out with its bounding
// rectangle from (1, 0) (the sheet mirrors a left page as it reads it back,
// since that page is seen from the back of the sheet); shown directly, on
// its side of the tilted book.
void ShowPart(const Builder& builder, const GF::TAnimationPtr& page, bool left)
{
    // Shown directly, the page takes the fixed place, tilt and layer of its side and starts its
    // "_show" animation.
    if (builder.plain) {
        page->SetAngle(kPlainAngle);
        if (left)
            page->SetPosition(kPlainLeftX, kPlainLeftY);
        else
            page->SetPosition(kPlainRightX, kPlainRightY);
        page->SetLayer(kPlainLayer);
        page->PlayByName("_show", 0, false);
        page->Update(0.0f);
        return;
    }
    page->Update(0.0f);
    const GF::TRect<int> bounds = page->GetBoundingRect();
    // For example, bounds starting at (-20, -35) give the position (21, 35), so the rectangle's
    // corner lands at (1, 0).
    page->SetPosition(static_cast<float>(1 - bounds.left), static_cast<float>(-bounds.top));
    page->PlayByName("_show", 0, false);
    page->Update(0.0f);
    // The transform is refreshed after the move and the page is updated again, so the page stands
    // at its final place when it is captured.
    page->UpdateTransform();
    page->Update(0.0f);
}

GF::TAnimationPtr MakePage(const Builder& builder, const std::string& layout, bool left)
{
    // Without a scene no page is made, and the spread shows nothing on that side.
    if (!builder.scene)
        return {};
    GF::TAnimationPtr page = builder.scene->CreateAnimationObject(layout);
    if (!page) {
        GF::EngineLog("Cooking book: no page layout \"%s\"", layout.c_str());
        return {};
    }
    ShowPart(builder, page, left);
    return page;
}

// The locked sign of a recipe not learned yet.
void ShowSign(const Builder& builder, const GF::TAnimationPtr& page, bool left)
{
    // A locked page shows the sign in the place of the dish's picture.
    const GF::TAnimationPtr sign = PutInto(page, "_recept_place", kSign);
    if (!sign)
        return;
    sign->SetLayer(kSignLayer);
    if (left) {
        // A left page's sign is flipped horizontally; the tilt is added only when the page is
        // built for capture.
        sign->SetScale(-1.0f, 1.0f);
        if (!builder.plain)
            sign->SetAngle(kSignAngle);
    }
    sign->Update(0.0f);
}

void BuildItemList(const GF::TAnimationPtr& page, int spread, int itemsStart, const std::vector<Item>& items,
                   bool right)
{
    // Slots 1..5 show items first .. first + 4. The right page passes right = true, so its slots
    // come five items after the left page's.
    const int first = FirstItem(spread, itemsStart, right);
    for (int i = 1; i <= kItemsPerPage; ++i) {
        const int index = first + i - 1;
        const std::string number = std::to_string(i);
        // Slots past the end of the list, and the three nameless spacer items, get a blank text
        // and no picture.
        if (index >= 0 && static_cast<size_t>(index) < items.size() && !items[static_cast<size_t>(index)].name.empty()) {
            const Item& item = items[static_cast<size_t>(index)];
            if (const GF::TAnimationPtr picture = PutInto(page, "_item_" + number, item.name)) {
                const GF::TRect<int> bounds = picture->GetBoundingRect();
                const float height = static_cast<float>(bounds.bottom - bounds.top);
                // A taller picture shrinks evenly to 40 pixels: one 60 pixels tall gets scale
                // 0.667.
                if (height > kItemHeight) {
                    picture->SetScale(kItemHeight / height, kItemHeight / height);
                    picture->Update(0.0f);
                }
            }
            page->SetPartText("_text_" + number, item.caption);
        } else {
            page->SetPartText("_text_" + number, u" ");
        }
    }
    // The section's first page is headed; the page where the list ends
    // names the devices that close it.
    const GF::CTextKey* heading = first == 0 ? &kIngredientsHeadingKey : nullptr;
    // The list-end heading overrides the first-page heading, so a list ending on its first page
    // would be headed with the devices.
    if (HoldsListEnd(first, items.size()))
        heading = &kDevicesHeadingKey;
    if (heading != nullptr) {
        // A missing text gives a blank caption.
        const char16_t* caption = ::GetText(heading->Key());
        page->SetPartText("_caption", caption != nullptr ? caption : u" ");
    }
}

// A missing recipe is logged. Its left page then shows the entry's picture with a blank name and
// no ingredients, and its right page stays empty.
GF::THolder<CRecept> FindRecept(const std::string& entry)
{
    GF::THolder<CRecept> recept = GetRecept(entry);
    if (!recept)
        GF::EngineLog("Cooking book: no recipe \"%s\"", entry.c_str());
    return recept;
}

}  // namespace

// Items are tested before titles because every spread from itemsStart on is an items page,
// including the trailing "" entries. Chapter titles are found by their spread numbers, and every
// other spread in range is a recipe.
PageKind Plan::KindOf(int spread) const
{
    if (spread < 1 || spread > SpreadCount())
        return PageKind::None;
    if (spread >= itemsStart)
        return PageKind::Items;
    if (std::find(chapterStarts.begin(), chapterStarts.end(), spread) != chapterStarts.end())
        return PageKind::Title;
    return PageKind::Recipe;
}

const std::string& Plan::EntryOf(int spread) const
{
    if (spread < 1 || spread > SpreadCount())
        return kNoEntry;
    // Spread k reads entry k - 1, so spread 1 is pages[0], the first chapter's key.
    return pages[static_cast<size_t>(spread - 1)];
}

Plan BuildPlan(const ReceptTable& table, int learned, const std::vector<GF::THolder<CObjectDescript>>& descripts)
{
    // Each chapter pushes its owner's key first and records the new count as its title spread, so
    // chapter 1's title is spread 1. The recipe keys of its levels follow, one spread each.
    Plan plan;
    // counter runs over all recipes in table order across the chapters, so `learned` unlocks a
    // prefix. With learned 3 and two levels of two recipes each, the fourth key becomes ""
    // (locked).
    int counter = 0;
    for (int chapter = 0; chapter < kChapterCount; ++chapter) {
        plan.pages.emplace_back(kCharacters[static_cast<size_t>(chapter)]);
        plan.chapterStarts[static_cast<size_t>(chapter)] = plan.SpreadCount();
        const int firstLevel = GlobalLevelNumber(chapter + 1, 1);
        for (int level = firstLevel; level < firstLevel + LevelsInRestaurant(chapter + 1); ++level) {
            // Levels past the end of the table end the chapter early; its title spread still
            // stands.
            if (static_cast<size_t>(level - 1) >= table.size())
                break;
            for (const std::string& key : table[static_cast<size_t>(level - 1)]) {
                plan.pages.push_back(counter < learned ? key : std::string());
                ++counter;
            }
        }
    }
    plan.pages.emplace_back(kItemsEntry);
    // itemsStart is the spread of the "ingridients" entry itself, which is the first items spread.
    plan.itemsStart = plan.SpreadCount();

    for (const GF::THolder<CObjectDescript>& descript : descripts) {
        // Only ingredient stores with a non-empty caption become items, in the order of
        // `descripts`.
        if (descript && descript->deviceKind == CObjectDescript::kIngredientStore && !descript->displayName.empty())
            plan.items.push_back({descript->name, descript->displayName});
    }
    // Three nameless items pad the list between the ingredients and the devices; BuildItemList
    // leaves them blank.
    plan.items.insert(plan.items.end(), 3, Item{});
    for (const char* device : kDevices)
        plan.items.push_back({device, Caption(descripts, device)});
    // The six-plate stove is listed and drawn under its own name; IngredientObject's stove mapping
    // applies to recipe ingredients only.
    plan.items.push_back({"Devices.electric_stove_6", Caption(descripts, "Devices.electric_stove_6")});
    // The "ingridients" spread holds the first ten items; one more spread
    // for every further ten begun, so that the last spread is never empty.
    const size_t spreads = (plan.items.size() + kItemsPerSpread - 1) / kItemsPerSpread;
    // With 21 ingredient stores there are 30 items and 3 spreads, so two "" entries follow
    // "ingridients". With 22 stores there are 31 items and 4 spreads.
    if (spreads > 1)
        plan.pages.insert(plan.pages.end(), spreads - 1, std::string());
    return plan;
}

// Chapters 0..5 map to texts 1..6, and index 7 (the items section) maps to 8.
int ChapterHintNumber(int chapter)
{
    // The seventh kitchen's own text leaves out the map's trophy room.
    return chapter == 6 ? 9 : chapter + 1;
}

int LeftShare(int count)
{
    // 150 of the 530 pixels of both columns lie on the left page.
    return count * 150 / 530;
}

// Rows share the column's height evenly, capped at kMaxRowStep. The left column's 150 pixels give
// 48 for 3 rows (50, capped) and 30 for 5 rows; a count of zero or less gets the cap.
float RowStep(const Column& column, int count)
{
    if (count <= 0)
        return kMaxRowStep;
    return std::min((column.bottom - column.top) / static_cast<float>(count), kMaxRowStep);
}

// rfind from position 0 matches only at the start of the name, so the stove test is a prefix test.
std::string IngredientObject(const std::string& name)
{
    // The kitchen's electric stoves are "Devices.electric_stove_6" .. _8.
    if (name.rfind("Devices.electric_", 0) == 0)
        return kStove;
    return name;
}

int FirstItem(int spread, int itemsStart, bool right)
{
    // Each spread holds ten items, and the right page's five come after the left page's. With
    // itemsStart 40, spread 41 starts at item 10 on the left page and item 15 on the right.
    return kItemsPerSpread * (spread - itemsStart) + (right ? kItemsPerPage : 0);
}

bool HoldsListEnd(int first, size_t itemCount)
{
    // True for the page whose five slots reach the last item. With 23 items, the page starting at
    // 20 holds it (25 >= 23) and the page starting at 15 does not (20 < 23).
    return first >= 0 && static_cast<size_t>(first) < itemCount &&
           static_cast<size_t>(first) + kItemsPerPage >= itemCount;
}

void PlaceIngredients(const GF::TAnimationPtr& page, int first, int last, const CRecept& recept, const Column& column)
{
    // last is clamped to the recipe's ingredient count, so callers may pass any upper bound; an
    // empty range or a negative start places nothing.
    last = std::min(last, static_cast<int>(recept.IngredientCount()));
    const int count = last - first;
    if (count <= 0 || first < 0)
        return;
    const float step = RowStep(column, count);
    const float x = column.left;
    // Rows are centred in the column. Three rows of step 48 in the left column (300..450, centre
    // 375) sit at y 327, 375 and 423.
    float y = (column.top + column.bottom) * 0.5f - step * static_cast<float>(count) * 0.5f + step * 0.5f;
    for (int i = first; i < last; ++i) {
        const RecipeIngredient& ingredient = recept.Ingredient(static_cast<size_t>(i));
        if (const GF::TAnimationPtr picture = PutInto(page, kColumnPlace, IngredientObject(ingredient.objectName))) {
            picture->SetPosition(x, y);
            picture->Update(0.0f);
            const GF::TRect<int> bounds = picture->GetBoundingRect();
            // The fit size is the larger of the height and three quarters of the width, plus 3. A
            // picture larger than the row step is scaled down to the step.
            const float size = std::max(static_cast<float>(bounds.bottom - bounds.top),
                                        0.75f * static_cast<float>(bounds.right - bounds.left)) +
                               3.0f;
            if (step < size) {
                picture->SetScale(step / size, step / size);
                picture->Update(0.0f);
            }
        }
        if (const GF::TAnimationPtr label = PutInto(page, kColumnPlace, kCookItem)) {
            label->SetPartText("_text", ingredient.displayName);
            // The label sits one row step right of its picture, on the same row.
            label->SetPosition(x + step, y);
            label->Update(0.0f);
        }
        y += step;
    }
}

// The owner's picture, named by the chapter key itself, fills the left title page. PutInto gives
// empty for an empty page, so a missing layout only leaves the page out.
GF::TAnimationPtr BuildTitlePage2(const Builder& builder, const std::string& entry)
{
    GF::TAnimationPtr page = MakePage(builder, "cookingbook.titul_2", true);
    PutInto(page, "_recept_place", entry);
    return page;
}

GF::TAnimationPtr BuildTitlePage1(const Builder& builder, const std::string& entry)
{
    GF::TAnimationPtr page = MakePage(builder, "cookingbook.titul_1", false);
    const GF::TAnimationPtr logo = PutInto(page, "_logo_place", entry + "_logo");
    // The chapter number comes from the key's place in kCharacters. A key not found there gets its
    // logo without the name text.
    const auto chapter = std::find(kCharacters.begin(), kCharacters.end(), entry);
    if (logo && chapter != kCharacters.end()) {
        // The restaurant's name under its badge, as the map's hint names it.
        const char16_t* name = ::GetText(kPlaceHintKeys(ChapterHintNumber(
                                                             static_cast<int>(chapter - kCharacters.begin()))));
        logo->SetPartText("_text", name != nullptr ? name : u" ");
        logo->Update(0.0f);
    }
    return page;
}

GF::TAnimationPtr BuildRecipePage2(const Builder& builder, const std::string& entry)
{
    GF::TAnimationPtr page = MakePage(builder, "cookingbook.page_2", true);
    if (!page)
        return page;
    // The recipe is looked up only for a learned entry; a locked entry shows a blank name and the
    // sign.
    const GF::THolder<CRecept> recept = entry.empty() ? GF::THolder<CRecept>() : FindRecept(entry);
    if (entry.empty()) {
        page->SetPartText("_recept_name", u" ");
        ShowSign(builder, page, true);
        return page;
    }
    // The dish's own name as the player reads it; the key is only the
    // recipe's identity.
    page->SetPartText("_recept_name", recept && !recept->text1.empty() ? recept->text1 : std::u16string(u" "));
    PutInto(page, "_recept_place", entry);
    if (recept && recept->IngredientCount() > 0) {
        const int count = static_cast<int>(recept->IngredientCount());
        // The left page takes ingredients 0 .. LeftShare(count). With 8 ingredients LeftShare is
        // 2, so ingredients 0..2 go here in the left column and 3..7 go to the right page.
        PlaceIngredients(page, 0, LeftShare(count) + 1, *recept, kLeftColumn);
    }
    return page;
}

GF::TAnimationPtr BuildRecipePage1(const Builder& builder, const std::string& entry)
{
    GF::TAnimationPtr page = MakePage(builder, "cookingbook.page_1", false);
    if (!page)
        return page;
    if (entry.empty()) {
        ShowSign(builder, page, false);
        return page;
    }
    if (const GF::THolder<CRecept> recept = FindRecept(entry)) {
        const int count = static_cast<int>(recept->IngredientCount());
        // Starts where the left page stopped. With one ingredient LeftShare is 0, so the range
        // 1..1 is empty and this page shows no ingredients.
        PlaceIngredients(page, LeftShare(count) + 1, count, *recept, kRightColumn);
    }
    return page;
}

GF::TAnimationPtr BuildItemsPage2(const Builder& builder, int spread, int itemsStart, const std::vector<Item>& items)
{
    GF::TAnimationPtr page = MakePage(builder, "cookingbook.page_items_2", true);
    if (page)
        BuildItemList(page, spread, itemsStart, items, false);
    return page;
}

GF::TAnimationPtr BuildItemsPage1(const Builder& builder, int spread, int itemsStart, const std::vector<Item>& items)
{
    GF::TAnimationPtr page = MakePage(builder, "cookingbook.page_items_1", false);
    if (page)
        BuildItemList(page, spread, itemsStart, items, true);
    return page;
}

GF::TAnimationPtr BuildLeftPage(const Builder& builder, const Plan& plan, int spread)
{
    GF::TAnimationPtr page;
    // A spread's left page uses the builders ending in 2, and its right page those ending in 1.
    switch (plan.KindOf(spread)) {
    case PageKind::None:
        return page;
    case PageKind::Title:
        page = BuildTitlePage2(builder, plan.EntryOf(spread));
        break;
    case PageKind::Recipe:
        page = BuildRecipePage2(builder, plan.EntryOf(spread));
        break;
    case PageKind::Items:
        page = BuildItemsPage2(builder, spread, plan.itemsStart, plan.items);
        break;
    }
    // Spread 3 gets page number 5 here and 6 on the right; a spread outside the book has already
    // returned before numbering.
    if (page)
        page->SetPartText("_number", GF::IntToUtf16(2 * spread - 1));
    return page;
}

GF::TAnimationPtr BuildRightPage(const Builder& builder, const Plan& plan, int spread)
{
    GF::TAnimationPtr page;
    switch (plan.KindOf(spread)) {
    case PageKind::None:
        return page;
    case PageKind::Title:
        page = BuildTitlePage1(builder, plan.EntryOf(spread));
        break;
    case PageKind::Recipe:
        page = BuildRecipePage1(builder, plan.EntryOf(spread));
        break;
    case PageKind::Items:
        page = BuildItemsPage1(builder, spread, plan.itemsStart, plan.items);
        break;
    }
    if (page)
        page->SetPartText("_number", GF::IntToUtf16(2 * spread));
    return page;
}

}  // namespace CookingBook
