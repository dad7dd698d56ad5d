// GF::IObjectData: the immutable description of one part of an animation
// (a drawable or audible player and its key lists); it makes its player.
// The kinds of object data extend it with their own key-list getters.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/ContainerRef.h"
#include "framework/animation/ParamNames.h"
#include "framework/core/Holder.h"

namespace GF {

class IObjectAnimation;

class IObjectData {
public:
    using IDResourceKeys = CContainerRef<std::vector<Param::IDResource::Key>>;

    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // A new player bound to this description.
    virtual THolder<IObjectAnimation> CreateObjectAnimation() = 0;
    virtual const std::string& GetName() = 0;
    virtual THolder<IDResourceKeys> GetIDResourceKeys() = 0;

protected:
    virtual ~IObjectData() = default;
};

}  // namespace GF
