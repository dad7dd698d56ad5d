/*
 * Plays text-sprite object data. Update steps the tracks, looks up the text layout and its shared
 * font when the resource id changes, and calls Layout on an id or position change to fix the pen
 * and bounding rectangle. Draw sets every font setting anew before rendering through the kept
 * glyph quads, because the font object is shared. A text given through SetText replaces the
 * layout's text until an empty one is set.
 */
#include "framework/media/TextSpriteObject.h"

#include <string>

#include "framework/core/MathUtil.h"
#include "framework/core/TextConvert.h"
#include "framework/media/DrawnTexts.h"
#include "framework/media/PlayerCommon.h"
#include "framework/resources/Resource.h"

namespace GF::Eng {

namespace {

int Truncate(float v)
{
    // NaN and values beyond ±2e9 give 0 rather than an out-of-range conversion to int.
    if (!(v > -2.0e9f && v < 2.0e9f))
        return 0;
    return static_cast<int>(v);
}

}  // namespace

CTextSpriteObject::~CTextSpriteObject() = default;

bool CTextSpriteObject::QueryInterface(const int& id, void** out)
{
    if (id == IID_TEXT_SPRITE)
        return ProvideInterface<ITextSprite>(this, out);
    return QueryDrawableInterface(id, out);
}

void CTextSpriteObject::SetObjectData(const THolder<IObjectData>& data)
{
    CDrawableAbstract::SetObjectData(data);
    m_modifier.Reset();
    if (m_objectData)
        m_modifier = CreatePlayerModifier(m_objectData->GetParamModifiers());
}

void CTextSpriteObject::ApplyModifier()
{
    // The text is moved but never turned by its modifier.
    if (m_modifier)
        ApplyModifierOffset(*m_modifier, m_transform);
}

bool CTextSpriteObject::Update(const float& dt)
{
    // Held only when the update may call out (and drop it).
    const THolder<IObjectAnimation> self = HoldSelfForUpdate();
    CDrawableAbstract::Update(dt);
    const bool idChanged = IDResourceChanged();
    if (idChanged) {
        // Fonts are the registry's, loaded once per font number and shared by
        // every text sprite until the registry is cleared.
        const THolder<CResource> registry = GetResource();
        m_description = registry->GetTextDescription(GetIDResourceTrack().GetValue());
        // Without a description the old font stays held until Layout drops it just below.
        if (m_description)
            m_font = registry->GetFont(m_description->GetFontId());
    }
    // Layout runs after the lookup so that it sees the new description and font.
    if (idChanged || (m_transform.changed & CPropertiesTransform::ChangedPosition))
        Layout();
    if (ColorChanged())
        m_textColor = GetColorTrack().GetValue();
    return true;
}

void CTextSpriteObject::Layout()
{
    if (!m_description) {
        m_font.Reset();
        return;
    }
    // A description whose font was not found keeps the pen and rectangle from before.
    if (!m_font)
        return;
    m_font->SetCharSpacing(m_description->GetCharSpacing());
    m_font->SetLineSpacing(m_description->GetLineSpacing());
    m_font->SetScale({m_transform.scaleX, m_transform.scaleY});
    // An empty set text shows the layout's text, so SetText with an empty string goes back to it.
    if (m_setText.empty()) {
        const char16_t* text = m_description->GetText();
        m_shownText = text ? text : u"";
    }

    const int width = Truncate(m_font->GetWidth(m_shownText.c_str()));
    int left = Truncate(m_transform.x);
    switch (m_description->GetHorizontalAlign()) {
    case 2:
        left = Truncate(m_transform.x - static_cast<float>(width));
        break;
    case 1:
        // Centring halves the integer width: 101 pixels puts the left edge 50 before x. This left
        // edge is used only for the rectangle; m_x stays at x, and the alignment is passed to
        // RenderKept.
        left = Truncate(m_transform.x - static_cast<float>(width / 2));
        break;
    default:
        break;
    }

    const float lineHeight = m_font->GetLineHeight();
    const float lower = static_cast<float>(m_font->GetLowerHeight());
    m_x = m_transform.x;
    switch (m_description->GetVerticalAlign()) {
    // Example: with line height 20 and lower height 4, case 0x10 puts m_y at y+16, so the
    // rectangle below runs from y to y+20.
    case 0x10:
        m_y = m_transform.y + lineHeight - lower;
        break;
    case 0x20:
        m_y = m_transform.y - lower;
        break;
    case 0x40:
        m_y = m_transform.y + (lineHeight - lower) * 0.5f;
        break;
    default:
        m_y = m_transform.y;
        break;
    }
    m_boundingRect.left = left;
    // The sum is taken in 64 bits so a large left plus width cannot overflow before the cast.
    m_boundingRect.right = static_cast<int>(static_cast<int64_t>(left) + width);
    m_boundingRect.top = Truncate(m_y - (lineHeight - lower));
    m_boundingRect.bottom = Truncate(m_y + lower);
}

void CTextSpriteObject::Draw()
{
    if (!m_font || !m_description)
        return;
    // The font is shared by every text sprite of its font number, so each draw sets all its
    // settings again.
    m_font->SetCharSpacing(m_description->GetCharSpacing());
    m_font->SetLineSpacing(m_description->GetLineSpacing());
    m_font->SetColor(m_textColor);
    m_font->SetAlpha(m_transform.alpha);
    m_font->SetBlendMode(GetBlendTrack().GetValue());
    m_font->SetScale({m_transform.scaleX, m_transform.scaleY});
    m_font->SetRotation(m_transform.angle);
    m_font->RenderKept(m_x, m_y, m_shownText.c_str(), m_description->GetHorizontalAlign(), m_glyphQuads);
    // What a player can read: not a text drawn fully transparent.
    if (CDrawnTexts::Recording() && m_transform.alpha > 0.0f)
        CDrawnTexts::Add(m_description->GetName(), m_shownText);
}

void CTextSpriteObject::PrefetchDraw(int stage)
{
    if (stage == 0) {
        // The blend track's value (in the tracks' block), and the members
        // from the colour to the kept quads.
        __builtin_prefetch(&GetBlendTrack());
        const char* first = reinterpret_cast<const char*>(&m_textColor);
        // The members from m_textColor to the end of m_glyphQuads are declared in that order, so
        // this range covers them with one prefetch per 64 bytes.
        const char* last = reinterpret_cast<const char*>(&m_glyphQuads + 1);
        for (const char* line = first; line < last; line += 64)
            __builtin_prefetch(line);
        __builtin_prefetch(last - 1);
        return;
    }
    // The font, the layout and what the kept quads hold.
    __builtin_prefetch(m_font.Get());
    __builtin_prefetch(m_description.Get());
    __builtin_prefetch(m_shownText.data());
    m_glyphQuads.Prefetch();
}

void CTextSpriteObject::SetText(const std::u16string& text)
{
    m_setText = text;
    m_shownText = text;
    Layout();
}

void CTextSpriteObject::SetText(const char16_t* text)
{
    // A null text is taken as empty.
    SetText(std::u16string(text ? text : u""));
}

void CTextSpriteObject::SetNumber(int32_t number)
{
    SetText(GF::IntToUtf16(number));
}

uint32_t CTextSpriteObject::GetColor()
{
    return ColorToARGB(m_textColor);
}

void CTextSpriteObject::SetColor(uint32_t argb)
{
    ArgbToFloats(argb, m_textColor);
}

THolder<IObjectAnimation> CreateTextSpriteObject(const THolder<IObjectData>& data)
{
    THolder<CTextSpriteObject> text(new CTextSpriteObject());
    text->SetObjectData(data);
    return THolder<IObjectAnimation>(text);
}

}  // namespace GF::Eng
