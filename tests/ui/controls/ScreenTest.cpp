// The screen base and the menu screen base: phases, key bindings (deferred
// to idle, two on one key, hide on close), confirmation through the confirm
// screen, bound buttons with hints, destruction.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/Button.h"
#include "framework/ui/ConfirmScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "tests/ui/controls/ControlFakes.h"

namespace {

using namespace GF;
using namespace GF::Eng;
using namespace uifakes;

constexpr int kEsc = CKeyset::KEY_ESCAPE;
constexpr int kRet = CKeyset::KEY_RETURN;
constexpr int kSpace = CKeyset::KEY_SPACE;

// Each test gets one layout registered as "s" with a single item "start", plus a screen
// initialised on "test.s" with a recording scene; members are destroyed in reverse order, so the
// screen goes before the scene it was given and the layout it reads.
class ScreenTest : public ControlTest {
protected:
    ScreenTest()
    {
        // The item's rectangle is what a button named "start" takes, but only once idle begins, as
        // the first test shows by changing it during showing.
        item = layout.AddItem("start", {10, 10, 50, 30});
        AddLayout("s", layout.root);
        screen = THolder<CScreenAbstract>(new CScreenAbstract());
        scene = THolder<RecordingScene>(new RecordingScene());
        // The third argument is left null here; the confirm screens below pass their question key
        // in this place.
        screen->Init("test.s", scene.Get(), nullptr);
    }
    // Activates and brings the screen to its idle phase.
    void ToIdle()
    {
        screen->Activate();
        layout.root->finished = true;
        ASSERT_TRUE(screen->Update(16.0f));
        ASSERT_TRUE(screen->IsIdle());
    }

    Layout layout;
    THolder<FakeAnim> item;
    THolder<RecordingScene> scene;
    THolder<CScreenAbstract> screen;
};

// Traced: Activate plays "_show" once, and Update stays in showing while it runs and updates the
// scene; once it finishes, "_idle" starts with repeat count 0, buttons read their rectangles, and
// a hiding binding sets the result at once while Update returns true until "_hide" finishes.
TEST_F(ScreenTest, PhasesPlayTheirPartsAndTheResultComesAfterHiding)
{
    THolder<CButtonControl> start = screen->CreateButton("start");
    // The root is already centred before Activate, so the placement happens at CreateButton or
    // Init, not at showing.
    EXPECT_EQ(layout.root->transform.x, 320.0f);  // centre of the virtual screen
    screen->Activate();
    EXPECT_EQ(layout.root->Last(), "_show");
    EXPECT_EQ(layout.root->repeats.back(), 1);
    EXPECT_TRUE(screen->Update(16.0f));
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_EQ(scene->updates, 1);

    layout.root->finished = true;
    // Changed while the screen is still showing, so the check below can tell a rectangle read at
    // idle from one read at CreateButton.
    item->rect = {0, 0, 5, 5};
    EXPECT_TRUE(screen->Update(16.0f));
    EXPECT_EQ(layout.root->Last(), "_idle");
    EXPECT_EQ(layout.root->repeats.back(), 0);
    EXPECT_EQ(start->GetRect(), (TRect<int>{0, 0, 5, 5}));  // rectangles taken at idle

    screen->AddBinding(kEsc, "back", false, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    Press(kEsc);
    EXPECT_TRUE(screen->Update(16.0f));
    EXPECT_TRUE(screen->IsHiding());
    EXPECT_EQ(layout.root->Last(), "_hide");
    EXPECT_EQ(screen->GetResult(), "back");
    EXPECT_TRUE(screen->Update(16.0f));  // "_hide" still running
    layout.root->finished = true;
    // False from Update means the screen has ended; the result set when hiding began is still
    // there afterwards.
    EXPECT_FALSE(screen->Update(16.0f));
    EXPECT_EQ(screen->GetResult(), "back");
    // The binding consumes the key, so nothing else sees Escape as still pressed.
    EXPECT_EQ(keyset->GetState(kEsc), 0);
}

// Without HideOnClose no "_hide" is played: the same Update that sees the key returns false and
// "_idle" stays the last part, while the acting binding's flags are read back through the screen's
// getters.
TEST_F(ScreenTest, IdleBindingWithoutHideOnCloseEndsAtOnce)
{
    ToIdle();
    screen->AddBinding(kEsc, "now", false, CScreenAbstract::BindIdle | CScreenAbstract::ShowOnActivate);
    Press(kEsc);
    EXPECT_FALSE(screen->Update(16.0f));
    EXPECT_EQ(screen->GetResult(), "now");
    EXPECT_EQ(layout.root->Last(), "_idle");
    EXPECT_TRUE(screen->GetShowOnActivate());
    EXPECT_FALSE(screen->GetHideOnClose());
}

// Space has a showing binding that defers and an idle one; the deferred press is consumed during
// showing, pressed again when idle begins, and only then acts through "go", so "skip" never
// becomes the result.
TEST_F(ScreenTest, DeferredPressDuringShowingActsWhenIdleBegins)
{
    screen->AddBinding(kSpace, "skip", false, CScreenAbstract::BindShowing | CScreenAbstract::DeferUntilIdle);
    screen->AddBinding(kSpace, "go", false, CScreenAbstract::BindIdle);
    screen->Activate();
    Press(kSpace);
    EXPECT_TRUE(screen->Update(16.0f));  // remembered, not acted on
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_EQ(keyset->GetState(kSpace), 0);
    layout.root->finished = true;
    EXPECT_TRUE(screen->Update(16.0f));  // idle begins and presses the key again
    EXPECT_EQ(keyset->GetState(kSpace), 1);
    EXPECT_FALSE(screen->Update(16.0f));  // the idle binding acts (no hiding)
    EXPECT_EQ(screen->GetResult(), "go");
}

// An idle-only binding does not consume a press made during showing: the key stays down (state 1)
// into idle, where it acts on the Update after idle begins.
TEST_F(ScreenTest, IdleOnlyPressDuringShowingIsKeptForIdle)
{
    screen->AddBinding(kEsc, "back", false, CScreenAbstract::BindIdle);
    screen->Activate();
    Press(kEsc);
    EXPECT_TRUE(screen->Update(16.0f));
    EXPECT_EQ(keyset->GetState(kEsc), 1);
    layout.root->finished = true;
    EXPECT_TRUE(screen->Update(16.0f));  // enters idle
    EXPECT_FALSE(screen->Update(16.0f));
    EXPECT_EQ(screen->GetResult(), "back");
}

// A showing binding ends the screen without any hiding, and its result goes straight to the
// result, leaving the pending result empty.
TEST_F(ScreenTest, ShowingBindingEndsTheScreenWithItsResult)
{
    screen->AddBinding(kEsc, "early", false, CScreenAbstract::BindShowing);
    screen->Activate();
    Press(kEsc);
    EXPECT_FALSE(screen->Update(16.0f));
    EXPECT_EQ(screen->GetResult(), "early");
    EXPECT_EQ(screen->GetPendingResult(), "");
}

// With two bindings on one key, the one added first acts and consumes the key, so the second never
// sees it.
TEST_F(ScreenTest, TwoBindingsOfOneKeyOnlyTheFirstActs)
{
    ToIdle();
    screen->AddBinding(kRet, "first", false, CScreenAbstract::BindIdle);
    screen->AddBinding(kRet, "second", false, CScreenAbstract::BindIdle);
    Press(kRet);
    EXPECT_FALSE(screen->Update(16.0f));
    EXPECT_EQ(screen->GetResult(), "first");
    EXPECT_EQ(keyset->GetState(kRet), 0);
}

TEST_F(ScreenTest, RemoveBindingsKeepsTheOthersInOrder)
{
    // The raw flag value 2 is only a placeholder here; the test looks at which bindings remain,
    // not at what they do.
    screen->AddBinding(kRet, "a", false, 2);
    screen->AddBinding(kEsc, "b", false, 2);
    screen->AddBinding(kRet, "c", false, 2);
    screen->AddBinding(kSpace, "d", false, 2);
    // A key no binding uses removes nothing: all four stay.
    screen->RemoveBindings(kSpace + 1);
    EXPECT_EQ(screen->GetBindings().size(), 4u);
    // Both Return bindings go ("a" and "c"), and the survivors keep their insertion order, "b"
    // then "d".
    screen->RemoveBindings(kRet);
    ASSERT_EQ(screen->GetBindings().size(), 2u);
    EXPECT_EQ(screen->GetBindings()[0].result, "b");
    EXPECT_EQ(screen->GetBindings()[1].result, "d");
}

// With no layout there is no root, so showing passes on the first Update without running its
// Escape binding (the key stays down), and the hiding phase started by Return ends on the Update
// after it.
TEST_F(ScreenTest, ScreenWithoutLayoutPassesItsPhasesAtOnce)
{
    THolder<CScreenAbstract> bare(new CScreenAbstract());
    bare->Init("test.none", new RecordingScene(), nullptr);
    EXPECT_FALSE(bare->GetRootObject());
    bare->AddBinding(kEsc, "show", false, CScreenAbstract::BindShowing);
    bare->AddBinding(kRet, "idle", false, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    bare->Activate();
    Press(kEsc);
    // Showing and the start of idle both happen within this one Update.
    EXPECT_TRUE(bare->Update(16.0f));  // showing passes without running its bindings
    EXPECT_TRUE(bare->IsIdle());
    EXPECT_EQ(keyset->GetState(kEsc), 1);
    Press(kRet);
    EXPECT_TRUE(bare->Update(16.0f));
    EXPECT_FALSE(bare->Update(16.0f));
    EXPECT_EQ(bare->GetResult(), "idle");
    bare->Destroy();
}

// Cases are (given, keep, emptied): only a given scene that is kept is left alone, with the root
// disposed; in the other three the root is released instead, a given scene is reset once, and the
// screen's own scene releases the extra animation.
TEST_F(ScreenTest, DestroyDetachesControlsAndEmptiesOrKeepsTheScene)
{
    // A scene given to the screen and kept is left to the screens sharing it:
    // the root alone is disposed. Any other scene is emptied, the screen's
    // own scene even when it is flagged kept (as the game manager flags every
    // screen it shows), since nothing else would empty it and its animations
    // and the scene hold each other.
    struct Case {
        bool given;
        bool keep;
        bool emptied;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, true},
                         Case{false, true, true}}) {
        // Each bool becomes "0" or "1", so the trace reads for example "11" for a given, kept
        // scene.
        SCOPED_TRACE(std::to_string(c.given) + std::to_string(c.keep));
        Layout l;
        THolder<FakeAnim> it = l.AddItem("b", {0, 0, 1, 1});
        AddLayout("d", l.root);
        THolder<RecordingScene> sc(c.given ? new RecordingScene() : nullptr);
        THolder<CScreenAbstract> s(new CScreenAbstract());
        s->Init("test.d", sc.Get(), nullptr);
        const THolder<FakeAnim> other = MakeAnim();
        // An animation registered in the scene but owned by no layout: its released count is how
        // emptying of the screen's own scene is seen.
        s->GetScene()->RegisterAnimation(TAnimationPtr(other.Get()));
        // A button gives Destroy a control to detach; its item's disposed count is checked in
        // every case.
        s->CreateButton("b");
        s->SetKeepScene(c.keep);
        s->Destroy();
        EXPECT_EQ(it->disposed, 1);
        EXPECT_EQ(l.root->disposed, c.emptied ? 0 : 1);
        EXPECT_EQ(l.root->released, c.emptied ? 1 : 0);
        if (c.given)
            EXPECT_EQ(sc->resets, c.emptied ? 1 : 0);
        else
            EXPECT_EQ(other->released, 1);
        EXPECT_FALSE(s->GetRootObject());
        s->Destroy();  // a second time does nothing more
        if (c.given)
            EXPECT_EQ(sc->resets, c.emptied ? 1 : 0);
        else
            EXPECT_EQ(other->released, 1);
    }
}

// A layout object that is also a text sprite, as a title's element is.
class TextAnim : public FakeAnim, public ITextSprite {
public:
    // Answers the text-sprite interface with itself and leaves every other id to FakeAnim, so a
    // screen looking for a text sprite by query finds this object.
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_TEXT_SPRITE)
            return ProvideInterface<ITextSprite>(this, out);
        return FakeAnim::QueryInterface(id, out);
    }
    const std::u16string& GetText() override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    // A null pointer is taken as empty text.
    void SetText(const char16_t* t) override { text = t != nullptr ? t : u""; }
    void SetNumber(int32_t) override {}
    uint32_t GetColor() override { return 0; }
    void SetColor(uint32_t) override {}
    THolder<ITextDescrition> GetTextDescription() override { return {}; }
    THolder<IFont> GetFont() override { return {}; }

    std::u16string text;
};

// A hiding binding can end the screen while "_hide" is still running; Update returns false at once
// and the key is consumed.
TEST_F(ScreenTest, HidingBindingEndsTheScreenBeforeItsHidingPartEnds)
{
    ToIdle();
    screen->AddBinding(kEsc, "back", false, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    screen->AddBinding(kSpace, "skip", false, CScreenAbstract::BindHiding);
    Press(kEsc);
    EXPECT_TRUE(screen->Update(16.0f));
    ASSERT_TRUE(screen->IsHiding());
    EXPECT_TRUE(screen->Update(16.0f));  // "_hide" runs, nothing pressed
    Press(kSpace);
    EXPECT_FALSE(screen->Update(16.0f));
    EXPECT_EQ(screen->GetResult(), "skip");
    EXPECT_EQ(keyset->GetState(kSpace), 0);
}

TEST_F(ScreenTest, SetTitleFillsTheFramesTitlePartAndItsTextSprite)
{
    // The title sits two levels down: the outer root's "_frame" part is the frame layout, whose
    // "_title" part is the text sprite.
    Layout frame;
    THolder<TextAnim> title(new TextAnim());
    Layout::AddChild(frame.root, "_title", THolder<IAnimation>(title));
    Layout outer;
    Layout::AddChild(outer.root, "_frame", THolder<IAnimation>(frame.root));
    AddLayout("titled", outer.root);
    AddTexts({{"title_x", u"Who is cooking?"}});
    THolder<CScreenAbstract> s(new CScreenAbstract());
    s->Init("test.titled", new RecordingScene(), nullptr);
    // The key is looked up in the texts and written both to the frame's "_title" part and to the
    // sprite itself.
    s->SetTitle("title_x");
    EXPECT_EQ(frame.root->texts["_title"], u"Who is cooking?");
    EXPECT_EQ(title->text, u"Who is cooking?");
    // A key with no text clears both places to empty rather than keeping the earlier title.
    s->SetTitle("title_missing");
    EXPECT_EQ(frame.root->texts["_title"], u"");
    EXPECT_EQ(title->text, u"");
    s->Destroy();
}

// Screens run by the game manager, with the confirm screen registered.
class ConfirmFlowTest : public ControlTest {
protected:
    // Registers the confirm screen's factory and module data "main_menu.confirm_screen" with its
    // "yes" and "no" items, adds the question and hint texts, then shows a menu screen on
    // "test.own" and runs one frame to reach idle.
    ConfirmFlowTest()
    {
        manager->RegisterScreen("confirm_screen", CreateConfirmMenuScreen);
        // Set so both screens move through their phases by Frame calls alone, with no test marking
        // parts finished.
        confirmLayout.root->autoFinish = true;
        yes = confirmLayout.AddItem("yes", {100, 100, 150, 120});
        no = confirmLayout.AddItem("no", {200, 100, 250, 120});
        THolder<FakeLayoutData> data(new FakeLayoutData());
        data->roots.push_back(THolder<CAnimationObject>(confirmLayout.root));
        data->roots.push_back(THolder<CAnimationObject>(MakeAnim()));
        Eng::CResource::Instance()->CreateModule("main_menu").Set("confirm_screen", THolder<IAnimationData>(data));
        AddTexts({{"confirm_quit_01", u"Really quit?"},
                  {"confirm_quit_03", u"Third line"},
                  {"confirm_remove_01", u"Remove?"},
                  {"hint_start", u"Begin"}});

        ownLayout.root->autoFinish = true;
        startItem = ownLayout.AddItem("start", {10, 10, 50, 30});
        AddLayout("own", ownLayout.root);
        // The factory keeps the created menu in the fixture, so tests can reach the screen the
        // manager shows.
        manager->RegisterScreen("menu", [this] {
            THolder<CMenuScreenAbstract> s(new CMenuScreenAbstract());
            menu = s;
            return THolder<IScreen>(s);
        });
        manager->ShowScreen("menu", "test.own", nullptr, nullptr);
        Frame();  // to idle
    }
    // Drops the fixture's own reference to the menu before the members and base fixture are torn
    // down.
    ~ConfirmFlowTest() override { menu.Reset(); }


    Layout confirmLayout;
    THolder<FakeAnim> yes, no;
    Layout ownLayout;
    THolder<FakeAnim> startItem;
    THolder<CMenuScreenAbstract> menu;
};

// A binding marked to confirm does not act on the key: it opens "confirm_screen" on top, filled
// from the "confirm_quit_NN" lines, and the menu gets "quit" only after Return answers yes.
TEST_F(ConfirmFlowTest, ConfirmedKeyBindingAsksAndYesCloses)
{
    menu->AddBinding(kEsc, "quit", true, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    Press(kEsc);
    Frame();
    ASSERT_EQ(Top(), "confirm_screen");
    EXPECT_EQ(confirmLayout.root->texts["_phrase_1"], u"Really quit?");
    EXPECT_TRUE(confirmLayout.root->partVisible["_phrase_1"]);
    EXPECT_FALSE(confirmLayout.root->partVisible["_phrase_2"]);
    EXPECT_TRUE(confirmLayout.root->partVisible["_phrase_3"]);
    EXPECT_EQ(manager->FindScreen("confirm_screen")->GetKeepScene(), true);

    Frame();  // the confirm screen becomes idle
    Press(kRet);
    Frame();  // "yes": it hides, ends, the menu takes over
    Frame();
    EXPECT_EQ(Top(), "menu");
    EXPECT_FALSE(manager->FindScreen("confirm_screen"));
    Frame();
    Frame();
    EXPECT_EQ(manager->GetScreenCount(), 1u);
    EXPECT_EQ(menu->GetResult(), "quit");
    // After yes the menu either has entered hiding from HideOnClose or ends on its next Update;
    // either outcome is accepted.
    EXPECT_TRUE(menu->IsHiding() || !manager->GetTopScreen()->Update(0.0f));
}

// Hovering "yes" plays the hover sound, moving onto "no" plays it again, and the click adds the
// click sound, in that order.
TEST_F(ConfirmFlowTest, ConfirmButtonsSoundWhenHoveredAndClicked)
{
    engine.AddStream("Sound\\mouse_over.ogg");
    engine.AddStream("Sound\\click_menu.ogg");
    menu->AddBinding(kEsc, "quit", true, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    Press(kEsc);
    Frame();
    ASSERT_EQ(Top(), "confirm_screen");
    Frame();  // idle
    MoveMouse(120, 110);  // over "yes"
    Frame(2);
    ClickAt(210, 110);  // over "no", and a click
    Frame(2);
    std::vector<std::string> sounds;
    for (EngChannel channel : engine.PlayOrder())
        sounds.push_back(engine.FindChannel(channel)->streamName);
    EXPECT_EQ(sounds, (std::vector<std::string>{"Sound\\mouse_over.ogg", "Sound\\mouse_over.ogg",
                                                "Sound\\click_menu.ogg"}));
}

TEST_F(ConfirmFlowTest, ScreenOpenedOverASceneIsRaisedAboveItsTopLayer)
{
    // What the scene holds reaches layer 5; a screen whose root stands at 5
    // or below is put on 6, so that what the screens beneath add later at
    // their top layer stays under it.
    struct LayeredScene : RecordingScene {
        int GetTopLayer() override { return 5; }
    };
    // Traced: root layers 5 and 2 are at or below the scene's top layer 5, so both become 6; layer
    // 7 is already above and stays 7.
    for (const auto& [rootLayer, expected] : {std::pair{5, 6}, {2, 6}, {7, 7}}) {
        SCOPED_TRACE(rootLayer);
        THolder<LayeredScene> shared(new LayeredScene());
        confirmLayout.root->SetLayer(rootLayer);
        manager->ShowScreen("confirm_screen", "main_menu.confirm_screen", shared.Get(), "confirm_quit");
        ASSERT_EQ(Top(), "confirm_screen");
        EXPECT_EQ(confirmLayout.root->GetLayer(), expected);
        // After the confirm screen is destroyed, the next case gets fresh module data holding the
        // same root, unlike the reuse flag used further below.
        manager->DestroyScreen("confirm_screen");
        THolder<FakeLayoutData> data(new FakeLayoutData());
        data->roots.push_back(THolder<CAnimationObject>(confirmLayout.root));
        Eng::CResource::Instance()->CreateModule("main_menu").Set("confirm_screen", THolder<IAnimationData>(data));
    }
}

// Escape on the confirm screen answers no: the menu comes back on top, stays idle, and its result
// stays empty, so HideOnClose is not applied.
TEST_F(ConfirmFlowTest, ConfirmedKeyBindingAnsweredNoStaysIdle)
{
    menu->AddBinding(kEsc, "quit", true, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    Press(kEsc);
    Frame();
    Frame();
    Press(kEsc);  // escape on the confirm screen answers "no"
    Frame();
    Frame();
    EXPECT_EQ(Top(), "menu");
    EXPECT_FALSE(manager->FindScreen("confirm_screen"));
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(menu->IsIdle());
    EXPECT_EQ(menu->GetResult(), "");
}

// Hovering the bound button shows its hint from "hint_start"; the click sets "play" at once, and
// the close it requests is seen only on the following frame.
TEST_F(ConfirmFlowTest, BoundButtonShowsItsHintAndClosesWithItsResult)
{
    menu->AddControlBinding("start", "play", false, CScreenAbstract::HideOnClose);
    menu->Idle();
    MoveMouse(20, 20);
    Frame();
    EXPECT_EQ(ownLayout.root->texts["_hint"], u"Begin");
    // The button is pressed on this frame and clicked when released on the next.
    SetLeft(true);
    Frame();
    SetLeft(false);
    Frame();  // click: the leave that follows sets a single space
    EXPECT_EQ(ownLayout.root->texts["_hint"], u" ");
    EXPECT_EQ(menu->GetResult(), "play");
    Frame();  // the close request is seen: hiding, "_hide" ends at once
    EXPECT_TRUE(menu->IsHiding());
    Frame();
    EXPECT_EQ(manager->GetScreenCount(), 1u);  // nobody destroyed it; it ended
}

// While the question is open the menu already holds "remove" as its result; the answer "no" clears
// both the result and the pending result.
TEST_F(ConfirmFlowTest, RefusedConfirmationOfAButtonClearsItsResult)
{
    menu->AddControlBinding("start", "remove", true, CScreenAbstract::BindIdle);
    menu->Idle();
    ClickAt(20, 20);
    ASSERT_EQ(Top(), "confirm_screen");
    EXPECT_EQ(menu->GetResult(), "remove");
    Frame();
    ClickAt(210, 110);  // "no"
    Frame();  // the confirm screen hides
    Frame();  // and ends
    EXPECT_EQ(Top(), "menu");
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(menu->IsIdle());
    EXPECT_EQ(menu->GetResult(), "");
    EXPECT_EQ(menu->GetPendingResult(), "");
}

// After yes, a binding with ShowOnActivate makes the menu play "_show" again, so it appears at
// least twice; the loop then gives the menu up to four idle updates to end or leave idle, with
// "remove" kept as the result.
TEST_F(ConfirmFlowTest, ConfirmedButtonWithShowOnActivateReplaysShowingThenCloses)
{
    menu->AddControlBinding("start", "remove", true, CScreenAbstract::BindIdle | CScreenAbstract::ShowOnActivate);
    menu->Idle();
    ClickAt(20, 20);
    Frame();
    ClickAt(120, 110);  // "yes"
    Frame();
    Frame();
    EXPECT_EQ(Top(), "menu");
    const int shows = ownLayout.root->Count("_show");
    EXPECT_GE(shows, 2);
    EXPECT_TRUE(menu->IsConfirmed());
    bool ended = false;
    // Stops as soon as IdleUpdate returns false or the menu is no longer idle.
    for (int i = 0; i < 4 && !ended; ++i)
        ended = !menu->IdleUpdate(16.0f) || !menu->IsIdle();
    EXPECT_EQ(menu->GetResult(), "remove");
    EXPECT_TRUE(ended);
}

// A confirm screen run on its own with no layout answers yes after one Update and logs that it
// did.
TEST_F(ConfirmFlowTest, ConfirmScreenWithoutLayoutAnswersYes)
{
    THolder<CConfirmMenuScreen> bare(new CConfirmMenuScreen());
    bare->Init("test.none", new RecordingScene(), "confirm_quit");
    bare->SetTypeName("confirm_screen");
    bare->Activate();
    EXPECT_TRUE(bare->Update(16.0f));
    EXPECT_FALSE(bare->Update(16.0f));
    EXPECT_EQ(bare->GetResult(), "yes");
    EXPECT_TRUE(engine.ContainsLog("Screen \"confirm_screen\" has no layout: answering yes"));
    bare->Destroy();
}

// A question key of 39 characters shows its lines; one of 40 shows none, and it is not cut to 39
// either, whose lines do exist; a key with percent signs is looked up as it stands, so its "_02"
// line is found.
TEST_F(ConfirmFlowTest, QuestionKeysUpToThirtyNineCharactersShowTheirLinesLongerOnesNone)
{
    // Every confirm screen of this test is shown on the same layout root.
    THolder<FakeLayoutData> data(new FakeLayoutData());
    data->roots.push_back(THolder<CAnimationObject>(confirmLayout.root));
    data->reuse = true;
    Eng::CResource::Instance()->CreateModule("main_menu").Set("confirm_screen", THolder<IAnimationData>(data));

    const std::string longest = "confirm_" + std::string(31, 'k');  // 39 characters
    const std::string tooLong = longest + "k";                      // 40 characters
    AddTexts({{longest + "_01", u"Longest key"},
              {tooLong + "_01", u"Never shown"},
              {tooLong.substr(0, 39) + "_01", u"Cut key"},
              {"confirm_%s%n_02", u"Percent key"}});
    const struct {
        std::string key;
        const char16_t* line1;
        const char16_t* line2;
    } cases[] = {
        {longest, u"Longest key", nullptr},
        {tooLong, nullptr, nullptr},  // neither its own lines nor those of a cut key
        {"confirm_%s%n", nullptr, u"Percent key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared so each case checks only the texts and visibility its own show set.
        confirmLayout.root->texts.clear();
        confirmLayout.root->partVisible.clear();
        // Each question is shown over the menu's scene and destroyed directly afterwards, bringing
        // the menu back on top.
        manager->ShowScreen("confirm_screen", "main_menu.confirm_screen", menu->GetScene().Get(), c.key.c_str());
        ASSERT_EQ(Top(), "confirm_screen");
        const std::pair<const char*, const char16_t*> lines[] = {
            {"_phrase_1", c.line1}, {"_phrase_2", c.line2}, {"_phrase_3", nullptr}};
        for (const auto& [part, text] : lines) {
            // Every phrase part must have had its visibility set, shown or hidden, not merely left
            // unset.
            ASSERT_TRUE(confirmLayout.root->partVisible.count(part)) << part;
            EXPECT_EQ(confirmLayout.root->partVisible[part], text != nullptr) << part;
            if (text != nullptr) {
                EXPECT_EQ(confirmLayout.root->texts[part], text) << part;
            }
        }
        manager->DestroyScreen("confirm_screen");
        EXPECT_EQ(Top(), "menu");
    }
}

// A confirm screen whose layout is missing from the install.
class BareConfirmScreen : public CConfirmMenuScreen {
public:
    // Whatever layout name it is given, it loads "main_menu.missing", so the question screen has
    // no layout.
    void Init(const std::string&, IScene* scene, const char* text) override
    {
        CConfirmMenuScreen::Init("main_menu.missing", scene, text);
    }
};

// Two ways the question cannot be asked: a confirm screen without layout, which on its own would
// answer yes, and a factory returning an empty holder; in both, neither confirmed action is taken
// or left pending, and the log names the question as "confirm_" plus the binding's result for the
// key and plus the control's name for the button.
TEST_F(ConfirmFlowTest, ConfirmedActionsAreNotTakenWhenTheQuestionCannotBeAsked)
{
    const struct {
        std::function<THolder<IScreen>()> factory;
        const char* log;
    } cases[] = {
        {[] { return THolder<IScreen>(new BareConfirmScreen()); }, "Confirm screen without layout: "},
        {[] { return THolder<IScreen>(); }, "No confirm screen: "},
    };
    menu->AddBinding(kEsc, "quit", true, CScreenAbstract::BindIdle | CScreenAbstract::HideOnClose);
    menu->AddControlBinding("start", "remove", true, CScreenAbstract::BindIdle);
    menu->Idle();
    for (const auto& c : cases) {
        // Each case registers its factory under the same name before the presses that need it.
        manager->RegisterScreen("confirm_screen", c.factory);
        // Cleared so the log checks below see only this case's lines.
        engine.ClearRecords();
        Press(kEsc);
        Frame();
        for (int i = 0; i < 4; ++i)
            Frame();
        ClickAt(20, 20);
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_EQ(manager->GetScreenCount(), 1u) << c.log;
        EXPECT_EQ(Top(), "menu");
        EXPECT_TRUE(menu->IsIdle());
        EXPECT_EQ(menu->GetResult(), "");
        EXPECT_FALSE(menu->IsCloseRequested());
        EXPECT_TRUE(engine.ContainsLog(std::string(c.log) + "\"confirm_quit\" is not asked")) << c.log;
        EXPECT_TRUE(engine.ContainsLog(std::string(c.log) + "\"confirm_start\" is not asked")) << c.log;
    }
}

TEST_F(ConfirmFlowTest, ScreenDestroyedWhileItsQuestionIsOpenIsNotCalledBack)
{
    menu->AddControlBinding("start", "remove", true, CScreenAbstract::BindIdle);
    menu->Idle();
    ClickAt(20, 20);
    ASSERT_EQ(Top(), "confirm_screen");
    // The manager lets go of the menu while its question is still on top.
    manager->DestroyScreen("menu");
    menu.Reset();  // the last reference: the asking screen is gone
    Frame();
    ClickAt(120, 110);  // "yes"
    for (int i = 0; i < 3; ++i)
        Frame();
    // Answering yes called nothing on the destroyed menu, so nothing closed the confirm screen.
    EXPECT_EQ(Top(), "confirm_screen");  // nobody was left to destroy it
}

// Screens shown while a finished screen is handled are activated once: by
// the ShowScreen that shows them, not again when they turn out to be on top.
class FinishFlowTest : public ControlTest {
public:
    // Handler for every finished screen; it acts only for "first", destroying it and, when the
    // flag says so, showing "next" from here.
    void OnFinished(THolder<IScreen> screen)
    {
        if (screen->GetTypeName() != "first")
            return;
        manager->DestroyScreen("first");
        if (showFromHandler)
            manager->ShowScreen("next", "test.none", nullptr, nullptr);
    }

protected:
    // "first" ends on escape; its close shows "next" unless the
    // finished-handler already did.
    class FirstScreen : public CScreenAbstract {
    public:
        // Holds a reference to the fixture's flag, read when the screen closes; the flag lives as
        // long as the fixture.
        explicit FirstScreen(const bool& fromHandler) : m_fromHandler(fromHandler) {}
        void OnClose() override
        {
            // The base close runs first; "next" is shown here only when the finished handler will
            // not show it.
            CScreenAbstract::OnClose();
            if (!m_fromHandler)
                GetGameManager()->ShowScreen("next", "test.none", nullptr, nullptr);
        }

    private:
        const bool& m_fromHandler;
    };
    // "next" counts how often it is activated.
    class CountedScreen : public CScreenAbstract {
    public:
        // Counts into the fixture's counter, which each round of the test resets.
        explicit CountedScreen(int& activations) : m_activations(activations) {}
        void OnActivate() override
        {
            CScreenAbstract::OnActivate();
            ++m_activations;
        }

    private:
        int& m_activations;
    };

    FinishFlowTest()
    {
        // The factories and the finished-handler delegate all capture this fixture, so they are
        // valid only for the test's lifetime.
        manager->RegisterScreen("first", [this] { return THolder<IScreen>(new FirstScreen(showFromHandler)); });
        manager->RegisterScreen("next", [this] { return THolder<IScreen>(new CountedScreen(nextActivations)); });
        manager->ScreenFinishedList().Add(CreateDelegate(this, &FinishFlowTest::OnFinished));
    }

    int nextActivations = 0;
    bool showFromHandler = false;
};

TEST_F(FinishFlowTest, ScreenShownByTheFinishedHandlerOrByCloseIsActivatedOnce)
{
    // The same flow is run with "next" shown from the finished handler and from OnClose; in both
    // it must be activated exactly once.
    for (const bool fromHandler : {true, false}) {
        showFromHandler = fromHandler;
        nextActivations = 0;
        manager->ShowScreen("first", "test.none", nullptr, nullptr);
        // The manager hands back an IScreen; the cast reaches AddBinding, and the ASSERT stops the
        // test if the top screen is not a CScreenAbstract.
        auto* first = dynamic_cast<CScreenAbstract*>(manager->GetTopScreen().Get());
        ASSERT_NE(first, nullptr);
        first->AddBinding(CKeyset::KEY_ESCAPE, "go", false, CScreenAbstract::BindIdle);
        manager->Update(16.0f);  // no layout: idle at once
        Press(kEsc);
        manager->Update(16.0f);  // ends; "next" comes up
        // "first" has been destroyed by the handler, leaving "next" alone on the manager.
        ASSERT_EQ(manager->GetScreenCount(), 1u);
        auto* next = dynamic_cast<CScreenAbstract*>(manager->GetTopScreen().Get());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetTypeName(), "next");
        EXPECT_EQ(nextActivations, 1) << (fromHandler ? "from the handler" : "from Close");
        EXPECT_TRUE(next->IsIdle());  // and updated in the same frame
        // Emptied so the next round starts with no screens.
        manager->DestroyAllScreens();
    }
}

}  // namespace
