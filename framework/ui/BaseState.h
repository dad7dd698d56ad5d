// GF::CBaseState<Owner>: one state of an owner's state machine. The owner
// holds its current state; a state keeps a plain pointer back to the owner,
// set when the state is entered.
#pragma once

#include <cstddef>

#include "framework/core/RefCount.h"
#include "framework/core/SmallBlocks.h"

namespace GF {

template <class Owner>
class CBaseState : public CRefCount {
public:
    explicit CBaseState(int id) : m_id(id) {}

    // A state is made at every change (a control enabled, hovered,
    // pressed): its memory comes from the small-block pools.
    static void* operator new(size_t size) { return AllocateSmall(size); }
    static void operator delete(void* block, size_t size) noexcept { FreeSmall(block, size); }

    // Called by the owner before the state becomes current; false refuses it.
    virtual bool Enter(Owner& owner)
    {
        m_owner = &owner;
        return true;
    }
    // One frame (dt in ms); false when the state switched the owner to
    // another state during this update.
    virtual bool Update(const float& dt) = 0;

    int GetId() const { return m_id; }
    Owner* GetOwner() const { return m_owner; }

private:
    int m_id;
    Owner* m_owner = nullptr;
};

}  // namespace GF
