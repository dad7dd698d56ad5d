// A recipe for the session's tests: its steps (the object each takes and its
// work time in ms, 0 for a plain step), its price and its special price.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "game/common/files/Recept.h"

inline GF::THolder<CRecept> TestDish(const std::string& name, std::initializer_list<std::pair<const char*, int>> steps,
                                     int price = 30, int specialPrice = 0)
{
    GF::THolder<CRecept> recept(new CRecept());
    recept->name = name;
    for (const auto& [object, work] : steps) {
        RecipeIngredient step;
        step.objectName = object;
        step.workTime = work;
        recept->ingredients.push_back(step);
    }
    recept->price = price;
    recept->specialPrice = specialPrice;
    return recept;
}
