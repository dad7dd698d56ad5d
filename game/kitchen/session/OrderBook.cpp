#include "game/kitchen/session/OrderBook.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A frame the orders can take: 0 for a negative or not finite one, so that
// no patience or grace time runs backwards or turns into not a number.
float Duration(float ms)
{
    return std::isfinite(ms) && ms > 0.0f ? ms : 0.0f;
}

}  // namespace

int OrderBook::Release(const OrderRecord& record)
{
    GF::THolder<CRecept> recept = m_recipes ? m_recipes(record.recipe) : GF::THolder<CRecept>();
    if (!recept)
        return 0;
    m_orders.push_back({COrderRules(record, recept, m_timings.graceMs), true});
    return static_cast<int>(m_orders.size());
}

OrderBook::Entry* OrderBook::At(int id)
{
    return id >= 1 && static_cast<size_t>(id) <= m_orders.size() ? &m_orders[static_cast<size_t>(id) - 1] : nullptr;
}

const OrderBook::Entry* OrderBook::At(int id) const
{
    return id >= 1 && static_cast<size_t>(id) <= m_orders.size() ? &m_orders[static_cast<size_t>(id) - 1] : nullptr;
}

void OrderBook::Remove(int id)
{
    if (Entry* entry = At(id))
        entry->active = false;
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
    m_speed = std::isfinite(speed) && speed > 0.0f ? speed : 1.0f;
}

OrderEvents OrderBook::AdvancePatience(int id, float dt)
{
    Entry* entry = At(id);
    if (!entry || !entry->active)
        return {};
    const PatienceChange change = entry->rules.Update(Duration(dt));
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
    if (!entry || !entry->active || !m_closed)
        return {};
    COrderRules& rules = entry->rules;
    if (rules.GetPatience() > 0.0f || rules.IsBeingServed())
        return {};
    rules.DrainGraceTime(Duration(dt));
    if (rules.GetGraceTime() > 0.0f)
        return {};
    entry->active = false;
    OrderEvent event;
    event.kind = OrderEvent::Kind::Lost;
    event.order = id;
    return {event};
}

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
    const OrderStepDone done = entry->rules.SetStepDone(index);
    if (!done.counted)
        return {};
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
    return entry ? entry->rules.ComputePayment(m_levelNumber) : OrderPayment{};
}

// --- The panel's layout ---

void OrderBook::StartLayout()
{
    m_layingOut = true;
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
    if (!(m_layoutTime > layoutMs))
        return false;
    m_layoutTime = layoutMs;
    m_layingOut = false;
    return true;
}
