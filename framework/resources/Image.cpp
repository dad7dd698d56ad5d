/*
 * Images come from their own block pool, as sprites do. Width and height are asked of the engine
 * for the held texture on each call and never stored.
 */
#include "framework/resources/Image.h"

#include "framework/core/BlockPool.h"
#include "framework/core/EngineRef.h"

namespace GF::Eng {

namespace {

constinit TNeverDestroyed<CBlockPool> g_imageBlocks(sizeof(CImage), 64);

// One side of the texture's pixel size; 0 when there is nothing to ask about.
float TextureSide(const THolder<CTexture>& texture, bool width)
{
    // A missing or unloaded texture, no engine, or a side the engine reports as zero or less all
    // give 0.
    if (!texture || !texture->IsLoaded())
        return 0.0f;
    // A new engine reference on each call; nothing is cached.
    const CEngineRef engine;
    if (!engine)
        return 0.0f;
    const EngTexture handle = texture->GetTexture();
    const int side = width ? engine->Texture_GetWidth(handle, true) : engine->Texture_GetHeight(handle, true);
    return side > 0 ? static_cast<float>(side) : 0.0f;
}

}  // namespace

void* CImage::operator new(size_t size)
{
    return g_imageBlocks->Allocate(size);
}

void CImage::operator delete(void* block, size_t size) noexcept
{
    g_imageBlocks->Free(block, size);
}

float CImage::GetWidth() const
{
    return TextureSide(m_texture, true);
}

float CImage::GetHeight() const
{
    return TextureSide(m_texture, false);
}

}  // namespace GF::Eng
