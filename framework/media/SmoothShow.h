// GF::Eng::CSmoothShow: the fade between two screens. Started with the
// outgoing screen's drawing, it keeps a snapshot of it in a render target and
// lays it over the new screen with falling opacity until it is transparent;
// then it reports finished. A focus gain ends the fade at once (the snapshot
// may be lost with the display): the fade listens on the focus-gain list it
// is handed (the game manager's).
#pragma once

#include <functional>
#include <memory>

#include "framework/animation/IScene.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Holder.h"
#include "framework/media/EngSprite.h"
#include "framework/media/GfxEffect.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CSmoothShow : public IGfxEffect {
public:
    using FocusGainList = TDelegateList<IDelegate0<void>>;

    // Listens on `focusGain` until the fade goes (the list may go first).
    CSmoothShow(IEngine* engine, FocusGainList& focusGain);
    ~CSmoothShow() override;

    // Renders the outgoing screen's scene into a render target of the
    // virtual screen's size and fades it out over durationMs. Without a
    // render target, or with a length of 0 or less, the effect is finished
    // at once. A null scene gives an empty snapshot.
    void Start(IScene* scene, float durationMs);
    // The same with any drawing as the snapshot.
    void Start(const std::function<void()>& drawSnapshot, float durationMs);

    void BeginScene() override;
    void Render() override;
    bool IsFinished() override;
    void Update(float dtMs) override;
    // Ends the fade at the next check.
    void Finish();

    float GetRemaining() const { return m_remaining; }
    float GetDuration() const { return m_duration; }
    const engSprite* GetSprite() const { return m_sprite.get(); }

private:
    CEngineRef m_engine;
    EngTarget m_target = 0;
    float m_duration = 0.0f;
    float m_remaining = 0.0f;
    std::unique_ptr<engSprite> m_sprite;
    FocusGainList::CConnection m_focusGain;
};

}  // namespace GF::Eng
