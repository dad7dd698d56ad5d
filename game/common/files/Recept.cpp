/*
 * Reads recipes from a binary stream. ReadIngredient fills one step, ReadRecept reads a recipe's
 * header and steps, checks the work times and special price, then derives the price with
 * ReceptPrice. ReadRecepts reads the int16 count and each recipe, giving all of them or none.
 */
#include "game/common/files/Recept.h"

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"
#include "game/common/files/ReceptRegistry.h"

namespace {

// An ingredient of empty strings and its work time.
constexpr size_t kMinIngredientBytes = 1 + 1 + 1 + 4;
// A device works on a step for at most ten minutes, and a special order pays
// at most this much: far beyond any kitchen, and small enough that the
// field's timers and money sums stay exact.
constexpr int32_t kMaxWorkTime = 600'000;
constexpr int32_t kMaxSpecialPrice = 100'000;
// An empty name and texts, the three numbers and the ingredient count.
constexpr size_t kMinReceptBytes = 4 * 1 + 3 * 4 + 2;

bool ReadIngredient(GF::CInputStream& in, RecipeIngredient& step)
{
    // The chain stops at the first failed read and leaves the step partly filled; the caller then
    // drops the whole recipe.
    return GF::ReadString(in, step.objectName) && GF::ReadString(in, step.effectName) &&
           GF::ReadWString(in, step.displayName) && GF::ReadInt32LE(in, step.workTime);
}

}  // namespace

// Any nonzero work time, negative included, counts as a device step. One store ingredient and two
// device steps give 10 + 6 + 8 + 8 = 32; no steps give 10.
int32_t ReceptPrice(const std::vector<RecipeIngredient>& ingredients)
{
    int32_t price = CRecept::kBasePrice;
    for (const RecipeIngredient& step : ingredients)
        price += step.workTime != 0 ? CRecept::kDeviceStepPrice : CRecept::kIngredientPrice;
    return price;
}

GF::THolder<CRecept> ReadRecept(GF::CInputStream& in)
{
    GF::THolder<CRecept> recept(new CRecept());
    int16_t count = 0;
    if (!GF::ReadString(in, recept->name) || !GF::ReadWString(in, recept->text1) ||
        !GF::ReadWString(in, recept->text2) || !GF::ReadWString(in, recept->text3) ||
        !GF::ReadInt32LE(in, recept->specialPrice) || !GF::ReadInt32LE(in, recept->value2) ||
        !GF::ReadInt32LE(in, recept->value3) || !GF::ReadInt16LE(in, count))
        return {};
    // A count of 0 or less is not refused: the recipe has no steps and costs 10.
    if (count > 0) {
        const size_t remaining = in.Remaining();
        // Each step takes at least 7 bytes, so 70 bytes left allow at most 10 steps; the check
        // runs before resize allocates for the count.
        if (remaining != GF::CInputStream::kUnknown && static_cast<size_t>(count) > remaining / kMinIngredientBytes) {
            GF::EngineLog("Recipe %s: ingredient count %d does not fit the data", recept->name.c_str(), count);
            return {};
        }
        recept->ingredients.resize(static_cast<size_t>(count));
        for (RecipeIngredient& step : recept->ingredients) {
            if (!ReadIngredient(in, step))
                return {};
            // Checked after each step, so the first step out of range stops the reading. Negative
            // times down to -600000 pass.
            if (step.workTime < -kMaxWorkTime || step.workTime > kMaxWorkTime) {
                GF::EngineLog("Recipe %s: work time %d ms is beyond %d ms", recept->name.c_str(), step.workTime,
                              kMaxWorkTime);
                return {};
            }
        }
    }
    // Checked only after all steps, so a damaged step is reported before a bad price.
    if (recept->specialPrice < 0 || recept->specialPrice > kMaxSpecialPrice) {
        GF::EngineLog("Recipe %s: special price %d is not from 0 to %d", recept->name.c_str(), recept->specialPrice,
                      kMaxSpecialPrice);
        return {};
    }
    // The price is always derived here, since the file holds none.
    recept->price = ReceptPrice(recept->ingredients);
    return recept;
}

bool ReadRecepts(GF::CInputStream& in, const char* fileName, std::vector<GF::THolder<CRecept>>& out, std::string* why)
{
    out.clear();
    const auto refuse = [&](const std::string& reason) {
        GF::EngineLog("Recipe file %s: %s", fileName, reason.c_str());
        if (why)
            *why = reason;
        return false;
    };
    int16_t count = 0;
    if (!GF::ReadInt16LE(in, count))
        return refuse("the data ends before the recipe count");
    // A count of 0 or less gives true with `out` empty, so the caller stores nothing.
    if (count <= 0) {
        GF::EngineLog("Recipe file %s: recipe count %d; the file holds no recipes", fileName, count);
        return true;
    }
    const size_t remaining = in.Remaining();
    // Each recipe takes at least kMinReceptBytes (18), so 180 bytes left allow at most 10 recipes.
    if (remaining != GF::CInputStream::kUnknown && static_cast<size_t>(count) > remaining / kMinReceptBytes)
        return refuse("recipe count " + std::to_string(count) + " does not fit the data");
    std::vector<GF::THolder<CRecept>> read;
    read.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        GF::THolder<CRecept> recept = ReadRecept(in);
        if (!recept)
            return refuse("recipe " + std::to_string(i) + " of " + std::to_string(count) + " is damaged");
        read.push_back(std::move(recept));
    }
    out = std::move(read);
    return true;
}
