// GF::Eng::CNamedPart: a named time range of an animation description
// ("AddNamedPart"): start and end on the description's time line and the
// default repeat count.
#pragma once

#include <string>

#include "framework/animation/INamedPart.h"

namespace GF::Eng {

class CNamedPart : public INamedPart {
public:
    CNamedPart(float startTime, float endTime, int repeatCount, std::string name)
        : m_startTime(startTime), m_endTime(endTime), m_repeatCount(repeatCount), m_name(std::move(name))
    {
    }

    float GetStartTime() override { return m_startTime; }
    float GetEndTime() override { return m_endTime; }
    int GetRepeatCount() override { return m_repeatCount; }
    const char* GetName() override { return m_name.c_str(); }
    // The name with its length (compared whole, not up to a zero byte).
    const std::string& Name() const { return m_name; }

private:
    const float m_startTime;
    const float m_endTime;
    const int m_repeatCount;
    const std::string m_name;
};

}  // namespace GF::Eng
