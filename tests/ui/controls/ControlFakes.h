// The fixture of the screen and control tests: a recording engine, the game
// manager, layouts installed in the resource registry (tests/support's fake
// layouts) and texts in the text table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/CoreSingletons.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/Entry.h"
#include "framework/ui/GameManager.h"
#include "tests/support/LayoutFakes.h"
#include "tests/support/ScopedEngine.h"

namespace uifakes {

using namespace GF;

// Fixture: a recording engine, the game manager, a registry module "test"
// for layouts and a text table; everything released at the end.
class ControlTest : public RecordingEngineTest {
protected:
    ControlTest()
    {
        manager = GetGameManager();
        keyset = GetKeyset();
        keyset->ClearAll();
        GetTextTable().Clear();
        MoveMouse(-100, -100);
        SetHeldMouseButtons(0);
    }
    ~ControlTest() override
    {
        manager->DestroyAllScreens();
        manager.Reset();
        keyset.Reset();
        ReleaseGameManager();
        ReleaseCoreSingletons();
        GetTextTable().Clear();
        Eng::CResource::Instance()->Clear();
    }

    // Installs `root` as the layout "test.<name>".
    void AddLayout(const std::string& name, const THolder<FakeAnim>& root)
    {
        THolder<FakeLayoutData> data(new FakeLayoutData());
        data->roots.push_back(THolder<CAnimationObject>(root));
        Eng::CResource::Instance()->CreateModule("test").Set(name, THolder<IAnimationData>(data));
    }
    void AddTexts(const std::vector<std::pair<std::string, std::u16string>>& entries)
    {
        const std::vector<uint8_t> bytes = TextTableBytes(entries);
        GetTextTable().Parse(bytes.data(), bytes.size());
    }
    void MoveMouse(int x, int y)
    {
        GetMouse()->SetPosition(static_cast<float>(x), static_cast<float>(y));
        engine.SetMousePos(static_cast<float>(x), static_cast<float>(y));
    }
    void SetLeft(bool down)
    {
        engine.SetKeyState(1, down);
        SetHeldMouseButtons(down ? Eng::CBaseControl::MouseLeft : 0);
    }
    void Press(int key) { keyset->SetState(key, 1); }
    // Runs n frames of the game manager.
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            manager->Update(16.0f);
    }
    // The type name of the top screen, empty with none.
    std::string Top() { return manager->GetTopScreen() ? manager->GetTopScreen()->GetTypeName() : ""; }
    // A left click at (x, y) over three frames, then the mouse away again.
    void ClickAt(int x, int y)
    {
        MoveMouse(x, y);
        Frame();
        SetLeft(true);
        Frame();
        SetLeft(false);
        Frame();
        MoveMouse(-100, -100);
    }

    THolder<Eng::CGameManager> manager;
    THolder<CKeyset> keyset;
};

}  // namespace uifakes
