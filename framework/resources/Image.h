// GF::IImage, an image handed out by the registry: one engine sprite over a
// rectangle of a cached texture. Every request makes a new image and sprite;
// the texture is shared.
#pragma once

#include "framework/core/Holder.h"
#include "framework/resources/EngSprite.h"

namespace GF {

class IImage : public CRefCount {
public:
    virtual THolder<Eng::CEngSprite> GetSprite() = 0;
};

namespace Eng {

class CImage : public IImage {
public:
    explicit CImage(THolder<CEngSprite> sprite) : m_sprite(std::move(sprite)) {}
    THolder<CEngSprite> GetSprite() override { return m_sprite; }

private:
    THolder<CEngSprite> m_sprite;
};

}  // namespace Eng
}  // namespace GF
