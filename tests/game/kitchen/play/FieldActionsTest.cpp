// The field actions on the first level's kitchen: how each one starts, what
// its updates do and when it ends.
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/INamedPart.h"
#include "framework/media/GameSound.h"
#include "framework/media/ISprite.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/Pers.h"
#include "tests/game/kitchen/play/PlayFixture.h"

namespace {

using namespace GF;
using kitchen_play::PlayTest;

bool Played(const char* sound)
{
    // The sound player keeps a list for every name asked for, whether the
    // content has the sound or not.
    return Eng::CGameSound::Instance()->Find(sound) != nullptr;
}

OrderRecord Record(const std::string& recipe)
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = 50;
    record.patienceB = 40;
    record.customer = 3;
    return record;
}

// An outcome sink that only notes what the actions told it and in which
// frame (the number `frame` points at); it changes nothing on the level.
struct NotedOutcomes : IActionOutcomes {
    const int* frame = nullptr;
    // Each step done: its slot and frame.
    std::vector<std::pair<int, int>> steps;
    std::vector<int> paid;
    std::vector<int> leaves;

    THolder<CCookObject> StepDevice(const std::string&) override { return {}; }
    void StepDone(const THolder<CZacaz>&, int slot) override { steps.push_back({slot, *frame}); }
    void DishPaid(const THolder<CZacaz>&, const CRecept&) override { paid.push_back(*frame); }
    void ServedOrderLeaves(const THolder<CZacaz>&) override { leaves.push_back(*frame); }
};

class FieldActionsTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        StartPlaying();
        // The cook has walked to her rest cell and stands there.
        const LevelData& level = m_game->GetLevel();
        ASSERT_TRUE(PlayUntil([&] {
            const THolder<CPers>& cook = m_game->GetCook();
            return m_game->IsCookQueueEmpty() && cook->GetState() == CPers::State::Idle &&
                   cook->GetCell() == TPoint<int>{level.restColumn, level.restRow};
        }));
    }
    // A selected carbonara order whose first step is done and whose second,
    // the saucepan's, is claimed; empty when it cannot be made.
    THolder<CZacaz> CarbonaraAtItsSaucepan()
    {
        const THolder<CZacaz> order = m_game->GetPanel().AddZacaz(Record("recepts.recepts_003"), false);
        if (!order)
            return order;
        m_game->GetPanel().Select(order);
        Play(20);
        order->SetStepClaimed(0);
        order->SetStepDone(0);
        order->SetStepClaimed(1);
        return order;
    }
    // The field's parts for an action, with `timings` and `outcomes` in
    // place of the field's.
    ActionContext PartsWith(const ActionTimings& timings, NotedOutcomes& outcomes, int& frame)
    {
        ActionContext parts = m_game->ActionParts();
        parts.timings = &timings;
        outcomes.frame = &frame;
        parts.outcomes = &outcomes;
        return parts;
    }
    // Runs one action the way the worker does: Start, then Update frames
    // until it finishes; returns the number of updates.
    int RunAction(CActionBase& action, float dt = 20.0f, int limit = 1000)
    {
        action.Start();
        int updates = 0;
        while (!action.IsFinished() && updates < limit) {
            Step(dt);
            action.Update(dt);
            ++updates;
            m_game->Flights().Update(dt);
            if (m_game->GetCook())
                m_game->GetCook()->Update(dt);
            m_scene->Update(dt);
        }
        return updates;
    }
};

TEST(FieldActionNames, DevicesAreNamedAsTheContentNamesThem)
{
    struct Case {
        const char* device;
        const char* sound;
        const char* effect;
        std::string startSound;
        std::string effectPath;
    };
    const Case cases[] = {
        {"Devices.microwave", "micro", "steam", "micro1", "Particle\\steam.fgp"},
        {"Devices.micro_wave", "micro", "steam", "micro", "Particle\\steam.fgp"},
        {"Devices.saucepan", "boil", "", "boil", ""},
        {"Devices.electric_stove_7", "fry", "steam", "fry", "Particle\\oven_7.fgp"},
        {"Devices.electric_stove_6", "fry", "fire", "fry", "Particle\\fire.fgp"},
    };
    // One path for every case, as the device starts share one: each case
    // writes its own over the last.
    std::string effectPath;
    for (const Case& c : cases) {
        EXPECT_EQ(FieldActions::StartSoundName(c.device, c.sound), c.startSound) << c.device;
        FieldActions::DeviceEffectPath(c.device, c.effect, effectPath);
        EXPECT_EQ(effectPath, c.effectPath) << c.device;
    }
}

TEST_F(FieldActionsTest, AWalkToTheCooksOwnCellEndsInItsFirstUpdate)
{
    const THolder<CPers> cook = m_game->GetCook();
    ASSERT_TRUE(cook);
    const TPoint<int> cell = cook->GetCell();
    CPersMoveAction move(cook, static_cast<float>(cell.x) + 0.9f, static_cast<float>(cell.y) + 0.4f);
    EXPECT_EQ(move.GetX(), cell.x);
    EXPECT_EQ(move.GetY(), cell.y);
    EXPECT_EQ(RunAction(move), 1);
    EXPECT_EQ(cook->GetCell(), cell);
}

TEST_F(FieldActionsTest, AWalkReachesItsCellAndAHiddenCookDoesNotWalk)
{
    const THolder<CPers> cook = m_game->GetCook();
    ASSERT_TRUE(cook);
    // The action walks a cook who runs her own walk, as a bonus level's
    // does (the restaurant's follows her session's).
    cook->Follow(nullptr);
    CPersMoveAction move(cook, 3.0f, 12.0f);
    move.Start();
    EXPECT_EQ(cook->GetState(), CPers::State::Walking);
    for (int i = 0; i < 400 && !move.IsFinished(); ++i) {
        cook->Update(20.0f);
        move.Update(20.0f);
    }
    EXPECT_TRUE(move.IsFinished());
    EXPECT_EQ(cook->GetCell(), (TPoint<int>{3, 12}));

    cook->SetAnimation(CPers::kHide);
    CPersMoveAction hidden(cook, 10.0f, 10.0f);
    EXPECT_EQ(RunAction(hidden), 1);
    EXPECT_EQ(cook->GetCell(), (TPoint<int>{3, 12}));
}

TEST_F(FieldActionsTest, AWaitHoldsTheCooksPoseForItsTime)
{
    const THolder<CPers> cook = m_game->GetCook();
    // A cook who runs her own walk, as a bonus level's does.
    cook->Follow(nullptr);
    CWaitAction none(cook, 0.0f, -1);
    EXPECT_EQ(RunAction(none), 1);

    CWaitAction wait(cook, 1000.0f, CPers::kCancel);
    wait.Start();
    EXPECT_EQ(cook->GetAnimationIndex(), CPers::kCancel);
    EXPECT_EQ(cook->GetState(), CPers::State::None);
    for (int i = 0; i < 49; ++i)
        wait.Update(20.0f);
    EXPECT_FALSE(wait.IsFinished());
    wait.Update(20.0f);
    EXPECT_TRUE(wait.IsFinished());
    EXPECT_EQ(cook->GetAnimationIndex(), CPers::kIdle);
    EXPECT_EQ(cook->GetState(), CPers::State::Idle);
}

TEST_F(FieldActionsTest, TheRevealSweepEndsAfterTwoSecondsWithEveryObjectShown)
{
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        object->SetActive(false);
    // A store away restocking leaves its ghost look as the sweep starts.
    const THolder<CCookObject> store = Object("product_other.other_012");
    store->StartRestocking();
    ASSERT_TRUE(store->IsRestocking());
    CShowObjectAction reveal(m_game->ActionParts());
    reveal.Start();
    EXPECT_FALSE(store->IsRestocking());
    EXPECT_EQ(reveal.RevealCount(), m_game->GetKitchenObjects().size());
    // The sweep runs down the screen from its top: an object it has not
    // reached yet is not seen.
    const auto alpha = [](const THolder<CCookObject>& object) {
        const TSmartIPtr<ISprite, IID_SPRITE> sprite(object->GetAnimation()->ChildByIndex(0).Get());
        return sprite ? sprite->GetColor() >> 24 : 0xFFu;
    };
    reveal.Update(20.0f);
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects()) {
        if (object->GetAnimation()->GetTransform().y > 20.0f) {
            EXPECT_EQ(alpha(object), 0u) << object->GetName();
        }
    }
    for (int i = 1; i < 99; ++i)
        reveal.Update(20.0f);
    EXPECT_FALSE(reveal.IsFinished());
    reveal.Update(20.0f);
    EXPECT_TRUE(reveal.IsFinished());
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        EXPECT_TRUE(object->IsActive()) << object->GetName();
}

// An action works on the field it was made for, not on a field made after
// it (a second field with no level loaded has no objects to reveal).
TEST_F(FieldActionsTest, AnActionRevealsTheKitchenOfItsOwnField)
{
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        object->SetActive(false);
    ASSERT_FALSE(m_game->GetKitchenObjects().empty());
    const THolder<CGameField> later = CreateGameField(THolder<IScene>(m_scene));
    CShowObjectAction reveal(m_game->ActionParts());
    EXPECT_EQ(RunAction(reveal), 100);
    EXPECT_EQ(reveal.RevealCount(), m_game->GetKitchenObjects().size());
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        EXPECT_TRUE(object->IsActive()) << object->GetName();
}

// Each kitchen object of the field shows its record's entry in the level's
// session; the field's reset lets them go, each keeping what it showed.
TEST_F(FieldActionsTest, TheKitchenObjectsShowTheSessionsStatesUntilTheFieldLetsThemGo)
{
    const std::vector<THolder<CCookObject>> objects = m_game->GetKitchenObjects();
    const KitchenObjects& states = m_game->GetSession().GetObjects();
    ASSERT_EQ(static_cast<size_t>(states.Count()), objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(&objects[i]->GetStates(), &states) << i;
        EXPECT_EQ(objects[i]->GetIndex(), static_cast<int>(i));
        EXPECT_EQ(states.Find(static_cast<int>(i))->name, objects[i]->GetName());
    }
    const THolder<CCookObject> pan = Object("Devices.saucepan");
    EXPECT_EQ(pan->GetKind(), KitchenObjects::Kind::StandingDevice);
    EXPECT_EQ(Object("product_other.other_012")->GetKind(), KitchenObjects::Kind::Store);
    pan->SetUsable(false);
    EXPECT_FALSE(states.Find(pan->GetIndex())->usable);
    m_game->Reset();
    EXPECT_NE(&pan->GetStates(), &m_game->GetSession().GetObjects());
    EXPECT_FALSE(pan->IsUsable());
    EXPECT_TRUE(pan->IsActive());
    pan->SetUsable(true);
    EXPECT_TRUE(pan->IsUsable());
}

TEST_F(FieldActionsTest, AnAnimationWaitEndsWithItsPartAndAMissingOneAtOnce)
{
    CAnimationWaitAction missing(TAnimationPtr(), "_show", 0, false);
    missing.Start();
    EXPECT_TRUE(missing.IsFinished());

    const TAnimationPtr sign = m_scene->CreateAnimationObject("interfaces.sign");
    ASSERT_TRUE(sign);
    CAnimationWaitAction wait(sign, "_show", 0, false);
    const int updates = RunAction(wait);
    // "_show" lasts 300 ms.
    EXPECT_GE(updates, 14);
    EXPECT_LE(updates, 17);

    CAnimationWaitAction unknownPart(sign, "_no_such_part", 0, false);
    EXPECT_LE(RunAction(unknownPart), 1);
}

TEST_F(FieldActionsTest, AnExecuteFiresItsDelegateOnceAsItStarts)
{
    struct Counter {
        int calls = 0;
        void Call() { ++calls; }
    } counter;
    CExecuteAction call(CreateDelegate(&counter, &Counter::Call));
    call.Start();
    EXPECT_TRUE(call.IsFinished());
    EXPECT_EQ(counter.calls, 1);
    CExecuteAction empty{THolder<IDelegate0<void>>()};
    empty.Start();
    EXPECT_TRUE(empty.IsFinished());
}

TEST_F(FieldActionsTest, AHighlightPulsesAndGivesTheScaleBack)
{
    const THolder<CCookObject> tomato = Object("product_vegetables.vegetables_092");
    const TPoint<float> scale = tomato->GetAnimation()->GetScale();
    CLightObjectAction light(m_game->ActionParts(), tomato->GetAnimation(), tomato, 0.2f, 3000.0f, true);
    light.Start();
    for (int i = 0; i < 75; ++i)
        light.Update(20.0f);
    EXPECT_NEAR(tomato->GetAnimation()->GetScale().x, scale.x * 1.2f, 0.01f);
    EXPECT_FALSE(light.IsFinished());
    // The object is taken: the pulse ends at once.
    tomato->SetUsable(false);
    light.Update(20.0f);
    EXPECT_TRUE(light.IsFinished());
    EXPECT_FLOAT_EQ(tomato->GetAnimation()->GetScale().x, scale.x);
}

TEST_F(FieldActionsTest, ATakenIngredientFliesAndIsDoneWhenItLands)
{
    const THolder<CZacaz> order = m_game->GetPanel().AddZacaz(Record("recepts.recepts_001"), false);
    ASSERT_TRUE(order);
    m_game->GetPanel().Select(order);
    Play(20);
    const THolder<CCookObject> pasta = Object("product_other.other_012");
    ASSERT_EQ(order->Rules().NextStepForSupplier(pasta->GetName()), 0);
    order->SetStepClaimed(0);
    const float alpha = pasta->GetAnimation()->GetAlpha();
    CGetObjectAction take(m_game->ActionParts(), pasta, order, 0);
    EXPECT_TRUE(take.GetSign());
    take.Start();
    EXPECT_FALSE(take.GetSign());
    EXPECT_FALSE(pasta->IsActive());
    // The store restocks in the level's session, its ghost faint in view.
    EXPECT_TRUE(m_game->GetSession().GetObjects().Find(pasta->GetIndex())->restocking);
    EXPECT_TRUE(pasta->GetAnimation()->IsVisible());
    EXPECT_FLOAT_EQ(pasta->GetAnimation()->GetAlpha(), alpha * CCookObject::kRestockingAlpha);
    ASSERT_TRUE(take.GetFlight());
    // It flies to the device of the order's current step.
    const TAnimationPtr flying = take.GetFlight()->GetFirstTarget();
    ASSERT_TRUE(flying);
    const THolder<CCookObject> device =
        Object(order->Rules().GetIngredient(order->Rules().GetCurrentStep()).objectName);
    ASSERT_TRUE(device && device->GetAnimation());
    EXPECT_TRUE(Played("action_itemway"));
    const size_t flights = m_game->Flights().FlyObjectCount();
    EXPECT_GE(flights, 1u);
    for (int i = 0; i < 24; ++i) {
        take.Update(20.0f);
        m_game->Flights().Update(20.0f);
    }
    EXPECT_FALSE(take.IsFinished());
    EXPECT_EQ(order->Rules().GetStepsDone(), 0);
    for (int i = 0; i < 4 && !take.IsFinished(); ++i) {
        m_game->Flights().Update(20.0f);
        take.Update(20.0f);
    }
    EXPECT_TRUE(take.IsFinished());
    EXPECT_NEAR(flying->GetTransform().x, device->GetAnimation()->GetTransform().x, 0.5f);
    EXPECT_NEAR(flying->GetTransform().y, device->GetAnimation()->GetTransform().y, 0.5f);
    EXPECT_EQ(order->Rules().GetStepsDone(), 1);
    EXPECT_TRUE(order->Rules().IsStepFlagSet(0));
}

TEST_F(FieldActionsTest, ADeviceWorksItsTimeRingsAndIsFreeAgain)
{
    // Step 1 of the carbonara: the saucepan, 4000 ms.
    const THolder<CZacaz> order = CarbonaraAtItsSaucepan();
    ASSERT_TRUE(order);
    const THolder<CCookObject> pan = Object("Devices.saucepan");
    CGetObjectAction get(m_game->ActionParts(), pan, order, 1);
    const size_t parallel = m_game->Actions().ParallelCount();
    get.Start();
    EXPECT_TRUE(get.IsFinished());
    ASSERT_EQ(m_game->Actions().ParallelCount(), parallel + 1);

    const int struck = order->GetTabsStruck();
    CWorkObjectAction work(m_game->ActionParts(), pan, order, 1);
    work.Start();
    EXPECT_FLOAT_EQ(work.GetDuration(), 4000.0f);
    EXPECT_FALSE(pan->IsUsable());
    // The device shows its working look while it works, its idle one after.
    const auto showing = [&pan](const char* part) {
        const THolder<INamedPart> named = pan->GetAnimation()->GetObjectData()->FindNamedPart(part);
        return named && pan->GetAnimation()->GetStartTime() == named->GetStartTime() &&
               pan->GetAnimation()->GetEndTime() == named->GetEndTime() - 1.0f;
    };
    EXPECT_TRUE(showing("_work"));
    EXPECT_TRUE(order->Rules().IsBusy());
    EXPECT_EQ(m_game->GetCook()->GetAnimationIndex(), CPers::kWork);
    for (int i = 0; i < 200; ++i)
        work.Update(20.0f);
    EXPECT_FALSE(work.IsFinished());
    EXPECT_FALSE(Played("bell"));
    work.Update(20.0f);
    EXPECT_TRUE(work.IsFinished());
    EXPECT_TRUE(Played("bell"));
    EXPECT_TRUE(pan->IsUsable());
    EXPECT_TRUE(showing("_idle"));
    EXPECT_FALSE(order->Rules().IsBusy());
    EXPECT_TRUE(order->Rules().IsStepFlagSet(1));
    EXPECT_EQ(order->Rules().GetStepsDone(), 2);
    // The card shows the step done: the device's group of steps is struck.
    EXPECT_EQ(order->GetTabsStruck(), struck + 1);
    EXPECT_EQ(m_game->GetCook()->GetState(), CPers::State::Idle);
}

TEST_F(FieldActionsTest, TheBusyStepsDiscHangsBesideThePortraitAndGoesWithItsPicture)
{
    const THolder<CZacaz> order = CarbonaraAtItsSaucepan();
    ASSERT_TRUE(order);
    CWorkObjectAction work(m_game->ActionParts(), Object("Devices.saucepan"), order, 1);
    work.Start();
    m_scene->Update(20.0f);
    const TAnimationPtr disc = order->GetStepIcon();
    ASSERT_TRUE(disc);
    // The saucepan's picture, several times an ingredient's, fits on the
    // disc, and the disc leaves the customer's face in sight.
    const TRect<int> box = disc->GetBoundingRect();
    EXPECT_LE(box.Width(), 44);
    EXPECT_LE(box.Height(), 44);
    const TAnimationPtr portrait = FieldParts::Content(order->GetCard(), "_pers_place");
    ASSERT_TRUE(portrait);
    const TRect<int> face = portrait->GetBoundingRect();
    EXPECT_LE(box.right, face.left + 12);
    // The step's picture stands on the disc while the device works (a
    // picture let go keeps no drawables).
    auto picture = [&] {
        const TAnimationPtr shown = FieldParts::Content(disc, "_icon_place");
        return shown && shown->IsVisible() && shown->ChildCount() > 0;
    };
    EXPECT_TRUE(picture());
    // Done: the disc fades and its picture does not stay behind.
    RunAction(work);
    Play(30);
    EXPECT_FALSE(picture());
}

TEST_F(FieldActionsTest, DiscsOfFinishedStepsDoNotPileUpOnTheCardAndItsRectangleStays)
{
    const THolder<CZacaz> order = CarbonaraAtItsSaucepan();
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->Rules().IsOpen());
    const TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> place(
        order->GetCard()->FindChildByName("_icon_fon").Get());
    ASSERT_TRUE(place);
    auto discs = [&] {
        int count = 0;
        while (place->GetSubstAnimation(count))
            ++count;
        return count;
    };
    // The saucepan's step, again and again: each run shows a disc that
    // fades when the device is done.
    TRect<int> card;
    for (int round = 0; round < 5; ++round) {
        CWorkObjectAction work(m_game->ActionParts(), Object("Devices.saucepan"), order, 1);
        work.Start();
        ASSERT_TRUE(order->GetStepIcon()) << round;
        RunAction(work);
        Play(30);
        EXPECT_FALSE(order->GetStepIcon()) << round;
        // The disc faded last stays (invisible) in its place, older ones go.
        EXPECT_EQ(discs(), 1) << round;
        // The card answers clicks over the same rectangle whatever the round.
        if (round == 0)
            card = order->GetCard()->GetBoundingRect();
        const TRect<int> now = order->GetCard()->GetBoundingRect();
        EXPECT_TRUE(now.left == card.left && now.top == card.top && now.right == card.right &&
                    now.bottom == card.bottom)
            << round;
    }
    // A disc replaced before it was hidden leaves its place at once.
    CWorkObjectAction first(m_game->ActionParts(), Object("Devices.saucepan"), order, 1);
    first.Start();
    order->Close();
    order->ShowStepIcon(false, 1);  // closed: the disc blinks and stays
    ASSERT_TRUE(order->GetStepIcon());
    order->ShowStepIcon(true, 1);
    EXPECT_EQ(discs(), 2);  // the faded one and the new one
}

TEST_F(FieldActionsTest, ADeviceStopsForAnOrderThatIsGoneAndGivesItNothing)
{
    const THolder<CZacaz> order = m_game->GetPanel().AddZacaz(Record("recepts.recepts_003"), false);
    ASSERT_TRUE(order);
    order->SetStepClaimed(0);
    order->SetStepDone(0);
    order->SetStepClaimed(1);
    const THolder<CCookObject> pan = Object("Devices.saucepan");
    CWorkObjectAction work(m_game->ActionParts(), pan, order, 1);
    work.Start();
    work.Update(20.0f);
    EXPECT_FALSE(work.IsFinished());
    // The customer leaves (lost, or the panel is emptied).
    m_game->GetPanel().RemoveZacaz(order);
    work.Update(20.0f);
    EXPECT_TRUE(work.IsFinished());
    EXPECT_TRUE(pan->IsUsable());
    EXPECT_EQ(order->Rules().GetStepsDone(), 1);
}

TEST_F(FieldActionsTest, ADeviceStepOfNoTimeEndsInItsFirstUpdate)
{
    THolder<CRecept> recept(new CRecept());
    recept->name = "recepts.test_quick";
    recept->text1 = u"Quick";
    RecipeIngredient step;
    step.objectName = "Devices.saucepan";
    step.displayName = u"Boil";
    step.workTime = 0;
    recept->ingredients.push_back(step);
    recept->price = ReceptPrice(recept->ingredients);
    RegisterRecept(recept);
    const THolder<CZacaz> order = m_game->GetPanel().AddZacaz(Record("recepts.test_quick"), false);
    ASSERT_TRUE(order);
    CWorkObjectAction work(m_game->ActionParts(), Object("Devices.saucepan"), order, 0);
    EXPECT_EQ(RunAction(work), 1);
    EXPECT_TRUE(Played("bell"));
}

// A taken ingredient flies for the time it is given, and the level hears
// of the step done in the frame after it lands, from the action and not
// from the order (the sink here marks nothing).
TEST_F(FieldActionsTest, ATakenIngredientTellsTheLevelItsStepAfterTheFlightItIsGiven)
{
    const THolder<CZacaz> order = m_game->GetPanel().AddZacaz(Record("recepts.recepts_001"), false);
    ASSERT_TRUE(order);
    const THolder<CCookObject> pasta = Object("product_other.other_012");
    struct Case {
        float flightMs;
        int frames;
    };
    for (const Case c : {Case{100.0f, 6}, Case{500.0f, 26}, Case{0.0f, 1}}) {
        ActionTimings timings;
        timings.ingredientFlightMs = c.flightMs;
        NotedOutcomes outcomes;
        int frame = 0;
        CGetObjectAction take(PartsWith(timings, outcomes, frame), pasta, order, 0);
        take.Start();
        ASSERT_TRUE(take.GetFlight()) << c.flightMs;
        while (!take.IsFinished() && frame < 100) {
            ++frame;
            m_game->Flights().Update(20.0f);
            take.Update(20.0f);
        }
        EXPECT_EQ(frame, c.frames) << c.flightMs;
        EXPECT_EQ(outcomes.steps, (std::vector<std::pair<int, int>>{{0, c.frames}})) << c.flightMs;
        EXPECT_EQ(order->Rules().GetStepsDone(), 0) << c.flightMs;
    }
}

// The serving's dish flies for the time it is given; the level hears the
// order paid as it lands and the card leaving once the pay wait is over
// (the wait's timer counts twice the frame against twice the wait, once in
// the frame of the pay). The sink here pays nothing and takes no card away.
TEST_F(FieldActionsTest, AServingTellsTheLevelOfThePayAndTheCardLeavingAfterTheGivenTimes)
{
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty() && !m_game->Flights().HasFlyObjects(); }));
    ActionTimings timings;
    timings.dishFlightMs = 100.0f;
    timings.servePayWaitMs = 200.0f;
    NotedOutcomes outcomes;
    int frame = 0;
    CShowZacazAction serve(PartsWith(timings, outcomes, frame), order);
    serve.Start();
    int flying = 0;
    while (!serve.IsFinished() && frame < 500) {
        ++frame;
        Step(20.0f);
        serve.Update(20.0f);
        if (!flying && m_game->Flights().HasFlyObjects())
            flying = frame;
        m_game->Flights().Update(20.0f);
        m_scene->Update(20.0f);
    }
    ASSERT_TRUE(serve.IsFinished());
    ASSERT_GT(flying, 0);
    EXPECT_GT(flying, 1) << "the dish waits for the plate's opening";
    ASSERT_EQ(outcomes.paid.size(), 1u);
    // The flight's 100 ms take six of its updates (it ends in the update
    // after its time is up), the pay the update after that.
    EXPECT_EQ(outcomes.paid[0] - flying, 6);
    // 20 ms in the pay's frame, 40 ms in each after it: past 400 ms ten
    // frames later.
    EXPECT_EQ(outcomes.leaves, std::vector<int>{outcomes.paid[0] + 10});
    EXPECT_EQ(frame, outcomes.paid[0] + 10);
    EXPECT_FALSE(order->IsPaid());
    EXPECT_TRUE(m_game->GetPanel().Contains(order));
}

// A working device's end is the kitchen's: the session marks the step done
// in its book in the update that passes the step's time, and tells the
// outcome sink nothing. An order that has left the book (off the panel) or
// whose card is detached ends the work at once and gets nothing.
TEST_F(FieldActionsTest, ADeviceMarksItsStepInTheLevelsBookAndAnOrderGoneGetsNothing)
{
    const THolder<CCookObject> pan = Object("Devices.saucepan");
    enum class Order { Stays, LeavesThePanel, IsDetached };
    for (const Order what : {Order::Stays, Order::LeavesThePanel, Order::IsDetached}) {
        const THolder<CZacaz> order = CarbonaraAtItsSaucepan();
        ASSERT_TRUE(order);
        NotedOutcomes outcomes;
        int frame = 0;
        const ActionTimings timings;
        CWorkObjectAction work(PartsWith(timings, outcomes, frame), pan, order, 1);
        work.Start();
        ASSERT_NE(work.GetWork(), 0);
        EXPECT_EQ(pan->GetStates().FindWork(work.GetWork())->order, order->GetId());
        if (what == Order::LeavesThePanel)
            m_game->GetPanel().RemoveZacaz(order);
        if (what == Order::IsDetached)
            order->Detach();
        int doneAt = 0;
        while (!work.IsFinished() && frame < 300) {
            ++frame;
            work.Update(20.0f);
            if (!doneAt && order->Rules().GetStepsDone() == 2)
                doneAt = frame;
        }
        const bool stays = what == Order::Stays;
        const int kase = static_cast<int>(what);
        // The saucepan's step takes 4000 ms: 200 frames reach it, the 201st
        // passes it.
        EXPECT_EQ(frame, stays ? 201 : 1) << kase;
        EXPECT_EQ(doneAt, stays ? 201 : 0) << kase;
        EXPECT_EQ(order->Rules().GetStepsDone(), stays ? 2 : 1) << kase;
        EXPECT_TRUE(outcomes.steps.empty()) << kase;
        EXPECT_TRUE(pan->IsUsable()) << kase;
        EXPECT_FALSE(pan->GetStates().FindWork(work.GetWork())) << kase;
        m_game->GetPanel().RemoveZacaz(order);
    }
}

}  // namespace
