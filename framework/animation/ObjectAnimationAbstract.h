// GF::CObjectAnimationAbstract<D>: the part every player shares: the playing
// flag, the link to its animation, the holder of its object data (of holder
// type D) and the attach protocol that keeps the animation's child lists and
// the players' links in agreement. Players add binding, Detach and Update,
// and answer QueryInterface.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/IObjectData.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

// The name of a player without object data.
const std::string& EmptyObjectName();

template <class D>
class CObjectAnimationAbstract : public CRefCount, public virtual IObjectAnimation {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }

    bool IsPlaying() override { return m_playing; }
    void SetPlaying(bool playing) override { m_playing = playing; }

    const std::string& GetName() override
    {
        return m_objectData ? m_objectData->GetName() : EmptyObjectName();
    }

    THolder<IObjectData> GetObjectData() override { return THolder<IObjectData>(m_objectData.Get()); }

    TAnimationPtr GetAnimation() override { return m_animation; }

    void SetAnimation(const TAnimationPtr& animation) override
    {
        // Kept alive while the old animation lets go of it.
        THolder<IObjectAnimation> self(static_cast<IObjectAnimation*>(this));
        TAnimationPtr incoming = animation;
        if (m_animation) {
            TAnimationPtr old = m_animation;
            old->RemoveChildObject(self);
        }
        m_animation = incoming;
        if (m_animation)
            m_animation->AddChildObject(self);
    }

protected:
    // Drops the link without telling the animation (the animation is the one
    // letting go).
    void DropAnimation() { m_animation.Reset(); }

    bool m_playing = true;
    TAnimationPtr m_animation;
    D m_objectData;
};

}  // namespace GF
