// GF::Eng::CObjectData: the part common to every kind of object data (the
// description of one drawable or audible part of an animated object): its
// name, its "IDResource" keys and the reference count that lives in the
// interface. Each kind creates its player through the factory installed for
// it (CObjectAnimationFactory).
#pragma once

#include <string>

#include "framework/animation/IObjectData.h"
#include "framework/animation/KeyLists.h"
#include "framework/core/Holder.h"

namespace GF::Eng {

// Interface is the kind's interface (a GF::IObjectData). The key lists are
// public so that the description script can append to them; nothing changes
// them after the script has run.
template <class Interface>
class TObjectData : public Interface {
public:
    explicit TObjectData(std::string name) : m_name(std::move(name)) {}
    TObjectData(const TObjectData&) = delete;
    TObjectData& operator=(const TObjectData&) = delete;

    int AddRef() override { return ++m_refCount; }
    int Release() override
    {
        if (--m_refCount == 0) {
            delete this;
            return 0;
        }
        return m_refCount;
    }

    const std::string& GetName() override { return m_name; }
    TKeyListHolder<IDResourceKey> GetIDResourceKeys() override { return m_idResource; }

    const std::string m_name;
    const TKeyListHolder<IDResourceKey> m_idResource = CreateContainerRef<std::vector<IDResourceKey>>();

private:
    int m_refCount = 0;
};

}  // namespace GF::Eng
