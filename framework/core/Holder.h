// Smart holders of reference-counted objects: GF::THolder<T> owns one
// reference to any object with AddRef/Release; GF::TSmartIPtr<I, id> holds an
// interface acquired from an object with QueryInterface.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "framework/core/RefCount.h"

namespace GF {

template <class T>
class THolder {
public:
    THolder() = default;
    THolder(std::nullptr_t) {}
    // Takes a new reference to p (a fresh object goes from 0 to 1).
    THolder(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    THolder(const THolder& other) : THolder(other.m_p) {}
    THolder(THolder&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    THolder(const THolder<U>& other) : THolder(static_cast<T*>(other.Get()))
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    THolder(THolder<U>&& other) noexcept : m_p(other.Detach())
    {
    }
    ~THolder() { Reset(); }

    // The new object gains its reference before the old one is released, so
    // that assigning an object to its own holder is safe.
    THolder& operator=(const THolder& other)
    {
        Assign(other.m_p);
        return *this;
    }
    THolder& operator=(THolder&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
            if (old)
                old->Release();
        }
        return *this;
    }
    THolder& operator=(T* p)
    {
        Assign(p);
        return *this;
    }
    THolder& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset()
    {
        if (T* old = std::exchange(m_p, nullptr))
            old->Release();
    }

    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(m_p, nullptr); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    template <class U>
    bool operator==(const THolder<U>& other) const
    {
        return m_p == other.Get();
    }
    bool operator==(const T* p) const { return m_p == p; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

private:
    void Assign(T* p)
    {
        if (p)
            p->AddRef();
        T* old = std::exchange(m_p, p);
        if (old)
            old->Release();
    }

    T* m_p = nullptr;
};

// Makes a new object and returns it in a holder (its first reference).
template <class T, class... Args>
THolder<T> MakeHolder(Args&&... args)
{
    return THolder<T>(new T(std::forward<Args>(args)...));
}

// A holder of interface I acquired by QueryInterface(id) on the source
// object's IBase. A source that is null or lacks the interface gives null.
template <class I, int Id>
class TSmartIPtr {
public:
    TSmartIPtr() = default;
    TSmartIPtr(std::nullptr_t) {}
    TSmartIPtr(IBase* source) : m_p(Query(source)) {}
    template <class U>
        requires std::is_convertible_v<U*, IBase*>
    TSmartIPtr(U* source) : m_p(Query(source))
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, IBase*>
    TSmartIPtr(const THolder<U>& source) : m_p(Query(source.Get()))
    {
    }
    TSmartIPtr(const TSmartIPtr& other) : m_p(Query(other.m_p)) {}
    TSmartIPtr(TSmartIPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~TSmartIPtr() { Reset(); }

    // Asks the source first, then releases the old pointer.
    TSmartIPtr& operator=(const TSmartIPtr& other)
    {
        Replace(Query(other.m_p));
        return *this;
    }
    TSmartIPtr& operator=(TSmartIPtr&& other) noexcept
    {
        if (this != &other)
            Replace(std::exchange(other.m_p, nullptr));
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U*, IBase*>
    TSmartIPtr& operator=(const THolder<U>& source)
    {
        Replace(Query(source.Get()));
        return *this;
    }
    TSmartIPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset() { Replace(nullptr); }

    I* Get() const { return m_p; }
    I* operator->() const { return m_p; }
    I& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // A holder sharing the interface (one more reference).
    THolder<I> ToHolder() const { return THolder<I>(m_p); }

    bool operator==(const TSmartIPtr& other) const { return m_p == other.m_p; }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

private:
    static I* Query(IBase* source)
    {
        if (!source)
            return nullptr;
        void* out = nullptr;
        const int id = Id;
        if (!source->QueryInterface(id, &out))
            return nullptr;
        return static_cast<I*>(out);
    }

    void Replace(I* p)
    {
        I* old = std::exchange(m_p, p);
        if (old)
            static_cast<IBase*>(old)->Release();
    }

    I* m_p = nullptr;
};

}  // namespace GF

template <class T>
struct std::hash<GF::THolder<T>> {
    size_t operator()(const GF::THolder<T>& h) const noexcept { return std::hash<T*>()(h.Get()); }
};
