// A hint page for the kitchen's tests, as the flow's would be: a screen of
// the test's own type opened over the current screen through the game
// manager, open while the manager holds one. Installed while it lives.
#pragma once

#include <string>

#include "framework/ui/GameManager.h"
#include "game/kitchen/effects/IHintPage.h"

class ScreenHintPage final : public IHintPage {
public:
    static constexpr const char* kType = "TestHintPage";

    ScreenHintPage() { InstallHintPage(this); }
    ~ScreenHintPage() override
    {
        if (InstalledHintPage() == this)
            InstallHintPage(nullptr);
    }
    ScreenHintPage(const ScreenHintPage&) = delete;
    ScreenHintPage& operator=(const ScreenHintPage&) = delete;

    bool IsOpen() const override
    {
        return GF::HasGameManager() && static_cast<bool>(GF::GetGameManager()->FindScreen(kType));
    }
    void Open(const std::string& layout, GF::IScene* scene) override
    {
        GF::GetGameManager()->ShowScreen(kType, layout, scene, nullptr);
    }
};
