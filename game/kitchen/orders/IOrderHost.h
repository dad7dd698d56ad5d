// IOrderHost: what the order panel and its cards need of the field that
// shows them, and nothing more: the scene to make the cards in, the money
// counter the payment flies to, the flights of the coins and of a leaving
// card, the hint at a new card, a lost customer and the delivery button's
// click. The field base implements it and gives it to its panel; the panel
// and the cards hold no pointer to the field itself.
//
// Depends on: the scene interface, the flying objects.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "game/common/actions/FlyObject.h"

class IOrderHost {
public:
    // The scene the cards, their coins and their effects are made in.
    virtual GF::THolder<GF::IScene> OrderScene() const = 0;
    // Where the money counter stands; false when it is missing.
    virtual bool MoneyCounterPosition(GF::TPoint<float>& at) const = 0;
    // Flies a coin or a patience part to the counter: `amount` is paid in
    // the frame it arrives. The flight's wait and time are the payment's;
    // the host may set them to what it keeps (a negative or not finite one
    // as 0) before the flight starts.
    virtual void FlyPayment(const GF::THolder<CFlyObject>& flight, int amount) = 0;
    // Pays `amount` at once (a coin that could not be made).
    virtual void PayNow(int amount) = 0;
    // A leaving card's flight off the screen.
    virtual void FlyCardAway(const GF::THolder<CFlyObject>& flight) = 0;
    // A new card has come to rest in the column (not the first one).
    virtual void NewCardShown(const GF::TAnimationPtr& card) = 0;
    // A customer left unserved; `recipe` names the dish.
    virtual void CustomerLost(const std::string& recipe) = 0;
    // The open card's delivery button was clicked.
    virtual void DeliveryClicked() = 0;

protected:
    ~IOrderHost() = default;
};
