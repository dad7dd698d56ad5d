/*
 * Begins each scene with the engine and the given view, or with DefaultView when the view is null.
 */
#include "framework/media/NoneEffect.h"

namespace GF::Eng {

CNoneEffect::CNoneEffect(IEngine* engine, const SView* view)
    : m_engine(engine), m_view(view != nullptr ? view : &DefaultView)
{
}

void CNoneEffect::BeginScene()
{
    BeginSceneWithView(m_engine.Get(), *m_view);
}

}  // namespace GF::Eng
