#include "game/kitchen/orders/DeliveryButton.h"

#include "framework/resources/TextKeys.h"

#include <string>

#include "framework/resources/TextTable.h"
#include "framework/ui/ScreenAbstract.h"

namespace {

// The button's label, named after its item.
const GF::CTextKey kDeliveryLabelKeys("item_{}", {}, GF::ETextNeed::ContentNamed);

}  // namespace

CDeliveryButton::~CDeliveryButton() = default;

GF::THolder<CDeliveryButton> CreateDeliveryButton(const GF::TAnimationPtr& item)
{
    GF::THolder<CDeliveryButton> button(new CDeliveryButton());
    button->SetItems(item);
    return button;
}

void CDeliveryButton::SetItems(const GF::TAnimationPtr& item)
{
    m_item = item;
    const char* name = m_item ? m_item->GetName() : nullptr;
    // The base initialisation stores the name; the item is ours, not a
    // layout's, so it is not looked up on a screen.
    CBaseControl::Init(name ? name : "", {});
    if (!m_item)
        return;
    SetText(::GetText(kDeliveryLabelKeys(m_name)));
    Attach(Self(), {});
    UpdateLook();
    m_rect = m_item->GetBoundingRect();
}

void CDeliveryButton::UpdateRect()
{
    if (m_item)
        m_rect = m_item->GetBoundingRect();
}

bool CDeliveryButton::Update(const float& dt)
{
    UpdateRect();
    if (m_visible)
        UpdateState(dt);
    return true;
}
