// GF::Eng::CButtonControl: a control bound to its item object in the
// screen's layout ("_item_" + name): the hit rectangle comes from the item
// (or its "_button_rect" part), every mouse event plays the item's named
// animation, and the item's "_text" part shows the button's text.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/ui/BaseControl.h"

namespace GF::Eng {

class CButtonControl : public CBaseControl {
public:
    CButtonControl() = default;
    ~CButtonControl() override;

    void OnDetach(THolder<CBaseControl> control) override;
    void Init(const std::string& name, const THolder<CScreenAbstract>& screen) override;
    void Attach(THolder<CBaseControl> control, THolder<CScreenAbstract> screen) override;
    void OnOver(THolder<CBaseControl> control) override;
    void OnLeave(THolder<CBaseControl> control) override;
    void OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnUp(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnVisibleChanged(THolder<CBaseControl> control) override;
    void OnEnabledChanged(THolder<CBaseControl> control) override;
    void UpdateRect() override;

    // Plays "_up" while enabled, "_disabled" while not.
    virtual void UpdateLook();
    virtual void SetText(const std::u16string& text);
    // The item's "_text" part; null without an item or text part.
    virtual const char16_t* GetText();
    virtual void GetAnimation(TAnimationPtr& out);

    // The item found under a screen's root object by the name of a control:
    // "_item_" + name directly under the root, or else under the first
    // sub-layout (element 0 of the root's first child). Empty when neither.
    static TAnimationPtr FindItem(const THolder<CScreenAbstract>& screen, const std::string& controlName);

protected:
    // Plays a named part of the item (its own repeat count).
    void Play(const std::string& part);

    TAnimationPtr m_item;
    TSmartIPtr<IDrawable, IID_DRAWABLE> m_buttonRect;
};

}  // namespace GF::Eng
