/*
 * Sets a text into a layout's text part and measures the part's bounding width after each setting;
 * while it is too wide, DropLastCharacter cuts the end and "..." is appended.
 */
#include "game/flow/screens/TextFit.h"

#include "framework/animation/Drawable.h"

void DropLastCharacter(std::u16string& text)
{
    if (text.empty())
        return;
    const bool lowHalf = text.back() >= 0xDC00 && text.back() <= 0xDFFF;
    text.pop_back();
    // A low surrogate after a high one is a single character, so both halves go together.
    if (lowHalf && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
}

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
    // If no shortened text fits, only the dots are left.
    while (!shown.empty()) {
        DropLastCharacter(shown);
        owner->SetPartText(part, shown + u"...");
        if (width() <= maxWidth)
            return shown + u"...";
    }
    owner->SetPartText(part, u"...");
    return u"...";
}
