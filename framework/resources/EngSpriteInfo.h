// One image of the registry ("AddEngSpriteInfo"): a named rectangle of a
// texture of the cache. Its position in the registry's image list is its id.
#pragma once

#include <string>

#include "framework/core/RefCount.h"

namespace GF::Eng {

class CEngSpriteInfo : public CRefCount {
public:
    CEngSpriteInfo(std::string name, int textureIndex, float x, float y, float width, float height)
        : name(std::move(name)), textureIndex(textureIndex), x(x), y(y), width(width), height(height)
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
