#include "framework/media/NoneEffect.h"

namespace GF::Eng {

CNoneEffect::CNoneEffect(IEngine* engine, const SView* view)
    : m_engine(engine), m_view(view != nullptr ? view : &DefaultView)
{
    if (m_engine != nullptr)
        m_engine->AddRef();
}

CNoneEffect::~CNoneEffect()
{
    if (m_engine != nullptr)
        m_engine->Release();
}

void CNoneEffect::BeginScene()
{
    BeginSceneWithView(m_engine, *m_view);
}

}  // namespace GF::Eng
