/*
 * CEngSprite's new and delete use one block pool sized to the class, constant-initialized so that
 * it exists before any sprite does.
 */
#include "framework/resources/EngSprite.h"

#include "framework/core/BlockPool.h"

namespace GF::Eng {

namespace {

constinit TNeverDestroyed<CBlockPool> g_engSpriteBlocks(sizeof(CEngSprite), 64);

}  // namespace

void* CEngSprite::operator new(size_t size)
{
    return g_engSpriteBlocks->Allocate(size);
}

void CEngSprite::operator delete(void* block, size_t size) noexcept
{
    g_engSpriteBlocks->Free(block, size);
}

}  // namespace GF::Eng
