#include "framework/ui/ConfirmScreen.h"

#include <cstring>

#include "framework/core/EngineLog.h"
#include "framework/core/Keyset.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"

namespace GF::Eng {

namespace {

// The question's lines, named after what is asked ("confirm_quit_01").
const CTextKey kQuestionKeys("{}_0{}", {}, ETextNeed::ContentNamed);

}  // namespace

THolder<IScreen> CreateConfirmMenuScreen()
{
    return THolder<IScreen>(new CConfirmMenuScreen());
}

void CConfirmMenuScreen::Init(const std::string& layoutName, IScene* scene, const char* text)
{
    CMenuScreenAbstract::Init(layoutName, scene, text);
    if (m_rootObject)
        ShowQuestion(text);
}

void CConfirmMenuScreen::ShowQuestion(const char* textKey)
{
    // The key is bounded so that the line keys stay short; a key too long
    // (or none) leaves every line hidden.
    std::string key;
    if (textKey != nullptr && std::strlen(textKey) <= kMaxTextKeyLength)
        key = textKey;
    for (int n = 1; n <= 3; ++n) {
        const std::string part = "_phrase_" + std::to_string(n);
        const char16_t* line = nullptr;
        if (!key.empty()) {
            const std::string lineKey = kQuestionKeys(key, n);
            line = ::GetText(lineKey);
        }
        if (line != nullptr && line[0] != 0) {
            m_rootObject->SetPartText(part, line);
            m_rootObject->SetPartVisible(part, true);
        } else {
            m_rootObject->SetPartVisible(part, false);
        }
    }
}

void CConfirmMenuScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned flags = BindClosing;
    AddControlBinding("yes", "yes", false, flags);
    AddBinding(CKeyset::KEY_RETURN, "yes", false, flags);
    AddSounds("yes");
    AddControlBinding("no", "no", false, flags);
    AddBinding(CKeyset::KEY_ESCAPE, "no", false, flags);
    AddSounds("no");
}

void CConfirmMenuScreen::AddSounds(const std::string& buttonName)
{
    const THolder<CBaseControl> button = FindControl(buttonName);
    if (!button)
        return;
    button->GetClickDelegates().Add(CreateDelegate(this, &CConfirmMenuScreen::OnButtonClick));
    button->GetOverDelegates().Add(CreateDelegate(this, &CConfirmMenuScreen::OnButtonOver));
}

void CConfirmMenuScreen::OnButtonClick(THolder<CBaseControl>, const TPoint<int>&, int)
{
    PlayMenuSound("click_menu");
}

void CConfirmMenuScreen::OnButtonOver(THolder<CBaseControl>)
{
    PlayMenuSound("mouse_over");
}

bool CConfirmMenuScreen::IdleUpdate(float dtMs)
{
    if (!m_rootObject) {
        // Nothing can be shown or clicked. Openers that act on "yes" without
        // the player's consent refuse to open a screen like this one; the
        // one who asks to quit gets its answer, so the window still closes.
        EngineLog("Screen \"%s\" has no layout: answering yes", m_typeName.c_str());
        m_result = "yes";
        return false;
    }
    return CMenuScreenAbstract::IdleUpdate(dtMs);
}

}  // namespace GF::Eng
