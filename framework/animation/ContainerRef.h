// GF::CContainerRef: one standard container made reference counted, so that a
// key list can be shared by holder between its object data and every player.
// Handing a key list out for changing (the non-const accessors) moves the
// process-wide edit count, so that players which keep what the keys gave
// see the change without reading every list they are bound to; a caller
// keeps no non-const reference to one across frames. Which containers are
// key lists says kCountsEdits, set where the key type is declared.
#pragma once

#include "framework/animation/EditCount.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

template <class C>
inline constexpr bool kCountsEdits = false;

template <class C>
class CContainerRef : public CRefCount {
public:
    using Container = C;

    C& Get()
    {
        NoteEdit();
        return m_container;
    }
    const C& Get() const { return m_container; }
    C* operator->()
    {
        NoteEdit();
        return &m_container;
    }
    const C* operator->() const { return &m_container; }
    C& operator*()
    {
        NoteEdit();
        return m_container;
    }
    const C& operator*() const { return m_container; }

private:
    static void NoteEdit()
    {
        if constexpr (kCountsEdits<C>)
            CEditCount::Note();
    }

    C m_container;
};

// A fresh, empty container in its first holder.
template <class C>
THolder<CContainerRef<C>> CreateContainerRef()
{
    return THolder<CContainerRef<C>>(new CContainerRef<C>());
}

}  // namespace GF
