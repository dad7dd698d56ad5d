// CRecept: one recipe of "Binary\recepts.bin" (or one a bonus level builds):
// the dish's name and texts, its special price and its ingredient steps.
// The price is not stored: it is 10, plus 8 for each step a device works
// on and 6 for each ingredient taken from its store.
//
// Recipe layout (little-endian, strings with 7-bit lengths, wide strings in
// UTF-16 units high byte first):
//   name, text 1..3 (wide), special price, value 2, value 3 (int32),
//   ingredient count (int16), ingredients {object name, effect name,
//   display name (wide), work time (int32 ms)}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"

// One step of a recipe: an ingredient taken from its store (work time 0)
// or a device's work on the dish.
struct RecipeIngredient {
    std::string objectName;  // key of the object description registry
    std::string effectName;  // particle effect while a device works; may be empty
    std::u16string displayName;
    int32_t workTime = 0;    // milliseconds
};

class CRecept : public GF::CRefCount {
public:
    static constexpr int32_t kBasePrice = 10;
    static constexpr int32_t kDeviceStepPrice = 8;
    static constexpr int32_t kIngredientPrice = 6;

    size_t IngredientCount() const { return ingredients.size(); }
    // The step at the index, which must be below IngredientCount.
    const RecipeIngredient& Ingredient(size_t index) const { return ingredients.at(index); }

    int32_t value3 = 0;
    int32_t value2 = 0;
    int32_t price = 0;
    int32_t specialPrice = 0;
    std::string name;
    std::vector<RecipeIngredient> ingredients;
    std::u16string text1;
    std::u16string text2;
    std::u16string text3;
};

// The price of a recipe with these steps.
int32_t ReceptPrice(const std::vector<RecipeIngredient>& ingredients);

// Reads one recipe and computes its price. An empty holder (with a log
// line) when the data ends early or the ingredient count exceeds it.
GF::THolder<CRecept> ReadRecept(GF::CInputStream& in);

// (Defined with the registries, ReceptRegistry.cpp: it looks the objects
// up.) A bonus level's recipe: the name, the title as text 1 and one step per
// object name, each taken from its store, with the object's display name
// ("Error" for an object without a description). Prices stay 0.
GF::THolder<CRecept> BuildLevelRecepts(const std::string& name, const std::u16string& title,
                                       const std::vector<std::string>& objectNames);
