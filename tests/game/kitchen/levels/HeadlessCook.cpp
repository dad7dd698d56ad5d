/*
 * Plays one restaurant level without a screen: a greedy cook drives a KitchenSession frame by
 * frame, and the result is summed up as a CheckRow. HeadlessCook::Play seeds the game's random
 * sequence, loads the level and hands it to a Level. The Level opens the session and acts only
 * while play is ready and the cook's queue is empty. It answers the session's callbacks by
 * releasing due orders and closing the level. The hint-button flag is held by reference, so cooks
 * sharing it show that page once between them.
 */
#include "tests/game/kitchen/levels/HeadlessCook.h"

#include <algorithm>
#include <cstdio>

#include "game/kitchen/rules/RankThresholds.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/levels/SessionTrace.h"

namespace {


}  // namespace

bool OpenBuiltContent(KitchenLevelSource& source)
{
    return source.Open(std::string(PPP_CONTENT_BUILD_DIR) + "/resource.dat");
}

// One level played: the session and the cook's choices.
class HeadlessCook::Level : private IKitchenFrameView, private ICookQueueView {
public:
    Level(HeadlessCook& owner, const KitchenLevelSource::Level& level)
        : m_owner(owner), m_level(level), m_session(owner.m_source.MakeSession(level))
    {
        // The session reports the cook's tasks to this object. The destructor clears the view
        // again before the object goes away.
        m_session.SetQueueView(this);
        // The level draws its numbers from the game's random sequence.
        m_session.SetRandom([] { return GameRand(); });
    }
    ~Level() override { m_session.SetQueueView(nullptr); }

    CheckRow Play(std::ostream* trace);

private:
    // --- The game's part ---
    void StartLevel();
    void Release();
    void HandleEvents(std::vector<KitchenEvent> events);
    void LevelEnds();
    void Act();
    bool TakeNextStep(int order);

    // IKitchenFrameView
    void PaymentLanded() override { HandleEvents(m_session.TakeEvents()); }
    const OrderBook::CardView& Cards() const override { return m_cardView; }
    void LayoutMoved(float, bool) override {}
    void ClockRan(const std::vector<KitchenEvent>& events) override { HandleEvents(events); }
    bool ShowsHintButtonPage() override;
    // ICookQueueView
    void Show(const CookTask& task, const CookQueueEvent& event) override;

    HeadlessCook& m_owner;
    const KitchenLevelSource::Level& m_level;
    KitchenSession m_session;
    // The cards show nothing: the book runs their part of the orders' frame.
    OrderBook::CardView m_cardView;
    std::vector<int> m_served;
};

// --- The game's part ---

void HeadlessCook::Level::StartLevel()
{
    m_session.OpenLevel();
    HandleEvents(m_session.TakeEvents());
}

void HeadlessCook::Level::Release()
{
    // The order's card comes onto the panel with it.
    m_session.ReleaseNextOrder();
}

// Handling an event, such as releasing an order or closing the level, can raise new ones, so
// events are drained until a take returns none.
void HeadlessCook::Level::HandleEvents(std::vector<KitchenEvent> events)
{
    while (!events.empty()) {
        for (const KitchenEvent& event : events) {
            switch (event.kind) {
            case KitchenEvent::Kind::OrderDue: Release(); break;
            case KitchenEvent::Kind::LevelEnded: LevelEnds(); break;
            default: break;
            }
        }
        events = m_session.TakeEvents();
    }
}

void HeadlessCook::Level::LevelEnds()
{
    m_session.CloseLevel();
}

bool HeadlessCook::Level::ShowsHintButtonPage()
{
    // The player sees the hint button's page once in the game.
    if (!m_owner.m_hintButtonPending)
        return false;
    // Cleared through the shared reference, so later levels and any other cook sharing the flag
    // get false.
    m_owner.m_hintButtonPending = false;
    return true;
}

// Only a started release task matters here: when the cook reaches that task, the next order comes
// in.
void HeadlessCook::Level::Show(const CookTask& task, const CookQueueEvent& event)
{
    switch (event.kind) {
    case CookQueueEvent::Kind::Started:
        if (task.kind == CookTask::Kind::ReleaseOrder)
            Release();
        break;
    default: break;
    }
}

// One greedy move. Serve the open card once it is ready, each order only once as tracked in
// m_served. Otherwise work its next step, or wait if it is busy. Otherwise open the card of least
// patience that is neither served nor fully claimed: with patiences 3.0 and 1.5 on two such cards,
// the 1.5 one is opened.
void HeadlessCook::Level::Act()
{
    const OrderBook& book = m_session.GetOrders();
    const int selected = book.GetOpenCard();
    const COrderRules* rules = selected ? book.Find(selected) : nullptr;
    const auto served = [this](int id) { return std::find(m_served.begin(), m_served.end(), id) != m_served.end(); };
    if (rules && rules->IsReadyToServe() && !served(selected)) {
        m_served.push_back(selected);
        m_session.ServeOrder(selected);
        return;
    }
    if (rules && TakeNextStep(selected))
        return;
    if (rules && rules->IsBusy())
        return;
    int best = 0;
    float bestPatience = 0.0f;
    for (const int id : book.GetCards()) {
        const COrderRules* order = book.Find(id);
        if (id == selected || !order || served(id) || order->GetClaimedSteps() >= order->GetStepCount())
            continue;
        if (best == 0 || order->GetPatience() < bestPatience) {
            best = id;
            bestPatience = order->GetPatience();
        }
    }
    if (best != 0)
        m_session.GetOrders().Select(best);
}

// Scans objects in index order and uses the first usable, active one that supplies the order's
// next step. Through the fallback, a device may also be used for any step it supplies. Returns
// false when none fits, so Act can wait or change cards.
bool HeadlessCook::Level::TakeNextStep(int order)
{
    const COrderRules* rules = m_session.GetOrders().Find(order);
    const KitchenObjects& objects = m_session.GetObjects();
    for (int i = 0; rules && i < objects.Count(); ++i) {
        const KitchenObjects::Object* object = objects.Find(i);
        if (!object->usable || !object->active)
            continue;
        const bool device = KitchenObjects::IsDevice(object->kind);
        int step = rules->NextStepForSupplier(object->name);
        if (step < 0 && device)
            step = rules->StepForSupplier(object->name);
        if (step >= 0) {
            m_session.UseObject(order, i, m_session.CookPictureHeight());
            return true;
        }
    }
    return false;
}

CheckRow HeadlessCook::Level::Play(std::ostream* trace)
{
    StartLevel();
    // The level's time plus three more minutes of frames. A level that has not ended by then is
    // reported with ended false.
    const int maxFrames = static_cast<int>((m_level.record.time + 180000.0f) / kFrameMs);
    for (int frame = 0; frame < maxFrames && !m_session.IsPlayOver(); ++frame) {
        if (m_session.GetPlayState() == KitchenSession::PlayState::Ready && m_session.GetQueue().IsQueueEmpty())
            Act();
        m_session.Frame(kFrameMs, *this);
        // The scene's frame: the award text, the cards' own animations.
        m_session.AdvanceAward(kFrameMs);
        m_session.GetOrders().AdvanceCards(kFrameMs);
        if (trace)
            *trace << SessionTraceLine(frame, m_session, &m_session.GetCook().GetWalk()) << '\n';
    }
    CheckRow row;
    row.level = m_level.number;
    row.ended = m_session.IsPlayOver();
    row.money = m_session.GetMoney();
    // The level's rank thresholds are copied into the row next to the rank the session gave.
    const RankThresholds thresholds = LevelThresholds(m_level.record);
    std::copy(thresholds.begin(), thresholds.end(), row.thresholds);
    row.rank = m_session.GetResult().rank;
    row.served = m_session.GetTally().GetOrdersServed();
    row.orders = static_cast<int>(m_level.record.orders.size());
    return row;
}

// --- HeadlessCook ---

HeadlessCook::HeadlessCook(const KitchenLevelSource& source, bool& hintButtonPending)
    : m_source(source), m_hintButtonPending(hintButtonPending)
{
}

HeadlessCook::~HeadlessCook() = default;

CheckRow HeadlessCook::Play(int n, std::ostream* trace)
{
    // Every level starts from the same seed, and the session draws its numbers from this sequence,
    // so a level plays the same way each time.
    GameSrand(7);
    KitchenLevelSource::Level level;
    CheckRow row;
    row.level = n;
    // A level that fails to load yields a row with only its number set.
    if (!m_source.LoadLevel(n, level))
        return row;
    Level play(*this, level);
    return play.Play(trace);
}
