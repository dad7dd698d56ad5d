// CApplication: the game's application object on the framework's base. This
// is its first form: it loads the interface textures and the settings, reads
// and writes the game's block of the save file (the players table, through
// SaveBlock.h), shows a plain start screen until the game's screens take
// over, and asks before the window closes.
#pragma once

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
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

    // The texture group loaded completely before the first screen.
    static constexpr const char* kInterfaceGroup = "interfaces";
    // The volumes of a first start (no save file, or one that cannot be
    // read): music 60, sound 100, whatever the framework's defaults.
    void ApplyVolumes();

private:
    void OnScreenFinished(GF::THolder<GF::IScreen> screen);
    void OnSaveData(GF::THolder<GF::IDataOutputStream> stream);
    bool OnLoadData(GF::THolder<GF::IDataInputStream> stream);
    void RemoveHandlers();

    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IScreen>>> m_finished;
    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IDataOutputStream>>> m_save;
    GF::THolder<GF::IDelegate1<bool, GF::THolder<GF::IDataInputStream>>> m_load;
    GF::THolder<GF::IDelegate0<void>> m_defaults;
    // True while the quit question opened by ExitRequest is on screen: only
    // its "yes" ends the game; other confirm screens belong to the screens
    // that asked them.
    bool m_askingQuit = false;
};

// The entry's factory of the application object.
GF::Eng::CApplication* CreateApplication(IEngine* engine);
