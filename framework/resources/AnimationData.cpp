/*
 * Implements the lookups of one animation description: a new animation object bound to this data,
 * a named part found by its exact name, and object data picked by a checked index.
 */
#include "framework/resources/AnimationData.h"

#include <cstring>

#include "framework/animation/AnimationObject.h"

namespace GF::Eng {

THolder<CAnimationObject> CAnimationData::CreateAnimationObject()
{
    THolder<CAnimationObject> object(new CAnimationObject());
    object->SetObjectData(THolder<IAnimationData>(this));
    return object;
}

THolder<INamedPart> CAnimationData::FindNamedPart(const char* name)
{
    if (!name)
        return {};
    // The length check comes before memcmp, so "arm" never matches a part named "arms". Parts with
    // a null name are skipped, and the first match wins.
    const size_t length = std::strlen(name);
    for (const auto& part : m_parts) {
        const char* partName = part->GetName();
        if (partName && std::strlen(partName) == length && std::memcmp(partName, name, length) == 0)
            return part;
    }
    return {};
}

THolder<IObjectData> CAnimationData::GetObjectData(int index)
{
    // The sign is checked before the cast, so -1 gives an empty holder instead of wrapping to a
    // huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= m_objectData.size())
        return {};
    return m_objectData[static_cast<size_t>(index)];
}

}  // namespace GF::Eng
