// GF::Eng::CSubstAnimationDescription: the description script's record of an
// animation that a drawable substitutes into itself ("AddSubstAnimation").
#pragma once

#include <string>

#include "framework/animation/ISubstAnimationDescription.h"

namespace GF::Eng {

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

}  // namespace GF::Eng
