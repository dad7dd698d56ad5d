#include "tests/game/kitchen/levels/HeadlessCook.h"

#include <algorithm>
#include <cstdio>

#include "game/kitchen/rules/RankThresholds.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/levels/SessionTrace.h"

namespace {

// The card's list as the card lays it out: a tab before each group of steps
// (a group ends with a device's step), a line per step, the delivery line;
// ten lines on view at first, the rest below the list's window.
constexpr int kVisibleLines = 10;
constexpr float kLineHeight = 15.0f;
constexpr float kListWindow = 150.0f;
constexpr float kDeliveryGap = 7.0f;
constexpr float kScrollStep = 0.05f;
constexpr float kHideAbove = 0.0f;

float PartLength(const GF::Eng::AnimationOutline* animation, const char* part)
{
    const GF::Eng::OutlinePart* found = animation ? animation->FindPart(part) : nullptr;
    return found ? found->end - found->start : -1.0f;
}

}  // namespace

bool CardLooks::Read(const KitchenLevelSource& source)
{
    const GF::Eng::CAnimationOutlines& outlines = source.GetOutlines();
    const GF::Eng::AnimationOutline* card = outlines.Find("interfaces.zakaz");
    idleMs = PartLength(card, "_idle");
    openMs = PartLength(card, "_scrollup");
    closeMs = PartLength(card, "_scrolldown");
    barParts.clear();
    const std::pair<OrderKind, const char*> bars[] = {{OrderKind::Ordinary, "interfaces.progres"},
                                                      {OrderKind::Silver, "interfaces.progres_silver"},
                                                      {OrderKind::Gold, "interfaces.progres_gold"},
                                                      {OrderKind::Special, "interfaces.progres_gold"}};
    bool ok = idleMs >= 0.0f && openMs >= 0.0f && closeMs >= 0.0f;
    for (const auto& [kind, name] : bars) {
        const GF::Eng::AnimationOutline* bar = outlines.Find(name);
        ok = ok && bar;
        barParts[kind] = bar ? static_cast<int>(bar->children.size()) : 0;
    }
    return ok;
}

bool OpenBuiltContent(KitchenLevelSource& source, CardLooks& looks)
{
    return source.Open(std::string(PPP_CONTENT_BUILD_DIR) + "/resource.dat") && looks.Read(source);
}

// One level played: the session, the cards' part of it, the cook's choices.
class HeadlessCook::Level : private IKitchenFrameView, private ICookQueueView {
public:
    Level(HeadlessCook& owner, const KitchenLevelSource::Level& level)
        : m_owner(owner), m_level(level), m_session(owner.m_source.MakeSession(level))
    {
        m_session.SetQueueView(this);
        // The level draws its numbers from the game's random sequence.
        m_session.SetRandom([] { return GameRand(); });
    }
    ~Level() override { m_session.SetQueueView(nullptr); }

    CheckRow Play(std::ostream* trace);

private:
    // --- The cards ---
    struct Card {
        int id = 0;
        AnimationClock clock;
        bool looping = false;
        bool listBuilt = false;
        bool hasDelivery = false;
        std::vector<float> lineY;
        std::vector<bool> lineShown;
        std::vector<int> stepLine;
        int tabs = 0;
        int tabsStruck = 0;
        int firstVisible = 0;
        float scrolled = 0.0f;
        float scrollPending = 0.0f;
    };
    Card* FindCard(int id);
    void PlayCard(Card& card, float ms, bool loop = false);
    void OpenCard(Card& card);
    // The card shows itself open (the book has it open): it scrolls up,
    // its list built the first time.
    void ShowOpened(Card& card);
    void CloseCard(Card& card);
    void BuildList(Card& card);
    void SendShownLines(Card& card);
    bool LineShown(const Card& card, int index) const;
    void ShowStepsDone(int id, const OrderEvents& events);
    void StrikeNextTab(Card& card);
    void RequestScroll(Card& card);
    void ScrollList(Card& card, float dt);
    void Select(int id);
    // The card of order `id` has left the panel; the card of `opened` (0:
    // none) opened in its place.
    void CardLeft(int id, int opened);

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
    std::vector<Card> m_cards;
    OrderBook::CardView m_cardView;
    std::vector<int> m_served;
};

HeadlessCook::Level::Card* HeadlessCook::Level::FindCard(int id)
{
    const auto it = std::find_if(m_cards.begin(), m_cards.end(), [id](const Card& card) { return card.id == id; });
    return it != m_cards.end() ? &*it : nullptr;
}

void HeadlessCook::Level::PlayCard(Card& card, float ms, bool loop)
{
    card.looping = loop;
    card.clock.PlayFor(loop ? 1.0f : ms);
    if (loop)
        card.clock.finished = false;
}

void HeadlessCook::Level::OpenCard(Card& card)
{
    OrderBook& book = m_session.GetOrders();
    const COrderRules* rules = book.Find(card.id);
    if (!rules || rules->IsOpen())
        return;
    book.SetOpen(card.id, true);
    ShowOpened(card);
}

void HeadlessCook::Level::ShowOpened(Card& card)
{
    PlayCard(card, m_owner.m_looks.openMs);
    if (!card.listBuilt) {
        BuildList(card);
        SendShownLines(card);
    }
}

void HeadlessCook::Level::CloseCard(Card& card)
{
    OrderBook& book = m_session.GetOrders();
    const COrderRules* rules = book.Find(card.id);
    if (!rules || !rules->IsOpen())
        return;
    book.SetOpen(card.id, false);
    PlayCard(card, m_owner.m_looks.closeMs);
}

void HeadlessCook::Level::BuildList(Card& card)
{
    OrderBook& book = m_session.GetOrders();
    const COrderRules* rules = book.Find(card.id);
    if (!rules || !rules->GetRecept())
        return;
    card.listBuilt = true;
    book.StartSteps(card.id);
    const auto line = [&card](float y) {
        card.lineShown.push_back(static_cast<int>(card.lineY.size()) < kVisibleLines);
        card.lineY.push_back(y);
    };
    const int steps = rules->GetStepCount();
    card.stepLine.assign(static_cast<size_t>(steps), -1);
    float y = 0.0f;
    bool newGroup = true;
    for (int i = 0; i < steps; ++i) {
        if (newGroup) {
            newGroup = false;
            line(y);
            ++card.tabs;
            y += kLineHeight;
        }
        line(y);
        card.stepLine[static_cast<size_t>(i)] = static_cast<int>(card.lineY.size()) - 1;
        y += kLineHeight;
        newGroup = rules->GetIngredient(i).workTime != 0;
    }
    if (rules->GetKind() == OrderKind::Bonus)
        return;
    line(y + kDeliveryGap);
    card.hasDelivery = true;
}

bool HeadlessCook::Level::LineShown(const Card& card, int index) const
{
    return index >= 0 && static_cast<size_t>(index) < card.lineShown.size() &&
           card.lineShown[static_cast<size_t>(index)];
}

void HeadlessCook::Level::SendShownLines(Card& card)
{
    std::vector<bool> shown(card.stepLine.size());
    for (size_t step = 0; step < shown.size(); ++step)
        shown[step] = LineShown(card, card.stepLine[step]);
    m_session.GetOrders().SetShownStepLines(card.id, std::move(shown));
}

void HeadlessCook::Level::ShowStepsDone(int id, const OrderEvents& events)
{
    Card* card = FindCard(id);
    if (!card)
        return;
    for (const OrderEvent& event : events) {
        if (event.kind != OrderEvent::Kind::StepDone)
            continue;
        const OrderStepDone& done = event.step;
        if (done.groupFinished)
            StrikeNextTab(*card);
        const COrderRules* rules = m_session.GetOrders().Find(id);
        if (!rules)
            return;
        if (rules->GetStepsDone() >= 4 || LineShown(*card, static_cast<int>(card->lineY.size()) - 1))
            RequestScroll(*card);
        if (done.allDone) {
            if (card->hasDelivery && !rules->IsOpen() && rules->GetClaimedSteps() <= rules->GetStepCount())
                PlayCard(*card, 0.0f, true);
            StrikeNextTab(*card);
        }
    }
}

void HeadlessCook::Level::StrikeNextTab(Card& card)
{
    if (card.tabsStruck >= card.tabs)
        return;
    ++card.tabsStruck;
    RequestScroll(card);
}

void HeadlessCook::Level::RequestScroll(Card& card)
{
    const int count = static_cast<int>(card.lineY.size());
    int k = card.firstVisible - card.tabsStruck + 1;
    if (card.firstVisible + 1 == count - kVisibleLines)
        ++k;
    const COrderRules* rules = m_session.GetOrders().Find(card.id);
    if (!rules)
        return;
    for (int j = 0; j < k && j < rules->GetStepCount(); ++j)
        if (!rules->IsStepFlagSet(j))
            return;
    if (card.firstVisible < count - (kVisibleLines - 1)) {
        ++card.firstVisible;
        card.scrollPending = kScrollStep;
    }
}

void HeadlessCook::Level::ScrollList(Card& card, float dt)
{
    if (card.lineY.empty()) {
        card.scrollPending = 0.0f;
        return;
    }
    const size_t last = std::min(static_cast<size_t>(card.firstVisible + kVisibleLines - 1), card.lineY.size() - 1);
    const float target = card.lineY[last] + kLineHeight - kListWindow;
    const float moved = card.scrolled + dt * kScrollStep;
    if (moved >= target) {
        card.scrolled = std::max(card.scrolled, target);
        card.scrollPending = 0.0f;
    } else {
        card.scrolled = moved;
    }
    for (size_t i = 0; i < card.lineY.size(); ++i) {
        const float top = card.lineY[i] - card.scrolled;
        if (card.lineShown[i] && top < -kHideAbove) {
            card.lineShown[i] = false;
            SendShownLines(card);
        } else if (!card.lineShown[i] && top >= -kHideAbove && top + kLineHeight * 0.5f < kListWindow) {
            card.lineShown[i] = true;
            SendShownLines(card);
        }
    }
}

void HeadlessCook::Level::Select(int id)
{
    const int open = m_session.GetOrders().GetOpenCard();
    if (open == id)
        return;
    if (Card* card = FindCard(open))
        CloseCard(*card);
    if (Card* card = FindCard(id))
        OpenCard(*card);
    m_session.GetOrders().StartLayout();
}

void HeadlessCook::Level::CardLeft(int id, int opened)
{
    std::erase_if(m_cards, [id](const Card& card) { return card.id == id; });
    if (Card* card = opened != 0 ? FindCard(opened) : nullptr)
        ShowOpened(*card);
}

// --- The game's part ---

void HeadlessCook::Level::StartLevel()
{
    m_session.OpenLevel();
    HandleEvents(m_session.TakeEvents());
}

void HeadlessCook::Level::Release()
{
    const KitchenSession::ReleasedOrder released = m_session.ReleaseNextOrder();
    const int id = released.id;
    if (id == 0)
        return;
    OrderBook& book = m_session.GetOrders();
    Card card;
    card.id = id;
    const auto bar = m_owner.m_looks.barParts.find(released.record->kind);
    if (bar != m_owner.m_looks.barParts.end())
        book.SetPatienceBar(id, bar->second);
    PlayCard(card, m_owner.m_looks.idleMs);
    card.clock.Step(0.0f);
    m_cards.push_back(card);
    if (book.GetOpenCard() == 0)
        Select(id);
    book.StartLayout();
}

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
    m_owner.m_hintButtonPending = false;
    return true;
}

void HeadlessCook::Level::Show(const CookTask& task, const CookQueueEvent& event)
{
    switch (event.kind) {
    case CookQueueEvent::Kind::Started:
        if (task.kind == CookTask::Kind::ReleaseOrder)
            Release();
        // The card shows the step under way: its order is busy.
        if (task.kind == CookTask::Kind::Work)
            m_session.GetOrders().SetBusy(task.order, true);
        break;
    case CookQueueEvent::Kind::ServedOrderLeaves: CardLeft(task.order, event.sentOff.opened); break;
    case CookQueueEvent::Kind::IngredientLanded:
        if (event.delivered)
            ShowStepsDone(task.order, event.orderEvents);
        break;
    case CookQueueEvent::Kind::Frame:
        if (task.kind == CookTask::Kind::Work && event.done && event.delivered) {
            m_session.GetOrders().SetBusy(task.order, false);
            ShowStepsDone(task.order, event.orderEvents);
        }
        break;
    default: break;
    }
}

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
        Select(best);
}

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
    m_cardView.frame = [this](int id, float dt, const OrderEvents&) {
        Card* card = FindCard(id);
        const COrderRules* rules = m_session.GetOrders().Find(id);
        if (card && rules && card->scrollPending > 0.0f && rules->IsOpen() && card->clock.finished)
            ScrollList(*card, dt);
    };
    m_cardView.left = [this](const OrderEvent& lost) { CardLeft(lost.order, lost.opened); };
    StartLevel();
    const int maxFrames = static_cast<int>((m_level.record.time + 180000.0f) / kFrameMs);
    for (int frame = 0; frame < maxFrames && !m_session.IsPlayOver(); ++frame) {
        if (m_session.GetPlayState() == KitchenSession::PlayState::Ready && m_session.GetQueue().IsQueueEmpty())
            Act();
        m_session.Frame(kFrameMs, *this);
        // The scene's frame: the award text, the cards' own animations.
        m_session.AdvanceAward(kFrameMs);
        for (Card& card : m_cards)
            if (!card.looping)
                card.clock.Step(kFrameMs);
        if (trace)
            *trace << SessionTraceLine(frame, m_session, &m_session.GetCook().GetWalk()) << '\n';
    }
    CheckRow row;
    row.level = m_level.number;
    row.ended = m_session.IsPlayOver();
    row.money = m_session.GetMoney();
    const RankThresholds thresholds = LevelThresholds(m_level.record);
    std::copy(thresholds.begin(), thresholds.end(), row.thresholds);
    row.rank = m_session.GetResult().rank;
    row.served = m_session.GetTally().GetOrdersServed();
    row.orders = static_cast<int>(m_level.record.orders.size());
    return row;
}

// --- HeadlessCook ---

HeadlessCook::HeadlessCook(const KitchenLevelSource& source, const CardLooks& looks, bool& hintButtonPending)
    : m_source(source), m_looks(looks), m_hintButtonPending(hintButtonPending)
{
}

HeadlessCook::~HeadlessCook() = default;

CheckRow HeadlessCook::Play(int n, std::ostream* trace)
{
    GameSrand(7);
    KitchenLevelSource::Level level;
    CheckRow row;
    row.level = n;
    if (!m_source.LoadLevel(n, level))
        return row;
    Level play(*this, level);
    return play.Play(trace);
}
