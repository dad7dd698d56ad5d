// OrderBook: the customers' orders of one level as rules without a scene:
// each order's COrderRules under the id it was given when the view released
// it, the patience that runs on it at the panel's speed, the grace time a
// customer with no patience left still waits once the orders are closed,
// the steps claimed and done, the readiness to serve and the payment at the
// level's own number. KitchenSession owns the book of a restaurant level
// (GetOrders); a field without a session (the bonus level's) uses the one its
// order panel keeps.
//
// The card (CZacaz) that shows an order holds its id, reads its rules here
// and sends the player's commands (a card picked, a step given to the
// cook). What the card decides that the rules read is the book's too, one
// OrderCard per order (FindCard): its patience bar's parts (by the order's
// kind, from the timings' card looks), its opening and closing and its own
// animation, its list's lines on view as the list scrolls (the card's part
// of the orders' frame, once its opening has played), each handed to the
// order's rules as it changes. The commands that change what the card shows
// answer with the events it must show (OrderEvents, as BonusSession's
// commands answer); what the card looks like is read from its OrderCard.
//
// The book keeps the panel's cards too: one per order released, in the
// order they came, until the order leaves (SendOff: served and paid, or its
// customer lost), with the open card as the selected one; a card sent off
// flies off the screen for `cardFlyAwayMs`, stepped where the field's
// flights are (AdvanceFlyOffs), and the level does not end while one flies.
//
// The orders' frame (AdvanceOrders) runs card by card: the order's patience
// runs, its card shows the frame (CardView::frame: its delivery button may
// serve the order in between), then its grace time drains and a lost
// customer leaves at once (the card sent off, the next card opened when it
// was the open one, CardView::left) before the next order runs. Run
// otherwise (every patience first, or every grace time after all the
// cards), a card opened for a lost customer would drain at the closed rate
// in that frame, or a serve come after the grace it stops; and the view
// draws from the game's random sequence as a card leaves, so the order of
// the cards is also the order of those draws.
//
// The recipe of an order's record is looked up through the function the book
// is made with (the game passes its recipe registry), never a process-wide
// registry of its own.
//
// Depends on: the order rules, the order record, the recipe.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Holder.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/Recept.h"
#include "game/kitchen/session/OrderCard.h"
#include "game/kitchen/session/OrderRules.h"
#include "game/kitchen/session/RandomDraw.h"

// What changed in an order, for its card to show.
struct OrderEvent {
    enum class Kind {
        // The patience bar changed from `patience.before` to `patience.after`
        // parts; with `patience.turned` the customer's face turns.
        PatienceChanged,
        // A step was done; `step` says what the list shows.
        StepDone,
        // The customer's grace ran out: the order is lost and leaves.
        Lost,
    };
    Kind kind = Kind::PatienceChanged;
    int order = 0;
    PatienceChange patience;
    OrderStepDone step;
    // Lost: the card opened in the lost one's place (0: none), and the
    // downward pull of its fly-off's picture (SentOff::gravity).
    int opened = 0;
    float flyOffGravity = 0.0f;
};

using OrderEvents = std::vector<OrderEvent>;

class OrderBook {
public:
    // The recipe of a record's name; empty when there is none.
    using RecipeLookup = std::function<GF::THolder<CRecept>(const std::string&)>;

    // A book with no recipe look-up: no order can be released.
    OrderBook() = default;
    // The orders of level `levelNumber` (its global number, 1 .. 50), their
    // recipes found through `recipes`.
    // recipes found through `recipes`, waiting as `timings` say.
    OrderBook(RecipeLookup recipes, int levelNumber, const OrderTimings& timings = {})
        : m_recipes(std::move(recipes)), m_levelNumber(levelNumber), m_timings(timings)
    {
    }

    // --- Orders ---

    // A new order from `record`: its rules and its id (1, 2, ... in the
    // order of release); 0 when the record's recipe is not found.
    int Release(const OrderRecord& record);
    // A new order from `record` with its card on the panel, as the game
    // releases one: the order (Release), its card coming with its "_idle",
    // its patience bar of the parts the timings' card looks give its kind
    // (none: its patience never runs), the card opened (OpenCard) when no
    // card is open, and the cards starting to move to their places. 0
    // (nothing done) when the record's recipe is not found.
    int Place(const OrderRecord& record);
    // The order leaves the level without a card flying off (its card could
    // not be made): off the panel, its rules kept for a card still reading
    // them, but nothing runs on it any more.
    void Remove(int id);
    // The order's rules; null for an unknown id.
    const COrderRules* Find(int id) const;
    // Whether the order is released and has not left.
    bool IsActive(int id) const;
    int GetLevelNumber() const { return m_levelNumber; }
    // What the orders and their cards wait on.
    const OrderTimings& GetTimings() const { return m_timings; }

    // --- The frame (see the header comment for its order) ---

    // The level's time is up: customers with no patience left wait their
    // grace time, and every order runs at `speed` (2 at the close of a level
    // played at the top rank; a negative or not finite speed counts as 1).
    void Close(float speed);
    bool IsClosed() const { return m_closed; }
    float GetSpeedFactor() const { return m_speed; }
    // The order's patience runs `dt` ms (already at the speed factor; a
    // negative or not finite frame counts as none): the bar's change and the
    // turn of the face.
    OrderEvents AdvancePatience(int id, float dt);
    // Once the orders are closed, an order with no patience left that is
    // not being served loses `dt` ms of its grace time (a negative or not
    // finite frame counts as none); Lost when it ran out (the order has left
    // then).
    OrderEvents DrainGrace(int id, float dt);

    // What the panel shows of the orders' frame: `frame` after each order's
    // patience ran (its id, the frame at the speed factor, the bar's
    // events), `left` after a lost customer's card was
    // sent off (the Lost event, with the card opened in its place). Either
    // may be empty (a book played without a view).
    // `scrolled` after the card's list moved (its lines stand where its
    // OrderCard puts them now).
    struct CardView {
        std::function<void(int id, float dt, const OrderEvents& events)> frame;
        std::function<void(const OrderEvent& lost)> left;
        std::function<void(int id)> scrolled;
    };
    // The orders' frame of `dt` ms (at the speed factor; a negative or not
    // finite frame runs no time): nothing while the panel's cards move (the
    // layout is the panel's frame then); else, card by card in the panel's
    // order, the order's patience, `view.frame`, the card's list moving
    // (ScrollList, then `view.scrolled`), its grace time, and a lost
    // customer's card sent off with `view.left`, before the next card. A
    // card that left meanwhile is skipped.
    void AdvanceOrders(float dt, const CardView& view = {});

    // --- The panel's cards ---

    // The orders whose cards are on the panel, in the order they came.
    const std::vector<int>& GetCards() const { return m_cards; }
    int GetCardCount() const { return static_cast<int>(m_cards.size()); }
    // The open card's order, the panel's selected one; 0 when none is open.
    int GetOpenCard() const;
    // What SendOff did: the card opened in the leaving one's place (0 none),
    // the fly-off's time (ms) and the downward pull its picture is given
    // ((5 or 6) / 10000, a draw from the game's random sequence).
    struct SentOff {
        int opened = 0;
        float flyOffMs = 0.0f;
        float gravity = 0.0f;
    };
    // The game's random sequence a card's fly-off draws from (none: each
    // draw is 0); the session gives its own.
    void SetRandom(RandomDraw draw) { m_draw = std::move(draw); }
    // The order's card leaves the panel (the order served and paid, or its
    // customer lost): it closes, the order leaves the book, the oldest card
    // left opens (OpenCard) when the leaving one was open, the card flies off for
    // `cardFlyAwayMs` (a negative or not finite time as 0) and the cards
    // start moving to their places. Nothing for a card not on the panel.
    SentOff SendOff(int id);
    // The fly-offs' frame (a negative or not finite `dt` counts as none),
    // run where the field's flights run: the steps and comparisons of a
    // flight's frame: one that landed in an earlier frame is gone, one whose
    // time has run out lands now, the others fly `dt` further.
    void AdvanceFlyOffs(float dt);
    // The cards flying off: flying, or landed in this frame (until the next
    // AdvanceFlyOffs, as a landed flight stays among the field's flights).
    int GetFlyOffsInAir() const { return static_cast<int>(m_flyOffs.size()); }
    // A fly-off's time: `cardFlyAwayMs` (0 for a negative or not finite
    // one).
    float GetFlyOffMs() const;

    // --- The cards ---

    // The order's card; null for an unknown id. (Valid until the next order
    // is released, as Find's rules are.)
    const OrderCard* FindCard(int id) const;
    // The cards' looks (the view reads them from its animations as the level
    // loads; the timings' by default).
    void SetCardLooks(const CardLooks& looks) { m_timings.card = looks; }
    // The card opens: the order is open, the card plays its "_scrollup" and,
    // opened for the first time, lays its list out (the steps start, the
    // step lines on view go to the rules). Nothing when it is open or the
    // order unknown.
    void OpenCard(int id);
    // The card closes ("_scrolldown"). Nothing when it is closed.
    void CloseCard(int id);
    // The player picks the card of order `id` on the panel: the open card
    // closes, this one opens, the cards start moving to their places.
    // Nothing when it is the open one or not on the panel; 0 closes the open
    // card alone.
    void Select(int id);
    // The card blinks (its "_blink", a loop) until it opens or closes: a new
    // order the player is shown.
    void BlinkCard(int id);
    // The card's part of its order's frame: its list moves `dt` ms when it
    // has asked to, the card is open and its opening has played
    // (OrderCard::MayScroll); the step lines on view go to the rules. True
    // when it moved.
    bool ScrollList(int id, float dt);
    // The cards' own animations move `dt` ms (a negative or not finite frame
    // counts as none), where the scene moves them: the scene's frame, after
    // the level's. Each card on the panel.
    void AdvanceCards(float dt);

    // --- The card's state set directly ---
    //
    // The rules' facts the cards above set, each set alone (the card's look
    // and list as they were): a test's way to set an order up.

    // The patience in a bar of `segments` parts (0 to
    // COrderRules::kMostSegments).
    void SetPatienceBar(int id, int segments);
    void SetOpen(int id, bool open);
    // The step lines on view, by step.
    void SetShownStepLines(int id, std::vector<bool> shown);
    // The card's list is laid out: the steps start.
    void StartSteps(int id);

    // A step (or the serving) is under way; false when it already was. The
    // cook's queue marks a device's work (from its start to its last frame)
    // and the session a serving.
    bool SetBusy(int id, bool busy);

    // --- Steps and serving ---

    // The field gave step `index` to the cook.
    void SetStepClaimed(int id, int index);
    // The serving claims one more step than the recipe has.
    void AddClaimedStep(int id);
    // The cook delivered step `index`: StepDone when it was in the recipe
    // (the card has struck its tabs and asked its list to move as it says).
    OrderEvents SetStepDone(int id, int index);
    // Whether the order may be served now.
    bool IsReadyToServe(int id) const;
    // What the order pays served now, at the book's level number.
    OrderPayment Payment(int id) const;

    // --- The panel's layout ---
    //
    // After a change (a card came or left, one opened or closed) the
    // panel's cards move to their places in `panelLayoutMs`; the panel takes
    // no click meanwhile and the level does not end. The panel runs the
    // layout's frames here, so that the session knows itself when the cards
    // stand.

    // The cards start moving (again, from the start).
    void StartLayout();
    // A frame of the layout (a negative or not finite frame counts as
    // none): its time runs, up to its length; true in the frame it has
    // passed its length, when the cards stand again.
    bool AdvanceLayout(float dt);
    bool IsLayingOut() const { return m_layingOut; }
    // The layout's time so far (its length once it has ended).
    float GetLayoutTime() const { return m_layoutTime; }
    // The layout's length: `panelLayoutMs` (0 for a negative or not finite
    // one, which ends at the first frame that has time).
    float GetLayoutMs() const;

private:
    struct Entry {
        COrderRules rules;
        bool active = true;
        OrderCard card;
    };
    Entry* At(int id);
    const Entry* At(int id) const;
    bool OnPanel(int id) const;
    void Open(Entry& entry);
    void Close(Entry& entry);

    RecipeLookup m_recipes;
    int m_levelNumber = 0;
    OrderTimings m_timings;
    bool m_closed = false;
    float m_speed = 1.0f;
    std::vector<Entry> m_orders;
    std::vector<int> m_cards;
    // The cards of one orders' frame, taken before it runs (kept for the
    // next frame's room).
    std::vector<int> m_pass;
    struct FlyOff {
        float timeMs = 0.0f;
        float flightMs = 0.0f;
        bool landed = false;
    };
    std::vector<FlyOff> m_flyOffs;
    bool m_layingOut = false;
    float m_layoutTime = 0.0f;
    RandomDraw m_draw;
};
