// The description of a sound part: its "IDResource" keys are sound ids, its
// "ActionSound" and "ParamSound" keys trigger and shape the sounds.
#pragma once

#include "framework/animation/IObjectData.h"
#include "framework/resources/ObjectData.h"

namespace GF {

class ISoundObjectData : public IObjectData {
public:
    virtual TKeyListHolder<ActionSoundKey> GetActionSoundKeys() = 0;
    virtual TKeyListHolder<ParamSoundKey> GetParamSoundKeys() = 0;
};

namespace Eng {

class CSoundObjectData : public TObjectData<ISoundObjectData> {
public:
    explicit CSoundObjectData(std::string name) : TObjectData(std::move(name)) {}

    THolder<IObjectAnimation> CreateObjectAnimation() override;
    TKeyListHolder<ActionSoundKey> GetActionSoundKeys() override { return m_actionSound; }
    TKeyListHolder<ParamSoundKey> GetParamSoundKeys() override { return m_paramSound; }

    const TKeyListHolder<ActionSoundKey> m_actionSound = CreateContainerRef<std::vector<ActionSoundKey>>();
    const TKeyListHolder<ParamSoundKey> m_paramSound = CreateContainerRef<std::vector<ParamSoundKey>>();
};

}  // namespace Eng
}  // namespace GF
