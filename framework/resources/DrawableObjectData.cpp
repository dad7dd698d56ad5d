/*
 * Hands out substitution animations by index; any index outside the list, negative included, gives
 * an empty holder.
 */
#include "framework/resources/DrawableObjectData.h"

namespace GF::Eng {

THolder<ISubstAnimationDescription> CDrawableObjectData::GetSubstAnimation(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_substitutions.size())
        return {};
    return m_substitutions[static_cast<size_t>(index)];
}

}  // namespace GF::Eng
