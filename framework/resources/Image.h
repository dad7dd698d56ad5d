// GF::IImage, an image handed out by the registry: one engine sprite over a
// rectangle of a cached texture. Every request makes a new image and sprite;
// the texture is shared. GF::Eng::CImage also keeps a holder of the texture
// object itself, so that the texture stays alive while the image does and
// its pixel size can be asked.
#pragma once

#include <cstddef>

#include "framework/core/Holder.h"
#include "framework/media/Texture.h"
#include "framework/resources/EngSprite.h"

namespace GF {

class IImage : public CRefCount {
public:
    virtual THolder<Eng::CEngSprite> GetSprite() = 0;
};

namespace Eng {

class CImage : public IImage {
public:
    // Every image request makes an image: the memory of dropped ones is
    // kept for the next.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    CImage() = default;
    explicit CImage(THolder<CEngSprite> sprite, THolder<CTexture> texture = {})
        : m_sprite(std::move(sprite)), m_texture(std::move(texture))
    {
    }

    THolder<CEngSprite> GetSprite() override { return m_sprite; }

    // The new texture gains its reference before the old one is released.
    void SetTexture(const THolder<CTexture>& texture) { m_texture = texture; }
    THolder<CTexture> GetTexture() const { return m_texture; }
    // The texture's pixel size as the engine reports it (the image's own
    // size, not a padded allocation); 0 without a loaded texture.
    float GetWidth() const;
    float GetHeight() const;

private:
    THolder<CEngSprite> m_sprite;
    THolder<CTexture> m_texture;
};

}  // namespace Eng
}  // namespace GF
