#include "game/kitchen/orders/ReceptPanel.h"

#include <algorithm>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "game/common/files/Recept.h"
#include "game/common/files/ReceptRegistry.h"
#include "platform/GameRand.h"

namespace {

constexpr float kFlyAwayAngle = 1.5708f;

// The panel's own book: its recipes come from the registry.
OrderBook RegistryBook()
{
    return OrderBook([](const std::string& name) { return GetRecept(name); }, 0);
}

}  // namespace

CReceptPanel::CReceptPanel() : m_ownBook(RegistryBook())
{
    m_flyAwayListener = GF::CreateDelegate(this, &CReceptPanel::OnFlyAwayFinished);
}

CReceptPanel::~CReceptPanel()
{
    Reset();
}

void CReceptPanel::Reset()
{
    for (const GF::THolder<CZacaz>& order : m_orders) {
        if (const GF::TAnimationPtr card = order->GetCard())
            card->Dispose();
        order->Detach();
    }
    for (const auto& entry : m_leaving)
        entry.second->Detach();
    m_leaving.clear();
    m_orders.clear();
    m_selected.Reset();
    m_goldOnPanel = m_specialOnPanel = false;
    m_host = nullptr;
    m_ownBook = RegistryBook();
    m_book = &m_ownBook;
}

GF::THolder<CZacaz> CReceptPanel::AddZacaz(const OrderRecord& record, bool blink)
{
    GF::THolder<CZacaz> order =
        CreateZacaz(*m_book, record, m_host, m_host ? m_host->OrderScene() : GF::THolder<GF::IScene>());
    if (!order)
        return {};
    m_goldOnPanel = m_goldOnPanel || record.kind == OrderKind::Gold;
    m_specialOnPanel = m_specialOnPanel || record.kind == OrderKind::Special;
    m_orders.push_back(order);
    if (!m_selected)
        Select(order);
    if (blink && !order->Rules().IsOpen())
        order->GetCard()->PlayByName("_blink", -1, false);
    StartLayout();
    return order;
}

void CReceptPanel::Select(const GF::THolder<CZacaz>& order)
{
    if (order.Get() == m_selected.Get())
        return;
    if (m_selected)
        m_selected->Close();
    m_selected = order;
    if (m_selected)
        m_selected->Open();
    StartLayout();
}

GF::THolder<CZacaz> CReceptPanel::HitTest(float x, float y) const
{
    if (!(x > kHitLeft) || m_book->IsLayingOut())
        return {};
    for (const GF::THolder<CZacaz>& order : m_orders) {
        const GF::TAnimationPtr card = order->GetCard();
        if (!card)
            continue;
        const GF::TRect<int> rect = card->GetBoundingRect();
        if (static_cast<float>(rect.left) < x && x < static_cast<float>(rect.right) &&
            static_cast<float>(rect.top) < y && y < static_cast<float>(rect.bottom))
            return order;
    }
    return {};
}

bool CReceptPanel::Contains(const GF::THolder<CZacaz>& order) const
{
    return order && std::any_of(m_orders.begin(), m_orders.end(),
                                [&](const GF::THolder<CZacaz>& held) { return held.Get() == order.Get(); });
}

void CReceptPanel::RemoveZacaz(const GF::THolder<CZacaz>& order)
{
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [&](const GF::THolder<CZacaz>& held) { return held.Get() == order.Get(); });
    if (!order || it == m_orders.end())
        return;
    const GF::THolder<CZacaz> leaving = order;
    switch (leaving->Rules().GetKind()) {
    case OrderKind::Gold:
        m_goldOnPanel = false;
        break;
    case OrderKind::Special:
        m_specialOnPanel = false;
        break;
    default:
        break;
    }
    leaving->Close(true);
    m_orders.erase(it);
    m_book->Remove(leaving->GetId());
    if (m_selected.Get() == leaving.Get()) {
        m_selected.Reset();
        if (!m_orders.empty())
            Select(m_orders.front());
    }

    if (const GF::TAnimationPtr card = leaving->GetCard()) {
        GF::THolder<CFlyObject> flight = CreateFlyObject();
        flight->SetDuration(m_book->GetTimings().cardFlyAwayMs);
        flight->SetAngleLine(0.0f, kFlyAwayAngle);
        const CPropertiesTransform& at = card->GetTransform();
        const float gravity = (GameRand() % 2 == 0 ? 5.0f : 6.0f) / 10000.0f;
        flight->SetFreeFall({at.x, at.y}, {kFlyAwayX, kFlyAwayY}, {0.0f, gravity});
        flight->AttachAnimation(card);
        flight->GetFlyListeners().Add(m_flyAwayListener);
        if (m_host) {
            m_host->FlyCardAway(flight);
            m_leaving.emplace_back(flight.Get(), leaving);
        } else {
            card->Dispose();
            leaving->Detach();
        }
    } else {
        leaving->Detach();
    }
    StartLayout();
}

void CReceptPanel::OnFlyAwayFinished(GF::THolder<CFlyObject> flight)
{
    if (!flight)
        return;
    flight->ReleaseStrategies();
    flight->ClearAnimations(true);
    // The card is gone: so are its lines, icons, customer and dish.
    const auto it = std::find_if(m_leaving.begin(), m_leaving.end(),
                                 [&](const auto& entry) { return entry.first == flight.Get(); });
    if (it == m_leaving.end())
        return;
    const GF::THolder<CZacaz> order = it->second;
    m_leaving.erase(it);
    order->Detach();
}

void CReceptPanel::StartLayout()
{
    m_book->StartLayout();
    // Each card draws in its own band of layers, above the cards before it
    // in the column: a card moving over another covers it whole (its head,
    // list and texts), rather than the parts of both interleaving by their
    // layers within the card.
    int layer = kCardLayer;
    for (const GF::THolder<CZacaz>& order : m_orders) {
        if (const GF::TAnimationPtr card = order->GetCard())
            card->SetLayer(layer);
        layer += kCardLayerStep;
    }
}

void CReceptPanel::Update(float dt)
{
    if (m_book->IsLayingOut())
        UpdateLayout(dt);
    else
        UpdateIdle(dt);
}

void CReceptPanel::UpdateLayout(float dt)
{
    if (m_book->AdvanceLayout(dt)) {
        // The hint that explains a newly arrived customer, at the newest
        // card.
        if (m_orders.size() > 1 && m_host && m_orders.back()->GetCard())
            m_host->NewCardShown(m_orders.back()->GetCard());
    }
    const float layoutMs = m_book->GetLayoutMs();
    const float time = m_book->GetLayoutTime();
    const float step = time == layoutMs ? 1.0f : std::min(1.0f, dt / (layoutMs - time));
    float y = kTopY;
    for (const GF::THolder<CZacaz>& order : m_orders) {
        if (const GF::TAnimationPtr card = order->GetCard()) {
            const CPropertiesTransform& at = card->GetTransform();
            card->SetPosition(at.x + step * (kCardX - at.x), at.y + step * (y - at.y));
        }
        y += order->Rules().IsOpen() ? kOpenHeight : kClosedHeight;
    }
}

void CReceptPanel::UpdateIdle(float dt)
{
    const float scaled = dt * m_book->GetSpeedFactor();
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        // The order may leave in this pass: the next one is taken first.
        const GF::THolder<CZacaz> order = *it;
        ++it;
        // Its patience and its card (whose delivery button may serve it),
        // then its grace time; a lost customer leaves before the next order
        // runs (see OrderBook.h).
        order->Update(scaled);
        for (const OrderEvent& event : m_book->DrainGrace(order->GetId(), scaled)) {
            if (event.kind != OrderEvent::Kind::Lost)
                continue;
            const COrderRules& rules = order->Rules();
            if (m_host)
                m_host->CustomerLost(rules.GetRecept() ? rules.GetRecept()->name : std::string());
            RemoveZacaz(order);
        }
    }
}
