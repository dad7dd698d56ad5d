// GF::Eng::CAnimationData: the description of one animated object: its name,
// its named parts and the object data of its players, in script order. The
// registry keeps these per module (AnimationDataMap).
#pragma once

#include <string>
#include <vector>

#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/IObjectData.h"
#include "framework/core/Holder.h"

namespace GF::Eng {

class CAnimationData : public IAnimationData {
public:
    explicit CAnimationData(std::string name) : m_name(std::move(name)) {}

    THolder<CAnimationObject> CreateAnimationObject() override;
    const char* GetName() override { return m_name.c_str(); }
    THolder<INamedPart> FindNamedPart(const char* name) override;
    // The object data at the index; empty outside the list.
    THolder<IObjectData> GetObjectData(int index) override;
    int GetObjectDataCount() override { return static_cast<int>(m_objectData.size()); }

    const std::string& Name() const { return m_name; }
    void AddNamedPart(THolder<INamedPart> part) { m_parts.push_back(std::move(part)); }
    void AddObjectData(THolder<IObjectData> data) { m_objectData.push_back(std::move(data)); }
    int GetNamedPartCount() const { return static_cast<int>(m_parts.size()); }

private:
    const std::string m_name;
    std::vector<THolder<INamedPart>> m_parts;
    std::vector<THolder<IObjectData>> m_objectData;
};

}  // namespace GF::Eng
