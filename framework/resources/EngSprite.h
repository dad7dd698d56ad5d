// GF::Eng::CEngSprite: an engine sprite (engSprite) made reference counted,
// so that images, glyphs and sprite objects can share one.
#pragma once

#include "framework/core/RefCount.h"
#include "framework/media/EngSprite.h"

namespace GF::Eng {

class CEngSprite : public CRefCount {
public:
    CEngSprite(EngTexture texture, float x, float y, float width, float height)
        : m_sprite(texture, x, y, width, height)
    {
    }

    engSprite& Sprite() { return m_sprite; }

private:
    engSprite m_sprite;
};

}  // namespace GF::Eng
