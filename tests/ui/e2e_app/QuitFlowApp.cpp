// The program of the end-to-end test: the framework's entry with the test
// application, showing one menu screen. The window's close request asks on
// the confirm screen; "yes" destroys every screen, "no" only the question.
// The exit code is 0 only when the program ended through a confirmed quit
// on the second close request (so that a "no" that quit shows up).
#include "framework/media/MediaPlayers.h"
#include "framework/resources/Resource.h"
#include "framework/ui/Entry.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "tests/support/TestApplication.h"

namespace {

int g_exitRequests = 0;
int g_quitOnRequest = 0;

class QuitFlowApplication : public TestApplication {
public:
    explicit QuitFlowApplication(IEngine* engine) : TestApplication(engine)
    {
        screenTypes.emplace_back("MenuScreen", [] {
            return GF::THolder<GF::IScreen>(new GF::Eng::CMenuScreenAbstract());
        });
        firstScreen = "MenuScreen";
        firstLayout = "main_menu.menu_frame";
        onFinished = [this](const GF::THolder<GF::IScreen>& screen) { OnFinished(screen); };
    }

    bool Init() override
    {
        GF::Eng::InstallMediaPlayers();
        return TestApplication::Init();
    }

    bool ExitRequest() override
    {
        ++g_exitRequests;
        if (m_gameManager && !m_gameManager->FindScreen("confirm_screen")) {
            GF::THolder<GF::IScreen> top = m_gameManager->GetTopScreen();
            auto* menu = dynamic_cast<GF::Eng::CScreenAbstract*>(top.Get());
            GF::THolder<GF::IScene> scene = menu != nullptr ? menu->GetScene() : GF::THolder<GF::IScene>();
            m_gameManager->ShowScreen("confirm_screen", "main_menu.confirm_screen", scene.Get(), "confirm_quit");
        }
        return false;
    }

private:
    void OnFinished(const GF::THolder<GF::IScreen>& screen)
    {
        if (screen->GetTypeName() != "confirm_screen") {
            m_gameManager->DestroyScreen(screen->GetTypeName());
            return;
        }
        if (screen->GetResult() == "yes") {
            g_quitOnRequest = g_exitRequests;
            m_gameManager->DestroyAllScreens();
        } else {
            m_gameManager->DestroyScreen("confirm_screen");
        }
    }
};

GF::Eng::CApplication* CreateQuitFlowApplication(IEngine* engine)
{
    return new QuitFlowApplication(engine);
}

}  // namespace

int main(int argc, char** argv)
{
    TheEntry().applicationFactory = CreateQuitFlowApplication;
    const int code = RunProgram(argc, argv);
    if (code != 0)
        return code;
    return g_quitOnRequest == 2 ? 0 : 10 + g_quitOnRequest;
}
