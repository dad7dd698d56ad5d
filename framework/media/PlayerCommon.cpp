/*
 * Implements the helpers the media players share: the frame time read through an engine reference,
 * a modifier built only for a non-empty list, the modifier's offset added to a transform, and an
 * engine box turned into an ordered int rectangle, each edge rounded by RoundEdge.
 */
#include "framework/media/PlayerCommon.h"

#include <utility>

#include "framework/animation/ParamModifier.h"
#include "framework/core/EngineRef.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

int RoundEdge(float v)
{
    const float e = v + 0.5f;
    // The negated test also rejects NaN, for which both comparisons are false, and the ±2e9 bound
    // keeps the cast inside the int range, where converting an out-of-range float is undefined.
    if (!(e > -2.0e9f && e < 2.0e9f))
        return 0;
    return static_cast<int>(e);
}

}  // namespace

float FrameSeconds()
{
    const CEngineRef engine;
    return engine ? engine->Timer_GetDelta() : 0.0f;
}

THolder<IParamModifier> CreatePlayerModifier(const THolder<ParamModifierList>& list)
{
    if (!list || list->Get().empty())
        return {};
    THolder<IParamModifier> modifier = CreateParamModifier();
    modifier->SetData(list);
    return modifier;
}

void ApplyModifierOffset(IParamModifier& modifier, CPropertiesTransform& transform)
{
    modifier.Update(FrameSeconds());
    const float dx = modifier.GetValue(2);
    const float dy = modifier.GetValue(3);
    if (dx != 0.0f || dy != 0.0f) {
        transform.x += dx;
        transform.y += dy;
        transform.changed |= CPropertiesTransform::ChangedPosition;
    }
}

TRect<int> RoundedBoxRect(const engRect& box)
{
    int left = RoundEdge(box.x1);
    int top = RoundEdge(box.y1);
    int right = RoundEdge(box.x2);
    int bottom = RoundEdge(box.y2);
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return {left, top, right, bottom};
}

}  // namespace GF::Eng
