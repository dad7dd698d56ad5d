// The kitchen data of the sample content: the compiled sources read back
// through the game's readers, the names the first restaurant's levels and
// screens look up, and hit masks that agree with the rendered art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "framework/core/MemoryInputStream.h"
#include "framework/core/TextConvert.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/tables/IngredientTable.h"
#include "game/flow/tables/ReceptTable.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/NameBalloon.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "tests/support/TestPaths.h"
#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/FontBuilder.h"
#include "tools/contentgen/KitchenCompiler.h"
#include "tools/contentgen/PngWriter.h"
#include "tools/contentgen/SourceFile.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadBuilt(const std::string& name)
{
    std::ifstream in(fs::path(ContentDir()) / "Binary" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ContentSource()
{
    return fs::path(PPP_TEST_DATA_DIR).parent_path().parent_path() / "content";
}

// The recipe keys the first restaurant's levels teach, and the ingredient
// keys they introduce, as the recipe and ingredient tables name them.
const std::vector<std::string> kRecipeKeys = {
    "recepts.recepts_001", "recepts.recepts_003", "recepts.recepts_002", "recepts.recepts_023",
    "recepts.recepts_025", "recepts.recepts_021", "recepts.recepts_020", "recepts.recepts_006",
    "recepts.recepts_013", "recepts.recepts_022", "recepts.recepts_014", "recepts.recepts_005",
    "recepts.recepts_024", "recepts.recepts_019"};
const std::vector<std::string> kIngredientKeys = {
    "meat.meat_133",          "other.other_012",        "spicery.spiceri_018",    "meat.meat_069",
    "other.other_011",        "vegetables.vegetables_092", "vegetables.vegetables_112", "other.other_132b",
    "other.other_122",        "spicery.spiceri_054",    "vegetables.vegetables_086", "spicery.spiceri_135",
    "spicery.spiceri_134",    "vegetables.vegetables_052", "vegetables.vegetables_020", "vegetables.vegetables_079",
    "other.other_060",        "meat.meat_015",          "vegetables.vegetables_075", "vegetables.vegetables_003",
    "vegetables.vegetables_073", "vegetables.vegetables_046", "spicery.spiceri_100", "vegetables.vegetables_127",
    "meat.meat_009",          "spicery.spiceri_033"};

class BuiltKitchenContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> objects = ReadBuilt("objects.obj");
        GF::CMemoryInputStream objectsIn(objects.data(), objects.size());
        ASSERT_TRUE(ReadObjectDescripts(objectsIn, "objects.obj", m_objects));
        EXPECT_EQ(objectsIn.Remaining(), 0u);
        for (const auto& d : m_objects)
            m_objectByName[d->name] = d;

        const std::vector<uint8_t> recepts = ReadBuilt("recepts.bin");
        GF::CMemoryInputStream receptsIn(recepts.data(), recepts.size());
        ASSERT_TRUE(ReadRecepts(receptsIn, "recepts.bin", m_recepts));
        EXPECT_EQ(receptsIn.Remaining(), 0u);
        for (const auto& r : m_recepts)
            m_receptByName[r->name] = r;
    }

    std::vector<GF::THolder<CObjectDescript>> m_objects;
    std::vector<GF::THolder<CRecept>> m_recepts;
    std::map<std::string, GF::THolder<CObjectDescript>> m_objectByName;
    std::map<std::string, GF::THolder<CRecept>> m_receptByName;
};

TEST_F(BuiltKitchenContent, HoldsEveryKeyOfTheFirstRestaurant)
{
    for (const std::string& key : kRecipeKeys)
        EXPECT_TRUE(m_receptByName.count(key)) << key;
    for (const std::string& key : kIngredientKeys) {
        ASSERT_TRUE(m_objectByName.count("product_" + key)) << key;
        const CObjectDescript& d = *m_objectByName["product_" + key];
        EXPECT_EQ(d.deviceKind, CObjectDescript::kIngredientStore) << key;
        EXPECT_FALSE(d.displayName.empty()) << key;
    }
    // Ingredients are told apart by their display names.
    std::set<std::u16string> displays;
    for (const auto& d : m_objects)
        EXPECT_TRUE(displays.insert(d->displayName).second) << d->name;
}

TEST_F(BuiltKitchenContent, RecipesNameKnownObjectsAndDevicesWork)
{
    for (const auto& r : m_recepts) {
        ASSERT_GT(r->IngredientCount(), 0u) << r->name;
        bool device = false;
        for (const RecipeIngredient& step : r->ingredients) {
            ASSERT_TRUE(m_objectByName.count(step.objectName)) << r->name << ": " << step.objectName;
            const bool isDevice = m_objectByName[step.objectName]->deviceKind != 0;
            EXPECT_EQ(isDevice, step.workTime > 0) << r->name << ": " << step.objectName;
            device = device || isDevice;
        }
        EXPECT_TRUE(device) << r->name << " is cooked somewhere";
        EXPECT_EQ(r->text1.empty(), false) << r->name;
    }
}

// Every level of the seven restaurants: its orders name known recipes
// cooked from the objects it places, and it places the ingredients the
// ingredient table says it brings and orders the recipes it teaches.
TEST_F(BuiltKitchenContent, EveryLevelCooksItsOrdersAndTeachesItsTableRows)
{
    const IngredientTable& ingredients = GetIngredientTable();
    ASSERT_EQ(ingredients.size(), static_cast<size_t>(kLevelCount));
    std::set<std::string> everyIngredient;
    int previousOrders = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::vector<uint8_t> bytes = ReadBuilt("level_" + std::to_string(n) + ".bin");
        GF::CMemoryInputStream in(bytes.data(), bytes.size());
        LevelData level;
        ASSERT_TRUE(ReadLevelData(in, "level", level)) << n;
        EXPECT_EQ(in.Remaining(), 0u) << n;
        EXPECT_FALSE(level.orders.empty()) << n;
        // The level is set in the kitchen of the restaurant the game counts
        // it to.
        EXPECT_EQ(level.name, "restaurant_" + std::to_string(RestaurantOfLevel(n)) + ".kitchen") << n;
        std::set<std::string> placed;
        for (const ObjectRecord& o : level.objects) {
            EXPECT_TRUE(m_objectByName.count(o.name)) << n << ": " << o.name;
            placed.insert(o.name);
        }
        std::set<std::string> ordered;
        for (const OrderRecord& order : level.orders) {
            ASSERT_TRUE(m_receptByName.count(order.recipe)) << n << ": " << order.recipe;
            ordered.insert(order.recipe);
            EXPECT_GE(order.customer, 1);
            EXPECT_LE(order.customer, 20);
            for (const RecipeIngredient& step : m_receptByName[order.recipe]->ingredients)
                EXPECT_TRUE(placed.count(step.objectName)) << "level " << n << " lacks " << step.objectName;
        }
        for (const std::string& key : ReceptsOfLevel(n))
            EXPECT_TRUE(ordered.count(key)) << "level " << n << " teaches " << key << " but never orders it";
        for (const std::string& key : ingredients[static_cast<size_t>(n - 1)]) {
            EXPECT_TRUE(placed.count(key)) << "level " << n << " brings " << key << " but does not place it";
            everyIngredient.insert(key);
        }
        // Within a restaurant the days grow busier.
        const int orders = static_cast<int>(level.orders.size());
        if (RestaurantOfLevel(n - 1) == RestaurantOfLevel(n)) {
            EXPECT_GE(orders, previousOrders) << "level " << n;
        }
        previousOrders = orders;
    }
    EXPECT_EQ(everyIngredient.size(), 101u);
    // Every recipe of the table is in the recipe file.
    size_t keys = 0;
    for (int n = 1; n <= kLevelCount; ++n)
        for (const std::string& key : ReceptsOfLevel(n)) {
            EXPECT_TRUE(m_receptByName.count(key)) << key;
            ++keys;
        }
    EXPECT_EQ(keys, 122u);
}

// Where a kitchen object is hidden from the player: under the column of
// order cards while the most customers wait (one card open, the others
// closed below it), and under the strip of the Menu, Help and Hint buttons
// and the delivery plate along the bottom edge.
struct CoveredArea {
    const char* what;
    float left, top, right, bottom;
};
const CoveredArea kCoveredAreas[] = {
    {"order cards", CReceptPanel::kHitLeft, CReceptPanel::kTopY, 800.0f,
     CReceptPanel::kTopY + CReceptPanel::kOpenHeight +
         static_cast<float>(CLevelClock::kMaxActiveOrders - 1) * CReceptPanel::kClosedHeight},
    {"bottom buttons", 0.0f, 545.0f, 800.0f, 600.0f},
};

// What a dish's name promises, word by word: each entry names the
// ingredients the recipe must use (one of those joined by "|" will do).
struct NameWord {
    const char* word;
    std::vector<const char*> needs;
};
const NameWord kNameWords[] = {
    {"spaghetti", {"Spaghetti"}},
    {"penne", {"Penne"}},
    {"tagliatelle", {"Tagliatelle"}},
    {"linguine", {"Linguine"}},
    {"tagliolini", {"Tagliolini"}},
    {"fettuccine", {"Fettuccine"}},
    {"lasagne", {"Lasagne sheets"}},
    {"risotto", {"Arborio rice"}},
    {"polenta", {"Corn"}},
    {"carbonara", {"Eggs", "Pancetta"}},
    {"pomodoro", {"Tomato"}},
    {"arrabbiata", {"Tomato", "Chili pepper"}},
    {"pesto", {"Basil"}},
    {"funghi", {"Mushrooms|Porcini"}},
    {"porcini", {"Porcini"}},
    {"limone", {"Lemon"}},
    {"pollo", {"Chicken"}},
    {"rosmarino", {"Rosemary"}},
    {"timo", {"Thyme"}},
    {"zafferano", {"Saffron"}},
    {"milanese", {"Saffron"}},
    {"patate", {"Potatoes"}},
    {"sedano", {"Celery"}},
    {"porri", {"Leek"}},
    {"burro", {"Butter"}},
    {"zucca", {"Pumpkin"}},
    {"radicchio", {"Radicchio"}},
    {"broccoli", {"Broccoli"}},
    {"asparagi", {"Asparagus"}},
    {"maiale", {"Pork chop"}},
    {"verza", {"Savoy cabbage"}},
    {"salame", {"Salami"}},
    {"cozze", {"Mussels"}},
    {"bianco", {"White wine"}},
    {"rosso", {"Red wine"}},
    {"salmone", {"Salmon"}},
    {"gamberi", {"Prawns"}},
    {"aglio", {"Garlic"}},
    {"agnello", {"Lamb"}},
    {"calamari", {"Squid"}},
    {"anatra", {"Duck"}},
    {"tonno", {"Tuna"}},
    {"tonnato", {"Tuna"}},
    {"scoglio", {"Mussels|Prawns|Squid"}},
    {"ceci", {"Chickpeas"}},
    {"fagioli", {"Borlotti beans"}},
    {"ricotta", {"Ricotta"}},
    {"acciughe", {"Anchovies"}},
    {"mais", {"Corn"}},
    {"mele", {"Apple"}},
    {"pere", {"Pear"}},
    {"noci", {"Walnuts"}},
    {"castagne", {"Chestnuts"}},
    {"mirtilli", {"Blueberries|Cranberries"}},
    {"barbabietole", {"Beetroot"}},
    {"rape", {"Turnip"}},
    {"ginepro", {"Juniper"}},
    {"fragole", {"Strawberries"}},
    {"pesche", {"Peach"}},
    {"arancia", {"Orange"}},
    {"arance", {"Orange"}},
    {"fichi", {"Figs"}},
    {"prosciutto", {"Prosciutto"}},
    {"vaniglia", {"Vanilla"}},
    {"cioccolato", {"Cocoa"}},
    {"ciliegie", {"Cherries"}},
    {"melone", {"Melon"}},
    {"tiramisu", {"Mascarpone"}},
    {"tartufo", {"Truffle"}},
    {"aragosta", {"Lobster"}},
    {"astice", {"Lobster"}},
    {"filetto", {"Beef fillet"}},
    {"manzo", {"Beef fillet|Minced beef"}},
    {"scalogni", {"Shallots"}},
    {"quaglie", {"Quail"}},
    {"vitello", {"Veal"}},
    {"pesce", {"Mussels|Prawns|Squid|Salmon|Tuna|Lobster|Anchovies"}},
    {"lamponi", {"Raspberries"}},
    {"oro", {"Gold leaf"}},
    {"polpette", {"Minced beef"}},
    {"salsiccia", {"Sausages"}},
    {"melanzane", {"Eggplant"}},
    {"parmigiana", {"Parmesan"}},
    {"peperonata", {"Bell pepper"}},
    {"spinaci", {"Spinach"}},
    {"panna", {"Cream"}},
    {"zucchine", {"Zucchini"}},
    {"finocchi", {"Fennel"}},
    {"carciofi", {"Artichoke"}},
    {"piadina", {"Flour"}},
    {"caprese", {"Mozzarella", "Tomato"}},
    {"panzanella", {"Tomato"}},
    {"cipolle", {"Red onion|Onion"}},
    {"frittata", {"Eggs"}},
    {"saltimbocca", {"Veal", "Sage"}},
    {"ossobuco", {"Veal"}},
    {"cacio", {"Parmesan"}},
    {"pepe", {"Black pepper"}},
    {"minestrone", {"Carrot|Onion|Zucchini"}},
    {"ravioli", {"Flour", "Eggs"}},
    {"strudel", {"Flour"}},
    {"cassata", {"Ricotta"}},
    {"pistacchi", {"Pistachios"}},
    {"brodo", {"Chicken|Onion"}},
    {"mare", {"Squid|Prawns|Mussels"}},
    {"uova", {"Eggs"}},
    {"crostata", {"Flour", "Butter"}},
    {"torta", {"Flour|Chestnuts"}},
    {"gelato", {"Cream|Milk"}},
    {"canederli", {"Flour"}},
    {"crespelle", {"Flour", "Eggs", "Milk"}},
    {"timballo", {"Spaghetti|Lasagne sheets"}},
};

// Every recipe is cooked from what its name says: the pasta of "Spaghetti",
// the tomato and chili of "all'arrabbiata", the saffron of "milanese" ...
TEST_F(BuiltKitchenContent, EveryDishIsCookedFromWhatItsNameSays)
{
    ASSERT_EQ(m_recepts.size(), 122u);
    int words = 0;
    for (const auto& r : m_recepts) {
        std::set<std::string> parts;
        for (const RecipeIngredient& step : r->ingredients)
            if (m_objectByName.count(step.objectName))
                parts.insert(GF::Utf16ToUtf8(m_objectByName[step.objectName]->displayName));
        // The title's words in lower case: line breaks, spaces and
        // apostrophes part them.
        std::string title = GF::Utf16ToUtf8(r->text1);
        for (size_t at = title.find("\\n"); at != std::string::npos; at = title.find("\\n"))
            title.replace(at, 2, " ");
        std::vector<std::string> nameWords(1);
        for (const char c : title) {
            if (c == ' ' || c == '\'') {
                if (!nameWords.back().empty())
                    nameWords.emplace_back();
            } else {
                nameWords.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
        for (const std::string& word : nameWords) {
            for (const NameWord& entry : kNameWords) {
                if (word != entry.word)
                    continue;
                ++words;
                for (const char* need : entry.needs) {
                    bool found = false;
                    std::string options = need;
                    for (size_t from = 0; from <= options.size();) {
                        const size_t bar = std::min(options.find('|', from), options.size());
                        found = found || parts.count(options.substr(from, bar - from));
                        from = bar + 1;
                    }
                    EXPECT_TRUE(found) << r->name << " \"" << title << "\" names " << word << " but uses no " << need;
                }
            }
        }
    }
    // Nearly every name says something the table knows.
    EXPECT_GT(words, 150);
}

// An object as a level places it: the screen box of its solid pixels, and
// whether it covers a screen pixel, as the game's hit rule sees it.
struct PlacedObject {
    const ObjectRecord& record;
    const CMask& mask;

    GF::TRect<float> SolidBox() const
    {
        int minX = mask.Width(), minY = mask.Height(), maxX = -1, maxY = -1;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                if (mask.Solid(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < 0)
            return {};
        const ObjectRecord& o = record;
        return {o.x + o.scaleX * static_cast<float>(minX + mask.OriginX()),
                o.y + o.scaleY * static_cast<float>(minY + mask.OriginY()),
                o.x + o.scaleX * static_cast<float>(maxX + 1 + mask.OriginX()),
                o.y + o.scaleY * static_cast<float>(maxY + 1 + mask.OriginY())};
    }
    bool Solid(int x, int y) const
    {
        return mask.Covers((static_cast<float>(x) - record.x) / record.scaleX,
                        (static_cast<float>(y) - record.y) / record.scaleY);
    }
};

// Every object of every level is seen and clicked: the box of its solid
// pixels, where the level places it, stays out of the covered areas.
TEST_F(BuiltKitchenContent, EveryLevelKeepsItsObjectsClearOfThePanels)
{
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::vector<uint8_t> bytes = ReadBuilt("level_" + std::to_string(n) + ".bin");
        GF::CMemoryInputStream in(bytes.data(), bytes.size());
        LevelData level;
        ASSERT_TRUE(ReadLevelData(in, "level", level)) << n;
        for (const ObjectRecord& o : level.objects) {
            ASSERT_TRUE(m_objectByName.count(o.name)) << n << ": " << o.name;
            const CMask* mask = m_objectByName[o.name]->mask.Get();
            ASSERT_NE(mask, nullptr) << o.name;
            const GF::TRect<float> box = PlacedObject{o, *mask}.SolidBox();
            ASSERT_GT(box.Width(), 0.0f) << o.name << " has no solid pixel";
            for (const CoveredArea& area : kCoveredAreas)
                EXPECT_FALSE(box.left < area.right && box.right > area.left && box.top < area.bottom &&
                             box.bottom > area.top)
                    << "level " << n << ": " << o.name << " at (" << o.x << ", " << o.y << ") spans x " << box.left
                    << ".." << box.right << ", y " << box.top << ".." << box.bottom << " under the " << area.what;
        }
    }
}

// Where the money bar ends: the wall of every kitchen shows below it.
constexpr float kMoneyBarBottom = 49.0f;

// Every kitchen's stores (all fifty levels) are seen at a glance: each at
// full size, wherever it stands (the wall shelves, the back counter or the
// cabinets); and none is covered: the boxes of their solid pixels stay
// apart from each other, from the devices and from the money bar above the
// wall.
TEST_F(BuiltKitchenContent, EveryKitchensStoresStandLargeAndClearOfEachOtherTheDevicesAndTheMoneyBar)
{
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const std::vector<uint8_t> bytes = ReadBuilt("level_" + std::to_string(n) + ".bin");
        GF::CMemoryInputStream in(bytes.data(), bytes.size());
        LevelData level;
        ASSERT_TRUE(ReadLevelData(in, "level", level));
        std::vector<std::pair<std::string, GF::TRect<float>>> stores;
        std::vector<std::pair<std::string, GF::TRect<float>>> devices;
        for (const ObjectRecord& o : level.objects) {
            ASSERT_TRUE(m_objectByName.count(o.name)) << o.name;
            const CObjectDescript& d = *m_objectByName[o.name];
            ASSERT_NE(d.mask.Get(), nullptr) << o.name;
            const GF::TRect<float> box = PlacedObject{o, *d.mask}.SolidBox();
            ASSERT_GT(box.Width(), 0.0f) << o.name;
            if (d.deviceKind != CObjectDescript::kIngredientStore) {
                devices.emplace_back(o.name, box);
                continue;
            }
            stores.emplace_back(o.name, box);
            EXPECT_TRUE(o.scaleX == 1.0f && o.scaleY == 1.0f)
                << o.name << " at (" << o.x << ", " << o.y << ") stands at " << o.scaleX << " x " << o.scaleY;
            // Seen at a glance: the ingredient's picture is at least 36 px
            // across on the screen.
            EXPECT_GE(std::max(box.Width(), box.bottom - box.top), 36.0f) << o.name;
            EXPECT_GE(box.top, kMoneyBarBottom) << o.name << " at (" << o.x << ", " << o.y << ") under the money bar";
        }
        const auto apart = [](const GF::TRect<float>& a, const GF::TRect<float>& b) {
            return !(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom);
        };
        for (size_t i = 0; i < stores.size(); ++i) {
            for (size_t j = i + 1; j < stores.size(); ++j)
                EXPECT_TRUE(apart(stores[i].second, stores[j].second))
                    << stores[i].first << " and " << stores[j].first << " overlap";
            for (const auto& [device, box] : devices)
                EXPECT_TRUE(apart(stores[i].second, box)) << stores[i].first << " and " << device << " overlap";
        }
    }
}

// Whether some place of the balloon along the object's outline, in any form
// and at any pixel of its outline, is whole on the screen and covers
// nothing: the object, the screen's bars and cards, nor another object.
bool AnyClearPlace(const GF::TRect<int>& box, const PlacedObject& object, int width, bool compact,
                   const std::vector<NameBalloon::Obstacle>& obstacles)
{
    const auto clear = [&](const NameBalloon::Place& place) {
        const GF::TRect<float> b = place.Box();
        if (b.left < 0.0f || b.top < 0.0f || b.right > 800.0f || b.bottom > 600.0f)
            return false;
        for (const NameBalloon::Obstacle& o : obstacles)
            if (NameBalloon::CoversAny(place, o))
                return false;
        // Every pixel the body reaches into, a part-covered one too (the
        // outline is drawn over it), as the game counts them.
        const GF::TRect<float> body = place.Body();
        for (int y = static_cast<int>(std::floor(body.top)); y < static_cast<int>(std::ceil(body.bottom)); ++y)
            for (int x = static_cast<int>(std::floor(body.left)); x < static_cast<int>(std::ceil(body.right)); ++x)
                if (object.Solid(x, y))
                    return false;
        return true;
    };
    const auto at = [&](GF::TPoint<float> tip, bool below, bool tailRight, bool side) {
        NameBalloon::Place place;
        place.compact = compact;
        place.width = width;
        place.below = below;
        place.tailRight = tailRight;
        place.side = side;
        place.tip = tip;
        place.centre = {tailRight ? tip.x - place.TipX() : tip.x + place.TipX(), tip.y - place.TipY()};
        return place;
    };
    for (int x = box.left; x < box.right; ++x) {
        int top = -1, bottom = -1;
        for (int y = box.top; y < box.bottom; ++y)
            if (object.Solid(x, y)) {
                bottom = y;
                if (top < 0)
                    top = y;
            }
        if (top < 0)
            continue;
        for (const bool tailRight : {false, true})
            if (clear(at({x + 0.5f, static_cast<float>(top)}, false, tailRight, false)) ||
                clear(at({x + 0.5f, static_cast<float>(bottom + 1)}, true, tailRight, false)))
                return true;
    }
    for (int y = box.top; y < box.bottom; ++y) {
        int left = -1, right = -1;
        for (int x = box.left; x < box.right; ++x)
            if (object.Solid(x, y)) {
                right = x;
                if (left < 0)
                    left = x;
            }
        if (left < 0)
            continue;
        if (clear(at({static_cast<float>(right + 1), y + 0.5f}, false, false, true)) ||
            clear(at({static_cast<float>(left), y + 0.5f}, false, true, true)))
            return true;
    }
    return false;
}

// Pixels of the obstacle inside `area`.
int CountIn(const GF::TRect<float>& area, const NameBalloon::Obstacle& o)
{
    int count = 0;
    const int left = static_cast<int>(std::floor(std::max(area.left, o.box.left)));
    const int right = static_cast<int>(std::ceil(std::min(area.right, o.box.right)));
    const int top = static_cast<int>(std::floor(std::max(area.top, o.box.top)));
    const int bottom = static_cast<int>(std::ceil(std::min(area.bottom, o.box.bottom)));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += !o.solid || o.solid(x, y);
    return count;
}

// Whether a balloon's stem, from its tip to its end, its thickness across,
// crosses no obstacle and no pixel of its object short of its last few px,
// and leaves the tail onward: within 60 degrees of the tail's direction, no
// longer than the longest stem.
bool StemClear(const NameBalloon::Place& place, const PlacedObject& object,
               const std::vector<NameBalloon::Obstacle>& obstacles)
{
    const float dx = place.stemEnd.x - place.tip.x, dy = place.stemEnd.y - place.tip.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > NameBalloon::kMaxStemLength)
        return false;
    const float ux = place.side ? (place.tailRight ? 1.0f : -1.0f) : 0.0f;
    const float uy = place.side ? 0.0f : (place.below ? -1.0f : 1.0f);
    if (dx * ux + dy * uy < 0.5f * length)
        return false;
    for (float s = 0.0f; s <= length; s += 0.25f) {
        for (float across = -0.5f * NameBalloon::kStemThickness; across <= 0.5f * NameBalloon::kStemThickness;
             across += 0.25f) {
            const int x = static_cast<int>(std::floor(place.tip.x + s * dx / length - across * dy / length));
            const int y = static_cast<int>(std::floor(place.tip.y + s * dy / length + across * dx / length));
            if (length - s > NameBalloon::kStemOverlap && object.Solid(x, y))
                return false;
            for (const NameBalloon::Obstacle& o : obstacles)
                if (CountIn({static_cast<float>(x), static_cast<float>(y), x + 1.0f, y + 1.0f}, o) > 0)
                    return false;
        }
    }
    return true;
}

// The balloon that names an object, for every object of every level (all
// seven kitchens), as wide as its name, compact only where the full balloon
// finds no clear place: whole on the screen, its body over
// no pixel of the object nor of any other object of the level, clear of the
// head-up bar, the bottom buttons and the order cards, and the tip of its
// tail on the object's outline.
TEST_F(BuiltKitchenContent, EveryObjectsNameBalloonStandsBesideItClearOfEverythingElse)
{
    // The name's width as the game draws it: the small font's face and size.
    FontBuilder font;
    std::string error;
    ASSERT_TRUE(font.open("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", 12, error)) << error;
    int below = 0, tailRight = 0, side = 0, narrow = 0, compact = 0, crowded = 0, stems = 0, objectCount = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::vector<uint8_t> bytes = ReadBuilt("level_" + std::to_string(n) + ".bin");
        GF::CMemoryInputStream in(bytes.data(), bytes.size());
        LevelData level;
        ASSERT_TRUE(ReadLevelData(in, "level", level)) << n;
        std::vector<PlacedObject> objects;
        for (const ObjectRecord& o : level.objects) {
            ASSERT_TRUE(m_objectByName.count(o.name)) << n << ": " << o.name;
            ASSERT_NE(m_objectByName[o.name]->mask.Get(), nullptr) << o.name;
            ASSERT_EQ(o.angle, 0.0f) << o.name;
            objects.push_back(PlacedObject{o, *m_objectByName[o.name]->mask});
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            ++objectCount;
            const PlacedObject& object = objects[i];
            const std::string what = "level " + std::to_string(n) + ": " + object.record.name;
            const GF::TRect<float> solid = object.SolidBox();
            // The box the game takes the object's hit from, a little wider.
            const GF::TRect<int> box{static_cast<int>(solid.left) - 3, static_cast<int>(solid.top) - 3,
                                     static_cast<int>(solid.right) + 3, static_cast<int>(solid.bottom) + 3};
            std::vector<NameBalloon::Obstacle> obstacles = NameBalloon::ScreenAreas();
            const size_t areas = obstacles.size();
            for (size_t j = 0; j < objects.size(); ++j)
                if (j != i)
                    obstacles.push_back({objects[j].SolidBox(), [&other = objects[j]](int x, int y) {
                                             return other.Solid(x, y);
                                         }});
            const std::u16string name = m_objectByName[object.record.name]->displayName;
            const float textWidth = static_cast<float>(font.textWidth(std::u32string(name.begin(), name.end())));
            const int width = NameBalloon::WidthFor(textWidth);
            const int compactWidth = NameBalloon::CompactWidthFor(textWidth);
            EXPECT_GE(static_cast<float>(width), textWidth + 2.0f * NameBalloon::kTextMargin) << what;
            EXPECT_GE(static_cast<float>(compactWidth), textWidth + 2.0f * NameBalloon::kCompactTextMargin) << what;
            narrow += width <= 120;
            const NameBalloon::Place place = NameBalloon::PlaceFor(
                box, [&object](int x, int y) { return object.Solid(x, y); }, textWidth, obstacles);
            below += place.below;
            tailRight += place.tailRight;
            compact += place.compact;
            EXPECT_EQ(place.width, place.compact ? compactWidth : width) << what;
            const GF::TRect<float> b = place.Box();
            EXPECT_TRUE(b.left >= 0.0f && b.top >= 0.0f && b.right <= NameBalloon::kScreenWidth &&
                        b.bottom <= NameBalloon::kScreenHeight)
                << what << ": balloon x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
            EXPECT_EQ(NameBalloon::Covered(place, {solid, [&object](int x, int y) { return object.Solid(x, y); }}), 0)
                << what << ": the balloon covers its object";
            // The bars, the buttons and the cards it never covers. Another
            // object it covers only where the kitchen leaves no free place
            // of its size anywhere along the object's outline, and then
            // less than half of that object, which stays recognisable.
            bool coversAny = false;
            for (const NameBalloon::Obstacle& o : obstacles)
                coversAny = coversAny || NameBalloon::Covered(place, o) > 0;
            // The full balloon is taken wherever it finds a clear place; the
            // compact one only where the full one finds none.
            const bool clearFullPlace = (coversAny || place.compact) && AnyClearPlace(box, object, width, false, obstacles);
            EXPECT_FALSE(place.compact && clearFullPlace) << what << ": compact where the full balloon has room";
            const bool clearPlaceExists =
                coversAny && (clearFullPlace || AnyClearPlace(box, object, compactWidth, true, obstacles));
            bool coversNeighbour = false;
            for (size_t k = 0; k < obstacles.size(); ++k) {
                const int covered = NameBalloon::Covered(place, obstacles[k]);
                const std::string coveredName =
                    k < areas ? std::vector<std::string>{"the head-up bar", "the buttons", "the order cards"}[k]
                              : objects[k - areas + (k - areas >= i ? 1 : 0)].record.name;
                const std::string message = what + ": the balloon (x " + std::to_string(b.left) + ".." +
                                            std::to_string(b.right) + ", y " + std::to_string(b.top) + ".." +
                                            std::to_string(b.bottom) + ") covers " + std::to_string(covered) +
                                            " pixels of " + coveredName;
                if (k < areas || clearPlaceExists) {
                    EXPECT_EQ(covered, 0) << message;
                } else if (covered > 0) {
                    const GF::TRect<float>& other = obstacles[k].box;
                    int pixels = 0;
                    for (int y = static_cast<int>(other.top); y < static_cast<int>(other.bottom); ++y)
                        for (int x = static_cast<int>(other.left); x < static_cast<int>(other.right); ++x)
                            pixels += obstacles[k].solid(x, y);
                    EXPECT_LT(2 * covered, pixels) << message;
                    coversNeighbour = true;
                }
            }
            crowded += coversNeighbour;
            // A balloon away from its object: only where no place beside it
            // is free, the balloon's whole picture and the stem clear of
            // everything, the stem leaving the tail onward to the object.
            if (place.stem) {
                ++stems;
                EXPECT_TRUE(place.compact) << what;
                EXPECT_FALSE(AnyClearPlace(box, object, width, false, obstacles) ||
                             AnyClearPlace(box, object, compactWidth, true, obstacles))
                    << what << ": a stem where a place beside the object is free";
                for (size_t k = 0; k < obstacles.size(); ++k)
                    EXPECT_EQ(CountIn(b, obstacles[k]), 0) << what << ": the stemmed balloon's picture covers "
                                                           << (k < areas ? "a screen area" : "an object");
                EXPECT_EQ(CountIn(b, {solid, [&object](int x, int y) { return object.Solid(x, y); }}), 0)
                    << what << ": the stemmed balloon's picture covers its object";
                EXPECT_TRUE(StemClear(place, object, obstacles)) << what << ": the stem crosses something";
            }
            // The tip, at the edge of an outline pixel: the pixel inside it
            // is the object's, the one outside it not. A stem's end stands
            // there in its stead.
            if (place.stem) {
                const GF::TPoint<float>& end = place.stemEnd;
                const bool onColumn = end.x != std::floor(end.x);
                const int x = static_cast<int>(std::floor(end.x)), y = static_cast<int>(std::floor(end.y));
                // On a column's top or bottom edge, or a row's left or right
                // edge: solid on one side, not on the other.
                const bool outline = onColumn ? object.Solid(x, y) != object.Solid(x, y - 1)
                                              : object.Solid(x, y) != object.Solid(x - 1, y);
                EXPECT_TRUE(outline) << what << ": stem's end at " << end.x << ", " << end.y;
            } else if (place.side) {
                const int tipY = static_cast<int>(place.tip.y);
                const int inside = static_cast<int>(place.tip.x) - (place.tailRight ? 0 : 1);
                EXPECT_TRUE(object.Solid(inside, tipY)) << what << ": tip at " << place.tip.x << ", " << place.tip.y;
                EXPECT_FALSE(object.Solid(place.tailRight ? inside - 1 : inside + 1, tipY)) << what << ": tip inside";
            } else {
                const int tipX = static_cast<int>(place.tip.x);
                const int tipY = static_cast<int>(place.tip.y) - (place.below ? 1 : 0);
                EXPECT_TRUE(object.Solid(tipX, tipY)) << what << ": tip at " << place.tip.x << ", " << place.tip.y;
                EXPECT_FALSE(object.Solid(tipX, place.below ? tipY + 1 : tipY - 1)) << what << ": tip inside";
            }
            // The tip is where the picture draws it.
            const float tipDx = place.tailRight ? place.TipX() : -place.TipX();
            EXPECT_FLOAT_EQ(place.centre.x + tipDx, place.tip.x) << what;
            EXPECT_FLOAT_EQ(place.centre.y + place.TipY(), place.tip.y) << what;
            side += place.side;
        }
    }
    // The kitchens have objects near the top and near the right edge,
    // objects stacked so close that only a place beside them is free, and
    // names of one short word.
    EXPECT_GT(below, 0);
    EXPECT_GT(tailRight, 0);
    EXPECT_GT(side, 0);
    EXPECT_GT(narrow, 0);
    EXPECT_GT(compact, 0);
    // The wall shelves hold their objects 70 px apart, and some of them have
    // no free place beside them even for the compact balloon: those stand
    // off with a stem, and no balloon covers a neighbour.
    EXPECT_EQ(crowded, 0);
    EXPECT_GT(stems, 0);
    std::printf("name balloons over a neighbour: %d of %d; away from their object with a stem: %d\n", crowded,
                objectCount, stems);
}

// The balloon's width follows its name: the narrowest of the content's
// widths that holds it, the widest for one longer still; the compact
// balloon's likewise with its narrower margins.
TEST(NameBalloonWidth, HoldsTheNameWithItsMargins)
{
    struct Case {
        float text;
        int width;
        int compact;
    };
    for (const Case c : {Case{10.0f, 96, 48}, Case{36.0f, 96, 48}, Case{36.5f, 96, 56}, Case{72.0f, 96, 88},
                         Case{72.5f, 104, 88}, Case{100.0f, 128, 112}, Case{232.0f, 256, 248},
                         Case{400.0f, 256, 256}}) {
        EXPECT_EQ(NameBalloon::WidthFor(c.text), c.width) << c.text;
        EXPECT_EQ(NameBalloon::CompactWidthFor(c.text), c.compact) << c.text;
    }
}

// Every rendered object: the mask is solid exactly where the picture's
// alpha reaches the threshold, its outline included, and the game's hit
// rule sees the same pixels through the mask's origin.
TEST(KitchenArt, MasksAgreeWithTheRenderedArt)
{
    KitchenCompiler compiler(ContentSource() + "/art");
    std::string text, error;
    ASSERT_TRUE(readSourceFile(ContentSource() + "/kitchen/objects.json", text, error)) << error;
    ASSERT_TRUE(compiler.compileObjects("objects.json", text, error)) << error;
    GF::CMemoryInputStream in(compiler.objectFile().data(), compiler.objectFile().size());
    std::vector<GF::THolder<CObjectDescript>> read;
    ASSERT_TRUE(ReadObjectDescripts(in, "objects.json", read));
    ASSERT_EQ(read.size(), compiler.pictures().size());

    int sheetWidth = 0, sheetHeight = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        const Canvas& picture = compiler.pictures()[i].second;
        const CMask& mask = *read[i]->mask;
        ASSERT_EQ(mask.Width(), picture.width());
        ASSERT_EQ(mask.Height(), picture.height());
        int solid = 0, outline = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const Rgba px = picture.at(x, y);
                const bool expected = px.a >= KitchenCompiler::kSolidAlpha;
                // The pixel's corner in the object's coordinates (the hit
                // rule cuts toward zero, so a corner names its pixel on
                // both sides of the origin).
                const auto lx = static_cast<float>(x + mask.OriginX());
                const auto ly = static_cast<float>(y + mask.OriginY());
                ASSERT_EQ(mask.Covers(lx, ly), expected) << read[i]->name << " at " << x << ", " << y;
                // A click takes every pixel drawn.
                if (expected) {
                    ASSERT_TRUE(mask.Hit(lx, ly)) << read[i]->name << " at " << x << ", " << y;
                }
                solid += expected;
                // The dark brown outline is part of the solid shape.
                if (expected && px.r < 0x50 && px.g < 0x40 && px.b < 0x30)
                    ++outline;
            }
        }
        EXPECT_GT(solid, picture.width() * picture.height() / 8) << read[i]->name;
        EXPECT_GT(outline, 0) << read[i]->name << " has an outline";
        // The soft contact shadow is not something to click.
        EXPECT_FALSE(mask.Hit(0.0f, mask.OriginY() + mask.Height() - 2.0f) &&
                     picture.at(-mask.OriginX(), mask.Height() - 2).a < KitchenCompiler::kSolidAlpha);
        sheetWidth += picture.width() + 8;
        sheetHeight = std::max(sheetHeight, picture.height());
    }

    // PPP_ART_PREVIEW=path.png writes every object on one sheet, on the
    // kitchen's cream, to look at.
    if (const char* preview = std::getenv("PPP_ART_PREVIEW")) {
        const int perRow = 10;
        Canvas sheet(perRow * 168, static_cast<int>((read.size() + perRow - 1) / perRow) * 140);
        sheet.fill({0xfa, 0xf0, 0xd7, 0xff});
        for (size_t i = 0; i < read.size(); ++i) {
            const Canvas& p = compiler.pictures()[i].second;
            const int ox = static_cast<int>(i % perRow) * 168 + 4, oy = static_cast<int>(i / perRow) * 140 + 4;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const Rgba c = p.at(x, y);
                    sheet.blend(ox + x, oy + y, {c.r, c.g, c.b, 255}, c.a / 255.0f);
                }
        }
        std::vector<uint8_t> png;
        ASSERT_TRUE(PngWriter::encode(sheet, png, error)) << error;
        std::ofstream(preview, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                       static_cast<std::streamsize>(png.size()));
    }
}

}  // namespace

namespace {

const char* const kObjectsSource = R"([
  {"name": "store", "kind": "store", "display": "Tomato", "art": "kitchen/tomato.svg"},
  {"name": "pan", "kind": "standing_device", "display": "Pan", "sound": "fry", "art": "kitchen/stove.svg"}
])";
const char* const kRecipesSource = R"([
  {"name": "dish", "texts": ["One", "Two", "Thr\u00e9e"], "special_price": 55, "values": [4, 5],
   "steps": [{"object": "store"}, {"object": "pan", "effect": "steam", "display": "Fry", "work_ms": 2500}]}
])";

std::string LevelSource(const std::string& orders, const std::string& time = "60000",
                        const std::string& thresholds = "[10, 20, 30]")
{
    std::string floor;
    for (int row = 0; row < 16; ++row)
        floor += std::string(row ? ",\n" : "") + (row == 2 ? "\"...#............\"" : "\"................\"");
    return "{\n\"name\": \"Test\",\n\"time_ms\": " + time + ",\n\"thresholds\": " + thresholds +
           ",\n\"floor_quad\": {\"top_left\": [1, 2], \"top_right\": [3, 4], \"bottom_left\": [5, 6], "
           "\"bottom_right\": [7, 8]},\n\"floor\": [\n" + floor + "],\n\"orders\": [\n" + orders +
           "\n],\n\"objects\": [\n{\"name\": \"pan\", \"x\": 10.5, \"y\": -3, \"angle\": 0.25, \"scale\": [2, 3], "
           "\"layer\": 7, \"alpha\": 0.5},\n{\"name\": \"store\", \"x\": 1, \"y\": 2, \"layer\": 1}\n]\n}\n";
}

class KitchenSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(compiler.compileObjects("objects.json", kObjectsSource, error)) << error;
        ASSERT_TRUE(compiler.compileRecipes("recipes.json", kRecipesSource, error)) << error;
    }
    KitchenCompiler compiler{ContentSource() + "/art"};
};

TEST_F(KitchenSourceTest, CompiledSourcesReadBackFieldForField)
{
    std::vector<GF::THolder<CObjectDescript>> objects;
    GF::CMemoryInputStream objectsIn(compiler.objectFile().data(), compiler.objectFile().size());
    ASSERT_TRUE(ReadObjectDescripts(objectsIn, "objects", objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->name, "pan");
    EXPECT_EQ(objects[1]->deviceKind, CObjectDescript::kStandingDevice);
    EXPECT_EQ(objects[1]->displayName, u"Pan");
    EXPECT_EQ(objects[1]->soundName, "fry");
    EXPECT_EQ(objects[0]->deviceKind, CObjectDescript::kIngredientStore);
    EXPECT_EQ(objects[0]->mask->Width(), 64);
    EXPECT_EQ(objects[0]->mask->OriginX(), -32);

    std::vector<GF::THolder<CRecept>> recepts;
    GF::CMemoryInputStream receptsIn(compiler.recipeFile().data(), compiler.recipeFile().size());
    ASSERT_TRUE(ReadRecepts(receptsIn, "recipes", recepts));
    ASSERT_EQ(recepts.size(), 1u);
    const CRecept& r = *recepts[0];
    EXPECT_EQ(r.name, "dish");
    EXPECT_EQ(r.text3, u"Thr\u00e9e");
    EXPECT_EQ(r.specialPrice, 55);
    EXPECT_EQ(r.value2, 4);
    EXPECT_EQ(r.value3, 5);
    ASSERT_EQ(r.IngredientCount(), 2u);
    EXPECT_EQ(r.Ingredient(0).displayName, u"Tomato");  // the object's name by default
    EXPECT_EQ(r.Ingredient(0).workTime, 0);
    EXPECT_EQ(r.Ingredient(1).effectName, "steam");
    EXPECT_EQ(r.Ingredient(1).displayName, u"Fry");
    EXPECT_EQ(r.Ingredient(1).workTime, 2500);
    EXPECT_EQ(r.price, 10 + 6 + 8);

    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(compiler.compileLevel(
        "level_01.json",
        LevelSource(R"({"recipe": "dish", "patience_open_s": 30, "patience_wait_s": 20, "customer": 4, "kind": "gold"},
{"shuffle": [{"recipe": "dish", "patience_open_s": 1, "patience_wait_s": 2, "customer": 3, "kind": "special"}]})"),
        bytes, error))
        << error;
    GF::CMemoryInputStream levelIn(bytes.data(), bytes.size());
    LevelData level;
    ASSERT_TRUE(ReadLevelData(levelIn, "level", level));
    EXPECT_EQ(levelIn.Remaining(), 0u);
    EXPECT_EQ(level.name, "Test");
    EXPECT_EQ(level.time, 60000.0f);
    EXPECT_EQ(level.threshold3, 30);
    EXPECT_EQ(level.floorQuad, (std::array<float, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Row 2, column 3 is byte 3 * 16 + 2.
    EXPECT_EQ(level.floorBlock[3 * 16 + 2], 1);
    EXPECT_EQ(std::count(level.floorBlock.begin(), level.floorBlock.end(), 1), 1);
    ASSERT_EQ(level.orders.size(), 2u);
    EXPECT_EQ(level.orders[0].patienceA, 30);
    EXPECT_EQ(level.orders[0].patienceB, 20);
    EXPECT_EQ(level.orders[0].customer, 4);
    EXPECT_EQ(level.orders[0].kind, OrderKind::Gold);
    EXPECT_EQ(level.orders[1].kind, OrderKind::Special);
    EXPECT_TRUE(level.hasSpecialOrder);
    ASSERT_EQ(level.objects.size(), 2u);
    const ObjectRecord& o = level.objects[0];
    EXPECT_EQ(o.name, "pan");
    EXPECT_EQ(o.x, 10.5f);
    EXPECT_EQ(o.y, -3.0f);
    EXPECT_EQ(o.angle, 0.25f);
    EXPECT_EQ(o.scaleX, 2.0f);
    EXPECT_EQ(o.scaleY, 3.0f);
    EXPECT_EQ(o.layer, 7);
    EXPECT_EQ(o.alpha, 0.5f);
    EXPECT_EQ(level.objects[1].scaleX, 1.0f);  // defaults
    EXPECT_EQ(level.objects[1].alpha, 1.0f);
}

TEST_F(KitchenSourceTest, SourceErrorsNameFileLineAndField)
{
    const std::string order = R"({"recipe": "dish", "patience_open_s": 30, "patience_wait_s": 20, "customer": 4})";
    const struct {
        std::string source;
        std::string expected;
    } cases[] = {
        {LevelSource(order + ",\n" + R"({"recipe": "nope", "patience_open_s": 30, "patience_wait_s": 20, "customer": 4})"),
         "level_01.json:25: /orders/1/recipe: no recipe \"nope\""},
        {LevelSource(R"({"recipe": "dish", "patience_open_s": 30, "patience_wait_s": 20, "customer": 21})"),
         "level_01.json:24: /orders/0/customer: must lie in 1..20"},
        {LevelSource(order, "0"), "level_01.json:3: /time_ms: must be above 0"},
        {LevelSource(order, "60000", "[10, 10, 30]"), "level_01.json:4: /thresholds: must rise"},
        {LevelSource(order) + "}", "level_01.json:31: "},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(compiler.compileLevel("level_01.json", c.source, bytes, error));
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }

    // A restaurant level must place what its orders take; a bonus level
    // builds its own recipe and is not held to its orders.
    std::string withoutStore = LevelSource(order);
    const std::string store = R"("name": "store", "x": 1)";
    withoutStore.replace(withoutStore.find(store), store.size(), R"("name": "pan", "x": 1)");
    {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(compiler.compileLevel("level_01.json", withoutStore, bytes, error));
        EXPECT_EQ(error, "level_01.json:24: /orders/0/recipe: \"dish\" takes \"store\", which the level does not place");
        EXPECT_TRUE(compiler.compileLevel("bonus_1.json", withoutStore, bytes, error, false)) << error;
    }

    // Once the pack's effects are known, a step names one of them.
    KitchenCompiler effects(ContentSource() + "/art");
    std::string error;
    ASSERT_TRUE(effects.compileObjects("objects.json", kObjectsSource, error)) << error;
    effects.knowEffects({"fog1"});
    std::string recipes = kRecipesSource;
    EXPECT_FALSE(effects.compileRecipes("recipes.json", recipes, error));
    EXPECT_EQ(error, "recipes.json:3: /0/steps/1/effect: no particle effect \"steam\"");
    recipes.replace(recipes.find("steam"), 5, "fog1");
    EXPECT_TRUE(effects.compileRecipes("recipes.json", recipes, error)) << error;

    KitchenCompiler fresh(ContentSource() + "/art");
    EXPECT_FALSE(fresh.compileObjects("objects.json", "[\n{\"name\": \"a\", \"kind\": \"oven\", \"display\": \"A\", \"art\": \"x.svg\"}\n]", error));
    EXPECT_EQ(error, "objects.json:2: /0/kind: must be \"store\", \"device\" or \"standing_device\"");
    EXPECT_FALSE(compiler.compileRecipes("recipes.json", R"([{"name": "r", "texts": ["a", "b", "c"], "special_price": 1,
  "steps": [{"object": "pan"}]}])", error));
    EXPECT_EQ(error, "recipes.json:2: /0/steps/0/work_ms: a device step needs a work time of at least 1 ms");
}

}  // namespace
