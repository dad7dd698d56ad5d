#include "framework/ui/Application.h"

#include <ctime>

#include "framework/core/EngineRef.h"
#include "framework/media/MediaPlayers.h"
#include "framework/resources/Resource.h"
#include "framework/ui/ConfirmScreen.h"
#include "framework/ui/NewPlayerScreen.h"
#include "platform/GameRand.h"

namespace GF::Eng {

CApplication::~CApplication() = default;

bool CApplication::Init()
{
    // PPP_SEED replaces the clock so that a scripted run replays exactly.
    GameSrand(SeedFromEnvironment(static_cast<uint32_t>(std::time(nullptr))));

    // Animation descriptions make their sprites, texts, clipping areas,
    // particle systems and sounds through the media players.
    InstallMediaPlayers();
    // The resource descriptions (byte code, or the script compiled), then
    // the text table.
    CResource::Instance()->LoadAll();

    GetGameManager(m_gameManager);

    // The framework's own screens.
    m_gameManager->RegisterScreen("confirm_screen", CreateConfirmMenuScreen);
    m_gameManager->RegisterScreen("new_player_screen", CreateNewPlayerMenuScreen);

    // Typed characters and window move/size notices reach the game manager
    // from the frame callback's input events; there is no window procedure
    // to take over.
    return true;
}

bool CApplication::Update(float dtMs)
{
    if (dtMs > kMaxFrameMs) {
        if (const CEngineRef engine; engine)
            engine->System_Log("if(fDeltaTimeTmp > 50) fDeltaTimeTmp == %f", static_cast<double>(dtMs));
        dtMs = kMaxFrameMs;
    }
    if (!m_gameManager)
        return false;
    return m_gameManager->Update(dtMs);
}

void CApplication::Shutdown()
{
    if (m_gameManager) {
        m_gameManager->Shutdown();
        m_gameManager->SaveSettings();
    }
    // Empties the registry and shuts the texture cache down (every texture
    // freed while the engine still runs).
    CResource::Instance()->Clear();
    RemoveMediaPlayers();
}

bool CApplication::ExitRequest()
{
    return true;
}

}  // namespace GF::Eng
