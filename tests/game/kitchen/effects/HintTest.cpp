// The in-game hints: the table answers with the current player's flags
// (its own only while no player is current; a used-up hint is cleared in
// the player's record),
// which record a clicked device clears, which hint shows when and only once,
// the popup's state from a shown hint to its reset and the chained hint, and
// the cook's balloon steps as the idle trigger, the first click and the
// served order walk through them.
#include "game/kitchen/effects/HintPopup.h"

#include <array>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/core/ProcessWide.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/kitchen/effects/Tutorial.h"
#include "game/kitchen/field/FieldHints.h"
#include "tests/game/kitchen/effects/ScreenHintPage.h"
#include "tests/support/RecordingScene.h"
#include "tests/support/ScopedEngine.h"

namespace {

// The current player's record as far as the hints reach it.
class FakePlayer : public ICurrentPlayer {
public:
    FakePlayer() { flags.fill(true); }
    bool HasPlayer() const override { return true; }
    bool GetHintFlag(int index) const override
    {
        return index >= 0 && index < kHintCount && flags[static_cast<size_t>(index)];
    }
    void ClearHintFlag(int index) override
    {
        if (index >= 0 && index < kHintCount)
            flags[static_cast<size_t>(index)] = false;
    }

    std::array<bool, kHintCount> flags{};
};

// A hint page that only keeps what it was opened with.
class PageStub : public GF::Eng::CScreenAbstract {
public:
    void Init(const std::string& layout, GF::IScene* scene, const char* text) override
    {
        opened.push_back(layout);
        openedIn = scene;
        CScreenAbstract::Init("", scene, text);
    }
    bool Update(float) override { return true; }

    static inline std::vector<std::string> opened;
    static inline GF::IScene* openedIn = nullptr;
};

class HintTest : public RecordingEngineTest {
protected:
    HintTest()
    {
        PageStub::opened.clear();
        PageStub::openedIn = nullptr;
        InstallCurrentPlayer(&player);
        manager = GF::GetGameManager();
        manager->RegisterScreen(ScreenHintPage::kType,
                                [] { return GF::THolder<GF::IScreen>(new PageStub()); });
        table = GetHintTable();
        hints->SetHintTable(table);
    }
    ~HintTest() override
    {
        manager->DestroyAllScreens();
        manager.Reset();
        GF::ReleaseGameManager();
        table.Reset();
        InstallCurrentPlayer(nullptr);
        GF::ReleaseProcessWide();
    }
    // The page was closed (as the flow does after "escape"): it goes, its
    // end resets the popup, and the chained hint is offered.
    void ClosePage()
    {
        manager->DestroyScreen(ScreenHintPage::kType);
        GetHintPopup()->Reset();
        GetHintPopup()->Close(*table, scene);
    }
    std::vector<int> Pending() const
    {
        std::vector<int> pending;
        for (int i = 0; i < HintTable::kCount; ++i)
            if (table->IsPending(i))
                pending.push_back(i);
        return pending;
    }

    FakePlayer player;
    ScreenHintPage page;
    GF::THolder<GF::Eng::CGameManager> manager;
    GF::THolder<HintTable> table;
    GF::THolder<GF::IScene> scene{new RecordingScene()};
    // A field's hint sink with no scene.
    GF::THolder<CFieldHints> hints{new CFieldHints(GF::THolder<GF::IScene>())};
};

TEST_F(HintTest, TheTableAnswersWithTheFlagsOfThePlayerThatIsCurrent)
{
    // With a player current, the table answers with her flags (hint 0, not
    // pending in a new game, is pending for a new player).
    EXPECT_TRUE(table->IsPending(0));
    EXPECT_EQ(Pending().size(), size_t{HintTable::kCount});

    FakePlayer other;
    other.flags.fill(false);
    other.flags[5] = true;
    other.flags[17] = true;
    InstallCurrentPlayer(&other);
    EXPECT_EQ(Pending(), (std::vector<int>{5, 17}));

    // Used up: in the table and in the current record, and nothing else.
    table->UseUp(5);
    EXPECT_FALSE(other.flags[5]);
    EXPECT_EQ(Pending(), (std::vector<int>{17}));
    EXPECT_TRUE(player.flags[5]);
    table->UseUp(-1);
    table->UseUp(HintTable::kCount);
    EXPECT_EQ(Pending(), (std::vector<int>{17}));
    EXPECT_FALSE(table->IsPending(HintTable::kCount));

    // Back to the first player: her flags again.
    InstallCurrentPlayer(&player);
    EXPECT_EQ(Pending().size(), size_t{HintTable::kCount});
}

// Without a player current (none installed, or an empty players table), the
// table answers from flags of its own, a new game's at first, and uses them
// up in place; the player's flags come back with the player.
TEST_F(HintTest, WithoutAPlayerTheTableKeepsFlagsOfItsOwn)
{
    struct NoPlayer : FakePlayer {
        bool HasPlayer() const override { return false; }
    };
    NoPlayer empty;
    for (ICurrentPlayer* none : {static_cast<ICurrentPlayer*>(nullptr), static_cast<ICurrentPlayer*>(&empty)}) {
        InstallCurrentPlayer(none);
        for (HintRecord& record : table->GetRecords())
            record.guestPending = true;
        table->Find(0)->guestPending = false;
        EXPECT_EQ(Pending().size(), size_t{HintTable::kCount} - 1);
        EXPECT_FALSE(table->IsPending(0));
        table->UseUp(3);
        EXPECT_FALSE(table->IsPending(3));
        EXPECT_EQ(Pending().size(), size_t{HintTable::kCount} - 2);
    }
    // The player's own flags were never the table's to change.
    InstallCurrentPlayer(&player);
    EXPECT_EQ(Pending().size(), size_t{HintTable::kCount});
    // With the player current, using a hint up leaves the table's own flags.
    table->UseUp(7);
    EXPECT_FALSE(player.flags[7]);
    EXPECT_TRUE(table->Find(7)->guestPending);
}

TEST_F(HintTest, TheRecordsOfANewGame)
{
    const HintTable::Records records = HintTable::DefaultRecords();
    std::vector<int> screenless;
    for (int i = 0; i < HintTable::kCount; ++i) {
        const HintRecord& r = records[static_cast<size_t>(i)];
        EXPECT_EQ(r.guestPending, i != 0) << i;
        EXPECT_TRUE(r.point) << i;
        EXPECT_EQ(r.next, i == 10 ? 11 : -1) << i;
        EXPECT_EQ(r.extra, i == 13 ? 0 : -1) << i;
        EXPECT_EQ(r.device, !r.deviceName.empty()) << i;
        if (!r.screen)
            screenless.push_back(i);
    }
    EXPECT_EQ(screenless, (std::vector<int>{1, 4, 10, 11, 12, 13}));
    // Index 14 names page 16 and index 15 page 15.
    EXPECT_EQ(records[14].name, "tutorials.tutorial_16");
    EXPECT_EQ(records[15].name, "tutorials.tutorial_15");
    EXPECT_EQ(records[17].name, "tutorials.tutorial_18");
    // The closing-time lesson shows page 10 under a flag of its own, apart
    // from the cooking book's.
    EXPECT_EQ(records[Hints::kClosingTime].name, "tutorials.tutorial_10");
    EXPECT_NE(Hints::kClosingTime, Hints::kCookingBook);
    EXPECT_EQ(Hints::kClosingTime, HintTable::kCount - 1);
}

TEST_F(HintTest, AClickedDeviceClearsItsOwnHintForGood)
{
    struct Case {
        const char* name;
        int cleared;  // -1: none
    };
    const Case cases[] = {
        {"Devices.microwave", 2},
        {"Devices.saucepan", 14},
        {"Devices.griddle", 15},
        {"Devices.electric_stove", 16},
        // The kitchen's stoves carry a number.
        {"Devices.electric_stove_6", 16},
        {"Devices.electric_stove_8", 16},
        {"Devices.mixer", 17},
        // An empty name is the first record without a device.
        {"", 0},
        {"Devices.electric_stove_", -1},
        {"Devices.electric_stove_6b", -1},
        {"Devices.electric_stoves", -1},
        {"Devices.electric_stove66", -1},  // a name running on is another device
        {"Devices.micro_wave", -1},
        {"Devices.micro", -1},
        {"vegetables.vegetables_092", -1},
    };
    for (const Case& c : cases) {
        player.flags.fill(true);
            table->ClearHint(c.name);
        std::vector<int> expected;
        if (c.cleared >= 0)
            expected.push_back(c.cleared);
        std::vector<int> cleared;
        for (int i = 0; i < HintTable::kCount; ++i)
            if (!table->IsPending(i)) {
                cleared.push_back(i);
                EXPECT_FALSE(player.flags[static_cast<size_t>(i)]) << c.name;
            }
        EXPECT_EQ(cleared, expected) << c.name;
    }
    // Used before its hint came up, the microwave's hint never shows.
    player.flags.fill(true);
    table->ClearHint("Devices.microwave");
    EXPECT_FALSE(ShowHintIfPending(*table, 2, scene, {0, 0, 0, 0}));
    EXPECT_TRUE(PageStub::opened.empty());
}

TEST_F(HintTest, AHintShowsOnceAtItsTargetAndIsUsedUpAtOnce)
{
    const GF::TAnimationPtr card(new GF::CAnimationObject());
    ASSERT_TRUE(ShowHint(*table, 5, scene, card));
    const GF::THolder<HintPopup> popup = GetHintPopup();
    EXPECT_EQ(PageStub::opened, (std::vector<std::string>{"tutorials.tutorial_6"}));
    EXPECT_EQ(PageStub::openedIn, scene.Get());
    EXPECT_EQ(popup->GetCurrent(), 5);
    EXPECT_EQ(popup->GetTarget().Get(), card.Get());
    EXPECT_FALSE(popup->GetSecondTarget());
    EXPECT_FALSE(popup->GetTargetObject());
    EXPECT_EQ(popup->GetRect(), (GF::TRect<int>{0, 0, 0, 0}));
    EXPECT_TRUE(popup->GetScreenFlag());
    EXPECT_TRUE(popup->GetPointFlag());
    EXPECT_FALSE(popup->GetDeviceFlag());
    EXPECT_EQ(popup->GetNext(), -1);
    // Used up in the player's record before the page has even closed.
    EXPECT_FALSE(player.flags[5]);
    EXPECT_FALSE(table->IsPending(5));

    ClosePage();
    EXPECT_EQ(popup->GetCurrent(), -1);
    EXPECT_EQ(popup->GetLast(), 5);
    EXPECT_FALSE(popup->GetTarget());
    // Closing any hint but the chained one offers nothing.
    EXPECT_EQ(PageStub::opened.size(), 1u);

    // The same call again does nothing: the player's record says it was
    // shown.
    EXPECT_FALSE(ShowHint(*table, 5, scene, card));
    EXPECT_FALSE(ShowHint(*table, 5, scene, card));
    EXPECT_FALSE(ShowHintIfPending(*table, 5, scene, {1, 2, 3, 4}));
    EXPECT_EQ(PageStub::opened.size(), 1u);
    EXPECT_EQ(popup->GetLast(), 5);
}

TEST_F(HintTest, AHintAtARectangleHasNoTargets)
{
    const GF::TAnimationPtr old(new GF::CAnimationObject());
    ASSERT_TRUE(ShowHint(*table, 8, scene, old));
    ClosePage();
    ASSERT_TRUE(ShowHintIfPending(*table, 6, scene, {10, 20, 30, 40}));
    const GF::THolder<HintPopup> popup = GetHintPopup();
    EXPECT_FALSE(popup->GetTarget());
    EXPECT_EQ(popup->GetRect(), (GF::TRect<int>{10, 20, 30, 40}));
    EXPECT_EQ(PageStub::opened.back(), "tutorials.tutorial_7");
}

TEST_F(HintTest, AHintWithoutPageIsUsedUpAndOpensNothing)
{
    for (const int index : {1, 4, 12, 13}) {
        ASSERT_TRUE(ShowHintIfPending(*table, index, scene, {0, 0, 0, 0})) << index;
        EXPECT_FALSE(player.flags[static_cast<size_t>(index)]) << index;
        EXPECT_EQ(GetHintPopup()->GetCurrent(), index);
    }
    EXPECT_TRUE(PageStub::opened.empty());
    EXPECT_FALSE(manager->FindScreen(ScreenHintPage::kType));
}

TEST_F(HintTest, ClosingHintTenOffersHintElevenOnce)
{
    ASSERT_TRUE(ShowHintIfPending(*table, 10, scene, {0, 0, 0, 0}));
    EXPECT_EQ(GetHintPopup()->GetNext(), 11);
    GetHintPopup()->Close(*table, scene);
    EXPECT_FALSE(player.flags[11]);
    EXPECT_EQ(GetHintPopup()->GetCurrent(), 11);
    EXPECT_EQ(GetHintPopup()->GetNext(), -1);

    // Already seen, hint 11 is not offered again.
    player.flags[10] = true;
    ASSERT_TRUE(ShowHintIfPending(*table, 10, scene, {0, 0, 0, 0}));
    GetHintPopup()->Close(*table, scene);
    EXPECT_EQ(GetHintPopup()->GetCurrent(), 10);
}

TEST_F(HintTest, AHintAskedForWhileAPageIsOpenWaitsForItsNextChance)
{
    const GF::TAnimationPtr card(new GF::CAnimationObject());
    ASSERT_TRUE(ShowHint(*table, 5, scene, card));
    const GF::TAnimationPtr button(new GF::CAnimationObject());
    EXPECT_FALSE(ShowHint(*table, 8, scene, button));
    EXPECT_FALSE(ShowHintIfPending(*table, 6, scene, {1, 1, 2, 2}));
    EXPECT_FALSE(ShowHintScreen(*table, 7, scene));
    // The open page keeps its state; the others stay pending.
    const GF::THolder<HintPopup> popup = GetHintPopup();
    EXPECT_EQ(popup->GetCurrent(), 5);
    EXPECT_EQ(popup->GetTarget().Get(), card.Get());
    EXPECT_TRUE(player.flags[8] && player.flags[6] && player.flags[7]);
    EXPECT_EQ(PageStub::opened.size(), 1u);

    ClosePage();
    EXPECT_TRUE(ShowHint(*table, 8, scene, button));
    EXPECT_EQ(PageStub::opened.back(), "tutorials.tutorial_9");
}

TEST_F(HintTest, ShowingAnIndexOutsideTheTableDoesNothing)
{
    for (const int index : {-1, HintTable::kCount, 1000}) {
        EXPECT_FALSE(ShowHintScreen(*table, index, scene)) << index;
        EXPECT_FALSE(ShowHintIfPending(*table, index, scene, {0, 0, 0, 0})) << index;
    }
    EXPECT_EQ(GetHintPopup()->GetCurrent(), -1);
    EXPECT_EQ(Pending().size(), size_t{HintTable::kCount});
}

// What the restaurant field tells the hints: the lessons it completes, the
// order hint, the devices, the hints it shows and the idle trigger's step.
TEST_F(HintTest, TheFieldsEventsReachTheHintsAndTheBalloons)
{
    using FieldHints::Event;
    hints->Notify(Event::LevelLoaded, 1);
    // Idle: the first lesson (step 0), then the chat (step 6, the one at
    // which the field lights the hint button).
    EXPECT_EQ(hints->TutorialStep(), Tutorial::kStepFirstClick);
    EXPECT_FALSE(player.flags[1]);
    EXPECT_EQ(hints->TutorialStep(), Tutorial::kStepChat);
    // A ready order arms the serving lesson.
    hints->Notify(Event::ReadyToServe);
    EXPECT_EQ(hints->TutorialStep(), Tutorial::kStepServe);
    EXPECT_FALSE(player.flags[3]);

    struct Case {
        Event event;
        int arg;
        int usedUp;
    };
    for (const Case& c : {Case{Event::OrderSelected, 0, 5}, Case{Event::HintUsed, 0, 6}}) {
        hints->Notify(c.event, c.arg);
        EXPECT_FALSE(player.flags[static_cast<size_t>(c.usedUp)]) << c.usedUp;
        EXPECT_FALSE(FieldHints::IsHintPending(*table, c.usedUp));
    }
    FieldHints::ClearObjectHint(*table, "Devices.electric_stove_6");
    EXPECT_FALSE(player.flags[16]);
    // Each kind of wrong click shows its own balloon.
    using FieldHints::WrongClick;
    const struct {
        WrongClick why;
        int step;
    } wrong[] = {
        {WrongClick::NotYet, Tutorial::kStepWrongDevice},
        {WrongClick::Restocking, Tutorial::kStepRestocking},
        {WrongClick::DishDone, Tutorial::kStepDishDone},
        {WrongClick::NotNeeded, Tutorial::kStepWrongClick},
    };
    for (const auto& c : wrong) {
        hints->Notify(Event::WrongClick, static_cast<int>(c.why));
        EXPECT_EQ(hints->GetTutorial().GetShownStep(), c.step) << static_cast<int>(c.why);
    }
    // Wrong clicks and served dishes show balloons but use nothing up.
    hints->Notify(Event::WrongClick, 0);
    hints->Notify(Event::WrongClick, 1);
    hints->Notify(Event::Served);
    hints->Notify(Event::Hide);
    hints->Notify(Event::Reset);
    EXPECT_EQ(Pending(), (std::vector<int>{0, 2, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}));

    // The hint at a target (the newest order card) and one without.
    const GF::TAnimationPtr card(new GF::CAnimationObject());
    hints->ShowHint(8, card);
    EXPECT_EQ(GetHintPopup()->GetTarget().Get(), card.Get());
    ClosePage();
    hints->Update(FieldHints::kPageGapMs);
    hints->ShowHint(9, GF::TAnimationPtr());
    EXPECT_EQ(PageStub::opened, (std::vector<std::string>{"tutorials.tutorial_9", "tutorials.tutorial_10"}));
    EXPECT_FALSE(player.flags[8] || player.flags[9]);
}

// The field's pages come one at a time with play between them, and none
// opens over a dish waiting to be served; a page held back stays pending.
TEST_F(HintTest, FieldPagesKeepAGapAndWaitForAServedDish)
{
    hints->Notify(FieldHints::Event::LevelLoaded, 1);
    // A new level opens its first page at once.
    EXPECT_TRUE(hints->ShowHint(7, GF::TAnimationPtr()));
    ClosePage();
    // The next one waits for the gap's play time.
    EXPECT_FALSE(hints->ShowHint(9, GF::TAnimationPtr()));
    hints->Update(FieldHints::kPageGapMs - 100.0f);
    EXPECT_FALSE(hints->ShowHint(9, GF::TAnimationPtr()));
    EXPECT_TRUE(player.flags[9]);
    hints->Update(100.0f);
    // A dish waiting to be served holds every page back.
    hints->SetDishWaiting(true);
    EXPECT_FALSE(hints->ShowHint(9, GF::TAnimationPtr()));
    EXPECT_TRUE(player.flags[9]);
    hints->SetDishWaiting(false);
    EXPECT_TRUE(hints->ShowHint(9, GF::TAnimationPtr()));
    EXPECT_EQ(PageStub::opened, (std::vector<std::string>{"tutorials.tutorial_8", "tutorials.tutorial_10"}));
}

// --- The cook's balloon steps (no scene: the keys they would show) ---

class TutorialTest : public HintTest {
protected:
    TutorialTest() { tutorial.SetHintTable(table); }
    // The idle trigger, with the balloon it showed hidden again (the
    // player's next action).
    int Idle()
    {
        const int result = tutorial.Update();
        shown.push_back(tutorial.GetShownKey());
        tutorial.HideBalloon();
        return result;
    }

    Tutorial tutorial;
    std::vector<std::string> shown;
};

TEST_F(TutorialTest, ANewPlayerIsTaughtOnceThenTheCookChats)
{
    EXPECT_EQ(Idle(), 1);
    EXPECT_FALSE(player.flags[1]);
    EXPECT_EQ(Idle(), 2);
    EXPECT_EQ(Idle(), 2);
    EXPECT_EQ(Idle(), 2);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"tutorial_2", "lilu_phrase_3", "lilu_phrase_12", "lilu_phrase_4"}));
    // The chat neither reads nor uses up hint 2.
    EXPECT_TRUE(player.flags[2]);

    // The first click arms the serve step: taught once, then the chat.
    tutorial.ArmStep();
    EXPECT_EQ(Idle(), 3);
    EXPECT_FALSE(player.flags[3]);
    EXPECT_EQ(Idle(), 2);
    EXPECT_EQ(shown[4], "tutorial_5");
}

TEST_F(TutorialTest, CompletedStepsAreNotTaughtAndUseTheirHintUp)
{
    tutorial.CompleteStep(Tutorial::kStepFirstClick);
    tutorial.CompleteStep(Tutorial::kStepServe);
    tutorial.CompleteStep(Tutorial::kStepHintButton);
    EXPECT_FALSE(player.flags[1] || player.flags[3] || player.flags[6]);
    EXPECT_FALSE(tutorial.IsStepDue(Tutorial::kStepHintButton));
    // Other steps are not completed this way.
    tutorial.CompleteStep(Tutorial::kStepWrongClick);
    tutorial.CompleteStep(Tutorial::kStepChat);
    tutorial.CompleteStep(-1);
    tutorial.CompleteStep(8);
    EXPECT_TRUE(player.flags[12] && player.flags[2]);
    tutorial.ArmStep();
    EXPECT_EQ(Idle(), 2);
    EXPECT_EQ(shown, (std::vector<std::string>{"lilu_phrase_2"}));
}

// Left idle, the cook chats through every chat line in turn, the two that
// call for the next order and the five chat phrases, before any comes again.
TEST_F(TutorialTest, TheIdleChatGoesThroughEveryChatLine)
{
    tutorial.CompleteStep(Tutorial::kStepFirstClick);
    std::set<std::string> lines;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Idle(), 2);
        lines.insert(shown.back());
    }
    EXPECT_EQ(lines, (std::set<std::string>{"lilu_phrase_2", "lilu_phrase_3", "lilu_phrase_4", "lilu_phrase_5",
                                            "lilu_phrase_6", "lilu_phrase_11", "lilu_phrase_12"}));
}

TEST_F(TutorialTest, StepBalloonsShareTheCounterAndLeaveTheHintsAlone)
{
    tutorial.ShowStepBalloon(Tutorial::kStepWrongClick);
    EXPECT_EQ(tutorial.GetShownKey(), "lilu_phrase_8");
    EXPECT_EQ(tutorial.GetBalloonTime(), 800.0f);
    tutorial.ShowStepBalloon(Tutorial::kStepWrongClick);
    EXPECT_EQ(tutorial.GetShownKey(), "lilu_phrase_9");
    tutorial.ShowStepBalloon(Tutorial::kStepWrongDevice);
    EXPECT_EQ(tutorial.GetShownKey(), "lilu_phrase_10");
    tutorial.ShowStepBalloon(Tutorial::kStepWrongClick);
    EXPECT_EQ(tutorial.GetShownKey(), "lilu_phrase_8");
    tutorial.ShowStepBalloon(Tutorial::kStepHintButton);
    EXPECT_EQ(tutorial.GetShownKey(), "tutorial_7");
    EXPECT_EQ(tutorial.GetBalloonTime(), -1.0f);
    EXPECT_EQ(tutorial.GetCounter(), 5);
    // The answers to a click on a store away restocking and to one while
    // the served dish waits for its pay.
    tutorial.ShowStepBalloon(Tutorial::kStepRestocking);
    EXPECT_EQ(tutorial.GetShownKey(), "lilu_restocking");
    EXPECT_EQ(tutorial.GetBalloonTime(), 800.0f);
    tutorial.ShowStepBalloon(Tutorial::kStepDishDone);
    EXPECT_EQ(tutorial.GetShownKey(), "lilu_dish_done");
    EXPECT_EQ(tutorial.GetCounter(), 7);
    // Only steps 2, 4, 5, 8 and 9 are shown directly.
    for (const int step : {0, 1, 3, 6, 7, -1, 10})
        tutorial.ShowStepBalloon(step);
    EXPECT_EQ(tutorial.GetCounter(), 7);
    // A step outside the lessons is never due.
    for (const int step : {-1, static_cast<int>(Tutorial::kStepCount), Tutorial::kStepCount + 1})
        EXPECT_FALSE(tutorial.IsStepDue(step)) << step;
    EXPECT_EQ(Pending().size(), size_t{HintTable::kCount});
}

// The hint button's word after a served dish leaves hint 6 for the button's
// page: it shows once a level while that page is still to come, and never
// once the page has shown or the button has been used.
TEST_F(TutorialTest, TheHintButtonsWordLeavesItsHintForThePage)
{
    EXPECT_TRUE(tutorial.ShowReminder(Tutorial::kStepHintButton));
    EXPECT_EQ(tutorial.GetShownKey(), "tutorial_7");
    EXPECT_TRUE(player.flags[6]);
    // Once a level.
    EXPECT_FALSE(tutorial.ShowReminder(Tutorial::kStepHintButton));
    tutorial.Build();
    EXPECT_TRUE(tutorial.ShowReminder(Tutorial::kStepHintButton));
    EXPECT_TRUE(player.flags[6]);
    // The page uses the hint up; the word is not shown after it.
    EXPECT_TRUE(ShowHintIfPending(*table, 6, scene, {0, 0, 0, 0}));
    EXPECT_FALSE(player.flags[6]);
    tutorial.Build();
    EXPECT_FALSE(tutorial.ShowReminder(Tutorial::kStepHintButton));
    // Through the field's event: a served dish leaves the hint pending.
    player.flags[6] = true;
    ClosePage();
    hints->Notify(FieldHints::Event::LevelLoaded, 1);
    hints->Notify(FieldHints::Event::DishShown);
    EXPECT_TRUE(player.flags[6]);
    hints->Notify(FieldHints::Event::HintUsed);
    EXPECT_FALSE(player.flags[6]);
}

TEST_F(TutorialTest, ATimedBalloonCountsDown)
{
    tutorial.ShowStepBalloon(Tutorial::kStepWrongDevice);
    tutorial.UpdateBalloonTime(500.0f);
    EXPECT_EQ(tutorial.GetBalloonTime(), 300.0f);
    tutorial.UpdateBalloonTime(300.0f);
    EXPECT_EQ(tutorial.GetBalloonTime(), -1.0f);
    // A balloon without a time stays.
    tutorial.ShowStepBalloon(Tutorial::kStepHintButton);
    tutorial.UpdateBalloonTime(100000.0f);
    EXPECT_EQ(tutorial.GetBalloonTime(), -1.0f);
}

TEST(TutorialLines, ABreakCountsOnlyInsideTheText)
{
    struct Case {
        std::u16string text;
        int lines;
    };
    const Case cases[] = {
        {u"", 1},
        {u"\\n", 1},
        {u"ab", 1},
        {u"one line", 1},
        {u"one\\ntwo", 2},
        {u"one\\ntwo\\nthree", 3},
        {u"a\\nb\\nc\\nd\\ne", 3},
        // At the very start or within the last two characters: no break.
        {u"\\nline", 1},
        {u"line\\n", 1},
        {u"lin\\nx", 2},
        {u"line\\nx", 2},
        {u"li\\nxy", 2},
        // The second break must lie inside too.
        {u"one\\ntwo\\n", 2},
        // A break at the start hides the one after it.
        {u"\\none\\ntwo", 1},
        {u"x\\n\\ny", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tutorial::CountLines(c.text), c.lines) << std::string(c.text.begin(), c.text.end());
}

}  // namespace
