// GF::Eng::CCustomCursor: replaces the system mouse cursor with an animated
// object from the resources. It hides the system cursor, follows the mouse
// every frame and is drawn last, over the screen and the transition effect.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/media/FrameCursor.h"

namespace GF::Eng {

class CCustomCursor : public IFrameCursor {
public:
    // The one cursor object, made on first use.
    static THolder<CCustomCursor> Instance();
    // Lets the process-wide holder go (before the engine shuts down).
    static void ReleaseInstance();

    CCustomCursor() = default;
    ~CCustomCursor() override;

    // Shows the animation of that resource name as the cursor; an unknown
    // name leaves no custom cursor and shows the system cursor.
    void SetCursor(const std::string& name);
    // Back to the system cursor; nothing without a custom one.
    void Remove() override;
    // Follows the mouse and advances the animation (milliseconds).
    void Update(float dtMs) override;
    // Draws the animation's drawables in child order.
    void Render() override;

    bool HasCursor() const { return static_cast<bool>(m_animation); }
    const TAnimationPtr& GetAnimation() const { return m_animation; }

private:
    void DropAnimation();

    TAnimationPtr m_animation;
};

}  // namespace GF::Eng
