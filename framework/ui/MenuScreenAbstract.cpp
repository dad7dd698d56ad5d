/*
 * Base of the menu screens. It binds buttons to result words: each binding is kept in
 * m_controlBindings, and its button's tag holds its index, which EntryOf uses to find the binding
 * again from the button's click, over and leave delegates. A click applies the binding's result
 * and requests closing. A binding that needs confirmation also opens the confirm screen, and
 * OnConfirmClosed then either marks the click confirmed or clears the result. IdleUpdate acts on
 * these flags each frame, closing or hiding the screen.
 */
#include "framework/ui/MenuScreenAbstract.h"

#include "framework/media/GameSound.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/GameManager.h"

namespace GF::Eng {

namespace {

// A control's hint, named after the control.
const CTextKey kControlHintKeys("hint_{}", {}, ETextNeed::ContentNamed);

}  // namespace

CMenuScreenAbstract::~CMenuScreenAbstract()
{
    m_controlBindings.clear();
}

void CMenuScreenAbstract::PlayMenuSound(const std::string& name)
{
    CGameSound::Instance()->Play(name, 1, 0.0f, 0.0f);
}

// The tag is the index the entry gets in the vector, so the first binding has tag 0. The hint text
// is looked up once, here.
void CMenuScreenAbstract::AddControlBinding(const std::string& controlName, const std::string& result, bool confirm,
                                            unsigned flags)
{
    MenuControlBinding entry;
    entry.confirm = confirm;
    entry.result = result;
    entry.controlName = controlName;
    entry.flags = flags;
    entry.hintText = ::GetText(kControlHintKeys(controlName));
    entry.button = CreateButton(controlName);
    entry.button->GetClickDelegates().Add(CreateDelegate(this, &CMenuScreenAbstract::OnBoundControlClick));
    entry.button->GetOverDelegates().Add(CreateDelegate(this, &CMenuScreenAbstract::ShowControlHint));
    entry.button->GetLeaveDelegates().Add(CreateDelegate(this, &CMenuScreenAbstract::HideControlHint));
    entry.button->SetTag(static_cast<int>(m_controlBindings.size()));
    m_controlBindings.push_back(std::move(entry));
}

const CMenuScreenAbstract::MenuControlBinding* CMenuScreenAbstract::EntryOf(
    const THolder<CBaseControl>& button) const
{
    if (!button)
        return nullptr;
    const int tag = button->GetTag();
    // A button whose tag points outside the bindings, such as one not bound here, has no entry.
    if (tag < 0 || static_cast<size_t>(tag) >= m_controlBindings.size())
        return nullptr;
    return &m_controlBindings[static_cast<size_t>(tag)];
}

void CMenuScreenAbstract::ApplyControlBinding(int index)
{
    // Also covers m_confirmEntry still being -1.
    if (index < 0 || static_cast<size_t>(index) >= m_controlBindings.size())
        return;
    const MenuControlBinding& entry = m_controlBindings[static_cast<size_t>(index)];
    m_menuCloseRequested = true;
    // The flags choose whether the screen is shown again on activation and whether closing only
    // hides it.
    m_showOnActivate = (entry.flags & ShowOnActivate) != 0;
    m_pendingResult = entry.result;
    m_result = entry.result;
    m_hideOnClose = (entry.flags & HideOnClose) != 0;
}

void CMenuScreenAbstract::OnBoundControlClick(THolder<CBaseControl> button, const TPoint<int>&, int)
{
    const MenuControlBinding* entry = EntryOf(button);
    if (entry == nullptr)
        return;
    const int index = button->GetTag();
    ApplyControlBinding(index);
    if (!entry->confirm)
        return;
    // The index is kept so that IdleUpdate can apply this binding again once the answer is yes.
    if (OpenConfirmScreen(entry->controlName, CreateDelegate(this, &CMenuScreenAbstract::OnConfirmClosed))) {
        m_confirmEntry = index;
        return;
    }
    // The question could not be asked: the click is withdrawn as a refused
    // answer would withdraw it, so nothing happens without consent.
    m_menuCloseRequested = false;
    m_result.clear();
    m_pendingResult.clear();
}

void CMenuScreenAbstract::OnConfirmClosed(THolder<IScreen> confirmScreen)
{
    // A missing confirm screen counts as a refusal.
    if (confirmScreen && confirmScreen->GetResult() == "yes") {
        m_confirmed = true;
    } else {
        // A refused question leaves no trace of the click: the screen stays
        // idle with no result to report.
        m_result.clear();
        m_pendingResult.clear();
    }
    ForgetConfirmScreen(false);
    GetGameManager()->DestroyScreen(kConfirmScreenType);
}

void CMenuScreenAbstract::ShowControlHint(THolder<CBaseControl> button)
{
    const MenuControlBinding* entry = EntryOf(button);
    if (entry != nullptr && m_rootObject)
        m_rootObject->SetPartText("_hint", entry->hintText);
}

void CMenuScreenAbstract::HideControlHint(THolder<CBaseControl> button)
{
    if (EntryOf(button) != nullptr && m_rootObject)
        m_rootObject->SetPartText("_hint", u" ");
}

void CMenuScreenAbstract::OnActivate()
{
    // Cleared before the base runs, so an old click does not close a screen that is activated
    // again.
    m_menuCloseRequested = false;
    CScreenAbstract::OnActivate();
}

void CMenuScreenAbstract::OnClose()
{
    CScreenAbstract::OnClose();
    // Cleared so that a later activation does not apply the confirmed binding again.
    m_confirmed = false;
}

bool CMenuScreenAbstract::IdleUpdate(float dtMs)
{
    // Applies the confirmed binding on every frame until the screen closes.
    if (m_confirmed)
        ApplyControlBinding(m_confirmEntry);
    if (m_menuCloseRequested) {
        // Returns false without the base update, ending the screen. With HideOnClose the screen is
        // only hidden and keeps updating.
        if (!m_hideOnClose)
            return false;
        Hide();
    }
    return CScreenAbstract::IdleUpdate(dtMs);
}

}  // namespace GF::Eng
