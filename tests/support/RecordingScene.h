// The recording scene of the tests: a NullScene that keeps the animations
// registered with it (and counts their removals), lists the drawables and
// what they told it ("+" registered, "-" removed), and counts renders,
// updates, resets and sort requests.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Drawable.h"
#include "tests/support/NullScene.h"

class RecordingScene : public NullScene {
public:
    void RegisterAnimation(const GF::TAnimationPtr& a) override { animations.push_back(a.ToHolder()); }
    void RemoveAnimation(const GF::THolder<GF::IAnimation>& a) override
    {
        std::erase(animations, a);
        ++removals;
    }
    void RegisterDrawable(const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>& d) override
    {
        drawables.push_back(d.Get());
        log.push_back("+");
    }
    void RemoveDrawable(const GF::THolder<GF::IDrawable>& d) override
    {
        std::erase(drawables, d.Get());
        log.push_back("-");
    }
    void RequestSort() override { ++sortRequests; }
    void Render() override { ++renders; }
    bool Update(const float&) override
    {
        ++updates;
        return true;
    }
    void Reset() override { ++resets; }

    std::vector<GF::THolder<GF::IAnimation>> animations;
    int removals = 0;
    std::vector<GF::IDrawable*> drawables;
    std::vector<std::string> log;
    int sortRequests = 0;
    int renders = 0;
    int updates = 0;
    int resets = 0;
};
