// CDeliveryButton: the button at the end of an open order card's list (the
// delivery item "interfaces.item_delivery"). It is not placed by a screen
// layout: it follows its animation, taking the item's bounding rectangle as
// its own every frame, so it keeps working while the list scrolls. The
// order makes it disabled, enables it once every step of the recipe is
// delivered, and hangs the field's delivery handler on its click list.
//
// Depends on: the framework's button control and the text table.
#pragma once

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/ui/Button.h"

class CDeliveryButton : public GF::Eng::CButtonControl {
public:
    CDeliveryButton() = default;
    ~CDeliveryButton() override;

    // Binds the button to `item`: the control takes the item's name, shows
    // the text "item_" + that name, shows its enabled or disabled look and
    // takes the item's bounding rectangle. Enters the control's first
    // state, so the button reacts to the mouse from now on.
    void SetItems(const GF::TAnimationPtr& item);
    // Copies the item's current rectangle, then runs the control's state
    // update while the control is visible. Always true (the button is
    // never finished by itself): the control's state update reports true in
    // every state, so the result it would pass on is true too, and the
    // order that calls this does not depend on it.
    bool Update(const float& dt) override;
    // The item follows its animation: nothing to take from a layout.
    void UpdateRect() override;

    const GF::TAnimationPtr& GetItem() const { return m_item; }
};

// A button on `item` (SetItems done); an empty item gives a button that
// follows nothing.
GF::THolder<CDeliveryButton> CreateDeliveryButton(const GF::TAnimationPtr& item);
