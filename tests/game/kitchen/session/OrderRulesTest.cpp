// The rules of a customer order without a scene: steps claimed and done and
// which comes next, the patience and the customer's face, readiness to
// serve, and what a served order pays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/OrderRules.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace zacaz_rules {

// A recipe of these steps: an object name and its work time (0: an
// ingredient from its store).
GF::THolder<CRecept> Recept(const std::vector<std::pair<std::string, int>>& steps, int32_t price = 0,
                            int32_t specialPrice = 0)
{
    // The holder owns the new recipe. Each pair becomes one ingredient line in the given order, so
    // a step's number is its pair's index, and the name matches the one Record puts on the order.
    GF::THolder<CRecept> recept(new CRecept());
    recept->name = "test.dish";
    for (const auto& [name, work] : steps) {
        RecipeIngredient step;
        step.objectName = name;
        step.workTime = work;
        recept->ingredients.push_back(step);
    }
    recept->price = price;
    recept->specialPrice = specialPrice;
    return recept;
}

// Open and closed are the patience seconds for an open and a closed card, passed as given, so zero
// and negative values reach the rules unchanged.
OrderRecord Record(int open, int closed, OrderKind kind = OrderKind::Ordinary)
{
    OrderRecord record;
    record.recipe = "test.dish";
    record.patienceA = open;
    record.patienceB = closed;
    record.customer = 1;
    record.kind = kind;
    return record;
}

// Two ingredients, a saucepan, a third ingredient, an oven.
class ZacazStepsTest : public ::testing::Test {
protected:
    // Steps are numbered by place: 0 tomato, 1 pasta, 2 saucepan, 3 cheese, 4 oven. Every fixture
    // test starts with all five lines on view, the steps started and the card open.
    ZacazStepsTest()
        : rules(Record(30, 30),
                Recept({{"tomato", 0}, {"pasta", 0}, {"saucepan", 1000}, {"cheese", 0}, {"oven", 2000}}))
    {
        ShowLinesBut({});
        rules.StartSteps();
        rules.SetOpen(true);
    }
    // The field gives the step to the cook, who delivers it.
    OrderStepDone Deliver(int step)
    {
        // The claim comes before the done, as on the field. The result is the done's, so callers
        // see what finishing the step brought up.
        rules.SetStepClaimed(step);
        return rules.SetStepDone(step);
    }
    // The card's step lines, all on view but `hidden`.
    void ShowLinesBut(const std::set<int>& hidden)
    {
        // One flag per recipe step, sized from the rules. A step is shown unless its index is in
        // hidden, so {1} gives true, false, true, true, true.
        std::vector<bool> shown(static_cast<size_t>(rules.GetStepCount()));
        for (size_t step = 0; step < shown.size(); ++step)
            shown[step] = !hidden.count(static_cast<int>(step));
        rules.SetShownStepLines(shown);
    }
    COrderRules rules;
};

TEST_F(ZacazStepsTest, TheFirstDeviceStepIsCurrentAndItsIngredientsComeFirst)
{
    EXPECT_EQ(rules.GetCurrentStep(), 2);
    EXPECT_EQ(rules.NextStepForSupplier("tomato"), 0);
    EXPECT_EQ(rules.NextStepForSupplier("pasta"), 1);
    // The saucepan is on the order, but not before its ingredients are in:
    // a click on it is "not yet".
    EXPECT_EQ(rules.NextStepForSupplier("saucepan"), -1);
    // StepForSupplier refuses the saucepan too, since neither tomato nor pasta is claimed.
    // SupplierMatches only says that the saucepan belongs to the order.
    EXPECT_EQ(rules.StepForSupplier("saucepan"), -1);
    EXPECT_TRUE(rules.SupplierMatches("saucepan"));
    // The cheese of the next group is needed later; a fork not at all.
    EXPECT_EQ(rules.NextStepForSupplier("cheese"), -1);
    EXPECT_TRUE(rules.NeedsLater("cheese"));
    EXPECT_FALSE(rules.NeedsLater("fork"));
    // Nothing is claimed yet, so the step found is the tomato at 0.
    EXPECT_EQ(rules.FindNextStep(true), 0);
}

TEST_F(ZacazStepsTest, AStepGivenToTheCookIsNotGivenTwice)
{
    // Claiming step 0 sets its flag and counts it. The tomato is then neither offered nor needed
    // later, and the next step found moves on to the pasta.
    rules.SetStepClaimed(0);
    EXPECT_TRUE(rules.IsStepFlagSet(0));
    EXPECT_EQ(rules.GetClaimedSteps(), 1);
    EXPECT_EQ(rules.NextStepForSupplier("tomato"), -1);
    EXPECT_FALSE(rules.NeedsLater("tomato"));
    EXPECT_EQ(rules.FindNextStep(true), 1);
}

TEST_F(ZacazStepsTest, ADeviceMayBeQueuedOnceItsIngredientsAreGivenBeforeTheyArrive)
{
    // Both ingredients are claimed but none is done. StepForSupplier already queues the saucepan
    // while NextStepForSupplier still waits for the ingredients to arrive. Once the saucepan is
    // claimed, neither call offers it again.
    rules.SetStepClaimed(0);
    rules.SetStepClaimed(1);
    EXPECT_EQ(rules.NextStepForSupplier("saucepan"), -1) << "its ingredients are not in yet";
    EXPECT_EQ(rules.StepForSupplier("saucepan"), 2);
    rules.SetStepDone(0);
    rules.SetStepClaimed(2);
    EXPECT_EQ(rules.StepForSupplier("saucepan"), -1) << "given once";
}

TEST_F(ZacazStepsTest, AStepWhoseLineIsOutOfViewIsNotGiven)
{
    ShowLinesBut({1});
    EXPECT_EQ(rules.NextStepForSupplier("pasta"), -1);
    EXPECT_TRUE(rules.NeedsLater("pasta"));
    EXPECT_EQ(rules.NextStepForSupplier("tomato"), 0);
    rules.SetShownStepLines({});
    EXPECT_EQ(rules.NextStepForSupplier("tomato"), -1) << "before the card says so no line is on view";
    rules.SetShownStepLines({true, true});
    EXPECT_EQ(rules.NextStepForSupplier("pasta"), 1);
    EXPECT_FALSE(rules.SupplierMatches("saucepan")) << "a step past the lines sent is not on view";
}

TEST_F(ZacazStepsTest, DoneStepsBringTheDeviceUpAndItsWorkOpensTheNextGroup)
{
    // The first ingredient counts but brings nothing up, because the pasta is still missing.
    OrderStepDone done = Deliver(0);
    EXPECT_TRUE(done.counted);
    EXPECT_EQ(done.nextStep, -1);
    EXPECT_FALSE(done.groupFinished);

    // The last ingredient of the group brings the saucepan up next.
    done = Deliver(1);
    // When the group's last ingredient is done, the result names the saucepan at 2 as the next
    // step and marks it as a device.
    EXPECT_EQ(done.nextStep, 2);
    EXPECT_TRUE(done.nextIsDevice);
    EXPECT_EQ(rules.NextStepForSupplier("saucepan"), 2);
    EXPECT_EQ(rules.StepForSupplier("saucepan"), 2);
    EXPECT_EQ(rules.FindNextStep(true), 2);
    EXPECT_EQ(rules.FindNextStep(false), -1);

    // Given to the cook, it is not offered again while she walks there.
    rules.SetStepClaimed(2);
    EXPECT_EQ(rules.NextStepForSupplier("saucepan"), -1) << "given once, its work not started";
    EXPECT_EQ(rules.FindNextStep(true), -1);
    // While the device works the order is busy and offers nothing more.
    ASSERT_TRUE(rules.SetBusy(true));
    EXPECT_FALSE(rules.SetBusy(true));
    EXPECT_EQ(rules.StepForSupplier("saucepan"), -1);
    ASSERT_TRUE(rules.SetBusy(false));
    // Finishing the device closes its group and opens steps 3 to 4. The current step moves on to
    // the oven, the next device.
    done = rules.SetStepDone(2);
    EXPECT_TRUE(done.groupFinished);
    EXPECT_EQ(done.availableFrom, 3);
    EXPECT_EQ(done.availableTo, 4) << "the cheese up to the oven";
    EXPECT_EQ(done.nextStep, -1) << "the oven waits for the cheese";
    EXPECT_EQ(rules.GetCurrentStep(), 4);
    EXPECT_EQ(rules.NextStepForSupplier("cheese"), 3);

    // The oven comes up once the cheese is done. Finishing the oven leaves no device, so the
    // current step goes one past the last, and allDone is set with all five steps counted.
    done = Deliver(3);
    EXPECT_EQ(done.nextStep, 4);
    EXPECT_FALSE(done.allDone);
    done = Deliver(4);
    EXPECT_TRUE(done.groupFinished);
    EXPECT_EQ(done.availableFrom, 5);
    EXPECT_EQ(done.availableTo, 5);
    EXPECT_EQ(rules.GetCurrentStep(), 5) << "no device left: past the last step";
    EXPECT_TRUE(done.allDone);
    EXPECT_EQ(rules.GetStepsDone(), 5);
}

TEST_F(ZacazStepsTest, ABusyOrderOffersNoStep)
{
    // With both ingredients done the saucepan is up. A busy order hides it from all three lookups,
    // and clearing busy brings back the same answers.
    Deliver(0);
    Deliver(1);
    rules.SetBusy(true);
    EXPECT_EQ(rules.StepForSupplier("saucepan"), -1);
    EXPECT_EQ(rules.NextStepForSupplier("saucepan"), -1);
    EXPECT_EQ(rules.FindNextStep(true), -1);
    rules.SetBusy(false);
    EXPECT_EQ(rules.StepForSupplier("saucepan"), 2);
    EXPECT_EQ(rules.NextStepForSupplier("saucepan"), 2);
    EXPECT_EQ(rules.FindNextStep(true), 2);
}

TEST_F(ZacazStepsTest, AStepOutsideTheRecipeIsNotDoneButItsClaimCounts)
{
    // Indexes below 0 and at or past the step count are not counted and carry no flag. Yet
    // SetStepClaimed(7) still raises the claim count to 1.
    for (const int step : {-1, 5, 100}) {
        EXPECT_FALSE(rules.SetStepDone(step).counted) << step;
        EXPECT_FALSE(rules.IsStepFlagSet(step)) << step;
    }
    EXPECT_EQ(rules.GetStepsDone(), 0);
    rules.SetStepClaimed(7);
    EXPECT_EQ(rules.GetClaimedSteps(), 1);
}

TEST_F(ZacazStepsTest, AStepDeliveredTwiceCountsOnce)
{
    // Only the first SetStepDone of a step counts. Repeats report neither counted nor all done, so
    // one step stays done.
    EXPECT_TRUE(rules.SetStepDone(0).counted);
    for (int again = 0; again < 5; ++again) {
        const OrderStepDone done = rules.SetStepDone(0);
        EXPECT_FALSE(done.counted);
        EXPECT_FALSE(done.allDone) << "four steps are still to come";
    }
    EXPECT_EQ(rules.GetStepsDone(), 1);
}

TEST_F(ZacazStepsTest, ReadyToServeOnceEveryStepIsClaimedAndTheLastDone)
{
    // Steps 0 to 3 are delivered and the oven is claimed. Readiness waits until the last step, a
    // device, is done.
    for (int step = 0; step < 4; ++step)
        Deliver(step);
    rules.SetStepClaimed(4);
    EXPECT_FALSE(rules.IsReadyToServe()) << "the last step, a device, is still at work";
    rules.SetStepDone(4);
    EXPECT_TRUE(rules.IsReadyToServe());

    // Each of these blocks readiness on its own: a closed card, a busy order, and the default
    // grace time drained in full. The other two are restored between checks.
    rules.SetOpen(false);
    EXPECT_FALSE(rules.IsReadyToServe()) << "a closed card";
    rules.SetOpen(true);
    rules.SetBusy(true);
    EXPECT_FALSE(rules.IsReadyToServe()) << "the cook is busy with it";
    rules.SetBusy(false);
    rules.DrainGraceTime(OrderTimings{}.graceMs);
    EXPECT_FALSE(rules.IsReadyToServe()) << "the customer left";

    // A recipe that ends with ingredients may be served once they are all
    // given: the serving waits behind them in the cook's queue.
    COrderRules plain(Record(30, 30), Recept({{"tomato", 0}, {"pasta", 0}}));
    plain.StartSteps();
    plain.SetOpen(true);
    plain.SetStepClaimed(0);
    EXPECT_FALSE(plain.IsReadyToServe()) << "the pasta is not given yet";
    // Neither claim marks a step done. Yet with no device to wait on, both claims together make
    // the order ready.
    plain.SetStepClaimed(1);
    EXPECT_EQ(plain.GetStepsDone(), 0);
    EXPECT_TRUE(plain.IsReadyToServe());
}

TEST_F(ZacazStepsTest, ServingStopsPatience)
{
    // A seven-part bar lets patience run. AddClaimedStep beyond the five claimed steps marks the
    // order served, after which a minute's update changes nothing and patience stays full.
    rules.SetPatienceBar(7);
    for (int step = 0; step < 5; ++step)
        Deliver(step);
    EXPECT_FALSE(rules.IsBeingServed());
    rules.AddClaimedStep();
    EXPECT_TRUE(rules.IsBeingServed());
    EXPECT_FALSE(rules.IsReadyToServe()) << "served once";
    const PatienceChange change = rules.Update(60000.0f);
    EXPECT_FALSE(change.changed);
    EXPECT_EQ(rules.GetPatience(), 1.0f);
}

// --- Patience ---

COrderRules Ordinary(int open, int closed, OrderKind kind = OrderKind::Ordinary)
{
    // One ingredient step; the kind passes through the record.
    return COrderRules(Record(open, closed, kind), Recept({{"tomato", 0}}));
}

TEST(ZacazPatience, DrainsByTheOpenOrTheClosedTime)
{
    // Patience is a fraction of 1. 15 s of the 60 s closed time takes 0.25, leaving 0.75. Then 15
    // s of the 30 s open time takes 0.5, leaving 0.25. A further minute stops at 0.
    COrderRules rules = Ordinary(30, 60);
    rules.SetPatienceBar(7);
    rules.Update(15000.0f);
    EXPECT_NEAR(rules.GetPatience(), 0.75f, 1e-4f) << "closed: a full patience lasts 60 s";
    rules.SetOpen(true);
    rules.Update(15000.0f);
    EXPECT_NEAR(rules.GetPatience(), 0.25f, 1e-4f) << "open: 30 s";
    rules.Update(60000.0f);
    EXPECT_EQ(rules.GetPatience(), 0.0f) << "never below 0";
}

TEST(ZacazPatience, APatienceTimeOfZeroOrLessLastsOneSecond)
{
    // Zero and negative seconds are both raised to kShortestPatienceSeconds. With that one second,
    // 500 ms drains half, and the result stays finite.
    for (const auto& [open, closed] : std::vector<std::pair<int, int>>{{0, 0}, {-5, -1}}) {
        COrderRules rules = Ordinary(open, closed);
        EXPECT_EQ(rules.GetOpenSeconds(), COrderRules::kShortestPatienceSeconds);
        EXPECT_EQ(rules.GetClosedSeconds(), COrderRules::kShortestPatienceSeconds);
        rules.SetPatienceBar(7);
        rules.Update(500.0f);
        EXPECT_TRUE(std::isfinite(rules.GetPatience()));
        EXPECT_NEAR(rules.GetPatience(), 0.5f, 1e-4f);
    }
}

TEST(ZacazPatience, TheBarLosesItsPartsAndTheCustomerTurnsAtThree)
{
    struct Case {
        OrderKind kind;
        bool calmAtEnd;
    } cases[] = {{OrderKind::Ordinary, false}, {OrderKind::Gold, false}, {OrderKind::Special, true}};
    // Seven parts over 7 s drain one part a second. Above kImpatientSegments every kind is calm;
    // at or below it, only the special kind stays calm.
    for (const Case& c : cases) {
        COrderRules rules = Ordinary(7, 7, c.kind);
        rules.SetPatienceBar(7);
        ASSERT_EQ(rules.GetShownSegments(), 7);
        // One part a second, in frames of 100 ms: every change is one part
        // and comes when the rounded patience drops.
        std::vector<int> seen;
        for (int frame = 0; frame < 80; ++frame) {
            const PatienceChange change = rules.Update(100.0f);
            if (!change.changed)
                continue;
            EXPECT_EQ(change.before, change.after + 1);
            seen.push_back(change.after);
            if (change.after > COrderRules::kImpatientSegments)
                EXPECT_TRUE(rules.IsCalm());
            else
                EXPECT_EQ(rules.IsCalm(), c.calmAtEnd) << "at " << change.after << " parts";
        }
        EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
        EXPECT_EQ(rules.GetShownSegments(), 0);
        EXPECT_EQ(rules.IsCalm(), c.calmAtEnd);
    }
}

TEST(ZacazPatience, AFrameThatDropsTheBarPastThreeStillTurnsTheCustomerOnce)
{
    // Seven parts over 7 s: a frame of n seconds takes n parts.
    struct Case {
        const char* what;
        OrderKind kind;
        std::vector<float> frames;
        int turnFrame;  // the frame whose change turns the face
        bool calmAtEnd;
    } cases[] = {
        {"one part a frame", OrderKind::Ordinary, {1000, 1000, 1000, 1000, 1000, 1000, 1000}, 3, false},
        {"from four parts to two", OrderKind::Ordinary, {3000, 2000, 1000, 1000}, 1, false},
        {"from five parts to one", OrderKind::Gold, {2000, 4000, 1000}, 1, false},
        {"all seven parts at once", OrderKind::Ordinary, {7000}, 0, false},
        {"a special customer stays calm", OrderKind::Special, {3000, 2000, 2000}, 1, true},
    };
    // Every frame must change the bar, and exactly one frame turns the face: the first whose
    // change ends at three parts or fewer. For example, 3000 then 2000 ms goes from 7 to 4 to 2
    // and turns in frame 1. A special customer still reports the turn but stays calm.
    for (const Case& c : cases) {
        COrderRules rules = Ordinary(7, 7, c.kind);
        rules.SetPatienceBar(7);
        int turns = 0;
        for (int frame = 0; frame < static_cast<int>(c.frames.size()); ++frame) {
            const PatienceChange change = rules.Update(c.frames[static_cast<size_t>(frame)]);
            ASSERT_TRUE(change.changed) << c.what << ", frame " << frame;
            EXPECT_EQ(change.turned, frame == c.turnFrame) << c.what << ", frame " << frame;
            turns += change.turned ? 1 : 0;
            EXPECT_EQ(rules.IsCalm(), frame < c.turnFrame || c.calmAtEnd) << c.what << ", frame " << frame;
        }
        EXPECT_EQ(turns, 1) << c.what;
    }
}

TEST(ZacazPatience, HalfThePatienceShowsFourOfSevenParts)
{
    COrderRules rules = Ordinary(30, 30);
    rules.SetPatienceBar(7);
    // 15 s of 30 leaves half, which is 3.5 of seven parts. Adding 0.5 and truncating shows 4,
    // still above the impatient count, so the customer is calm.
    rules.Update(15000.0f);
    EXPECT_EQ(rules.GetShownSegments(), 4) << "trunc(3.5 + 0.5)";
    EXPECT_TRUE(rules.IsCalm());
}

TEST(ZacazPatience, WithoutABarThePatienceNeverRuns)
{
    // No SetPatienceBar is called, so there is no bar. A minute's update changes nothing, and the
    // shown parts stay at kStartSegments.
    COrderRules rules = Ordinary(1, 1, OrderKind::Bonus);
    EXPECT_FALSE(rules.HasPatienceBar());
    EXPECT_FALSE(rules.Update(60000.0f).changed);
    EXPECT_EQ(rules.GetPatience(), 1.0f);
    EXPECT_EQ(rules.GetShownSegments(), COrderRules::kStartSegments);
}

// --- Payment ---

TEST(OrderPayment, PriceRaisedPerRestaurantRoundedAndATipFromPatienceAndBar)
{
    // In these cases a price of 30 becomes 35 from level 1 to 5, 40 at level 6 and 70 at level 50,
    // and stays 30 at level 0. The tip follows base / 5, scaled by parts over seven and by the
    // patience left, then truncated. So 35 with full patience tips 7, with half 3, and with a
    // five-part bar 5.
    struct Case {
        const char* what;
        OrderKind kind;
        int32_t price;
        int level;
        int segments;  // 0: no bar
        float drainMs; // of 30 s patience, closed card
        int32_t base;
        int32_t tip;
    } cases[] = {
        {"first restaurant, full patience", OrderKind::Ordinary, 30, 1, 7, 0.0f, 35, 7},
        {"last level of the first", OrderKind::Ordinary, 30, 5, 7, 0.0f, 35, 7},
        {"second restaurant", OrderKind::Ordinary, 30, 6, 7, 0.0f, 40, 8},
        {"no level yet", OrderKind::Ordinary, 30, 0, 7, 0.0f, 30, 6},
        {"last restaurant", OrderKind::Ordinary, 30, 50, 7, 0.0f, 70, 14},
        {"rounds up to a multiple of 5", OrderKind::Ordinary, 32, 1, 7, 0.0f, 40, 7},
        {"rounds down to a multiple of 5", OrderKind::Ordinary, 31, 1, 7, 0.0f, 35, 7},
        {"half the patience", OrderKind::Ordinary, 30, 1, 7, 15000.0f, 35, 3},
        {"no patience left", OrderKind::Ordinary, 30, 1, 7, 30000.0f, 35, 0},
        {"a bar of five parts", OrderKind::Ordinary, 30, 1, 5, 0.0f, 35, 5},
        {"no bar", OrderKind::Ordinary, 30, 1, 0, 0.0f, 35, 0},
        {"gold pays the price", OrderKind::Gold, 30, 1, 7, 0.0f, 35, 7},
        {"special pays its own price", OrderKind::Special, 30, 1, 7, 0.0f, 120, 24},
    };
    for (const Case& c : cases) {
        // Every recipe carries a specialPrice of 100, which only the special kind pays, giving 120
        // at level 1. A drainMs of 0 still calls Update.
        COrderRules rules(Record(30, 30, c.kind), Recept({{"tomato", 0}}, c.price, 100));
        if (c.segments > 0)
            rules.SetPatienceBar(c.segments);
        rules.Update(c.drainMs);
        const OrderPayment pay = rules.ComputePayment(c.level);
        EXPECT_EQ(pay.base, c.base) << c.what;
        EXPECT_EQ(pay.tip, c.tip) << c.what;
        // Each case's base is a multiple of 5: 32 goes up to 40 and 31 down to 35.
        EXPECT_EQ(pay.base % 5, 0) << c.what;
    }
}

}  // namespace zacaz_rules
}  // namespace
