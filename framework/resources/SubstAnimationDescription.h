// Names an animation (module and animation name) that a drawable substitutes
// into itself ("AddSubstAnimation").
#pragma once

#include <string>

#include "framework/core/RefCount.h"

namespace GF {

class ISubstAnimationDescription : public CRefCount {
public:
    virtual const std::string& GetModule() = 0;
    virtual const std::string& GetAnimation() = 0;
};

namespace Eng {

class CSubstAnimationDescription : public ISubstAnimationDescription {
public:
    CSubstAnimationDescription(std::string module, std::string animation)
        : m_module(std::move(module)), m_animation(std::move(animation))
    {
    }

    const std::string& GetModule() override { return m_module; }
    const std::string& GetAnimation() override { return m_animation; }

private:
    const std::string m_module;
    const std::string m_animation;
};

}  // namespace Eng
}  // namespace GF
