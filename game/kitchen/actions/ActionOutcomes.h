// IActionOutcomes: what the cook's actions tell the level when one of its
// rules is met (a taken ingredient's step done, a served dish paid, a
// served card to leave the panel) and what they ask of it (the device a
// thrown ingredient aims at). A device's work is the kitchen model's
// (KitchenObjects), which marks its step done itself. The field implements
// it and gives it to the actions it makes (ActionContext in FieldActions.h);
// a test may give its own to see what an action decided.
//
// Depends on: nothing but the holder.
#pragma once

#include <string>

#include "framework/core/Holder.h"

class CCookObject;
class CRecept;
class CZacaz;

class IActionOutcomes {
public:
    virtual ~IActionOutcomes() = default;

    // The kitchen object named `name` that an ingredient taken for a step
    // aims at (the device of the order's current step); empty: none, the
    // ingredient flies to the plate.
    virtual GF::THolder<CCookObject> StepDevice(const std::string& name) = 0;
    // Step `slot` of `order` is done: its taken ingredient landed.
    virtual void StepDone(const GF::THolder<CZacaz>& order, int slot) = 0;
    // The served dish of `order`, made by `recept`, reached the order's
    // card: the order is paid.
    virtual void DishPaid(const GF::THolder<CZacaz>& order, const CRecept& recept) = 0;
    // The wait after the served order was paid is over: its card leaves the
    // panel.
    virtual void ServedOrderLeaves(const GF::THolder<CZacaz>& order) = 0;
};
