// GF::Eng::CTextSpriteObject: the player of text-sprite object data. It
// draws one line of 16-bit text with the bitmap font of the text layout its
// "IDResource" track selects (the registry's shared font of the layout's font
// number), aligned as the layout says, in the colour, opacity, blend, scale
// and rotation its tracks and animation give it.
#pragma once

#include <string>

#include "framework/animation/DrawableAbstract.h"
#include "framework/animation/IParamModifier.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/EngColor.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/media/Font.h"
#include "framework/resources/TextDescription.h"

namespace GF::Eng {

class CTextSpriteObject : public CDrawableAbstract, public ITextSprite {
public:
    CTextSpriteObject() = default;
    ~CTextSpriteObject() override;

    bool QueryInterface(const int& id, void** out) override;

    void SetObjectData(const THolder<IObjectData>& data) override;
    bool Update(const float& dt) override;
    void ApplyModifier() override;
    bool StepsEveryFrame() const override { return static_cast<bool>(m_modifier); }
    void Draw() override;
    void PrefetchDraw(int stage) override;
    TRect<int> GetBoundingRect() override { return m_boundingRect; }

    // Text sprite.
    const std::u16string& GetText() override { return m_shownText; }
    void SetText(const std::u16string& text) override;
    void SetText(const char16_t* text) override;
    void SetNumber(int32_t number) override;
    uint32_t GetColor() override;
    void SetColor(uint32_t argb) override;
    THolder<ITextDescrition> GetTextDescription() override { return m_description; }
    THolder<IFont> GetFont() override { return m_font; }

    TPoint<float> GetPen() const { return {m_x, m_y}; }
    const CPropertiesTransform& GetTransformRecord() const { return m_transform; }

private:
    void Layout();

    engColor m_textColor{1.0f, 1.0f, 1.0f, 1.0f};
    THolder<IParamModifier> m_modifier;
    THolder<ITextDescrition> m_description;
    THolder<IFont> m_font;
    std::u16string m_shownText;
    std::u16string m_setText;
    float m_x = 0.0f;
    float m_y = 0.0f;
    TRect<int> m_boundingRect;
    // The glyph quads of the text as last drawn, drawn again until the text
    // or how it is drawn changes.
    CTextQuads m_glyphQuads;
};

// A new text-sprite player bound to the data, in a holder.
THolder<IObjectAnimation> CreateTextSpriteObject(const THolder<IObjectData>& data);

}  // namespace GF::Eng
