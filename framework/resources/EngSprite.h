// GF::Eng::CEngSprite: an engine sprite (engSprite) made reference counted,
// so that images, glyphs and sprite objects can share one.
#pragma once

#include <cstddef>

#include "framework/core/RefCount.h"
#include "framework/media/EngSprite.h"

namespace GF::Eng {

class CEngSprite : public CRefCount {
public:
    // Every image request makes a sprite: the memory of dropped ones is
    // kept for the next.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    CEngSprite(EngTexture texture, float x, float y, float width, float height)
        : m_sprite(texture, x, y, width, height)
    {
    }

    engSprite& Sprite() { return m_sprite; }

private:
    engSprite m_sprite;
};

}  // namespace GF::Eng
