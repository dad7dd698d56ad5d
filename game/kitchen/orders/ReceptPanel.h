// CReceptPanel: the panel that holds the customers' orders, one card each,
// in a column at the right edge of the game screen (the class keeps the
// design's name, "recept", though what it holds are orders). The game field
// owns one as a plain member: it releases orders into it (AddZacaz), asks it
// for the selected order, routes clicks right of x 640 to it (HitTest,
// Select) and tells it when the level's time is up (SetClosing). The panel
// keeps the orders in arrival order with exactly the selected card open,
// lays the cards out with a short eased movement after every change, updates
// every order each frame (at its speed factor), lets a customer whose
// patience ran out leave 10 s after the level closed, and sends each leaving
// card flying off the screen.
//
// Depends on: CZacaz, the field base (it owns the panel; the panel adds the
// leaving cards' flights to it), the flying objects.
#pragma once

#include <list>
#include <utility>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "game/common/actions/FlyObject.h"
#include "game/common/files/LevelData.h"
#include "game/kitchen/orders/Zacaz.h"

class CGameFieldBase;

class CReceptPanel {
public:
    // Milliseconds of the eased movement after a change.
    static constexpr float kLayoutMs = 300.0f;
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
    // Where a leaving card flies, and for how long.
    static constexpr float kFlyAwayX = 830.0f;
    static constexpr float kFlyAwayY = 0.0f;
    static constexpr float kFlyAwayMs = 300.0f;

    enum class State { Idle, Layout };

    CReceptPanel();
    ~CReceptPanel();
    CReceptPanel(const CReceptPanel&) = delete;
    CReceptPanel& operator=(const CReceptPanel&) = delete;

    // The field whose orders these are (set when it builds its display; not
    // owned: the field owns the panel).
    void SetField(CGameFieldBase* field) { m_field = field; }
    // Takes every card off the scene, detaches every order, empties the
    // panel and forgets the field.
    void Reset();

    // Makes an order from the record, for the panel's field, and
    // appends it: the first order is selected and opens; a later one, with
    // `blink`, blinks until it is opened. Empty (nothing added, logged)
    // when the order cannot be made, e.g. for a recipe not in the registry.
    GF::THolder<CZacaz> AddZacaz(const OrderRecord& record, bool blink);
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
    // Takes the order off the panel and sends its card flying off the
    // screen; the oldest remaining order is selected when it was selected.
    // Called for a served order once its payment is shown.
    void RemoveZacaz(const GF::THolder<CZacaz>& order);
    // One frame: the card movement, or every order's update and the leave
    // of lost customers once the level is closed.
    void Update(float dt);

    // The level's time is up: customers with no patience left start their
    // 10 s grace time. Set once per level.
    void SetClosing(bool closing) { m_closing = closing; }
    bool IsClosing() const { return m_closing; }
    // Every order's update runs at this factor (2 at the close of a level
    // played at the top rank).
    void SetSpeedFactor(float factor) { m_speedFactor = factor; }
    float GetSpeedFactor() const { return m_speedFactor; }

    bool IsIdle() const { return m_state == State::Idle; }
    State GetState() const { return m_state; }
    float GetStateTime() const { return m_stateTime; }
    const std::list<GF::THolder<CZacaz>>& GetOrders() const { return m_orders; }
    size_t GetOrderCount() const { return m_orders.size(); }
    bool IsGoldOnPanel() const { return m_goldOnPanel; }
    bool IsSpecialOnPanel() const { return m_specialOnPanel; }

    // The completion listener of a leaving card's flight: the card leaves
    // the scene.
    void OnFlyAwayFinished(GF::THolder<CFlyObject> flight);

private:
    void StartLayout();
    void UpdateLayout(float dt);
    void UpdateIdle(float dt);

    bool m_closing = false;
    float m_speedFactor = 1.0f;
    bool m_goldOnPanel = false;
    bool m_specialOnPanel = false;
    CGameFieldBase* m_field = nullptr;
    float m_stateTime = 0.0f;
    State m_state = State::Idle;
    GF::THolder<CZacaz> m_selected;
    std::list<GF::THolder<CZacaz>> m_orders;
    // Orders whose cards are flying off, by their flight; detached when it
    // lands.
    std::vector<std::pair<const CFlyObject*, GF::THolder<CZacaz>>> m_leaving;
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> m_flyAwayListener;
};
