/*
 * Binds a control to its item animation in the screen's layout and drives that item. Init finds
 * the item, sets its label from the text table, plays its resting look and takes the hit
 * rectangle. Each later mouse, visibility or enable notice plays or shows a named part of the item
 * before the base fires the listeners. Every step does nothing when no item was found, leaving the
 * control with its empty rectangle and no text.
 */
#include "framework/ui/Button.h"

#include "framework/animation/SubstitutedContainer.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControlStates.h"
#include "framework/ui/ScreenAbstract.h"

namespace GF::Eng {

namespace {

// A button's label, named after the button.
const CTextKey kButtonLabelKeys("item_{}", {}, ETextNeed::ContentNamed);

using ContainerPtr = TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER>;

// Empty unless the drawable is a substituted container; otherwise the animation of its element 0.
TAnimationPtr ElementZero(const TSmartIPtr<IDrawable, IID_DRAWABLE>& drawable)
{
    ContainerPtr container(drawable.Get());
    if (!container)
        return {};
    return TAnimationPtr(container->GetSubstAnimation(0));
}

}  // namespace

CButtonControl::~CButtonControl()
{
    m_buttonRect.Reset();
    m_item.Reset();
}

TAnimationPtr CButtonControl::FindItem(const THolder<CScreenAbstract>& screen, const std::string& controlName)
{
    if (!screen)
        return {};
    TAnimationPtr root = screen->GetRootObject();
    const std::string childName = "_item_" + controlName;
    // Pass 0 searches the root, and pass 1 searches element 0 of the root's first child. The loop
    // ends early when that element is empty.
    for (int pass = 0; pass < 2 && root; ++pass) {
        if (TAnimationPtr item = ElementZero(root->FindChildByName(childName)))
            return item;
        root = ElementZero(root->ChildByIndex(0));
    }
    return {};
}

void CButtonControl::Init(const std::string& name, const THolder<CScreenAbstract>& screen)
{
    CBaseControl::Init(name, screen);
    m_item = FindItem(screen, name);
    if (!m_item)
        return;
    // An unknown key gives the table's empty text, so the label is then blank rather than null.
    SetText(::GetText(kButtonLabelKeys(name)));
    UpdateLook();
    // The transform is brought up to date first so that the bounding rectangle read next is
    // current.
    m_item->UpdateTransform();
    m_rect = m_item->GetBoundingRect();
    m_buttonRect = m_item->FindChildByName("_button_rect");
    if (m_buttonRect)
        m_rect = m_buttonRect->GetBoundingRect();
}

void CButtonControl::OnDetach(THolder<CBaseControl> control)
{
    if (m_item)
        m_item->Dispose();
    CBaseControl::OnDetach(control);
}

void CButtonControl::Attach(THolder<CBaseControl> control, THolder<CScreenAbstract> screen)
{
    // Starts in Init rather than the base's Out state: Out's Enter would call OnLeave and play
    // "_leave" at attach. Init enters without events, and then the "_up" look plays.
    SetState(THolder<ControlState>(new CBaseControlInitState()));
    m_attachList.Fire(control, screen);
    Play("_up");
}

void CButtonControl::OnOver(THolder<CBaseControl> control)
{
    Play("_over");
    CBaseControl::OnOver(control);
}

void CButtonControl::OnLeave(THolder<CBaseControl> control)
{
    Play("_leave");
    CBaseControl::OnLeave(control);
}

void CButtonControl::OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    Play("_down");
    CBaseControl::OnDown(control, point, buttons);
}

void CButtonControl::OnUp(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    Play("_up");
    CBaseControl::OnUp(control, point, buttons);
}

void CButtonControl::OnVisibleChanged(THolder<CBaseControl> control)
{
    if (m_item)
        m_item->SetChildrenVisible(m_visible);
    CBaseControl::OnVisibleChanged(control);
}

void CButtonControl::OnEnabledChanged(THolder<CBaseControl> control)
{
    // The Init or Disabled state that SetEnabled enters next fires no leave, so the hover flag is
    // cleared here. Init sets it again through Over when the cursor is inside.
    m_over = false;
    UpdateLook();
    CBaseControl::OnEnabledChanged(control);
}

void CButtonControl::UpdateRect()
{
    // The "_button_rect" part wins over the whole item; with neither, the rectangle stays as it
    // was.
    if (m_buttonRect)
        m_rect = m_buttonRect->GetBoundingRect();
    else if (m_item)
        m_rect = m_item->GetBoundingRect();
}

void CButtonControl::UpdateLook()
{
    Play(m_enabled ? "_up" : "_disabled");
}

void CButtonControl::SetText(const std::u16string& text)
{
    if (m_item)
        m_item->SetPartText("_text", text);
}

const char16_t* CButtonControl::GetText()
{
    return m_item ? m_item->GetPartText("_text") : nullptr;
}

void CButtonControl::GetAnimation(TAnimationPtr& out)
{
    out = m_item;
}

void CButtonControl::Play(const std::string& part)
{
    if (m_item)
        m_item->PlayByName(part, 0, false);
}

}  // namespace GF::Eng
