// One image of the registry ("AddEngSpriteInfo"): a named rectangle of a
// texture of the cache. Its position in the registry's image list is its id.
#pragma once

#include <string>

#include "framework/core/RefCount.h"

namespace GF::Eng {

class CEngSpriteInfo : public CRefCount {
public:
    CEngSpriteInfo(std::string spriteName, int texture, float left, float top, float spriteWidth, float spriteHeight)
        : name(std::move(spriteName)), textureIndex(texture), x(left), y(top), width(spriteWidth), height(spriteHeight)
    {
    }

    const std::string name;
    const int textureIndex;
    const float x;
    const float y;
    const float width;
    const float height;
};

}  // namespace GF::Eng
