/*
 * Models an order card's own animation and its scrolling step list without a scene. Play and
 * StepClock drive an AnimationClock whose end MayScroll waits on; BuildList lays out the tab, step
 * and delivery lines once; StepDone, StrikeNextTab and RequestScroll decide when the list should
 * move up a line. Scroll then slides the list toward that line and flips each line's shown flag,
 * which ShownStepLines reports by step.
 */
#include "game/kitchen/session/OrderCard.h"

#include <algorithm>
#include <cmath>

int OrderCard::BarParts(const CardLooks& looks, OrderKind kind)
{
    switch (kind) {
    case OrderKind::Ordinary: return looks.ordinaryBarParts;
    case OrderKind::Silver: return looks.silverBarParts;
    case OrderKind::Gold:
    // Gold and special orders share the gold bar; any other kind gets -1, meaning no bar.
    case OrderKind::Special: return looks.goldBarParts;
    default: return -1;
    }
}

// --- The card's own animation ---

void OrderCard::Play(Look look, const CardLooks& looks)
{
    m_look = look;
    switch (look) {
    case Look::Idle:
        m_looping = looks.idleLoops;
        m_clock.PlayFor(looks.idleMs);
        break;
    case Look::Opening:
        m_looping = false;
        m_clock.PlayFor(looks.openMs);
        break;
    case Look::Closing:
        m_looping = false;
        m_clock.PlayFor(looks.closeMs);
        break;
    case Look::Calling:
    // Looping looks set no clock length, and StepClock leaves the clock alone while they play, so
    // HasPlayed stays false.
    case Look::Ready: m_looping = true; break;
    }
}

void OrderCard::StepClock(float dt)
{
    if (!m_looping)
        m_clock.Step(std::isfinite(dt) && dt > 0.0f ? dt : 0.0f);
}

// --- The list ---

void OrderCard::AddLine(Line::Kind kind, int index, float y)
{
    Line line;
    line.kind = kind;
    line.index = index;
    line.y = y;
    // Only the first kVisibleLines lines start shown; the eleventh line added (index 10) starts
    // hidden.
    line.shown = static_cast<int>(m_lines.size()) < kVisibleLines;
    m_lines.push_back(line);
}

void OrderCard::BuildList(const COrderRules& rules)
{
    if (m_listBuilt || !rules.GetRecept())
        return;
    m_listBuilt = true;
    const int steps = rules.GetStepCount();
    // Each entry is overwritten in the loop below, since every step gets its own line.
    m_stepLine.assign(static_cast<size_t>(steps), -1);
    float y = 0.0f;
    bool newGroup = true;
    for (int i = 0; i < steps; ++i) {
        if (newGroup) {
            newGroup = false;
            // A tab opens the list and follows each device step: four steps where only step 1 uses
            // a device give Tab, S0, S1, Tab, S2, S3 at y 0, 15, 30, 45, 60, 75.
            AddLine(Line::Kind::Tab, ++m_tabs, y);
            y += kLineHeight;
        }
        AddLine(Line::Kind::Step, i, y);
        m_stepLine[static_cast<size_t>(i)] = static_cast<int>(m_lines.size()) - 1;
        y += kLineHeight;
        newGroup = rules.IsDeviceStep(i);
    }
    if (rules.GetKind() == OrderKind::Bonus)
        return;
    // The delivery line sits kDeliveryGap below the last step, so 90 + 7 = 97 in the list above.
    AddLine(Line::Kind::Delivery, -1, y + kDeliveryGap);
    m_hasDelivery = true;
}

bool OrderCard::IsLineShown(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_lines.size() && m_lines[static_cast<size_t>(index)].shown;
}

std::vector<bool> OrderCard::ShownStepLines() const
{
    std::vector<bool> shown(m_stepLine.size());
    for (size_t step = 0; step < shown.size(); ++step)
        shown[step] = IsLineShown(m_stepLine[step]);
    return shown;
}

void OrderCard::StepDone(const COrderRules& rules, const OrderStepDone& done)
{
    if (!done.counted)
        return;
    if (done.groupFinished)
        StrikeNextTab(rules);
    // Past the fourth step, or with the list's last line on view, the list
    // asks to move on.
    if (rules.GetStepsDone() >= 4 || IsLineShown(static_cast<int>(m_lines.size()) - 1))
        RequestScroll(rules);
    if (done.allDone) {
        // The ready blink needs a delivery line, a closed card and an unclaimed serving, meaning
        // claimed steps no more than the recipe's count, since AddClaimedStep counts the serving
        // as one step more.
        if (m_hasDelivery && !rules.IsOpen() && rules.GetClaimedSteps() <= rules.GetStepCount())
            Play(Look::Ready, {});
        // StrikeNextTab stops at m_tabs, so if groupFinished has already struck the last tab, this
        // strike changes nothing.
        StrikeNextTab(rules);
    }
}

void OrderCard::StrikeNextTab(const COrderRules& rules)
{
    if (m_tabsStruck >= m_tabs)
        return;
    ++m_tabsStruck;
    RequestScroll(rules);
}

void OrderCard::RequestScroll(const COrderRules& rules)
{
    // The list moves up a line once the steps above the first line on view
    // (less the tabs struck, one more just before the list's end) are all
    // given to the cook.
    const int count = static_cast<int>(m_lines.size());
    int above = m_firstVisible - m_tabsStruck + 1;
    // With 14 lines, first visible 3 and one tab struck, above is 3; since 3 + 1 == 14 - 10, it
    // becomes 4, so steps 0 to 3 must all be flagged.
    if (m_firstVisible + 1 == count - kVisibleLines)
        ++above;
    for (int j = 0; j < above && j < rules.GetStepCount(); ++j)
        if (!rules.IsStepFlagSet(j))
            return;
    // m_firstVisible stops at count - kVisibleLines + 1, which is 5 for 14 lines.
    if (m_firstVisible < count - (kVisibleLines - 1)) {
        ++m_firstVisible;
        m_scrollPending = true;
    }
}

bool OrderCard::Scroll(float dt)
{
    if (m_lines.empty()) {
        m_scrollPending = false;
        return false;
    }
    // This is the line kVisibleLines - 1 below the first on view, capped at the list's end.
    const size_t last = std::min(static_cast<size_t>(m_firstVisible + kVisibleLines - 1), m_lines.size() - 1);
    // Far enough once that line's bottom lies at the window's bottom.
    const float target = m_lines[last].y + kLineHeight - kListWindow;
    // At 0.05 a millisecond, a 20 ms frame moves 1 unit, so one 15-unit line takes 300 ms.
    const float moved = m_scrolled + dt * kScrollStep;
    if (moved >= target) {
        // max keeps the list from moving back down when the target lies above the current scroll.
        m_scrolled = std::max(m_scrolled, target);
        m_scrollPending = false;
    } else {
        m_scrolled = moved;
    }
    bool changed = false;
    for (Line& line : m_lines) {
        const float top = line.y - m_scrolled;
        if (line.shown && top < -kHideAbove) {
            line.shown = false;
            changed = true;
        } else if (!line.shown && top >= -kHideAbove && top + kLineHeight * 0.5f < kListWindow) {
            line.shown = true;
            changed = true;
        }
    }
    return changed;
}
