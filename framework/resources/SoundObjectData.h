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
    TKeyListHolder<ActionSoundKey> GetActionSoundKeys() override { return m_actionSound.Holder(); }
    TKeyListHolder<ParamSoundKey> GetParamSoundKeys() override { return m_paramSound.Holder(); }

    TKeyListSlot<ActionSoundKey> m_actionSound;
    TKeyListSlot<ParamSoundKey> m_paramSound;
};

}  // namespace Eng
}  // namespace GF
