// The framework's new-player and player-choice screens: name rules, cancel,
// adding and selecting a new name, removing with confirmation.
#include <gtest/gtest.h>

#include "framework/ui/ChangePlayerMenuScreen.h"
#include "framework/ui/ConfirmScreen.h"
#include "framework/ui/NewPlayerScreen.h"
#include "tests/ui/controls/ControlFakes.h"

namespace {

using namespace GF;
using namespace GF::Eng;
using namespace uifakes;

// Fixture for the framework screens: it registers the confirm, new-player and player-choice
// factories, builds fake layouts for each, and installs them where the tests open them.
class FrameworkScreensTest : public ControlTest {
protected:
    FrameworkScreensTest()
    {
        manager->RegisterScreen("confirm_screen", CreateConfirmMenuScreen);
        manager->RegisterScreen("new_player_screen", CreateNewPlayerMenuScreen);
        // The player screen's factory keeps a handle in `players`, so tests can reach its list and
        // buttons after the manager has created the screen.
        manager->RegisterScreen("players", [this] {
            THolder<CChangePlayerMenuScreen> s(new CChangePlayerMenuScreen());
            players = s;
            return THolder<IScreen>(s);
        });
        // Confirm layout: "yes" and "no"; new-player layout: name field
        // with a font, "ok", "cancel"; player layout: the list and buttons.
        confirm.root->autoFinish = true;
        // Confirm buttons: "yes" spans x 100–150 and "no" x 200–250, both at y 100–120, so
        // ClickAt(120, 110) hits "yes" and ClickAt(210, 110) hits "no".
        confirm.AddItem("yes", {100, 100, 150, 120});
        confirm.AddItem("no", {200, 100, 250, 120});
        newPlayer.root->autoFinish = true;
        // The name field gets a "_text" child carrying a font-backed text; its clicks are not
        // used, only typed characters.
        THolder<FakeAnim> edit = newPlayer.AddItem("edit", {300, 300, 500, 320});
        THolder<FakeText> text(new FakeText(THolder<IFont>(new FakeFont()), 0));
        edit->children.emplace_back("_text", TSmartIPtr<IDrawable, IID_DRAWABLE>(text.Get()));
        // ClickAt(310, 410) lands on "ok" and ClickAt(410, 410) on "cancel".
        newPlayer.AddItem("ok", {300, 400, 350, 420});
        newPlayer.AddItem("cancel", {400, 400, 450, 420});
        playerLayout.root->autoFinish = true;
        THolder<FakeAnim> list = playerLayout.AddItem("listbox", {0, 0, 200, 60});
        for (int n = 1; n <= 2; ++n)
            Layout::AddChild(list, "_text_" + std::to_string(n), THolder<IAnimation>(MakeAnim()));
        // Player buttons at y 100–120: "new" x 0–40, "ok" x 50–90, "remove" x 100–140. "remove"
        // and the confirm screen's "yes" share the point (120, 110).
        playerLayout.AddItem("new", {0, 100, 40, 120});
        playerLayout.AddItem("ok", {50, 100, 90, 120});
        playerLayout.AddItem("remove", {100, 100, 140, 120});

        // The game's finished-handler: records the result, destroys finished
        // screens, keeps the player screen for "new" and "remove", and leaves
        // the confirm screen to its opener.
        manager->ScreenFinishedList().Add(CreateDelegate(this, &FrameworkScreensTest::OnFinished));
        // The new-player layout goes under "main_menu.newplayer_screen", the path that ShowScreen
        // names.
        Install("main_menu", "confirm_screen", confirm.root);
        Install("main_menu", "newplayer_screen", newPlayer.root);
        Install("test", "players", playerLayout.root);
    }
    // Drops the fixture's own reference to the player screen in the destructor body, which runs
    // before the members and the base fixture are destroyed.
    ~FrameworkScreensTest() override { players.Reset(); }

public:
    // Logs each finished screen as "type:result". The confirm screen and a player screen that
    // ended with "new" or "remove" stay alive; any other finished screen is destroyed by its type
    // name.
    void OnFinished(THolder<IScreen> screen)
    {
        const std::string type = screen->GetTypeName();
        const std::string result = screen->GetResult();
        finished.push_back(type + ":" + result);
        if (type == "confirm_screen" || (type == "players" && (result == "new" || result == "remove")))
            return;
        manager->DestroyScreen(type);
    }

protected:
    std::vector<std::string> finished;

    // Wraps one root in fake layout data marked for reuse and stores it as module.name. Tests
    // install again after a screen that used it has been destroyed.
    void Install(const std::string& module, const std::string& name, const THolder<FakeAnim>& root)
    {
        THolder<FakeLayoutData> data(new FakeLayoutData());
        data->roots.push_back(THolder<CAnimationObject>(root));
        data->reuse = true;
        Eng::CResource::Instance()->CreateModule(module).Set(name, THolder<IAnimationData>(data));
    }
    // Yields an empty holder when the top screen is not a new-player screen; callers assert on
    // that.
    THolder<CNewPlayerMenuScreen> NewPlayer()
    {
        THolder<IScreen> top = manager->GetTopScreen();
        return THolder<CNewPlayerMenuScreen>(dynamic_cast<CNewPlayerMenuScreen*>(top.Get()));
    }
    // Counts the bindings on Return. The tests expect exactly one while the typed name is
    // acceptable and none otherwise.
    int ReturnBindings(CScreenAbstract& s)
    {
        int n = 0;
        for (const auto& b : s.GetBindings())
            n += b.key == CKeyset::KEY_RETURN ? 1 : 0;
        return n;
    }

    Layout confirm, newPlayer, playerLayout;
    THolder<CChangePlayerMenuScreen> players;
};

// A name made only of spaces leaves "ok" disabled and Return unbound. Two letters enable both. Two
// backspaces take the letters off again and bring back the disabled state.
TEST_F(FrameworkScreensTest, NameOfSpacesCanNeitherBeConfirmedByButtonNorByReturn)
{
    manager->ShowScreen("new_player_screen", "main_menu.newplayer_screen", nullptr, nullptr);
    THolder<CNewPlayerMenuScreen> s = NewPlayer();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->GetOkButton()->IsEnabled());
    EXPECT_EQ(ReturnBindings(*s), 0);
    EXPECT_TRUE(s->GetEdit()->GetKeepFocus());
    manager->FireChar(u' ');
    manager->FireChar(u' ');
    EXPECT_FALSE(s->GetOkButton()->IsEnabled());
    EXPECT_EQ(ReturnBindings(*s), 0);
    manager->FireChar(u'A');
    manager->FireChar(u'l');
    EXPECT_TRUE(s->GetOkButton()->IsEnabled());
    EXPECT_EQ(ReturnBindings(*s), 1);
    s->GetEdit()->HandleKey(CEditControl::VkBack);
    s->GetEdit()->HandleKey(CEditControl::VkBack);
    EXPECT_FALSE(s->GetOkButton()->IsEnabled());
    EXPECT_EQ(ReturnBindings(*s), 0);
}

TEST_F(FrameworkScreensTest, ReturnConfirmsTheNameAndCancelReportsBackWithAnEmptyName)
{
    // Runs the confirm path and the cancel path on a fresh screen each time. The typed name "
    // Luigi" has a leading space, and Return stores it as typed.
    for (bool cancel : {false, true}) {
        manager->ShowScreen("new_player_screen", "main_menu.newplayer_screen", nullptr, nullptr);
        THolder<CNewPlayerMenuScreen> s = NewPlayer();
        Frame();  // idle
        for (char16_t c : std::u16string(u" Luigi"))
            manager->FireChar(c);
        if (cancel) {
            ClickAt(410, 410);
        } else {
            Press(CKeyset::KEY_RETURN);
            Frame();
        }
        Frame(2);
        // Both paths end the screen with "back"; only the stored NewPlayerName tells them apart.
        EXPECT_EQ(finished.back(), "new_player_screen:back");
        EXPECT_EQ(GetGameProperties()->GetString("NewPlayerName"), cancel ? u"" : u" Luigi");
        // OnFinished destroyed the screen, so the next pass starts clean: the screens are gone,
        // the played-part log is cleared, and the layout is installed again.
        manager->DestroyAllScreens();
        newPlayer.root->played.clear();
        Install("main_menu", "newplayer_screen", newPlayer.root);
    }
}

class PlayerChoiceTest : public FrameworkScreensTest {
protected:
    PlayerChoiceTest()
    {
        manager->ShowScreen("players", "test.players", nullptr, nullptr);
        // The game's finished-handler would destroy or keep the screen; here
        // it stays, so that the new-player screen opens over it.
        Frame();
    }
};

// The "ok" and "remove" buttons follow the list: they are disabled while it is empty and enabled
// as soon as it holds an item.
TEST_F(PlayerChoiceTest, EmptyListDisablesOkAndRemove)
{
    EXPECT_FALSE(players->GetOkButton()->IsEnabled());
    EXPECT_FALSE(players->GetRemoveButton()->IsEnabled());
    players->GetListBox()->AddItem(u"Ann");
    EXPECT_TRUE(players->GetOkButton()->IsEnabled());
    EXPECT_TRUE(players->GetRemoveButton()->IsEnabled());
}

TEST_F(PlayerChoiceTest, RemoveAsksAndOnlyYesRemoves)
{
    players->GetListBox()->AddItem(u"Ann");
    players->GetListBox()->AddItem(u"Bob");
    players->GetListBox()->SetSelected(1);
    // The confirm screen looks its phrase up under "confirm_remove_01", so the text is registered
    // before the click.
    AddTexts({{"confirm_remove_01", u"Remove this cook?"}});
    Frame();
    ClickAt(120, 110);  // "remove"
    ASSERT_EQ(Top(), "confirm_screen");
    EXPECT_EQ(confirm.root->texts["_phrase_1"], u"Remove this cook?") << "asked with the key of the remove button";
    EXPECT_TRUE(confirm.root->partVisible["_phrase_1"]);
    Frame();
    ClickAt(210, 110);  // "no"
    // The "no" answer leaves the list untouched and brings the player screen back to the top and
    // idle.
    Frame(4);
    EXPECT_EQ(Top(), "players");
    EXPECT_EQ(players->GetListBox()->GetItemCount(), 2);
    EXPECT_TRUE(players->IsIdle());

    // The second round answers "yes" at the same point, because "remove" and "yes" overlap there.
    ClickAt(120, 110);
    ASSERT_EQ(Top(), "confirm_screen");
    Frame();
    ClickAt(120, 110);  // "yes"
    Frame(4);
    // The screen ended with "remove" and removed the selected name.
    EXPECT_EQ(finished.back(), "players:remove");
    ASSERT_EQ(players->GetListBox()->GetItemCount(), 1);
    EXPECT_EQ(*players->GetListBox()->GetItem(0), u"Ann");
}

// The list keeps its items across the cases. "Bob" is new: it is appended and selected (two items,
// row 1). "Ann" already exists: it is only selected (row 0). Cancelling with an empty name changes
// nothing.
TEST_F(PlayerChoiceTest, NewNameIsAddedAndSelectedAndAKnownNameOnlySelected)
{
    players->GetListBox()->AddItem(u"Ann");
    const struct {
        std::u16string typed;
        int count;
        int selected;
    } cases[] = {{u"Bob", 2, 1}, {u"Ann", 2, 0}, {u"", 2, 0}};
    for (const auto& c : cases) {
        Frame(4);  // the button's 50 ms after its last click pass
        ClickAt(20, 110);  // "new": the screen ends and opens the new-player screen
        Frame();
        ASSERT_EQ(Top(), "new_player_screen") << testing::PrintToString(finished);
        for (char16_t ch : c.typed)
            manager->FireChar(ch);
        if (c.typed.empty())
            ClickAt(410, 410);  // cancel
        else
            ClickAt(310, 410);  // ok
        Frame(2);
        // OnFinished destroyed the new-player screen, so its layout is installed again for the
        // next case.
        Install("main_menu", "newplayer_screen", newPlayer.root);
        Frame();  // the player screen is activated again and takes the name
        EXPECT_EQ(Top(), "players");
        EXPECT_EQ(players->GetListBox()->GetItemCount(), c.count);
        EXPECT_EQ(players->GetListBox()->GetSelected(), c.selected);
        EXPECT_FALSE(players->IsNewPlayerOpen());
    }
}

TEST_F(PlayerChoiceTest, OkReturnAndEscapeChooseTheSelectedName)
{
    players->GetListBox()->AddItem(u"Ann");
    players->GetListBox()->AddItem(u"Bob");
    players->GetListBox()->SetSelected(1);
    // Key 0 stands for clicking "ok"; the other two passes press Return and then Escape.
    for (int key : {0, int{CKeyset::KEY_RETURN}, int{CKeyset::KEY_ESCAPE}}) {
        SCOPED_TRACE(key);
        // A pass that ended with "back" left the player screen destroyed, so it is reopened and
        // refilled with the same two names and selection.
        if (Top() != "players") {
            manager->ShowScreen("players", "test.players", nullptr, nullptr);
            players->GetListBox()->AddItem(u"Ann");
            players->GetListBox()->AddItem(u"Bob");
            players->GetListBox()->SetSelected(1);
        }
        // PlayerName is emptied before each pass, so reading "Bob" proves that this pass wrote it
        // from the selected row 1.
        GetGameProperties()->SetString("PlayerName", u"");
        finished.clear();
        Frame();
        if (key == 0) {
            ClickAt(60, 110);  // "ok"
        } else {
            Press(key);
            Frame();
        }
        Frame(3);
        ASSERT_FALSE(finished.empty());
        EXPECT_EQ(finished.back(), "players:back");
        EXPECT_EQ(GetGameProperties()->GetString("PlayerName"), u"Bob");
    }
}

}  // namespace
