/*
 * Shows the orders of a level as a column of order cards and keeps the cards in step with an
 * OrderBook. The book holds the rules, the open card, the layout and the timers; the panel finds
 * cards by their ids, moves and layers them, and opens, closes and sends them off as the book
 * decides. A scene frame listener advances the card animations every frame, while Update advances
 * either the layout or the orders. The book reports order frames, lost customers and scrolling
 * through m_cardView. A card that is sent off flies away through the host and is kept in m_leaving
 * until its flight ends, then detached.
 */
#include "game/kitchen/orders/ReceptPanel.h"

#include <algorithm>
#include <utility>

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
    // With order id 0 passed, the registry book looks up recipes by name through GetRecept.
    OrderBook book([](const std::string& name) { return GetRecept(name); }, 0);
    // Its cards' fly-offs draw their pull from the game's random sequence,
    // as a level session's book does from the session's.
    book.SetRandom([] { return GameRand(); });
    return book;
}

}  // namespace

CReceptPanel::CReceptPanel() : m_ownBook(RegistryBook())
{
    m_flyAwayListener = GF::CreateDelegate(this, &CReceptPanel::OnFlyAwayFinished);
    // Each callback finds the card by the book's order id and ignores ids with no card on the
    // panel.
    m_cardView.frame = [this](int id, float dt, const OrderEvents& events) { ShowOrderFrame(id, dt, events); };
    m_cardView.left = [this](const OrderEvent& lost) { ShowLost(lost); };
    m_cardView.scrolled = [this](int id) {
        const auto it = FindCard(id);
        if (it != m_orders.end())
            (*it)->ShowScrolled();
    };
}

CReceptPanel::~CReceptPanel()
{
    // Disposes the cards and detaches the orders, so none outlives the panel.
    Reset();
}

void CReceptPanel::Reset()
{
    // Cards still in the column are disposed of here, while leaving cards are only detached.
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
    m_sceneFrame.Disconnect();
    // A fresh own book with the draw saved by SetRandom still applied, and m_book points at it
    // again; the host and the frame listener are gone, so SetHost must be called again.
    m_ownBook = RegistryBook();
    m_ownBook.SetRandom(m_ownDraw);
    m_book = &m_ownBook;
}

void CReceptPanel::SetHost(IOrderHost* host)
{
    m_host = host;
    // The old connection is dropped first, so the cards are never advanced twice in one frame;
    // with no host or no scene, no listener is connected.
    m_sceneFrame.Disconnect();
    const GF::THolder<GF::IScene> scene = host ? host->OrderScene() : GF::THolder<GF::IScene>();
    if (scene)
        m_sceneFrame = scene->GetFrameListeners().Connect(GF::CreateDelegate(this, &CReceptPanel::OnSceneFrame));
    // The panel's own book waits on the cards' looks as the animations have
    // them.
    m_ownBook.SetCardLooks(CZacaz::ReadLooks());
}

void CReceptPanel::OnSceneFrame(float dt)
{
    // Runs once per scene frame, apart from Update, so the card animations move even when Update
    // is not called.
    m_book->AdvanceCards(dt);
}

void CReceptPanel::SetRandom(RandomDraw draw)
{
    // Kept so that Reset can apply the same draw to the rebuilt own book.
    m_ownDraw = std::move(draw);
    m_ownBook.SetRandom(m_ownDraw);
}

GF::THolder<CZacaz> CReceptPanel::AddZacaz(const OrderRecord& record, bool blink)
{
    // Without a host the card gets an empty scene.
    return AddCard(CreateZacaz(*m_book, record, m_host, m_host ? m_host->OrderScene() : GF::THolder<GF::IScene>()),
                   record, blink);
}

GF::THolder<CZacaz> CReceptPanel::AddZacaz(int id, const OrderRecord& record, bool blink)
{
    return AddCard(CreateZacaz(*m_book, id, record, m_host, m_host ? m_host->OrderScene() : GF::THolder<GF::IScene>()),
                   record, blink);
}

GF::THolder<CZacaz> CReceptPanel::AddCard(const GF::THolder<CZacaz>& order, const OrderRecord& record, bool blink)
{
    // A failed creation adds nothing and changes no flag.
    if (!order)
        return {};
    // The flags only turn on here, and ShowSentOff turns them off.
    m_goldOnPanel = m_goldOnPanel || record.kind == OrderKind::Gold;
    m_specialOnPanel = m_specialOnPanel || record.kind == OrderKind::Special;
    m_orders.push_back(order);
    // The book opened the card when none was open: it is the selected one.
    if (order->Rules().IsOpen()) {
        m_selected = order;
        order->ShowOpened();
    } else if (blink) {
        m_book->BlinkCard(order->GetId());
        // A card that was not opened blinks, and the animation is played with -1.
        order->GetCard()->PlayByName("_blink", -1, false);
    }
    StartLayout();
    return order;
}

void CReceptPanel::Select(const GF::THolder<CZacaz>& order)
{
    // Picking the selected card again does nothing; a null order passes 0 to the book and only
    // closes the open card.
    if (order.Get() == m_selected.Get())
        return;
    // The book closes the open card, opens the picked one and starts the
    // layout; the cards show it.
    const GF::THolder<CZacaz> closed = m_selected;
    m_selected = order;
    m_book->Select(order ? order->GetId() : 0);
    if (closed)
        closed->ShowClosed(false);
    if (m_selected)
        m_selected->ShowOpened();
    LayerCards();
}

GF::THolder<CZacaz> CReceptPanel::HitTest(float x, float y) const
{
    // Nothing is hit left of kHitLeft, for a NaN x, or while the cards are moving.
    if (!(x > kHitLeft) || m_book->IsLayingOut())
        return {};
    for (const GF::THolder<CZacaz>& order : m_orders) {
        const GF::TAnimationPtr card = order->GetCard();
        if (!card)
            continue;
        const GF::TRect<int> rect = card->GetBoundingRect();
        // The edges are excluded, and the first card in column order wins where cards overlap.
        if (static_cast<float>(rect.left) < x && x < static_cast<float>(rect.right) &&
            static_cast<float>(rect.top) < y && y < static_cast<float>(rect.bottom))
            return order;
    }
    return {};
}

bool CReceptPanel::Contains(const GF::THolder<CZacaz>& order) const
{
    // Compares objects, not ids.
    return order && std::any_of(m_orders.begin(), m_orders.end(),
                                [&](const GF::THolder<CZacaz>& held) { return held.Get() == order.Get(); });
}

void CReceptPanel::RemoveZacaz(const GF::THolder<CZacaz>& order)
{
    if (!order)
        return;
    const auto it = FindCard(order->GetId());
    // The order must be the very object on the panel, not merely another order with the same id.
    if (it == m_orders.end() || it->Get() != order.Get())
        return;
    ShowSentOff(it, m_book->SendOff(order->GetId()));
}

// For orders the book has already sent off; an id with no card is ignored.
void CReceptPanel::ShowLeft(int id, const OrderBook::SentOff& sent)
{
    const auto it = FindCard(id);
    if (it != m_orders.end())
        ShowSentOff(it, sent);
}

CReceptPanel::Cards::iterator CReceptPanel::FindCard(int id)
{
    return std::find_if(m_orders.begin(), m_orders.end(),
                        [id](const GF::THolder<CZacaz>& held) { return held->GetId() == id; });
}

void CReceptPanel::ShowSentOff(Cards::iterator it, const OrderBook::SentOff& sent)
{
    const GF::THolder<CZacaz> leaving = *it;
    // Clears the panel's flag for the leaving order's kind.
    switch (leaving->Rules().GetKind()) {
    case OrderKind::Gold: m_goldOnPanel = false; break;
    case OrderKind::Special: m_specialOnPanel = false; break;
    default: break;
    }
    // The book has closed the order and opened the card in its place; the
    // selected card is the open one.
    const bool wasSelected = m_selected.Get() == leaving.Get();
    if (wasSelected)
        leaving->ShowClosed(true);
    m_orders.erase(it);
    if (wasSelected) {
        m_selected.Reset();
        const auto opened = FindCard(sent.opened);
        if (opened != m_orders.end()) {
            m_selected = *opened;
            m_selected->ShowOpened();
            LayerCards();
        } else if (sent.opened != 0) {
            GF::EngineLog("The order %d opened in place of order %d has no card on the panel", sent.opened,
                          leaving->GetId());
        }
    }

    if (const GF::TAnimationPtr card = leaving->GetCard()) {
        GF::THolder<CFlyObject> flight = CreateFlyObject();
        flight->SetDuration(sent.flyOffMs);
        flight->SetAngleLine(0.0f, kFlyAwayAngle);
        const CPropertiesTransform& at = card->GetTransform();
        // The card falls freely from where it stands toward the fly-away point under the book's
        // gravity, for the book's fly-off time.
        flight->SetFreeFall({at.x, at.y}, {kFlyAwayX, kFlyAwayY}, {0.0f, sent.gravity});
        flight->AttachAnimation(card);
        flight->GetFlyListeners().Add(m_flyAwayListener);
        if (m_host) {
            m_host->FlyCardAway(flight);
            // Keyed by the flight's raw pointer, which OnFlyAwayFinished matches.
            m_leaving.emplace_back(flight.Get(), leaving);
        } else {
            // Without a host nothing flies, so the card goes at once.
            card->Dispose();
            leaving->Detach();
        }
    } else {
        leaving->Detach();
    }
    LayerCards();
}

void CReceptPanel::OnFlyAwayFinished(GF::THolder<CFlyObject> flight)
{
    if (!flight)
        return;
    // The flight drops its animations even when it is not one of the panel's.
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
    LayerCards();
}

// With cards A, B and C, C draws at kCardLayer plus two kCardLayerStep; cards with no animation
// still use up their band.
void CReceptPanel::LayerCards()
{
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
    // Only one of the two is advanced per call: cards do not take order time while they move.
    if (m_book->IsLayingOut())
        ShowLayout(dt, m_book->AdvanceLayout(dt));
    else
        m_book->AdvanceOrders(dt, m_cardView);
}

void CReceptPanel::ShowLayout(float dt, bool stood)
{
    if (stood) {
        // The hint that explains a newly arrived customer, at the newest
        // card.
        if (m_orders.size() > 1 && m_host && m_orders.back()->GetCard())
            m_host->NewCardShown(m_orders.back()->GetCard());
    }
    const float layoutMs = m_book->GetLayoutMs();
    const float time = m_book->GetLayoutTime();
    // The fraction of the remaining distance covered this frame: with layoutMs 300, time 200 and
    // dt 50, step is 0.5; when time equals layoutMs, step is 1, which also avoids dividing by
    // zero.
    const float step = time == layoutMs ? 1.0f : std::min(1.0f, dt / (layoutMs - time));
    float y = kTopY;
    for (const GF::THolder<CZacaz>& order : m_orders) {
        if (const GF::TAnimationPtr card = order->GetCard()) {
            const CPropertiesTransform& at = card->GetTransform();
            card->SetPosition(at.x + step * (kCardX - at.x), at.y + step * (y - at.y));
        }
        // Each target y is kTopY plus the heights of the cards above, with an open card taking
        // kOpenHeight.
        y += order->Rules().IsOpen() ? kOpenHeight : kClosedHeight;
    }
}

void CReceptPanel::ShowOrderFrame(int id, float dt, const OrderEvents& events)
{
    const auto it = FindCard(id);
    if (it != m_orders.end())
        (*it)->ShowFrame(dt, events);
}

void CReceptPanel::ShowLost(const OrderEvent& lost)
{
    const auto it = FindCard(lost.order);
    if (it == m_orders.end())
        return;
    const COrderRules& rules = (*it)->Rules();
    if (m_host)
        m_host->CustomerLost(rules.GetRecept() ? rules.GetRecept()->name : std::string());
    // Sent off with the book's fly-off time and the gravity from the event.
    ShowSentOff(it, {lost.opened, m_book->GetFlyOffMs(), lost.flyOffGravity});
}
