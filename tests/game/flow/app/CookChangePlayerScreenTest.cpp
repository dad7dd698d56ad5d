// The player choice bound to the players table, through the game's
// application on the sample content: the names sorted with the current one
// selected, a typed name that exists already (selected, with the notice) and
// a new one (added and made current), a removal confirmed and one called
// off, and the selection made current and saved when the screen goes.
#include "game/flow/screens/CookChangePlayerScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/ui/ListBox.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/RequireContent.h"

namespace {

class CookChangePlayerScreenTest : public SampleAppTest {
protected:
    CookChangePlayerScreenTest()
    {
        for (const char16_t* name : {u"bob", u"Carl", u"anna2", u"Anna"})
            players->AddPlayer(name);
        players->SelectPlayer(u"Carl");
    }
    CCookChangePlayerScreen* Open()
    {
        manager->ShowScreen("CookChangePlayerScreen", "main_menu.changeplayer_screen", nullptr, nullptr);
        auto* screen = dynamic_cast<CCookChangePlayerScreen*>(manager->GetTopScreen().Get());
        if (screen != nullptr && !screen->GetListBox())
            return nullptr;
        return screen;
    }
    static std::vector<std::u16string> Names(const CCookChangePlayerScreen& screen)
    {
        std::vector<std::u16string> names;
        const auto& list = screen.GetListBox();
        for (int i = 0; i < list->GetItemCount(); ++i)
            names.push_back(*list->GetItem(i));
        return names;
    }
    static std::u16string Selected(const CCookChangePlayerScreen& screen)
    {
        const auto& list = screen.GetListBox();
        const std::u16string* name = list->GetItem(list->GetSelected());
        return name != nullptr ? *name : std::u16string();
    }
    // The new-player screen opened from "new", closed with `typed`.
    void TypeNewPlayer(CCookChangePlayerScreen& screen, const std::u16string& typed)
    {
        screen.GetResult() = "new";
        screen.Close();
        ASSERT_EQ(manager->GetTopScreen()->GetTypeName(), "new_player_screen");
        properties->SetString("NewPlayerName", typed);
        manager->DestroyScreen("new_player_screen");
        screen.Activate();
    }
};

TEST_F(CookChangePlayerScreenTest, NamesAreSortedWithTheCurrentPlayerSelected)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    CCookChangePlayerScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // By code unit: capitals first.
    EXPECT_EQ(Names(*screen), (std::vector<std::u16string>{u"Anna", u"Carl", u"anna2", u"bob"}));
    EXPECT_EQ(Selected(*screen), u"Carl");
    EXPECT_EQ(screen->GetRememberedIndex(), 1);
}

TEST_F(CookChangePlayerScreenTest, ATypedNameThatExistsIsSelectedWithTheNoticeAndANewOneIsAdded)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    CCookChangePlayerScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const GF::THolder<GF::IScreen> keep(screen);
    // Spaces after the name do not make it another one.
    TypeNewPlayer(*screen, u"bob  ");
    EXPECT_EQ(Selected(*screen), u"bob");
    EXPECT_EQ(players->GetPlayerTable().size(), 4u);
    EXPECT_EQ(players->GetCurrentName(), u"Carl");
    ASSERT_EQ(manager->GetTopScreen()->GetTypeName(), CCookChangePlayerScreen::kNoticeType);
    manager->DestroyScreen(CCookChangePlayerScreen::kNoticeType);

    TypeNewPlayer(*screen, u"Bea");
    EXPECT_EQ(manager->GetTopScreen().Get(), static_cast<GF::IScreen*>(screen)) << "no notice for a new name";
    EXPECT_EQ(Names(*screen), (std::vector<std::u16string>{u"Anna", u"Bea", u"Carl", u"anna2", u"bob"}));
    EXPECT_EQ(Selected(*screen), u"Bea");
    EXPECT_EQ(players->GetCurrentName(), u"Bea");
    EXPECT_EQ(screen->GetRememberedIndex(), 1);
}

TEST_F(CookChangePlayerScreenTest, ARemovalTakesThePlayerOutAndOneCalledOffSelectsTheRememberedEntryAgain)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    CCookChangePlayerScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const GF::THolder<GF::IScreen> keep(screen);
    const auto& list = screen->GetListBox();
    ASSERT_TRUE(screen->GetRemoveButton());

    // Called off: "remove" clicked on "anna2", the question answered "no".
    list->SetSelected(2);
    screen->GetRemoveButton()->GetClickDelegates().Fire(screen->GetRemoveButton(), GF::TPoint<int>{0, 0}, 1);
    screen->Activate();
    EXPECT_EQ(Selected(*screen), u"Carl");
    EXPECT_NE(players->FindPlayer(u"anna2"), nullptr);

    // Confirmed: the current player "Carl" goes from the list and the
    // table, and the entry then selected becomes the current player.
    list->SetSelected(1);
    screen->GetResult() = "remove";
    screen->Close();
    EXPECT_EQ(players->FindPlayer(u"Carl"), nullptr);
    EXPECT_EQ(Names(*screen), (std::vector<std::u16string>{u"Anna", u"anna2", u"bob"}));
    const std::u16string now = Selected(*screen);
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(players->GetCurrentName(), now);
    EXPECT_EQ(screen->GetRememberedIndex(), list->GetSelected());

    // Removing every player leaves none current and nothing to choose.
    while (list->GetItemCount() > 0) {
        list->SetSelected(0);
        screen->GetResult() = "remove";
        screen->Close();
    }
    EXPECT_TRUE(players->GetPlayerTable().empty());
    EXPECT_TRUE(players->GetCurrentName().empty());
    ASSERT_TRUE(screen->GetOkButton());
    EXPECT_FALSE(screen->GetOkButton()->IsEnabled());
}

TEST_F(CookChangePlayerScreenTest, TheSelectionBecomesCurrentAndIsSavedWhenTheScreenGoes)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const std::filesystem::path file = saveDir.path() / "Setting";
    std::filesystem::remove(file);
    CCookChangePlayerScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->GetListBox()->SetSelected(3);
    EXPECT_EQ(players->GetCurrentName(), u"Carl") << "chosen only when the screen goes";
    manager->DestroyScreen("CookChangePlayerScreen");
    EXPECT_EQ(players->GetCurrentName(), u"bob");
    ASSERT_TRUE(std::filesystem::exists(file));

    // The saved file names "bob" as the current player.
    ReleasePlayers();
    players = GetPlayers();
    EXPECT_TRUE(players->GetPlayerTable().empty());
    manager->LoadSettings();
    EXPECT_EQ(players->GetCurrentName(), u"bob");
    EXPECT_EQ(players->GetPlayerTable().size(), 4u);
}

}  // namespace
