// GF::Eng::CObjectData: the part common to every kind of object data (the
// description of one drawable or audible part of an animated object): its
// name, its "IDResource" keys and the reference count that lives in the
// interface. Each kind creates its player through the factory installed for
// it (CObjectAnimationFactory).
#pragma once

#include <string>
#include <vector>

#include "framework/animation/IObjectData.h"
#include "framework/animation/KeyLists.h"
#include "framework/core/Holder.h"

namespace GF::Eng {

// A list of an object data, made when it is first handed out for filling:
// a part keys few of its parameters, and a player takes a missing list as
// one without keys (and needs no track storage for it). The description
// script fills the data before any player is bound to it; a list made after
// a player was bound is not seen by that player.
template <class C>
class TDataList {
public:
    CContainerRef<C>& operator*() { return Made(); }
    CContainerRef<C>* operator->() { return &Made(); }
    // The list, or an empty holder while nothing was filled in.
    const THolder<CContainerRef<C>>& Holder() const { return m_list; }

private:
    CContainerRef<C>& Made()
    {
        if (!m_list)
            m_list = CreateContainerRef<C>();
        return *m_list;
    }

    THolder<CContainerRef<C>> m_list;
};

template <class Key>
using TKeyListSlot = TDataList<std::vector<Key>>;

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
    TKeyListHolder<IDResourceKey> GetIDResourceKeys() override { return m_idResource.Holder(); }

    const std::string m_name;
    TKeyListSlot<IDResourceKey> m_idResource;

private:
    int m_refCount = 0;
};

}  // namespace GF::Eng
