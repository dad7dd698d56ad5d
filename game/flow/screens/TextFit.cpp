#include "game/flow/screens/TextFit.h"

#include "framework/animation/Drawable.h"

std::u16string FitPartText(const GF::TAnimationPtr& owner, const std::string& part, const std::u16string& text,
                           float maxWidth)
{
    if (!owner)
        return {};
    GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> drawable(owner->FindChildByName(part).Get());
    if (!drawable || !owner->SetPartText(part, text))
        return {};
    auto width = [&] {
        const GF::TRect<int> rect = drawable->GetBoundingRect();
        return static_cast<float>(rect.right - rect.left);
    };
    if (width() <= maxWidth)
        return text;
    // Shorter and shorter until it fits; spaces before the dots go too.
    std::u16string shown = text;
    while (!shown.empty()) {
        shown.pop_back();
        while (!shown.empty() && shown.back() == u' ')
            shown.pop_back();
        owner->SetPartText(part, shown + u"...");
        if (width() <= maxWidth)
            return shown + u"...";
    }
    owner->SetPartText(part, u"...");
    return u"...";
}
