/*
 * Gives every player without object data one shared, static empty name.
 */
#include "framework/animation/ObjectAnimationAbstract.h"

namespace GF {

const std::string& EmptyObjectName()
{
    static const std::string empty;
    return empty;
}

}  // namespace GF
