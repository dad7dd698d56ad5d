// GF::Eng::CConfirmMenuScreen: the framework's yes/no question, shown over
// the screen that asks. Its question lines come from the text key it is
// opened with (key + "_01" .. "_03"); the answer is the result word "yes"
// (button "yes" or return) or "no" (button "no" or escape).
#pragma once

#include "framework/ui/MenuScreenAbstract.h"

namespace GF::Eng {

class CConfirmMenuScreen : public CMenuScreenAbstract {
public:
    // Longest question key the screen takes; a longer key shows no lines.
    static constexpr size_t kMaxTextKeyLength = 39;

    void Init(const std::string& layoutName, IScene* scene, const char* text) override;
    void OnInit() override;
    bool IdleUpdate(float dtMs) override;

private:
    void OnButtonClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    void OnButtonOver(THolder<CBaseControl> control);
    void AddSounds(const std::string& buttonName);
    void ShowQuestion(const char* textKey);
};

// A new confirm screen in its first holder (the registered factory).
THolder<IScreen> CreateConfirmMenuScreen();

}  // namespace GF::Eng
