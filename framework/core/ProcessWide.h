// Process-wide objects: GF::TProcessWide<T> makes its object on first access
// and keeps it in a global holder, and every object so made goes on one
// release list. GF::ReleaseProcessWide, called by the framework's shutdown
// before the engine stops, releases them last made first. Releasing an
// object takes it off the list; a later access makes a fresh object, which
// goes on the list again at its end.
//
// Declare the slot at namespace scope in the object's source (it is
// constant-initialised: no static construction order to depend on):
//
//     constinit GF::TProcessWide<CPlayersTable> g_players;
//     THolder<CPlayersTable> GetPlayersTable() { return g_players.Get(); }
//
// Objects that are not reference counted (or need more than a release) put
// a GF::CReleaseStep on the same list instead.
#pragma once

#include <utility>

#include "framework/core/Holder.h"

namespace GF {

// One entry of the release list. Entries link themselves in; the list needs
// no allocation and no static constructor.
class CReleaseEntry {
public:
    constexpr CReleaseEntry() = default;
    CReleaseEntry(const CReleaseEntry&) = delete;
    CReleaseEntry& operator=(const CReleaseEntry&) = delete;

    bool IsListed() const { return m_listed; }

protected:
    // Leaves the list at process exit, whatever the shutdown did. Virtual,
    // as the release list's function is a friend of the class.
    virtual ~CReleaseEntry() { Unlist(); }

    // Puts the entry at the end of the list (once; a listed entry stays where
    // it is).
    void List();
    // Takes the entry off the list (nothing when it is not listed).
    void Unlist();

    // Called by ReleaseProcessWide after the entry has left the list.
    virtual void OnRelease() = 0;

private:
    friend void ReleaseProcessWide();

    CReleaseEntry* m_prev = nullptr;
    CReleaseEntry* m_next = nullptr;
    bool m_listed = false;
};

// Releases every listed object, last listed first. Entries listed while the
// list is drained (an object made by another's release) are drained too.
void ReleaseProcessWide();

// How many entries the list holds (for tests and checks).
int ProcessWideCount();

// The global slot of one process-wide reference-counted object.
template <class T>
class TProcessWide final : public CReleaseEntry {
public:
    constexpr TProcessWide() = default;

    // The object, made with `new T()` on first access.
    THolder<T> Get()
    {
        if (!m_holder) {
            m_holder = new T();
            List();
        }
        return m_holder;
    }
    void Get(THolder<T>& out) { out = Get(); }

    // The object if it has been made, else an empty holder (makes nothing).
    THolder<T> Peek() const { return m_holder; }
    bool Has() const { return static_cast<bool>(m_holder); }

    // Installs an object made elsewhere (null releases the current one).
    void Set(THolder<T> object)
    {
        if (!object) {
            Release();
            return;
        }
        std::swap(m_holder, object);
        List();
    }

    // Lets go of the global reference. The holder is emptied before the
    // object goes, so that its destructor may ask for the slot again.
    void Release()
    {
        Unlist();
        THolder<T> old = std::move(m_holder);
        old.Reset();
    }

    // Releases the global reference only while it still is `object`.
    void ReleaseIf(const T* object)
    {
        if (m_holder == object)
            Release();
    }

private:
    void OnRelease() override { Release(); }

    THolder<T> m_holder;
};

// A release step for an object that is not held (a static list to empty, a
// table to clear): Arm puts it on the list, at its end the first time.
class CReleaseStep final : public CReleaseEntry {
public:
    using Function = void (*)();
    constexpr explicit CReleaseStep(Function function) : m_function(function) {}

    void Arm() { List(); }

private:
    void OnRelease() override
    {
        if (m_function)
            m_function();
    }

    Function m_function;
};

}  // namespace GF
