// The object model's base: GF::IBase, the root of every interface, and
// GF::CRefCount, the intrusive reference count that deletes its object when
// the last reference goes. Objects start with a count of 0; the first holder
// makes it 1.
#pragma once

namespace GF {

// Interface ids handed to QueryInterface.
enum EInterfaceId : int {
    IID_BASE = 0,
    IID_OBJECT_ANIMATION = 1,
    IID_SOUND = 2,
    IID_DRAWABLE = 3,
    IID_SUBSTITUTED_CONTAINER = 4,
    IID_SPRITE = 5,
    IID_TEXT_SPRITE = 6,
    IID_ANIMATION = 7,
    IID_PARTICLE = 13,
};

// Root of every interface. Interfaces derive from it virtually, so that an
// object offering several interfaces has exactly one IBase.
class IBase {
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    // On a known id stores the interface pointer (as void*, of the interface's
    // own type), adds a reference and returns true; otherwise stores null.
    virtual bool QueryInterface(const int& id, void** out) = 0;

protected:
    virtual ~IBase() = default;
};

// Intrusive reference count. A class that offers interfaces derives from
// CRefCount and its interfaces and forwards AddRef/Release here (see
// TRefCounted below, which does that for it).
class CRefCount {
public:
    CRefCount() = default;
    CRefCount(const CRefCount&) = delete;
    CRefCount& operator=(const CRefCount&) = delete;
    virtual ~CRefCount() = default;

    virtual int AddRef() { return ++m_refCount; }
    // Deletes the object at zero and returns 0; otherwise the new count.
    // Out of line: inlined where a class's own operator new is in view, the
    // optimiser guessed `delete this` to be a bare CRefCount's (the global
    // operator delete) and warned of freeing the pooled block with it.
    virtual int Release();

    int GetRefCount() const { return m_refCount; }

private:
    int m_refCount = 0;
};

// CRefCount joined with a set of interfaces: the count's AddRef and Release
// become the interfaces' AddRef and Release. The derived class implements
// QueryInterface (InterfaceFor below helps).
template <class... Interfaces>
class TRefCounted : public CRefCount, public virtual Interfaces... {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }
};

// Helper for QueryInterface bodies: stores self as interface I, adds a
// reference and returns true.
template <class I, class T>
bool ProvideInterface(T* self, void** out)
{
    // Through a reference: self is never null here, and converting a
    // pointer to a virtual base would test it for null first.
    I& iface = *self;
    *out = &iface;
    iface.AddRef();
    return true;
}

}  // namespace GF
