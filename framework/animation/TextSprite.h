// GF::ITextSprite (interface id 6): a drawable line of 16-bit text.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

class IFont;
class ITextDescrition;

// Every member is abstract, so each implementation supplies its own text storage, color and font;
// the interface is reached through IBase by virtual inheritance.
class ITextSprite : public virtual IBase {
public:
    virtual const std::u16string& GetText() = 0;
    virtual void SetText(const std::u16string& text) = 0;
    // This overload takes a raw pointer, such as the never-null result of LookupText.
    virtual void SetText(const char16_t* text) = 0;
    virtual void SetNumber(int32_t number) = 0;
    virtual uint32_t GetColor() = 0;
    // The color is passed as one 32-bit value.
    virtual void SetColor(uint32_t argb) = 0;
    virtual THolder<ITextDescrition> GetTextDescription() = 0;
    virtual THolder<IFont> GetFont() = 0;
};

}  // namespace GF
