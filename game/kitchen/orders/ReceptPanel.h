// CReceptPanel: the panel that holds the customers' orders, one card each,
// in a column at the right edge of the game screen (the class keeps the
// design's name, "recept", though what it holds are orders). The game field
// owns one as a plain member and gives it the order book the orders live in
// (its level session's; without one the panel keeps its own) and the host
// its cards need (IOrderHost: scene, money counter, flights, hints, clicks).
// The field releases orders into it (AddZacaz: the book makes the order's
// rules and id, the panel its card), asks it for the selected order and
// routes clicks right of x 640 to it (HitTest, Select). The panel shows the
// book's cards in arrival order with exactly the selected card open, lays
// them out with a short eased movement after every change (its time is the
// book's layout, so that the level session knows when the cards stand), has
// the book run the orders' frame each frame and shows each card's part of it
// in turn (the bar, the delivery button, the list's scrolling; a lost
// customer's card leaving and the next one opening), and sends each leaving
// card flying off the screen for as long as the book's fly-off lasts.
//
// Depends on: CZacaz, the order book, the order host, the flying objects.
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "framework/animation/IScene.h"
#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "game/common/actions/FlyObject.h"
#include "game/common/files/LevelData.h"
#include "game/kitchen/orders/IOrderHost.h"
#include "game/kitchen/orders/Zacaz.h"
#include "game/kitchen/session/OrderBook.h"

class CReceptPanel {
public:
    // Where the column of cards lies and how much height a card takes.
    static constexpr float kCardX = 730.0f;
    static constexpr float kTopY = 50.0f;
    static constexpr float kOpenHeight = 260.0f;
    static constexpr float kClosedHeight = 70.0f;
    // The first card's layer, and the layers between one card and the
    // next (more than the parts of a card span).
    static constexpr int kCardLayer = 2100;
    static constexpr int kCardLayerStep = 40;
    // Clicks at or left of this x never reach a card.
    static constexpr float kHitLeft = 640.0f;
    // Where a leaving card flies (for as long as its book's timings say).
    static constexpr float kFlyAwayX = 830.0f;
    static constexpr float kFlyAwayY = 0.0f;

    enum class State { Idle, Layout };

    CReceptPanel();
    ~CReceptPanel();
    CReceptPanel(const CReceptPanel&) = delete;
    CReceptPanel& operator=(const CReceptPanel&) = delete;

    // What the cards need of the field (set when it loads a level; not
    // owned: the field owns the panel). The cards' own animations run in
    // its order scene's frame: the book's card models move there too
    // (AdvanceCards). The panel's own book gets the cards' looks from the
    // animations (CZacaz::ReadLooks).
    void SetHost(IOrderHost* host);
    // The book the orders are released into and run in (not owned: the
    // field's session outlives the panel's use of it); null: the panel's own
    // book, whose recipes come from the recipe registry.
    void SetOrderBook(OrderBook* book) { m_book = book ? book : &m_ownBook; }
    // The game's random sequence the panel's own book draws a card's
    // fly-off from (none: not drawn); kept through Reset. A given book
    // draws from its own.
    void SetRandom(RandomDraw draw);
    OrderBook& Orders() { return *m_book; }
    const OrderBook& Orders() const { return *m_book; }
    // Takes every card off the scene, detaches every order, empties the
    // panel and forgets the host and the book (its own book starts empty).
    void Reset();

    // Releases an order from the record into the book and appends its
    // card: the first order is selected and opens; a later one, with
    // `blink`, blinks until it is opened. Empty (nothing added, logged)
    // when the order cannot be made, e.g. for a recipe not in the registry.
    GF::THolder<CZacaz> AddZacaz(const OrderRecord& record, bool blink);
    // As above for order `id`, released into the book from `record` already
    // (by the level's session): empty (nothing added, logged) when its card
    // cannot be made, the order left in the book for its releaser.
    GF::THolder<CZacaz> AddZacaz(int id, const OrderRecord& record, bool blink);
    // Makes `order` (may be empty) the selected one: the selected card
    // closes, the new one opens. Nothing when it is selected already.
    void Select(const GF::THolder<CZacaz>& order);
    GF::THolder<CZacaz> GetSelected() const { return m_selected; }
    // Whether the order is on the panel.
    bool Contains(const GF::THolder<CZacaz>& order) const;
    // The order whose card lies under the point (strictly inside its
    // rectangle); empty left of kHitLeft or while the cards move.
    GF::THolder<CZacaz> HitTest(float x, float y) const;
    GF::THolder<CZacaz> HitTest(const GF::TPoint<float>& point) const { return HitTest(point.x, point.y); }
    // Sends the order's card off the panel in the book (SendOff) and shows
    // it flying off the screen; the card the book opens in its place (the
    // oldest remaining one, when it was selected) is selected. Called for a
    // served order once its payment is shown.
    void RemoveZacaz(const GF::THolder<CZacaz>& order);
    // Order `id`'s card has left the panel in the book (`sent`, what its
    // SendOff did): the panel shows it leave, as RemoveZacaz does after the
    // book's SendOff. Nothing for an order with no card on the panel.
    void ShowLeft(int id, const OrderBook::SentOff& sent);
    // One frame: the card movement, or the book's orders' frame with each
    // card's part shown (the leave of lost customers once the level is
    // closed).
    void Update(float dt);

    // The book's orders are closed (the level's time is up): customers with
    // no patience left wait their 10 s grace time.
    bool IsClosing() const { return m_book->IsClosed(); }
    // Every order's frame runs at the book's factor (2 at the close of a
    // level played at the top rank).
    float GetSpeedFactor() const { return m_book->GetSpeedFactor(); }

    // The layout's state and time are the book's (its level session knows
    // whether the cards stand).
    bool IsIdle() const { return !m_book->IsLayingOut(); }
    State GetState() const { return m_book->IsLayingOut() ? State::Layout : State::Idle; }
    float GetStateTime() const { return m_book->GetLayoutTime(); }
    const std::list<GF::THolder<CZacaz>>& GetOrders() const { return m_orders; }
    size_t GetOrderCount() const { return m_orders.size(); }
    bool IsGoldOnPanel() const { return m_goldOnPanel; }
    bool IsSpecialOnPanel() const { return m_specialOnPanel; }

    // What the cards show of the book's orders' frame.
    const OrderBook::CardView& GetCardView() const { return m_cardView; }
    // The cards move a frame toward their places (the book's layout ran
    // that frame); `stood`: the layout has ended.
    void ShowLayout(float dt, bool stood);

    // The completion listener of a leaving card's flight: the card leaves
    // the scene.
    void OnFlyAwayFinished(GF::THolder<CFlyObject> flight);

private:
    using Cards = std::list<GF::THolder<CZacaz>>;
    // Appends the card made for `record` (empty: nothing added); AddZacaz.
    GF::THolder<CZacaz> AddCard(const GF::THolder<CZacaz>& order, const OrderRecord& record, bool blink);
    void StartLayout();
    // The scene's frame: the card models' animations move with the cards'.
    void OnSceneFrame(float dt);
    // Each card in its band of layers, in the column's order.
    void LayerCards();
    Cards::iterator FindCard(int id);
    // The card's part of the orders' frame.
    void ShowOrderFrame(int id, float dt, const OrderEvents& events);
    // A lost customer's card, which the book has sent off.
    void ShowLost(const OrderEvent& lost);
    // The card at `it` has been sent off in the book: it leaves the panel
    // and flies off, the card opened in its place is selected.
    void ShowSentOff(Cards::iterator it, const OrderBook::SentOff& sent);

    // The book of a panel that is given none.
    OrderBook m_ownBook;
    RandomDraw m_ownDraw;
    OrderBook* m_book = &m_ownBook;
    IOrderHost* m_host = nullptr;
    bool m_goldOnPanel = false;
    bool m_specialOnPanel = false;
    GF::THolder<CZacaz> m_selected;
    Cards m_orders;
    // What the panel shows of the book's orders' frame.
    OrderBook::CardView m_cardView;
    // Orders whose cards are flying off, by their flight; detached when it
    // lands.
    std::vector<std::pair<const CFlyObject*, GF::THolder<CZacaz>>> m_leaving;
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> m_flyAwayListener;
    GF::IScene::FrameListeners::CConnection m_sceneFrame;
};
