// The control state machine, buttons and check boxes: event order of press,
// release and click, presses dragged in from outside, releases outside,
// rectangle edges, visibility and enabling, item look-up and looks.
#include <gtest/gtest.h>

#include "framework/ui/BaseControlStates.h"
#include "framework/ui/Button.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/Entry.h"
#include "framework/ui/ScreenAbstract.h"
#include "tests/ui/controls/ControlFakes.h"

namespace {

using namespace GF;
using namespace GF::Eng;
using namespace uifakes;

// Writes every event of a control to a log.
class EventLog {
public:
    // Adds one delegate for each of the six control events. Each handler appends a short string,
    // so a test can check the exact order of events through Take. The delegates hold `this`, so
    // the log has to stay alive while the control can still fire.
    void Watch(CBaseControl& control)
    {
        control.GetOverDelegates().Add(CreateDelegate(this, &EventLog::Over));
        control.GetLeaveDelegates().Add(CreateDelegate(this, &EventLog::Leave));
        control.GetDownDelegates().Add(CreateDelegate(this, &EventLog::Down));
        control.GetUpDelegates().Add(CreateDelegate(this, &EventLog::Up));
        control.GetClickDelegates().Add(CreateDelegate(this, &EventLog::Click));
        control.GetEnabledDelegates().Add(CreateDelegate(this, &EventLog::Enabled));
    }
    void Over(THolder<CBaseControl>) { log.push_back("over"); }
    void Leave(THolder<CBaseControl>) { log.push_back("leave"); }
    // Down, Up and Click write "x,y b", the point and the button value the control passes. In
    // these tests a press gives "down 20,20 1" and its release gives "up 20,20 0" and "click 20,20
    // 0".
    void Down(THolder<CBaseControl>, const TPoint<int>& p, int b) { log.push_back("down " + Where(p, b)); }
    void Up(THolder<CBaseControl>, const TPoint<int>& p, int b) { log.push_back("up " + Where(p, b)); }
    void Click(THolder<CBaseControl>, const TPoint<int>& p, int b) { log.push_back("click " + Where(p, b)); }
    void Enabled(THolder<CBaseControl> c) { log.push_back(std::string("enabled ") + (c->IsEnabled() ? "1" : "0")); }
    static std::string Where(const TPoint<int>& p, int b)
    {
        return std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(b);
    }
    // Returns the events so far and empties the log, so each check sees only what happened since
    // the previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

class ControlStateTest : public ControlTest {
protected:
    // The item goes into the layout before AddLayout installs the root. The text entry "item_ok"
    // is added before Init and CreateButton, and the first test shows the button named "ok"
    // showing it as "OK".
    ControlStateTest()
    {
        item = layout.AddItem("ok", {10, 10, 50, 30});
        AddLayout("screen", layout.root);
        AddTexts({{"item_ok", u"OK"}});
        screen = THolder<CScreenAbstract>(new CScreenAbstract());
        screen->Init("test.screen", new RecordingScene(), nullptr);
        button = screen->CreateButton("ok");
        events.Watch(*button);
    }
    // Steps only the button. It reads the mouse position and buttons that MoveMouse and SetLeft
    // set, without running a game manager frame.
    void Step(float dt = 16.0f) { button->Update(dt); }

    Layout layout;
    THolder<FakeAnim> item;
    THolder<CScreenAbstract> screen;
    THolder<CButtonControl> button;
    EventLog events;
};

using Log = std::vector<std::string>;

TEST_F(ControlStateTest, ButtonFindsItsItemTextAndRectangle)
{
    EXPECT_EQ(button->GetRect(), (TRect<int>{10, 10, 50, 30}));
    EXPECT_EQ(std::u16string(button->GetText()), u"OK");
    // The button is in StateInit with the "_up" look before its first update.
    EXPECT_EQ(button->GetStateId(), StateInit);
    EXPECT_EQ(item->Last(), "_up");
    EXPECT_EQ(screen->FindControl("ok").Get(), static_cast<CBaseControl*>(button.Get()));
    // The look-up is case-sensitive: "Ok" finds nothing.
    EXPECT_FALSE(screen->FindControl("Ok"));
}

TEST_F(ControlStateTest, ClickFiresDownThenUpClickLeaveAndOverAgainAfterTheDelay)
{
    MoveMouse(20, 20);
    Step();
    EXPECT_EQ(events.Take(), Log{"over"});
    SetLeft(true);
    Step();
    EXPECT_EQ(events.Take(), Log{"down 20,20 1"});
    EXPECT_EQ(button->GetStateId(), StateDown);
    Step();  // held: nothing more
    EXPECT_TRUE(events.Take().empty());
    SetLeft(false);
    Step();
    EXPECT_EQ(events.Take(), (Log{"up 20,20 0", "click 20,20 0", "leave"}));
    EXPECT_EQ(button->GetStateId(), StateOut);
    Step(30.0f);  // 20 ms of the 50 ms delay left
    EXPECT_TRUE(events.Take().empty());
    Step(20.0f);  // runs out in this update: over again
    EXPECT_EQ(events.Take(), Log{"over"});
    // The first two "_up" looks are played before any update. After that, each event plays one
    // look, ending with "_over" once the delay has run out.
    EXPECT_EQ(item->played, (Log{"_up", "_up", "_over", "_down", "_up", "_leave", "_over"}));
}

// A press and its release that reach the program within one frame (a
// touchpad tap, a quick click in a slow frame) are a click: the frame
// callback shows the button the press in that frame and the release in the
// next. The same pair a frame apart clicks alike.
TEST_F(ControlStateTest, APressReleasedWithinOneFrameIsAClick)
{
    // Here input goes through the engine's event queue and FrameFunc, not through SetLeft. The
    // input state is reset at both ends of the test.
    FillKeyMap();
    ResetInputState();
    MoveMouse(20, 20);
    Step();
    EXPECT_EQ(events.Take(), Log{"over"});
    // In the one-frame case, the press and the release are both queued before the first FrameFunc.
    // The two FrameFunc and Step pairs still give down first, then up, click and leave.
    // Step(50.0f) uses the whole 50 ms delay, so "over" follows.
    for (const bool oneFrame : {true, false}) {
        SCOPED_TRACE(oneFrame ? "one frame" : "two frames");
        engine.PushMouseButton(0x01, true, 20.0f, 20.0f);
        if (!oneFrame) {
            FrameFunc();
            Step();
        }
        engine.PushMouseButton(0x01, false, 20.0f, 20.0f);
        FrameFunc();
        Step();
        FrameFunc();
        Step();
        EXPECT_EQ(events.Take(), (Log{"down 20,20 1", "up 20,20 0", "click 20,20 0", "leave"}));
        Step(50.0f);
        EXPECT_EQ(events.Take(), Log{"over"});
    }
    ResetInputState();
}

// A tap on a button the pointer was not over (a touch screen, a quick
// click just after the pointer moved): the move and the press reach the
// program in the same frame. The press counts, whether its release comes in
// that frame too or in the next.
TEST_F(ControlStateTest, APressInTheFrameThePointerArrivesIsAClick)
{
    FillKeyMap();
    ResetInputState();
    for (const bool releaseInTheSameFrame : {true, false}) {
        SCOPED_TRACE(releaseInTheSameFrame ? "released in the same frame" : "released in the next frame");
        // The pointer first moves away to (100, 100). Step(50.0f) lets any pending delay run out,
        // so the button starts each pass off the pointer.
        engine.PushEvent(EngineInputEvent{INPUT_MOUSEMOVE, 0, 0, 0, 0, 100.0f, 100.0f});
        FrameFunc();
        Step(50.0f);
        Step();
        events.Take();
        // Not over the button (waiting for the pointer, or out).
        ASSERT_TRUE(button->GetStateId() == StateInit || button->GetStateId() == StateOut);
        // The move onto the button and the press are queued for the same frame. The expected log
        // therefore starts with "over" and then "down".
        engine.PushEvent(EngineInputEvent{INPUT_MOUSEMOVE, 0, 0, 0, 0, 20.0f, 20.0f});
        engine.PushMouseButton(0x01, true, 20.0f, 20.0f);
        if (releaseInTheSameFrame)
            engine.PushMouseButton(0x01, false, 20.0f, 20.0f);
        FrameFunc();
        Step();
        if (!releaseInTheSameFrame)
            engine.PushMouseButton(0x01, false, 20.0f, 20.0f);
        FrameFunc();
        Step();
        EXPECT_EQ(events.Take(), (Log{"over", "down 20,20 1", "up 20,20 0", "click 20,20 0", "leave"}));
    }
    ResetInputState();
}

// A press that begins outside and is dragged in gives only "over". Its release gives nothing. Only
// a fresh press inside gives "down".
TEST_F(ControlStateTest, PressDraggedInFromOutsideDoesNotCountUntilReleased)
{
    SetLeft(true);
    Step();
    MoveMouse(20, 20);
    Step();
    Step();
    EXPECT_EQ(events.Take(), Log{"over"});
    SetLeft(false);
    Step();
    EXPECT_TRUE(events.Take().empty());
    SetLeft(true);
    Step();
    EXPECT_EQ(events.Take(), Log{"down 20,20 1"});
}

TEST_F(ControlStateTest, ReleaseOutsideAfterPressFiresOnlyLeave)
{
    MoveMouse(20, 20);
    Step();
    SetLeft(true);
    Step();
    events.Take();
    // x = 60 is past the right edge at 50. Releasing there gives "leave" with no "up" or "click".
    MoveMouse(60, 20);
    Step();
    SetLeft(false);
    Step();
    EXPECT_EQ(events.Take(), Log{"leave"});
    EXPECT_EQ(button->GetStateId(), StateOut);
}

TEST_F(ControlStateTest, RectangleEdgesAreInside)
{
    // For the rectangle {10, 10, 50, 30}, both edges count as inside: x 10 to 50 and y 10 to 30
    // hit, while 9, 51 and 31 miss.
    const struct {
        int x, y;
        bool inside;
    } points[] = {{10, 10, true}, {50, 30, true}, {50, 10, true}, {10, 30, true},
                  {51, 20, false}, {20, 31, false}, {9, 20, false}, {20, 9, false}};
    for (const auto& p : points) {
        MoveMouse(p.x, p.y);
        EXPECT_EQ(button->IsMouseInside(), p.inside) << p.x << "," << p.y;
    }
}

TEST_F(ControlStateTest, InvisibleControlFiresNothingAndKeepsItsState)
{
    // Hiding the button hides its item's children. While hidden, updates fire nothing and the
    // state stays StateInit.
    button->SetVisible(false);
    EXPECT_FALSE(item->childrenVisible);
    MoveMouse(20, 20);
    Step();
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(button->GetStateId(), StateInit);
    button->SetVisible(true);
    EXPECT_TRUE(item->childrenVisible);
    Step();
    EXPECT_EQ(events.Take(), Log{"over"});
}

TEST_F(ControlStateTest, EnablingChangesLookAndStateOnlyOnChange)
{
    MoveMouse(20, 20);
    Step();
    events.Take();
    // Setting the value the button already has fires no "enabled" event and keeps StateOver.
    button->SetEnabled(true);  // same value: nothing
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(button->GetStateId(), StateOver);

    button->SetEnabled(false);
    EXPECT_EQ(events.Take(), Log{"enabled 0"});
    EXPECT_FALSE(button->IsOver());
    EXPECT_EQ(item->Last(), "_disabled");
    EXPECT_EQ(button->GetStateId(), StateDisabled);
    // While disabled, a press and its release fire nothing.
    SetLeft(true);
    Step();
    SetLeft(false);
    Step();
    EXPECT_TRUE(events.Take().empty());

    // Enabling again restores "_up" and StateInit. Because the mouse is still inside, the next
    // step fires "over".
    button->SetEnabled(true);
    EXPECT_EQ(item->Last(), "_up");
    EXPECT_EQ(button->GetStateId(), StateInit);
    EXPECT_EQ(events.Take(), Log{"enabled 1"});
    Step();
    EXPECT_EQ(events.Take(), Log{"over"});
}

// The log's click delegate was added in the fixture before the disabler's, so "click" is logged
// before "enabled 0". The "leave" that follows a click elsewhere does not appear, and the state
// stays StateDisabled.
TEST_F(ControlStateTest, ClickHandlerThatDisablesTheControlLeavesItDisabled)
{
    struct Disabler {
        void OnClick(THolder<CBaseControl> c, const TPoint<int>&, int) { c->SetEnabled(false); }
    } disabler;
    button->GetClickDelegates().Add(CreateDelegate(&disabler, &Disabler::OnClick));
    MoveMouse(20, 20);
    Step();
    SetLeft(true);
    Step();
    SetLeft(false);
    Step();
    EXPECT_EQ(button->GetStateId(), StateDisabled);
    EXPECT_EQ(events.Take(), (Log{"over", "down 20,20 1", "up 20,20 0", "click 20,20 0", "enabled 0"}));
}

// Disabling inside the down handler stops the rest of the sequence: the release gives no "up" or
// "click", and the state stays StateDisabled.
TEST_F(ControlStateTest, DownHandlerThatDisablesTheControlGetsNoClick)
{
    struct Disabler {
        void OnDown(THolder<CBaseControl> c, const TPoint<int>&, int) { c->SetEnabled(false); }
    } disabler;
    button->GetDownDelegates().Add(CreateDelegate(&disabler, &Disabler::OnDown));
    MoveMouse(20, 20);
    Step();
    SetLeft(true);
    Step();
    EXPECT_EQ(button->GetStateId(), StateDisabled);
    SetLeft(false);
    Step();
    Step();
    EXPECT_EQ(button->GetStateId(), StateDisabled);
    EXPECT_EQ(events.Take(), (Log{"over", "down 20,20 1", "enabled 0"}));
}

TEST_F(ControlStateTest, ButtonUnderTheFirstSubLayoutAndButtonRect)
{
    // The root's first child holds a sub-layout with the item; the item's
    // "_button_rect" narrows the hit rectangle.
    Layout sub;
    THolder<FakeAnim> inner = sub.AddItem("deep", {0, 0, 100, 100});
    THolder<FakeSlot> hit = Layout::AddChild(inner, "_button_rect", {});
    hit->rect = {40, 40, 60, 60};
    Layout outer;
    // The outer root's "_frame" child holds the sub-layout's root. CreateButton still finds "deep"
    // there.
    Layout::AddChild(outer.root, "_frame", THolder<IAnimation>(sub.root));
    AddLayout("outer", outer.root);
    THolder<CScreenAbstract> other(new CScreenAbstract());
    other->Init("test.outer", new RecordingScene(), nullptr);
    THolder<CButtonControl> deep = other->CreateButton("deep");
    EXPECT_EQ(deep->GetRect(), (TRect<int>{40, 40, 60, 60}));
    EXPECT_EQ(inner->Last(), "_up");
    // No text-table key: an empty text.
    ASSERT_NE(deep->GetText(), nullptr);
    EXPECT_EQ(std::u16string(deep->GetText()), u"");
    // UpdateRect reads "_button_rect" again, so the hit rectangle follows the change.
    hit->rect = {45, 45, 55, 55};
    deep->UpdateRect();
    EXPECT_EQ(deep->GetRect(), (TRect<int>{45, 45, 55, 55}));
    other->Destroy();
}

TEST_F(ControlStateTest, ButtonWithoutItemKeepsAnEmptyRectangle)
{
    THolder<CButtonControl> lost = screen->CreateButton("missing");
    EXPECT_EQ(lost->GetRect(), (TRect<int>{0, 0, 0, 0}));
    // With no item, the text is null. Compare the empty text of a found item that has no
    // text-table key.
    EXPECT_EQ(lost->GetText(), nullptr);
    // The rectangle {0, 0, 0, 0} still contains (0, 0) because edges are inside, so the button
    // ends up over.
    MoveMouse(0, 0);
    lost->Update(16.0f);
    EXPECT_TRUE(lost->IsOver());
}

class CheckBoxTest : public ControlStateTest {
protected:
    CheckBoxTest()
    {
        // The "music" item is added to the root that the base constructor already installed. Each
        // test creates its check box only after this.
        boxItem = layout.AddItem("music", {100, 100, 120, 120});
    }
public:
    // Public so the test body can take its address as &CheckBoxTest::OnCheck.
    void OnCheck(THolder<CBaseControl>) { ++checks; }

protected:
    THolder<FakeAnim> boxItem;
    int checks = 0;
};

TEST_F(CheckBoxTest, LooksFollowCheckedHoverAndEnabled)
{
    THolder<CCheckBoxControl> box = screen->CreateCheckBox("music", true);
    box->GetCheckDelegates().Add(CreateDelegate(this, &CheckBoxTest::OnCheck));
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(boxItem->Last(), "_up");  // a wanted checked box keeps "_up"

    MoveMouse(110, 110);
    box->Update(16.0f);
    EXPECT_EQ(boxItem->Last(), "_over_checked");
    SetLeft(true);
    box->Update(16.0f);
    // Pressing a check box keeps the hover look. Only the release toggles it, firing the check
    // delegate once.
    EXPECT_EQ(boxItem->Last(), "_over_checked");  // no "_down" look
    SetLeft(false);
    box->Update(16.0f);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(checks, 1);
    // "_up", then the toggled look while still over, then the leave.
    const std::vector<std::string> tail(boxItem->played.end() - 3, boxItem->played.end());
    EXPECT_EQ(tail, (Log{"_up", "_over_unchecked", "_unchecked"}));

    // Disabled, the look combines "_disabled" with the current check state. Presses and releases
    // no longer toggle it, so checks stays at 1.
    box->SetEnabled(false);
    EXPECT_EQ(boxItem->Last(), "_disabled_unchecked");
    box->Update(100.0f);
    SetLeft(true);
    box->Update(16.0f);
    SetLeft(false);
    box->Update(16.0f);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(checks, 1);
}

TEST_F(CheckBoxTest, FactoryAppliesAnUncheckedStateOnce)
{
    // Created unchecked, the box plays "_unchecked" once, and LookName reports the same look.
    THolder<CCheckBoxControl> box = screen->CreateCheckBox("music", false);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(boxItem->Last(), "_unchecked");
    EXPECT_EQ(box->LookName(), "_unchecked");
}

}  // namespace
