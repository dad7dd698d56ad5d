// GF::CContainerRef: one standard container made reference counted, so that a
// key list can be shared by holder between its object data and every player.
// Handing a key list out for changing (the non-const accessors) moves the
// process-wide edit count, so that players which keep what the keys gave
// see the change without reading every list they are bound to; a caller
// keeps no non-const reference to one across frames. Which containers are
// key lists says kCountsEdits, set where the key type is declared; such a
// list also counts its own hand-outs (Edits), so that a player bound to it
// tells a list changed in place (same length, other keys) from one left
// alone.
#pragma once

#include <cstdint>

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

    // How many times this list was handed out for changing (0 for
    // containers that are no key lists); wraps.
    uint32_t Edits() const { return m_edits; }

private:
    void NoteEdit()
    {
        if constexpr (kCountsEdits<C>) {
            CEditCount::Note();
            ++m_edits;
        }
    }

    uint32_t m_edits = 0;
    C m_container;
};

// A fresh, empty container in its first holder.
template <class C>
THolder<CContainerRef<C>> CreateContainerRef()
{
    return THolder<CContainerRef<C>>(new CContainerRef<C>());
}

}  // namespace GF
