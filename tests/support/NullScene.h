// A scene that does nothing: every operation is a no-op or an empty result,
// with real storage for the frame listeners and the attachment. Test scenes
// derive from it and override only what they record.
#pragma once

#include <string>

#include "framework/animation/IScene.h"

class NullScene : public GF::IScene {
public:
    void RegisterAnimation(const GF::TAnimationPtr&) override {}
    void RegisterDrawable(const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>&) override {}
    GF::TAnimationPtr CreateAnimationObject(const std::string&) override { return {}; }
    GF::TAnimationPtr CreateAndPlayAt(const std::string&, const float&, const float&, const std::string&, int,
                                      const float&) override
    {
        return {};
    }
    GF::TAnimationPtr CreateAndPlay(const std::string&, const GF::TPoint<float>&, const std::string&, int,
                                    const float&) override
    {
        return {};
    }
    void Render() override {}
    void Sort() override {}
    void RemoveAnimation(const GF::THolder<GF::IAnimation>&) override {}
    void RemoveDrawable(const GF::THolder<GF::IDrawable>&) override {}
    bool Update(const float&) override { return true; }
    void Reset() override {}
    void PauseSounds() override {}
    void ResumeSounds() override {}
    void StopSounds() override {}
    void SetUpdateEnabled(bool) override {}
    void RequestSort() override {}
    int GetTopLayer() override { return 0; }
    void SetRenderEnabled(bool) override {}
    FrameListeners& GetFrameListeners() override { return m_listeners; }
    GF::THolder<GF::CRefCount>& GetAttachment() override { return m_attachment; }
    void SetAttachment(const GF::THolder<GF::CRefCount>& a) override { m_attachment = a; }

private:
    FrameListeners m_listeners;
    GF::THolder<GF::CRefCount> m_attachment;
};
