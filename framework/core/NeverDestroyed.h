// GF::TNeverDestroyed<T>: a process-wide object that is made at constant
// initialisation and never destroyed. Objects that others free into (the
// block pools behind operator delete) must stay usable until the very end of
// the process: a holder destroyed at exit after the pool would otherwise
// write into a dead object. Static destructors run in an order no translation
// unit controls, so the pool simply never goes; what it still keeps at exit
// stays reachable from static storage, which the leak checker does not report.
//
//     constinit GF::TNeverDestroyed<CBlockPool> g_blocks(sizeof(CThing), 64);
//     g_blocks->Allocate(size);
#pragma once

#include <utility>

namespace GF {

template <class T>
class TNeverDestroyed {
public:
    template <class... Args>
    constexpr explicit TNeverDestroyed(Args&&... args) : m_value(std::forward<Args>(args)...)
    {
    }
    TNeverDestroyed(const TNeverDestroyed&) = delete;
    TNeverDestroyed& operator=(const TNeverDestroyed&) = delete;
    // Deliberately leaves the object alone.
    constexpr ~TNeverDestroyed() {}

    T& operator*() { return m_value; }
    T* operator->() { return &m_value; }
    const T& operator*() const { return m_value; }
    const T* operator->() const { return &m_value; }

private:
    // A union member's destructor runs only when named.
    union {
        T m_value;
    };
};

}  // namespace GF
