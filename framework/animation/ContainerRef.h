// GF::CContainerRef: one standard container made reference counted, so that a
// key list can be shared by holder between its object data and every player.
#pragma once

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

template <class C>
class CContainerRef : public CRefCount {
public:
    using Container = C;

    C& Get() { return m_container; }
    const C& Get() const { return m_container; }
    C* operator->() { return &m_container; }
    const C* operator->() const { return &m_container; }
    C& operator*() { return m_container; }
    const C& operator*() const { return m_container; }

private:
    C m_container;
};

// A fresh, empty container in its first holder.
template <class C>
THolder<CContainerRef<C>> CreateContainerRef()
{
    return THolder<CContainerRef<C>>(new CContainerRef<C>());
}

}  // namespace GF
