// Every restaurant level of the sample content played by clicks alone, on
// the level's session read from the built pack: a cook who works the
// selected order's steps in turn, as HeadlessCook does, but reaches each
// kitchen object only through a click at a screen point, found by the
// objects' one hit test (CMask::HitPlaced, which the field's objects ask
// too) over the level's objects in the field's order, the first one that
// can be clicked taking the click. Each object the order needs is tried at
// three points of its picture: its centre, a point in a hole of the picture
// (when it has one) and a point just inside its left edge; each must take
// that object, the click is made at one of them in turn, and every dish
// whose customer comes in is cooked to its last step at least once (a
// second run opens the cards of those the first run's cook left for others
// first). A card never crosses off a step the
// cook has not taken (an ingredient taken from its store or a device
// started on it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/common/files/Mask.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/load/KitchenLevelSource.h"
#include "game/kitchen/session/KitchenSession.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/levels/HeadlessCook.h"

namespace {

constexpr float kClickFrameMs = 40.0f;

// Where a player clicks an object.
enum class Aim { Centre, Hole, Edge };

const char* AimName(Aim aim)
{
    switch (aim) {
    case Aim::Centre: return "centre";
    case Aim::Hole: return "hole";
    case Aim::Edge: return "edge";
    }
    return "?";
}

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// One kitchen object of the level as the clicks see it.
struct PlacedObject {
    std::string name;
    const CMask* mask = nullptr;
    CMask::Placement at;
    // The points a player aims at (no hole point for a picture without one).
    std::vector<std::pair<Aim, ScreenPoint>> aims;
};

// The screen pixel whose middle shows the middle of mask pixel (mx, my).
ScreenPoint PixelOnScreen(const CMask& mask, const CMask::Placement& at, int mx, int my)
{
    const float lx = (static_cast<float>(mx + mask.OriginX()) + 0.5f) * at.scaleX;
    const float ly = (static_cast<float>(my + mask.OriginY()) + 0.5f) * at.scaleY;
    return {static_cast<int>(std::floor(at.x + at.cos * lx - at.sin * ly)),
            static_cast<int>(std::floor(at.y + at.sin * lx + at.cos * ly))};
}

std::vector<std::pair<Aim, ScreenPoint>> AimsAt(const CMask& mask, const ObjectRecord& record,
                                                const CMask::Placement& at)
{
    std::vector<std::pair<Aim, ScreenPoint>> aims;
    // The picture's centre is where the level places it.
    aims.push_back({Aim::Centre, {static_cast<int>(std::floor(record.x)), static_cast<int>(std::floor(record.y))}});
    const int cx = -mask.OriginX(), cy = -mask.OriginY();
    // The hole pixel nearest the centre.
    if (mask.HoleCount() > 0) {
        long best = -1;
        ScreenPoint point;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                if (mask.Hole(x, y)) {
                    const long d = static_cast<long>(x - cx) * (x - cx) + static_cast<long>(y - cy) * (y - cy);
                    if (best < 0 || d < best) {
                        best = d;
                        point = PixelOnScreen(mask, at, x, y);
                    }
                }
        aims.push_back({Aim::Hole, point});
    }
    // Two pixels inside the left edge of the solid row nearest the middle.
    for (int step = 0; step < 2 * mask.Height(); ++step) {
        const int y = cy + ((step & 1) ? -(step / 2) - 1 : step / 2);
        int first = -1, last = -1;
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.Solid(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0)
            continue;
        aims.push_back({Aim::Edge, PixelOnScreen(mask, at, std::min(first + 2, last), y)});
        break;
    }
    return aims;
}

// One level played by clicks.
class ClickLevel : private IKitchenFrameView, private ICookQueueView {
public:
    // `preferred`: dishes the cook turns to first when their card is on the
    // panel (a second run for dishes the first did not finish).
    ClickLevel(const KitchenLevelSource& source, const KitchenLevelSource::Level& level,
               std::set<std::string> preferred = {})
        : m_level(level), m_session(source.MakeSession(level)), m_preferred(std::move(preferred))
    {
        m_session.SetQueueView(this);
        m_session.SetRandom([] { return GameRand(); });
        for (const ObjectRecord& record : level.record.objects) {
            PlacedObject object;
            object.name = record.name;
            const GF::THolder<CObjectDescript> descript = source.GetObjectDescript(record.name);
            if (descript && descript->mask) {
                object.mask = descript->mask.Get();
                object.at = object.mask->PlaceAt(record.x, record.y, record.scaleX, record.scaleY, record.angle);
                object.aims = AimsAt(*object.mask, record, object.at);
            }
            m_objects.push_back(std::move(object));
        }
    }
    ~ClickLevel() override { m_session.SetQueueView(nullptr); }

    // Plays the level; returns the dishes it orders that were not finished.
    std::set<std::string> Play()
    {
        m_session.OpenLevel();
        HandleEvents(m_session.TakeEvents());
        const int maxFrames = static_cast<int>((m_level.record.time + 180000.0f) / kClickFrameMs);
        for (int frame = 0; frame < maxFrames && !m_session.IsPlayOver(); ++frame) {
            m_session.Frame(kClickFrameMs, *this);
            m_session.AdvanceAward(kClickFrameMs);
            m_session.GetOrders().AdvanceCards(kClickFrameMs);
            CheckStrikes();
        }
        EXPECT_TRUE(m_session.IsPlayOver()) << "level " << m_level.number << " does not end";
        std::set<std::string> served = m_cooked;
        for (const int order : m_served)
            served.insert(m_recipes[order]);
        std::set<std::string> missing;
        for (const auto& [order, recipe] : m_recipes)
            if (served.count(recipe) == 0)
                missing.insert(recipe);
        return missing;
    }

    const std::set<std::string>& Misses() const { return m_misses; }
    size_t ClicksMade() const { return m_clicks; }

private:
    void HandleEvents(std::vector<KitchenEvent> events)
    {
        while (!events.empty()) {
            for (const KitchenEvent& event : events) {
                if (event.kind == KitchenEvent::Kind::OrderDue)
                    m_session.ReleaseNextOrder();
                else if (event.kind == KitchenEvent::Kind::LevelEnded)
                    m_session.CloseLevel();
            }
            events = m_session.TakeEvents();
        }
    }

    // The object the field's search finds under a screen pixel: the first,
    // in the level's order, that can be clicked and whose hit test takes it.
    int ObjectAt(ScreenPoint p) const
    {
        const KitchenObjects& states = m_session.GetObjects();
        for (size_t i = 0; i < m_objects.size(); ++i) {
            const KitchenObjects::Object* state = states.Find(static_cast<int>(i));
            const PlacedObject& object = m_objects[i];
            if (state && state->usable && state->active && object.mask && object.mask->HitPlaced(object.at, p.x, p.y))
                return static_cast<int>(i);
        }
        return -1;
    }

    // The object the selected order takes next, or -1.
    int WantedObject(const COrderRules& rules) const
    {
        const KitchenObjects& objects = m_session.GetObjects();
        for (int i = 0; i < objects.Count(); ++i) {
            const KitchenObjects::Object* object = objects.Find(i);
            if (!object->usable || !object->active)
                continue;
            int step = rules.NextStepForSupplier(object->name);
            if (step < 0 && KitchenObjects::IsDevice(object->kind))
                step = rules.StepForSupplier(object->name);
            if (step >= 0)
                return i;
        }
        return -1;
    }

    // Clicks the wanted object at one of its points in turn (all of them
    // must take it); true when the click took it for the order.
    bool ClickObject(int order, int wanted)
    {
        const PlacedObject& object = m_objects[static_cast<size_t>(wanted)];
        if (object.aims.empty()) {
            m_misses.insert(object.name + " has no hit mask");
            return false;
        }
        for (const auto& [aim, point] : object.aims) {
            const int found = ObjectAt(point);
            if (found != wanted) {
                std::ostringstream miss;
                miss << "level " << m_level.number << ": a click at the " << AimName(aim) << " of " << object.name
                     << " (" << point.x << ", " << point.y << ") takes "
                     << (found < 0 ? std::string("nothing") : m_objects[static_cast<size_t>(found)].name);
                m_misses.insert(miss.str());
            }
        }
        const auto& [aim, point] = object.aims[m_clicks++ % object.aims.size()];
        const int found = ObjectAt(point);
        if (found < 0 || m_session.CheckObjectUse(order, found).result != ObjectUse::Result::Use)
            return false;
        m_session.UseObject(order, found, m_session.CookPictureHeight());
        return true;
    }

    // The player's move on a frame the level reads its input, with the
    // cook's queue empty (a greedy player waits for her).
    void ReadyInput(float, int) override
    {
        if (!m_session.GetQueue().IsQueueEmpty())
            return;
        OrderBook& book = m_session.GetOrders();
        const int selected = book.GetOpenCard();
        const COrderRules* rules = selected ? book.Find(selected) : nullptr;
        // A preferred dish's card is opened while the open one is not begun.
        if (!m_preferred.empty() && (!rules || (rules->GetClaimedSteps() == 0 && !m_preferred.count(RecipeOf(*rules)))))
            for (const int id : book.GetCards()) {
                const COrderRules* order = book.Find(id);
                if (order && m_preferred.count(RecipeOf(*order)) && order->GetClaimedSteps() == 0 && order->GetPatience() > 0.0f) {
                    book.Select(id);
                    return;
                }
            }
        if (rules && rules->IsReadyToServe() && m_served.count(selected) == 0) {
            m_served.insert(selected);
            m_session.ServeOrder(selected);
            return;
        }
        if (rules) {
            const int wanted = WantedObject(*rules);
            if (wanted >= 0 && ClickObject(selected, wanted))
                return;
            // A preferred dish is waited for (a store restocking, a device
            // at work for another order).
            if (rules->IsBusy() || (m_preferred.count(RecipeOf(*rules)) && rules->GetPatience() > 0.0f))
                return;
        }
        int best = 0;
        float bestPatience = 0.0f;
        for (const int id : book.GetCards()) {
            const COrderRules* order = book.Find(id);
            if (id == selected || !order || m_served.count(id) != 0 || order->GetClaimedSteps() >= order->GetStepCount())
                continue;
            if (best == 0 || order->GetPatience() < bestPatience) {
                best = id;
                bestPatience = order->GetPatience();
            }
        }
        if (best != 0)
            book.Select(best);
    }

    static std::string RecipeOf(const COrderRules& rules)
    {
        return rules.GetRecept() ? rules.GetRecept()->name : std::string();
    }

    // The card's struck lines are steps the cook has taken.
    void CheckStrikes()
    {
        const OrderBook& book = m_session.GetOrders();
        for (const int id : book.GetCards()) {
            const COrderRules* rules = book.Find(id);
            if (rules) {
                m_recipes[id] = RecipeOf(*rules);
                if (rules->GetStepsDone() == rules->GetStepCount())
                    m_cooked.insert(RecipeOf(*rules));
            }
            for (int step = 0; rules && step < rules->GetStepCount(); ++step)
                if (rules->IsStepDone(step) && m_taken.count({id, step}) == 0) {
                    ADD_FAILURE() << "level " << m_level.number << ": the card of order " << id << " crosses off step "
                                  << step << " (" << rules->GetIngredient(step).objectName
                                  << ") that the cook has not taken";
                    m_taken.insert({id, step});
                }
        }
    }

    // IKitchenFrameView
    void PaymentLanded() override { HandleEvents(m_session.TakeEvents()); }
    const OrderBook::CardView& Cards() const override { return m_cardView; }
    void ClockRan(const std::vector<KitchenEvent>& events) override { HandleEvents(events); }
    // ICookQueueView: what the cook takes.
    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        if (task.kind == CookTask::Kind::ReleaseOrder && event.kind == CookQueueEvent::Kind::Started)
            m_session.ReleaseNextOrder();
        if ((task.kind == CookTask::Kind::Take && event.kind == CookQueueEvent::Kind::IngredientTaken) ||
            (task.kind == CookTask::Kind::Work && event.kind == CookQueueEvent::Kind::Started))
            m_taken.insert({task.order, task.slot});
    }

    const KitchenLevelSource::Level& m_level;
    KitchenSession m_session;
    OrderBook::CardView m_cardView;
    std::vector<PlacedObject> m_objects;
    std::set<int> m_served;
    std::set<std::string> m_preferred;
    // Dishes cooked to their last step (served or not).
    std::set<std::string> m_cooked;
    std::map<int, std::string> m_recipes;
    std::set<std::pair<int, int>> m_taken;
    std::set<std::string> m_misses;
    size_t m_clicks = 0;
};

TEST(ClickPlay, EveryOrderOfEveryLevelIsFinishedByClicksAtItsObjectsPictures)
{
    KitchenLevelSource source;
    ASSERT_TRUE(OpenBuiltContent(source)) << source.GetFailure();
    size_t clicks = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        GameSrand(7);
        KitchenLevelSource::Level level;
        ASSERT_TRUE(source.LoadLevel(n, level)) << n;
        ClickLevel play(source, level);
        std::set<std::string> missing = play.Play();
        for (const std::string& miss : play.Misses())
            ADD_FAILURE() << miss;
        clicks += play.ClicksMade();
        if (missing.empty())
            continue;
        // The dishes the first run's cook left for others: once more, with
        // their cards opened first.
        GameSrand(7);
        ClickLevel again(source, level, missing);
        const std::set<std::string> stillMissing = again.Play();
        for (const std::string& miss : again.Misses())
            ADD_FAILURE() << miss;
        for (const std::string& recipe : missing)
            EXPECT_EQ(stillMissing.count(recipe), 0u) << "level " << n << ": no " << recipe << " was cooked";
    }
    EXPECT_GT(clicks, 0u);
}

// A picture's hole is found and taken by the clicks: the prawns' curl
// encloses one at its centre.
TEST(ClickPlay, ThePrawnsCurlIsTakenAtItsCentre)
{
    KitchenLevelSource source;
    ASSERT_TRUE(OpenBuiltContent(source)) << source.GetFailure();
    const GF::THolder<CObjectDescript> prawns = source.GetObjectDescript("product_fish.fish_096");
    ASSERT_TRUE(prawns && prawns->mask);
    const CMask& mask = *prawns->mask;
    EXPECT_GT(mask.HoleCount(), 0u);
    EXPECT_TRUE(mask.Hole(-mask.OriginX(), -mask.OriginY()));
    EXPECT_TRUE(mask.HitPlaced(mask.PlaceAt(258.0f, 143.0f, 1.0f, 1.0f, 0.0f), 258, 143));
}

}  // namespace
