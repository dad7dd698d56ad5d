// GF::Eng::CNoneEffect: the plain transition effect: it begins each scene
// with the view it was given, draws nothing and never finishes.
#pragma once

#include "framework/core/EngineRef.h"
#include "framework/media/FrameRenderer.h"
#include "framework/media/GfxEffect.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CNoneEffect : public IGfxEffect {
public:
    CNoneEffect(IEngine* engine, const SView* view);

    void BeginScene() override;
    void Render() override {}
    bool IsFinished() override { return false; }
    void Update(float dtMs) override {}

private:
    CEngineRef m_engine;
    const SView* m_view;
};

}  // namespace GF::Eng
