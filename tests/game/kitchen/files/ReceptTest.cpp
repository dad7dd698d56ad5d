/*
 * Checks the recipe reader and the recipe registry against files built byte by byte in memory. The
 * helpers write recipes in the reader's layout: a 16-bit recipe count, then for each recipe a
 * name, three wide texts, three 32-bit values and a 16-bit ingredient count. Each ingredient is an
 * object name, an effect name, a wide text and a 32-bit work time. The tests cover the field
 * values, the price rule, counts of zero or below, cut and overcounted files, bounds on work time
 * and special price, and how the registry loads and replaces recipes. The fixture empties both
 * registries around each registry test.
 */
#include "game/common/files/ReceptRegistry.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/core/MemoryInputStream.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "tests/game/kitchen/files/KitchenBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEngine.h"

namespace {

// One ingredient to write. A work time of zero writes an empty effect name; any other time writes
// "steam".
struct Step {
    std::string object;
    int32_t workMs;
};

// Writes one recipe with fixed texts and the values 77, 2 and 3. A count of zero or more is
// written in place of the real number of steps, so a file can claim more or fewer ingredients than
// follow it. The default -1 writes steps.size().
void Append(KitchenBytes& b, const std::string& name, const std::vector<Step>& steps, int16_t count = -1)
{
    b.Str(name).WStr(u"Dish " + std::u16string(name.begin(), name.end())).WStr(u"two").WStr(u"three");
    b.I32(77).I32(2).I32(3).I16(count >= 0 ? count : static_cast<int16_t>(steps.size()));
    for (const Step& s : steps)
        b.Str(s.object).Str(s.workMs ? "steam" : "").WStr(u"Step").I32(s.workMs);
}

// A whole file: the recipe count, then each recipe in the given order. Duplicate names stay in the
// file for the registry to resolve.
std::vector<uint8_t> ReceptFileBytes(const std::vector<std::pair<std::string, std::vector<Step>>>& recepts)
{
    KitchenBytes b;
    b.I16(static_cast<int16_t>(recepts.size()));
    for (const auto& [name, steps] : recepts)
        Append(b, name, steps);
    return b.Bytes();
}

// Reads from memory under a fixed file name, which the log lines checked below must carry.
bool Read(const std::vector<uint8_t>& bytes, std::vector<GF::THolder<CRecept>>& out)
{
    GF::CMemoryInputStream in(bytes.data(), bytes.size());
    return ReadRecepts(in, "recepts_test.bin", out);
}

TEST(Recept, ReadsEveryFieldAndPricesTheSteps)
{
    std::vector<GF::THolder<CRecept>> read;
    ASSERT_TRUE(Read(ReceptFileBytes({{"recepts.recepts_001", {{"a", 0}, {"Devices.saucepan", 4000}, {"b", 0}}}}), read));
    ASSERT_EQ(read.size(), 1u);
    const CRecept& r = *read[0];
    EXPECT_EQ(r.name, "recepts.recepts_001");
    EXPECT_EQ(r.text1, u"Dish recepts.recepts_001");
    EXPECT_EQ(r.text2, u"two");
    EXPECT_EQ(r.text3, u"three");
    EXPECT_EQ(r.specialPrice, 77);
    EXPECT_EQ(r.value2, 2);
    EXPECT_EQ(r.value3, 3);
    ASSERT_EQ(r.IngredientCount(), 3u);
    EXPECT_EQ(r.Ingredient(1).objectName, "Devices.saucepan");
    EXPECT_EQ(r.Ingredient(1).effectName, "steam");
    EXPECT_EQ(r.Ingredient(1).displayName, u"Step");
    EXPECT_EQ(r.Ingredient(1).workTime, 4000);
    EXPECT_EQ(r.Ingredient(0).effectName, "");
    // Base 10, plus 6 for each of the two zero-time steps and 8 for the saucepan's 4000 ms step.
    // The special price of 77 is not part of it.
    EXPECT_EQ(r.price, 10 + 6 + 8 + 6);
}

TEST(Recept, PriceRule)
{
    // Each row is a step list and the price it must read to: 10 for none, 6 more for each
    // zero-time step, 8 more for each step with any other time, negative included.
    const struct {
        std::vector<Step> steps;
        int32_t price;
    } cases[] = {
        {{}, 10},
        {{{"a", 0}}, 16},
        {{{"d", 1}}, 18},
        {{{"d", -5}, {"a", 0}, {"b", 0}}, 10 + 8 + 6 + 6},  // any non-zero time is a device step
    };
    for (const auto& c : cases) {
        std::vector<GF::THolder<CRecept>> read;
        ASSERT_TRUE(Read(ReceptFileBytes({{"r", c.steps}}), read));
        EXPECT_EQ(read[0]->price, c.price) << c.steps.size();
    }
}

TEST(Recept, ZeroOrNegativeCountsMeanNone)
{
    // Both counts read as a successful, empty file, but each is logged with its value.
    for (const int16_t count : {0, -3}) {
        KitchenBytes noRecipes;
        noRecipes.I16(count);
        const LogCapture log;
        std::vector<GF::THolder<CRecept>> read;
        EXPECT_TRUE(Read(noRecipes.Bytes(), read));
        EXPECT_TRUE(read.empty());
        // A file of no recipes leaves every order without its dish: said.
        EXPECT_TRUE(log.Contains("recepts_test.bin: recipe count " + std::to_string(count))) << count;
    }
    std::vector<GF::THolder<CRecept>> read;

    KitchenBytes noSteps;
    noSteps.I16(1);
    // No steps, with a written count of -2: the recipe is kept with no ingredients and only the
    // base price of 10.
    Append(noSteps, "r", {}, -2);
    ASSERT_TRUE(Read(noSteps.Bytes(), read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->IngredientCount(), 0u);
    EXPECT_EQ(read[0]->price, 10);
}

TEST(Recept, DamagedFilesAreRefusedWithTheirName)
{
    KitchenBytes stepsPastData;
    stepsPastData.I16(1);
    // Claims 30000 ingredients with only one present, so the reader runs out of data.
    Append(stepsPastData, "r", {{"a", 0}}, 30000);
    // Each case fails as a whole: nothing is handed out and the log names the file. The second
    // case overwrites the two bytes of the recipe count, so the count no longer matches the one
    // recipe present.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"count past the data", [] { auto b = ReceptFileBytes({{"r", {}}}); b[0] = 0xFF; b[1] = 0x7F; return b; }()},
        {"ingredient count past the data", stepsPastData.Bytes()},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        std::vector<GF::THolder<CRecept>> read;
        EXPECT_FALSE(Read(c.bytes, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        EXPECT_TRUE(log.Contains("recepts_test.bin")) << c.what;
    }

    // Every prefix of this file, from empty up to one byte short, must be refused, because the
    // counts at its start always promise data past the cut.
    const std::vector<uint8_t> whole = ReceptFileBytes({{"r", {{"a", 0}, {"d", 9}}}, {"s", {{"b", 0}}}});
    for (size_t size = 0; size < whole.size(); ++size) {
        std::vector<GF::THolder<CRecept>> read;
        EXPECT_FALSE(Read({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}, read)) << size;
    }
}

// The counts are held against the smallest recipes and ingredients there can
// be before anything is allocated for them: ones of no names and texts
// filling the file to its end read, and a count of one more is refused for
// its count.
TEST(Recept, CountsOfTheSmallestEntriesFillingTheFileRead)
{
    // Builds recipes of empty names and texts and zero values. Only the last one carries stepCount
    // and the given number of smallest ingredients, so the data exactly fills what the counts
    // claim unless stepCount exceeds steps.
    const auto file = [](int16_t recipes, int16_t steps, int16_t stepCount) {
        KitchenBytes b;
        b.I16(recipes);
        for (int16_t i = 0; i < recipes; ++i) {
            const bool last = i == recipes - 1;
            b.Str("").WStr(u"").WStr(u"").WStr(u"").I32(0).I32(0).I32(0).I16(last ? stepCount : 0);
            for (int16_t k = 0; last && k < steps; ++k)
                b.Str("").Str("").WStr(u"").I32(0);
        }
        return b.Bytes();
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t recipes;
        const char* refused;  // the log's reason, nullptr when read
    } cases[] = {
        {"three of the smallest recipes", file(3, 0, 0), 3, nullptr},
        {"the smallest ingredients", file(1, 3, 3), 1, nullptr},
        {"one ingredient more counted", file(1, 3, 4), 0, "ingredient count 4 does not fit the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        std::vector<GF::THolder<CRecept>> read;
        // Read succeeds exactly when no refusal reason is listed.
        EXPECT_EQ(Read(c.bytes, read), c.refused == nullptr);
        EXPECT_EQ(read.size(), c.recipes);
        if (c.refused) {
            EXPECT_TRUE(log.Contains(c.refused));
        }
    }
}

// A work time that would keep a device busy for weeks, and special prices
// that the money sums could not hold, are refused with the reader's line;
// the bounds themselves are read.
TEST(Recept, HostileNumbersAreRefusedWithTheReadersLine)
{
    // One recipe of two ingredients. The second, a device step, carries the work time under test,
    // and the caller sets the special price.
    const auto recipe = [](int32_t workMs, int32_t special) {
        KitchenBytes b;
        b.I16(1);
        b.Str("r").WStr(u"Dish").WStr(u"two").WStr(u"three").I32(special).I32(2).I32(3).I16(2);
        b.Str("a").Str("").WStr(u"Step").I32(0);
        b.Str("Devices.saucepan").Str("steam").WStr(u"Boil").I32(workMs);
        return b.Bytes();
    };
    const int32_t intMax = std::numeric_limits<int32_t>::max();
    const int32_t intMin = std::numeric_limits<int32_t>::min();
    // Both bounds are inclusive: work times from -600000 to 600000 ms and special prices from 0 to
    // 100000 are accepted, and one past either end is refused.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
        const char* says;
    } cases[] = {
        {"work time INT_MAX", recipe(intMax, 60), false, "work time"},
        {"work time INT_MIN", recipe(intMin, 60), false, "work time"},
        {"work time of ten minutes and a bit", recipe(600'001, 60), false, "work time"},
        {"work time of ten minutes", recipe(600'000, 60), true, ""},
        {"work time of minus ten minutes", recipe(-600'000, 60), true, ""},
        {"work time of minus ten minutes and a bit", recipe(-600'001, 60), false, "work time"},
        {"special price INT_MAX", recipe(4000, intMax), false, "special price"},
        {"negative special price", recipe(4000, -1), false, "special price"},
        {"special price of 0", recipe(4000, 0), true, ""},
        {"special price of 100 000", recipe(4000, 100'000), true, ""},
        {"special price just over 100 000", recipe(4000, 100'001), false, "special price"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LogCapture log;
        std::vector<GF::THolder<CRecept>> read;
        EXPECT_EQ(Read(c.bytes, read), c.read);
        EXPECT_EQ(read.size(), c.read ? 1u : 0u);
        if (!c.read) {
            EXPECT_TRUE(log.Contains("recepts_test.bin"));
            // Each refusal names both the file and the field that broke the bound.
            EXPECT_TRUE(log.Contains(c.says));
        }
    }
}

class ReceptRegistryTest : public RecordingEngineTest {
protected:
    // Both registries are emptied before and after each test, so no loaded recipe or object
    // description carries over between tests.
    ReceptRegistryTest()
    {
        ReleaseRecepts();
        ReleaseObjectDescripts();
    }
    ~ReceptRegistryTest() override
    {
        ReleaseRecepts();
        ReleaseObjectDescripts();
    }
};

TEST_F(ReceptRegistryTest, GetLoadsAnEmptyRegistryAndTheLaterRecipeWins)
{
    // With no recepts.bin in the engine, the lookup and the load both fail and nothing is cached,
    // so the file added below is still read.
    EXPECT_FALSE(GetRecept("r"));  // no file yet: nothing, and nothing kept
    EXPECT_FALSE(LoadRecepts());

    engine.AddFile("Binary\\recepts.bin", ReceptFileBytes({{"r", {{"a", 0}}}, {"s", {}}, {"r", {}}}));
    // The lookup loads the file on demand. "r" appears twice, and the later entry, which has no
    // ingredients, is the one kept.
    const GF::THolder<CRecept> r = GetRecept("r");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->IngredientCount(), 0u);
    EXPECT_TRUE(GetRecept("s"));
    EXPECT_FALSE(GetRecept("unknown"));
    // A second load reports success once recipes are loaded.
    EXPECT_TRUE(LoadRecepts());  // already loaded
}

TEST_F(ReceptRegistryTest, BonusRecipeReplacesOneOfTheSameName)
{
    KitchenBytes objects;
    // An object table of one entry whose display text is Flour, read before the recipes so the
    // bonus recipe can name it.
    objects.I32(1).I32(0).Str("product_other.other_012").Byte(0).WStr(u"Flour").Str("").I32(0).I32(0).I32(0).I32(0);
    engine.AddFile("Binary\\objects.obj", objects.Bytes());
    engine.AddFile("Binary\\recepts.bin", ReceptFileBytes({{"bonus", {{"a", 0}}}}));
    LoadObjectDescripts();
    ASSERT_TRUE(LoadRecepts());

    // Builds a recipe from a name, a text and object names. Each ingredient's display text comes
    // from its object's description, an unknown object gets "Error", and the work times and price
    // are zero.
    const GF::THolder<CRecept> bonus =
        BuildLevelRecepts("bonus", u"Find them", {"product_other.other_012", "no_such_object"});
    EXPECT_EQ(bonus->text1, u"Find them");
    EXPECT_EQ(bonus->text2, u"");
    ASSERT_EQ(bonus->IngredientCount(), 2u);
    EXPECT_EQ(bonus->Ingredient(0).objectName, "product_other.other_012");
    EXPECT_EQ(bonus->Ingredient(0).displayName, u"Flour");
    EXPECT_EQ(bonus->Ingredient(1).displayName, u"Error");
    EXPECT_EQ(bonus->Ingredient(1).workTime, 0);
    EXPECT_EQ(bonus->price, 0);

    // Registering replaces the loaded recipe of the same name, so the lookup now yields this very
    // holder.
    RegisterRecept(bonus);
    EXPECT_EQ(GetRecept("bonus"), bonus);
}

}  // namespace
