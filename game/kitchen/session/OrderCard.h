// OrderCard: what an order's card decides that the rules read, without a
// scene: the open card's list (which of its step lines are on view as it
// scrolls) and the card's own animation, whose end the scroll waits on. The
// order book keeps one per order (OrderBook::FindCard) and runs it as its
// commands change the order; the card's view (CZacaz) draws its lines where
// this model puts them and shows or hides each as it says.
//
// The list is laid out as the card is first opened: a tab before each group
// of steps (a group ends with a step a device works), a line per step and,
// but for a bonus order, the delivery line a little lower; each line
// kLineHeight high, the first kVisibleLines on view. As steps are done the
// card asks for the list to move up by a line (when the steps above the
// window's first line are all given to the cook), and the list then moves
// kScrollStep a millisecond in the card's part of the orders' frame, while
// the card is open and its opening animation has played, until the line
// kVisibleLines - 1 below the first on view sits at the window's bottom: a
// line is hidden once its top passes the window's top, and shown once it
// lies in the window with at least half its height.
//
// Depends on: the order rules, the animation clock, the timings.
#pragma once

#include <cstdint>
#include <vector>

#include "game/common/files/LevelData.h"
#include "game/kitchen/session/AnimationClock.h"
#include "game/kitchen/session/OrderRules.h"
#include "game/kitchen/session/Timings.h"

class OrderCard {
public:
    // The list's geometry (units): the lines that fit the window, a line's
    // height, the window's height, the delivery line's gap below the last
    // step.
    static constexpr int kVisibleLines = 10;
    static constexpr float kLineHeight = 15.0f;
    static constexpr float kListWindow = 150.0f;
    static constexpr float kDeliveryGap = 7.0f;
    // How far the list moves a millisecond.
    static constexpr float kScrollStep = 0.05f;
    // A line whose top passes this far above the window's top is hidden:
    // at once, since the card's art has the customer's portrait and the
    // top bar right above the window, and a line let 22.5 units further up
    // would be drawn over them. What lines are on view decides which steps
    // a click may give the cook, so the level checker's table holds this.
    static constexpr float kHideAbove = 0.0f;

    // The part the card's own animation plays.
    enum class Look : uint8_t {
        // "_idle", as the card comes onto the panel.
        Idle,
        // "_scrollup": the card opens.
        Opening,
        // "_scrolldown": the card closes.
        Closing,
        // "_blink", looping: a new card asks to be looked at.
        Calling,
        // "_blink_2", looping: every step of a closed card's order is done.
        Ready,
    };

    struct Line {
        enum class Kind : uint8_t { Tab, Step, Delivery };
        Kind kind = Kind::Step;
        // A step's index in the recipe; a tab's group number (from 1); -1
        // for the delivery line.
        int index = -1;
        // The line's top in the list before it scrolls.
        float y = 0.0f;
        bool shown = false;
    };

    // The parts of the patience bar the card shows for an order of `kind`
    // (below 0: none, as for a bonus order).
    static int BarParts(const CardLooks& looks, OrderKind kind);

    // --- The card's own animation ---

    // Starts the look's part (its length from `looks`); Calling and Ready,
    // and an idle that loops, never end.
    void Play(Look look, const CardLooks& looks);
    // The scene's frame moves the card's animation `dt` (a negative or not
    // finite frame counts as none).
    void StepClock(float dt);
    Look GetLook() const { return m_look; }
    // The part played has ended (never for a loop).
    bool HasPlayed() const { return !m_looping && m_clock.finished; }

    // --- The list ---

    // Lays the list out for `rules` (once: nothing when it is laid out, or
    // the order has no recipe).
    void BuildList(const COrderRules& rules);
    bool IsListBuilt() const { return m_listBuilt; }
    const std::vector<Line>& GetLines() const { return m_lines; }
    bool HasDelivery() const { return m_hasDelivery; }
    // Whether line `index` is on view (false outside the list).
    bool IsLineShown(int index) const;
    // The step lines on view, by step (the rules' SetShownStepLines).
    std::vector<bool> ShownStepLines() const;
    int GetTabCount() const { return m_tabs; }
    int GetTabsStruck() const { return m_tabsStruck; }
    int GetFirstVisibleLine() const { return m_firstVisible; }
    // How far the list has moved up.
    float GetScrolled() const { return m_scrolled; }
    bool IsScrollPending() const { return m_scrollPending; }

    // A step of the order was done (`done`, as the rules answered; `rules`
    // already count it): the finished group's tab is struck, the list asks
    // to move, and with every step done the last tab is struck and a closed
    // card with a delivery line blinks (unless the serving has been claimed).
    void StepDone(const COrderRules& rules, const OrderStepDone& done);
    // Whether the list moves in this frame: a move asked for, the card open
    // and its opening played.
    bool MayScroll(bool open) const { return m_scrollPending && open && HasPlayed(); }
    // The list moves for `dt` ms; true when a line was shown or hidden.
    bool Scroll(float dt);

private:
    void AddLine(Line::Kind kind, int index, float y);
    void StrikeNextTab(const COrderRules& rules);
    void RequestScroll(const COrderRules& rules);

    Look m_look = Look::Idle;
    AnimationClock m_clock;
    bool m_looping = false;

    bool m_listBuilt = false;
    bool m_hasDelivery = false;
    std::vector<Line> m_lines;
    // Each step's line in m_lines (-1: none).
    std::vector<int> m_stepLine;
    int m_tabs = 0;
    int m_tabsStruck = 0;
    int m_firstVisible = 0;
    float m_scrolled = 0.0f;
    bool m_scrollPending = false;
};
