// CApplication: the game's application object on the framework's base. This
// is its first form: it loads the settings, keeps them in the save file and
// shows a plain start screen until the game's screens take over.
#pragma once

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/ui/Application.h"
#include "framework/ui/IScreen.h"
#include "platform/Engine.h"

class CApplication : public GF::Eng::CApplication {
public:
    explicit CApplication(IEngine* engine);
    ~CApplication() override;

    bool Init() override;
    void Shutdown() override;
    bool Update(float dtMs) override;
    bool ExitRequest() override;

private:
    void OnScreenFinished(GF::THolder<GF::IScreen> screen);

    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IScreen>>> m_finished;
};

// The entry's factory of the application object.
GF::Eng::CApplication* CreateApplication(IEngine* engine);
