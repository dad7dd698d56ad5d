// The restaurant level's commands around its play: the opening's tasks and
// the first customer, the closing's tasks by the rank reached, the release
// of a customer's order, and the hint button's page cued after the cook's
// walk to rest as the button fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"

namespace {

using PlayState = KitchenSession::PlayState;
using TaskKind = CookTask::Kind;

// The first level of the seventh restaurant, which starts at silver.
constexpr int kOpeningLastRestaurant = 44;

// What a queued task is made with, as a test reads it.
struct OpeningTask {
    TaskKind kind = TaskKind::Wait;
    int tag = -1;
    float ms = 0.0f;
    bool onPlate = false;

    bool operator==(const OpeningTask&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OpeningTask& task)
{
    return out << "{kind " << static_cast<int>(task.kind) << ", tag " << task.tag << ", " << task.ms << " ms"
               << (task.onPlate ? ", on the plate}" : "}");
}

std::vector<OpeningTask> QueuedTasks(const KitchenSession& session)
{
    std::vector<OpeningTask> tasks;
    for (const CookTask& task : session.GetQueue().GetQueue())
        tasks.push_back({task.kind, task.tag, task.ms, task.onPlate});
    return tasks;
}

OrderRecord OpeningOrder(const char* recipe)
{
    OrderRecord record;
    record.recipe = recipe;
    return record;
}

// Three orders; the recipe "unknown" is not found.
LevelData OpeningLevel(std::vector<OrderRecord> orders = {OpeningOrder("a"), OpeningOrder("b"), OpeningOrder("c")})
{
    LevelData level;
    level.time = 600000.0f;
    level.threshold1 = 100;
    level.threshold2 = 200;
    level.threshold3 = 300;
    // Her rest cell away from the cell she starts on.
    level.restColumn = 3;
    level.restRow = 2;
    level.orders = std::move(orders);
    return level;
}

OrderBook::RecipeLookup OpeningRecipes()
{
    return [](const std::string& name) {
        GF::THolder<CRecept> recept;
        if (name == "unknown")
            return recept;
        recept = GF::THolder<CRecept>(new CRecept());
        recept->name = name;
        recept->ingredients.emplace_back();
        return recept;
    };
}

// Timings with lengths of their own, so that each task shows whose it is;
// nothing of the frame's own (a reveal, the idle hint, the walk back to
// rest) happens meanwhile.
Timings OpeningTimings()
{
    Timings timings;
    timings.actions.revealMs = 120.0f;
    timings.animations.plateShowMs = 200.0f;
    timings.animations.flapWorkMs = 80.0f;
    timings.levelEndWaitMs = 1500.0f;
    const float complete[AnimationLengths::kRanks] = {-1.0f, 1100.0f, 1200.0f, 1300.0f, 1400.0f};
    std::copy(std::begin(complete), std::end(complete), std::begin(timings.animations.levelCompleteMs));
    timings.showObjectsMs = 1e9f;
    timings.idleHintMs = 1e9f;
    timings.returnToRestMs = 1e9f;
    return timings;
}

// The view's part as the game's: the next customer's order released as the
// opening's ReleaseOrder task starts, the tasks joining the queue noted, the
// hint button's changes noted and its page shown while `pagePending`.
class OpeningView : public IKitchenFrameView, public ICookQueueView {
public:
    explicit OpeningView(KitchenSession& session) : m_session(session) { session.SetQueueView(this); }
    ~OpeningView() override { m_session.SetQueueView(nullptr); }

    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        if (event.kind == CookQueueEvent::Kind::Added)
            added.push_back({task.kind, task.tag, task.ms, task.onPlate});
        if (event.kind == CookQueueEvent::Kind::Started && task.kind == TaskKind::ReleaseOrder)
            released.push_back(m_session.ReleaseNextOrder().id);
    }
    void ChargeShown(float, HintButtonChange button) override
    {
        if (button != HintButtonChange::None)
            buttonChanges.push_back(button);
    }
    bool ShowsHintButtonPage() override
    {
        ++pageAsked;
        return pagePending;
    }

    std::vector<OpeningTask> added;
    std::vector<int> released;
    std::vector<HintButtonChange> buttonChanges;
    int pageAsked = 0;
    bool pagePending = false;

private:
    KitchenSession& m_session;
};

constexpr float kOpeningFrameMs = 40.0f;

TEST(LevelOpening, QueuesTheRevealTheFirstCustomerThePlateAndTheFlapThenPlays)
{
    const struct {
        int level;
        int rank;
        bool moneyShown;
    } cases[] = {
        {2, 0, false},
        // The seventh restaurant starts at silver, its money shown.
        {kOpeningLastRestaurant, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const Timings timings = OpeningTimings();
        KitchenSession session(OpeningLevel(), c.level, timings, OpeningRecipes());
        OpeningView view(session);
        ASSERT_TRUE(session.OpenLevel());
        const std::vector<OpeningTask> opening = {
            {TaskKind::Reveal},
            {TaskKind::ReleaseOrder},
            {TaskKind::AnimationWait, KitchenSession::kPlateShow, 200.0f, true},
            {TaskKind::AnimationWait, KitchenSession::kFlapWork, 80.0f, false},
        };
        EXPECT_EQ(QueuedTasks(session), opening);
        EXPECT_EQ(view.added, opening) << "each task told as it joins";
        EXPECT_TRUE(session.GetQueue().GetQueue().front().started) << "the reveal starts at once";
        EXPECT_EQ(session.GetPlayState(), PlayState::Waiting);
        EXPECT_EQ(session.GetRank(), c.rank);
        const std::vector<KitchenEvent> events = session.TakeEvents();
        EXPECT_EQ(!events.empty() && events.front().kind == KitchenEvent::Kind::MoneyChanged, c.moneyShown);

        EXPECT_FALSE(session.OpenLevel()) << "the level opens once";
        EXPECT_EQ(session.GetQueue().QueueSize(), opening.size());

        // Play waits for the opening; the first customer comes as its turn
        // does, and the plate plays its "_show" meanwhile.
        bool plateShown = false;
        bool plateDuringFlap = false;
        int frames = 0;
        while (session.GetPlayState() == PlayState::Waiting && frames < 100) {
            EXPECT_FALSE(session.GetQueue().IsQueueEmpty()) << "frame " << frames;
            session.Frame(kOpeningFrameMs, view);
            plateShown = plateShown || !session.IsPlateFinished();
            const std::list<CookTask>& queue = session.GetQueue().GetQueue();
            if (!queue.empty() && queue.front().tag == KitchenSession::kFlapWork && queue.front().started)
                plateDuringFlap = plateDuringFlap || !session.IsPlateFinished();
            ++frames;
        }
        EXPECT_EQ(session.GetPlayState(), PlayState::Ready);
        EXPECT_TRUE(plateShown);
        EXPECT_FALSE(plateDuringFlap) << "the flap's wait does not play the plate";
        // The reveal, the plate and the flap played one after the other.
        EXPECT_GE(static_cast<float>(frames) * kOpeningFrameMs, 120.0f + 200.0f + 80.0f);
        EXPECT_EQ(view.released, std::vector<int>{1});
        EXPECT_EQ(session.GetOrders().GetCards(), std::vector<int>{1});
    }
}

TEST(LevelClosing, WaitsOnTheLevelCompletePictureOfAWonRankThenTheEndsWait)
{
    const OpeningTask endWait{TaskKind::Wait, -1, 1500.0f, false};
    const struct {
        const char* name;
        int payments;
        float completeMs;  // the picture's length at the rank reached
        std::vector<OpeningTask> closing;
    } cases[] = {
        {"lost", 0, 1100.0f, {endWait}},
        {"bronze", 1, 1100.0f, {{TaskKind::AnimationWait, KitchenSession::kLevelComplete, 1100.0f, false}, endWait}},
        {"gold", 3, 1300.0f, {{TaskKind::AnimationWait, KitchenSession::kLevelComplete, 1300.0f, false}, endWait}},
        {"gold without its picture", 3, -1.0f, {endWait}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Timings timings = OpeningTimings();
        timings.animations.levelCompleteMs[3] = c.completeMs;
        KitchenSession session(OpeningLevel(), 2, timings, OpeningRecipes());
        OpeningView view(session);
        for (int i = 0; i < c.payments; ++i)
            session.AddMoney(300);
        EXPECT_FALSE(session.CloseLevel()) << "not before the level's end";
        EXPECT_TRUE(session.GetQueue().IsQueueEmpty());

        session.EndLevel();
        ASSERT_TRUE(session.CloseLevel());
        EXPECT_EQ(QueuedTasks(session), c.closing);
        EXPECT_EQ(session.GetPlayState(), PlayState::LevelOver);
        EXPECT_FALSE(session.CloseLevel()) << "the level closes once";
        EXPECT_EQ(session.GetQueue().QueueSize(), c.closing.size());

        // Play is over once the closing's tasks are done.
        float ms = 0.0f;
        while (!session.IsPlayOver() && ms < 10000.0f) {
            EXPECT_FALSE(session.GetQueue().IsQueueEmpty());
            session.Frame(kOpeningFrameMs, view);
            ms += kOpeningFrameMs;
        }
        EXPECT_TRUE(session.IsPlayOver());
        EXPECT_GE(ms, 1500.0f + (c.closing.size() > 1 ? c.completeMs : 0.0f));
    }
}

TEST(LevelRelease, ReleasesTheNextRecordWhileThePanelHasRoomAndCountsWhatTheBookRefused)
{
    const struct {
        const char* name;
        std::vector<OrderRecord> orders;
        int level;
        int cards;  // on the panel before
        bool taken;
        bool released;
    } cases[] = {
        {"room on the panel", {OpeningOrder("a")}, 2, 1, true, true},
        {"the first level takes one customer at a time", {OpeningOrder("a")}, 1, 1, false, false},
        {"no record", {}, 2, 0, false, false},
        {"its recipe unknown", {OpeningOrder("unknown")}, 2, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KitchenSession session(OpeningLevel(c.orders), c.level, OpeningTimings(), OpeningRecipes());
        OrderBook& book = session.GetOrders();
        for (int i = 0; i < c.cards; ++i)
            ASSERT_NE(book.Release(OpeningOrder("b")), 0);
        const KitchenSession::ReleasedOrder released = session.ReleaseNextOrder();
        EXPECT_EQ(released.record != nullptr, c.taken);
        EXPECT_EQ(released.id != 0, c.released);
        EXPECT_EQ(book.GetCardCount(), c.cards + (c.released ? 1 : 0));
        EXPECT_EQ(session.GetNextOrder(), c.taken ? 1 : 0);
        // A record the book refused waits the release interval, as one the
        // panel refused.
        EXPECT_EQ(session.IsReleaseFailed(), c.taken && !c.released);
        if (c.released) {
            EXPECT_EQ(released.record->recipe, "a");
            EXPECT_TRUE(book.IsActive(released.id));
        }
    }

    // An order whose card could not be made leaves the book, refused.
    KitchenSession session(OpeningLevel(), 2, OpeningTimings(), OpeningRecipes());
    const int id = session.ReleaseNextOrder().id;
    ASSERT_NE(id, 0);
    session.WithdrawOrder(id);
    EXPECT_FALSE(session.GetOrders().IsActive(id));
    EXPECT_EQ(session.GetOrders().GetCardCount(), 0);
    EXPECT_TRUE(session.IsReleaseFailed());
}

TEST(HintButton, ItsPageIsCuedAfterTheWalkToRestOnceAsItFillsWhileThePageIsPending)
{
    const OpeningTask walk{TaskKind::Walk};
    const OpeningTask cue{TaskKind::Cue, KitchenSession::kHintButtonPage};
    const struct {
        bool pending;
        std::vector<OpeningTask> added;
    } cases[] = {
        {true, {walk, cue}},
        {false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pending ? "the page pending" : "the page seen");
        KitchenSession session(OpeningLevel({}), 2, OpeningTimings(), OpeningRecipes());
        OpeningView view(session);
        view.pagePending = c.pending;
        // A frame to turn ready; the charge fills with the ready frames.
        session.Frame(kOpeningFrameMs, view);
        ASSERT_EQ(session.GetPlayState(), PlayState::Ready);
        const float frameMs = 1000.0f;
        const auto fill = [&] {
            int frames = 0;
            while (!session.GetHintCharge().IsFull() && frames < 100) {
                session.Frame(frameMs, view);
                ++frames;
            }
        };
        fill();
        EXPECT_TRUE(session.IsHintButtonUsable()) << "usable in the frame it is full";
        EXPECT_EQ(view.buttonChanges, std::vector<HintButtonChange>{HintButtonChange::Usable});
        EXPECT_EQ(view.pageAsked, 1);
        EXPECT_EQ(view.added, c.added);
        if (c.pending) {
            const CookTask& head = session.GetQueue().GetQueue().front();
            EXPECT_EQ(head.kind, TaskKind::Walk);
            EXPECT_EQ(head.x, 3) << "to her rest cell";
            EXPECT_EQ(head.y, 2);
        }

        // Full for longer: the page is not asked for again.
        view.added.clear();
        for (int i = 0; i < 20; ++i)
            session.Frame(frameMs, view);
        EXPECT_EQ(view.pageAsked, 1);
        EXPECT_TRUE(view.added.empty());

        // A hint given empties it: unusable in the next frame, and asked
        // again as it fills again.
        session.HintGiven();
        session.Frame(frameMs, view);
        EXPECT_FALSE(session.IsHintButtonUsable());
        fill();
        EXPECT_EQ(view.buttonChanges,
                  (std::vector<HintButtonChange>{HintButtonChange::Usable, HintButtonChange::Unusable,
                                                 HintButtonChange::Usable}));
        EXPECT_EQ(view.pageAsked, 2);
    }
}

}  // namespace
