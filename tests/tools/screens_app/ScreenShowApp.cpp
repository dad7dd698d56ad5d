// A small program on the real engine that shows one of the framework's menu
// screens of the sample content over the main menu, so that a run with
// PPP_INPUT_SCRIPT and PPP_SCREENSHOT can look at it and drive it.
// PPP_SHOW_SCREEN picks the screen: "confirm" (the quit question),
// "newplayer" (name entry), "menu" (the main menu alone) or "players" (player choice with seven names,
// more than its list shows, so that the scroll bar appears). On the player
// choice, "new" opens the name entry and a name typed there joins the list.
#include <cstdlib>
#include <string>

#include "framework/media/MediaPlayers.h"
#include "framework/ui/ChangePlayerMenuScreen.h"
#include "framework/ui/Entry.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "tests/support/TestApplication.h"

namespace {

constexpr const char* kPlayersScreen = "change_player_screen";

// The main menu under the screens, with its buttons live as in the game.
class SampleMainMenu : public GF::Eng::CMenuScreenAbstract {
public:
    void OnInit() override
    {
        CMenuScreenAbstract::OnInit();
        for (const char* name : {"play", "players", "options", "quit"})
            AddControlBinding(name, name, false, 0);
    }
};

// The game's player choice fills its list from the players it knows.
class SamplePlayersScreen : public GF::Eng::CChangePlayerMenuScreen {
public:
    void OnInit() override
    {
        CChangePlayerMenuScreen::OnInit();
        if (!m_listBox)
            return;
        for (const char16_t* name : {u"Giulia", u"Marco", u"Sofia", u"Luca", u"Francesca", u"Matteo", u"Chiara"})
            m_listBox->AddItem(name);
        m_listBox->SetSelected(1);
    }
};

class ScreenShowApplication : public TestApplication {
public:
    explicit ScreenShowApplication(IEngine* engine) : TestApplication(engine)
    {
        const char* wanted = std::getenv("PPP_SHOW_SCREEN");
        m_wanted = wanted != nullptr ? wanted : "confirm";
        screenTypes.emplace_back("MenuScreen", [] {
            return GF::THolder<GF::IScreen>(new SampleMainMenu());
        });
        screenTypes.emplace_back(kPlayersScreen, [] { return GF::THolder<GF::IScreen>(new SamplePlayersScreen()); });
        firstScreen = "MenuScreen";
        firstLayout = "main_menu.main";
        loadSettings = false;
        onFinished = [this](const GF::THolder<GF::IScreen>& screen) { OnFinished(screen); };
    }

    bool Init() override
    {
        GF::Eng::InstallMediaPlayers();
        return TestApplication::Init();
    }

    bool Update(float dtMs) override
    {
        // The wanted screen opens once the menu under it has a scene.
        if (!m_shown && m_gameManager) {
            m_shown = true;
            GF::THolder<GF::IScreen> top = m_gameManager->GetTopScreen();
            auto* menu = dynamic_cast<GF::Eng::CScreenAbstract*>(top.Get());
            GF::THolder<GF::IScene> scene = menu != nullptr ? menu->GetScene() : GF::THolder<GF::IScene>();
            if (m_wanted == "newplayer")
                m_gameManager->ShowScreen("new_player_screen", "main_menu.newplayer_screen", scene.Get(), nullptr);
            else if (m_wanted == "menu")
                ;
            else if (m_wanted == "players")
                m_gameManager->ShowScreen(kPlayersScreen, "main_menu.change_player_screen", scene.Get(), nullptr);
            else
                m_gameManager->ShowScreen("confirm_screen", "main_menu.confirm_screen", scene.Get(), "confirm_quit");
        }
        return TestApplication::Update(dtMs);
    }

private:
    void OnFinished(const GF::THolder<GF::IScreen>& screen)
    {
        const std::string& type = screen->GetTypeName();
        // "new" and "remove" end the player choice for a moment only: it
        // goes on when the name entry or the question is gone.
        if (type == kPlayersScreen && screen->GetResult() != "back")
            return;
        m_gameManager->DestroyScreen(type);
    }

    std::string m_wanted;
    bool m_shown = false;
};

GF::Eng::CApplication* CreateScreenShowApplication(IEngine* engine)
{
    return new ScreenShowApplication(engine);
}

}  // namespace

int main(int argc, char** argv)
{
    TheEntry().applicationFactory = CreateScreenShowApplication;
    return RunProgram(argc, argv);
}
