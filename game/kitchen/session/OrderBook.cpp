/*
 * Keeps every released order as an Entry in m_orders, whose id is its position plus one, and the
 * panel's card ids in m_cards in arrival order. Place builds the entry through Release and sets up
 * its card, patience bar and open state. AdvanceOrders runs each card in turn through
 * AdvancePatience, the view's frame, ScrollList and DrainGrace, and SendOff takes a lost or served
 * card away, reopens the oldest one and queues a fly-off. Most changes to the panel restart the
 * layout, and AdvanceOrders does nothing until AdvanceLayout reports that it has ended. Grace time
 * drains only after Close.
 */
#include "game/kitchen/session/OrderBook.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A frame the orders can take: 0 for a negative or not finite one, so that
// no patience or grace time runs backwards or turns into not a number.
float Duration(float ms)
{
    // NaN fails isfinite and maps to 0, as does any negative value; an infinite frame also maps to
    // 0 rather than to a huge step.
    return std::isfinite(ms) && ms > 0.0f ? ms : 0.0f;
}

}  // namespace

int OrderBook::Release(const OrderRecord& record)
{
    // Without a lookup function the holder stays empty, so a default-constructed book releases
    // nothing and returns 0.
    GF::THolder<CRecept> recept = m_recipes ? m_recipes(record.recipe) : GF::THolder<CRecept>();
    if (!recept)
        return 0;
    // Entries are only ever appended, so the id equals the new size and is never reused: the third
    // release gets id 3 even if order 1 has already left. Growing the vector may move its
    // elements, so Entry pointers and earlier Find or FindCard results cannot be relied on after
    // this push.
    m_orders.push_back({COrderRules(record, recept, m_timings.graceMs), true, OrderCard()});
    const int id = static_cast<int>(m_orders.size());
    // Every released order gets a card, appended at the end, so m_cards stays in release order.
    m_cards.push_back(id);
    return id;
}

int OrderBook::Place(const OrderRecord& record)
{
    const int id = Release(record);
    // At fails only for id 0, which means Release found no recipe.
    Entry* entry = At(id);
    if (!entry)
        return 0;
    // The card comes with its first look, as it is made.
    entry->card.Play(OrderCard::Look::Idle, m_timings.card);
    entry->card.StepClock(0.0f);
    const int parts = OrderCard::BarParts(m_timings.card, entry->rules.GetKind());
    // A negative count means this kind has no bar, and the patience bar is left unset; any other
    // count is clamped by SetPatienceBar.
    if (parts >= 0)
        SetPatienceBar(id, parts);
    // Only a card placed while none is open opens by itself; later ones stay closed until
    // something opens them, such as Select or the open card's send-off.
    if (GetOpenCard() == 0)
        Open(*entry);
    StartLayout();
    return id;
}

OrderBook::Entry* OrderBook::At(int id)
{
    // Ids map to m_orders[id - 1]; 0, negative ids and ids past the end give null, so the public
    // methods ignore an unknown id.
    return id >= 1 && static_cast<size_t>(id) <= m_orders.size() ? &m_orders[static_cast<size_t>(id) - 1] : nullptr;
}

const OrderBook::Entry* OrderBook::At(int id) const
{
    return id >= 1 && static_cast<size_t>(id) <= m_orders.size() ? &m_orders[static_cast<size_t>(id) - 1] : nullptr;
}

void OrderBook::Remove(int id)
{
    // The entry stays in m_orders so that ids remain stable and its rules stay readable; unlike
    // SendOff, this neither closes the card, opens another nor starts a layout.
    if (Entry* entry = At(id))
        entry->active = false;
    // An id that is not on the panel erases nothing.
    std::erase(m_cards, id);
}

const COrderRules* OrderBook::Find(int id) const
{
    const Entry* entry = At(id);
    return entry ? &entry->rules : nullptr;
}

bool OrderBook::IsActive(int id) const
{
    const Entry* entry = At(id);
    return entry && entry->active;
}

void OrderBook::Close(float speed)
{
    m_closed = true;
    // A zero, negative or NaN speed falls back to 1; Close(2) doubles each frame's dt in
    // AdvanceOrders.
    m_speed = std::isfinite(speed) && speed > 0.0f ? speed : 1.0f;
}

OrderEvents OrderBook::AdvancePatience(int id, float dt)
{
    Entry* entry = At(id);
    // Lost, sent-off and removed orders no longer lose patience.
    if (!entry || !entry->active)
        return {};
    const PatienceChange change = entry->rules.Update(Duration(dt));
    // Only a change reported by the rules produces an event; otherwise the list is empty.
    if (!change.changed)
        return {};
    OrderEvent event;
    event.kind = OrderEvent::Kind::PatienceChanged;
    event.order = id;
    event.patience = change;
    return {event};
}

OrderEvents OrderBook::DrainGrace(int id, float dt)
{
    Entry* entry = At(id);
    // Before Close, a customer at zero patience keeps waiting with no grace drained.
    if (!entry || !entry->active || !m_closed)
        return {};
    COrderRules& rules = entry->rules;
    // A customer with patience left, or whose order is being served, keeps all of its remaining
    // grace.
    if (rules.GetPatience() > 0.0f || rules.IsBeingServed())
        return {};
    rules.DrainGraceTime(Duration(dt));
    // Grace at exactly 0 counts as run out, so Lost fires in the same frame that the drain reaches
    // it.
    if (rules.GetGraceTime() > 0.0f)
        return {};
    // Clearing active stops later frames from draining or losing the order again; the card stays
    // on the panel until AdvanceOrders sends it off.
    entry->active = false;
    OrderEvent event;
    event.kind = OrderEvent::Kind::Lost;
    event.order = id;
    return {event};
}

void OrderBook::AdvanceOrders(float dt, const CardView& view)
{
    // While the cards move, no patience or grace runs, so a layout pauses every order.
    if (m_layingOut)
        return;
    // A negative or not finite frame runs no time, for the cards either.
    const float scaled = Duration(dt * m_speed);
    // Walking a copy lets SendOff erase from m_cards in the middle of the loop; keeping m_pass as
    // a member reuses its capacity each frame.
    m_pass.assign(m_cards.begin(), m_cards.end());
    for (const int id : m_pass) {
        // A card that left while an earlier one ran is not run.
        if (std::find(m_cards.begin(), m_cards.end(), id) == m_cards.end())
            continue;
        const OrderEvents patience = AdvancePatience(id, scaled);
        if (view.frame)
            view.frame(id, scaled, patience);
        // The list scrolls after the view's frame, in which a delivery may already have changed
        // the order.
        if (ScrollList(id, scaled) && view.scrolled)
            view.scrolled(id);
        // DrainGrace yields at most one event; a Lost one sends the card off, which may open the
        // next card before later cards in this pass run.
        for (OrderEvent event : DrainGrace(id, scaled)) {
            if (event.kind != OrderEvent::Kind::Lost)
                continue;
            const SentOff sent = SendOff(id);
            // The send-off's result goes onto the event, so the view learns which card replaced
            // the lost one and the fly-off's pull.
            event.opened = sent.opened;
            event.flyOffGravity = sent.gravity;
            if (view.left)
                view.left(event);
        }
    }
}

int OrderBook::GetOpenCard() const
{
    // The first open card in panel order is returned, even if direct SetOpen calls left more than
    // one open.
    for (const int id : m_cards) {
        const Entry* entry = At(id);
        if (entry && entry->rules.IsOpen())
            return id;
    }
    return 0;
}

OrderBook::SentOff OrderBook::SendOff(int id)
{
    SentOff sent;
    const auto card = std::find(m_cards.begin(), m_cards.end(), id);
    Entry* entry = At(id);
    // An id already sent off or removed is not on the panel, so a second SendOff returns the empty
    // result and queues no fly-off.
    if (card == m_cards.end() || !entry)
        return sent;
    const bool wasOpen = entry->rules.IsOpen();
    if (wasOpen)
        Close(*entry);
    entry->active = false;
    m_cards.erase(card);
    // The open card is the selected one: the oldest card left takes its
    // place.
    if (wasOpen && !m_cards.empty()) {
        // The front of m_cards is the oldest remaining card, since cards are appended in release
        // order.
        if (Entry* next = At(m_cards.front())) {
            Open(*next);
            sent.opened = m_cards.front();
        }
    }
    sent.flyOffMs = GetFlyOffMs();
    // One draw is taken from the shared sequence: 0 gives 5 / 10000 = 0.0005, any other result
    // gives 0.0006.
    sent.gravity = (DrawBelow(m_draw, 2) == 0 ? 5.0f : 6.0f) / 10000.0f;
    // Each send-off adds a flight starting at time 0, which GetFlyOffsInAir counts until it has
    // landed and been erased.
    m_flyOffs.push_back({0.0f, sent.flyOffMs, false});
    StartLayout();
    return sent;
}

float OrderBook::GetFlyOffMs() const
{
    return Duration(m_timings.cardFlyAwayMs);
}

void OrderBook::AdvanceFlyOffs(float dt)
{
    dt = Duration(dt);
    // Landed flights are dropped at the start of the next frame, so a flight is still counted in
    // the frame it lands in.
    std::erase_if(m_flyOffs, [](const FlyOff& flyOff) { return flyOff.landed; });
    // As a flight's frame: the landing is tested before the time moves, so
    // a card lands in the frame after its time has run out.
    for (FlyOff& flyOff : m_flyOffs) {
        // With flightMs 300 and dt 200, the first frame goes from 0 to 200, the second to 300
        // (clamped), the third marks it landed and the fourth erases it.
        if (flyOff.timeMs >= flyOff.flightMs) {
            flyOff.landed = true;
            continue;
        }
        flyOff.timeMs = flyOff.timeMs + dt;
        if (flyOff.timeMs > flyOff.flightMs)
            flyOff.timeMs = flyOff.flightMs;
    }
}

// --- The cards ---

bool OrderBook::OnPanel(int id) const
{
    return std::find(m_cards.begin(), m_cards.end(), id) != m_cards.end();
}

const OrderCard* OrderBook::FindCard(int id) const
{
    const Entry* entry = At(id);
    return entry ? &entry->card : nullptr;
}

void OrderBook::Open(Entry& entry)
{
    // The opening look replays on every open, but the list and steps are set up only the first
    // time, so reopening keeps the scroll position and progress.
    entry.rules.SetOpen(true);
    entry.card.Play(OrderCard::Look::Opening, m_timings.card);
    if (entry.card.IsListBuilt())
        return;
    entry.rules.StartSteps();
    entry.card.BuildList(entry.rules);
    // Right after the build, the rules get the first kVisibleLines lines as those on view.
    entry.rules.SetShownStepLines(entry.card.ShownStepLines());
}

void OrderBook::Close(Entry& entry)
{
    entry.rules.SetOpen(false);
    entry.card.Play(OrderCard::Look::Closing, m_timings.card);
}

void OrderBook::OpenCard(int id)
{
    Entry* entry = At(id);
    // The IsOpen check keeps an already open card from restarting its opening animation.
    if (entry && !entry->rules.IsOpen())
        Open(*entry);
}

void OrderBook::CloseCard(int id)
{
    Entry* entry = At(id);
    if (entry && entry->rules.IsOpen())
        Close(*entry);
}

void OrderBook::Select(int id)
{
    const int open = GetOpenCard();
    // Select(0) with a card open closes every card, and OpenCard(0) then does nothing; with no
    // card open, 0 equals open and the call returns at once.
    if (id == open || (id != 0 && !OnPanel(id)))
        return;
    // Every other card closes, so that the picked one is the open one even
    // when a command opened a second card beside it.
    for (const int card : m_cards)
        if (card != id)
            CloseCard(card);
    OpenCard(id);
    StartLayout();
}

void OrderBook::BlinkCard(int id)
{
    // This applies to any known id, whether or not its card is on the panel.
    if (Entry* entry = At(id))
        entry->card.Play(OrderCard::Look::Calling, m_timings.card);
}

bool OrderBook::ScrollList(int id, float dt)
{
    Entry* entry = At(id);
    // MayScroll needs a requested move, the card open and its opening animation finished.
    if (!entry || !entry->card.MayScroll(entry->rules.IsOpen()))
        return false;
    // The rules are updated only when a line appeared or vanished; true is returned whenever the
    // list moved.
    if (entry->card.Scroll(Duration(dt)))
        entry->rules.SetShownStepLines(entry->card.ShownStepLines());
    return true;
}

void OrderBook::AdvanceCards(float dt)
{
    for (const int id : m_cards)
        if (Entry* entry = At(id))
            entry->card.StepClock(dt);
}

// --- The card's state set directly ---

void OrderBook::SetPatienceBar(int id, int segments)
{
    if (Entry* entry = At(id))
        entry->rules.SetPatienceBar(std::clamp(segments, 0, COrderRules::kMostSegments));
}

void OrderBook::SetOpen(int id, bool open)
{
    if (Entry* entry = At(id))
        entry->rules.SetOpen(open);
}

bool OrderBook::SetBusy(int id, bool busy)
{
    Entry* entry = At(id);
    return entry && entry->rules.SetBusy(busy);
}

void OrderBook::SetShownStepLines(int id, std::vector<bool> shown)
{
    if (Entry* entry = At(id))
        entry->rules.SetShownStepLines(std::move(shown));
}

void OrderBook::StartSteps(int id)
{
    if (Entry* entry = At(id))
        entry->rules.StartSteps();
}

void OrderBook::SetStepClaimed(int id, int index)
{
    if (Entry* entry = At(id))
        entry->rules.SetStepClaimed(index);
}

void OrderBook::AddClaimedStep(int id)
{
    if (Entry* entry = At(id))
        entry->rules.AddClaimedStep();
}

OrderEvents OrderBook::SetStepDone(int id, int index)
{
    Entry* entry = At(id);
    if (!entry)
        return {};
    // A step that is not in the recipe is not counted, so neither the card nor the view hears of
    // it.
    const OrderStepDone done = entry->rules.SetStepDone(index);
    if (!done.counted)
        return {};
    // The card is told after the rules have counted the step, because it reads the done and
    // claimed counts from them.
    entry->card.StepDone(entry->rules, done);
    OrderEvent event;
    event.kind = OrderEvent::Kind::StepDone;
    event.order = id;
    event.step = done;
    return {event};
}

bool OrderBook::IsReadyToServe(int id) const
{
    const Entry* entry = At(id);
    return entry && entry->rules.IsReadyToServe();
}

OrderPayment OrderBook::Payment(int id) const
{
    const Entry* entry = At(id);
    // An unknown id pays a default OrderPayment.
    return entry ? entry->rules.ComputePayment(m_levelNumber) : OrderPayment{};
}

// --- The panel's layout ---

void OrderBook::StartLayout()
{
    m_layingOut = true;
    // Restarting resets the time, so a card arriving mid-layout makes the panel wait a full
    // panelLayoutMs again.
    m_layoutTime = 0.0f;
}

float OrderBook::GetLayoutMs() const
{
    return Duration(m_timings.panelLayoutMs);
}

bool OrderBook::AdvanceLayout(float dt)
{
    if (!m_layingOut)
        return false;
    const float layoutMs = GetLayoutMs();
    m_layoutTime += Duration(dt);
    // The comparison is strict: with panelLayoutMs 200, two frames of 100 reach exactly 200 and
    // the layout continues; the third frame ends it.
    if (!(m_layoutTime > layoutMs))
        return false;
    // The time is pinned to the length, so GetLayoutTime reads exactly the layout's length after
    // the end.
    m_layoutTime = layoutMs;
    m_layingOut = false;
    return true;
}
