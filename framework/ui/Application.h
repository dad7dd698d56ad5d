// GF::Eng::CApplication: the base of the game's application object. The
// program entry makes the game's object through its factory and drives it:
// Init before the engine's loop, Update once per frame, Shutdown after the
// loop, ExitRequest when the window is asked to close. The base does the
// framework's share of each.
#pragma once

#include "framework/core/Holder.h"
#include "framework/ui/GameManager.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CApplication {
public:
    // Frames longer than this are cut to it (a stall must not make the game
    // jump).
    static constexpr float kMaxFrameMs = 50.0f;

    CApplication() = default;
    virtual ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Seeds the random numbers, reads the resource descriptions and the
    // text table, takes the game manager and registers the framework's
    // screens. Always true.
    virtual bool Init();
    // Shuts the game manager down (audio released, screens destroyed), saves
    // the settings, then empties the resource registry and the texture
    // cache.
    virtual void Shutdown();
    // Hands the frame time (ms, at most kMaxFrameMs) to the game manager;
    // false when no screen is left.
    virtual bool Update(float dtMs);
    // Whether the window may close; the base agrees.
    virtual bool ExitRequest();

    const THolder<CGameManager>& GetManager() const { return m_gameManager; }
    IEngine* GetEngine() const { return m_engine; }

protected:
    THolder<CGameManager> m_gameManager;
    // Set by the derived class's constructor (the entry hands it to the
    // factory); not owned.
    IEngine* m_engine = nullptr;
};

}  // namespace GF::Eng
