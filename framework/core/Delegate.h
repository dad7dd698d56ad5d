// Delegates: reference-counted callables kept in lists and fired in order.
// IDelegate0..IDelegate3 are the interfaces for zero to three arguments;
// CMethodDelegate0..3 bind an object and one of its member functions,
// CStaticDelegate1/3 (and 0/2) a free function. CreateDelegate makes them.
// Two delegates are equal when they are bound to the same object and their
// stored function pointers are the same size and equal byte for byte.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

// The delegate interface for a call R(Args...). Its holders live in
// TDelegateList.
template <class R, class... Args>
class IDelegate : public CRefCount {
public:
    virtual R Invoke(Args... args) = 0;
    virtual bool Equals(const THolder<IDelegate>& other) const = 0;
    // The bound object, null for a free function.
    virtual const void* GetObject() const = 0;
    // The stored function or member-function pointer, as bytes.
    virtual const void* GetMethodPtr() const = 0;
    virtual size_t GetMethodPtrSize() const = 0;
};

template <class R>
using IDelegate0 = IDelegate<R>;
template <class R, class A>
using IDelegate1 = IDelegate<R, A>;
template <class R, class A, class B>
using IDelegate2 = IDelegate<R, A, B>;
template <class R, class A, class B, class C>
using IDelegate3 = IDelegate<R, A, B, C>;

// The comparison shared by every delegate class.
template <class R, class... Args>
class TDelegateBase : public IDelegate<R, Args...> {
public:
    bool Equals(const THolder<IDelegate<R, Args...>>& other) const override
    {
        if (!other)
            return false;
        if (other->GetObject() != this->GetObject())
            return false;
        if (other->GetMethodPtrSize() != this->GetMethodPtrSize())
            return false;
        return std::memcmp(other->GetMethodPtr(), this->GetMethodPtr(), this->GetMethodPtrSize()) == 0;
    }
};

// Delegate bound to object `object` of class C and its member `method`. The
// object is not owned: whoever adds the delegate removes it before the
// object goes.
template <class C, class R, class... Args>
class TMethodDelegate final : public TDelegateBase<R, Args...> {
public:
    using Method = R (C::*)(Args...);

    TMethodDelegate(C* object, Method method) : m_object(object), m_method(method) {}

    // The arguments are this call's own copies: they are handed on, not
    // copied again.
    R Invoke(Args... args) override { return (m_object->*m_method)(std::forward<Args>(args)...); }
    const void* GetObject() const override { return m_object; }
    const void* GetMethodPtr() const override { return &m_method; }
    // A member pointer of a class with virtual bases may be larger than a
    // plain one; its real size is compared.
    size_t GetMethodPtrSize() const override { return sizeof(m_method); }

private:
    C* m_object;
    Method m_method;
};

template <class C, class R>
using CMethodDelegate0 = TMethodDelegate<C, R>;
template <class C, class R, class A>
using CMethodDelegate1 = TMethodDelegate<C, R, A>;
template <class C, class R, class A, class B>
using CMethodDelegate2 = TMethodDelegate<C, R, A, B>;
template <class C, class R, class A, class B, class C2>
using CMethodDelegate3 = TMethodDelegate<C, R, A, B, C2>;

// Delegate bound to a free function.
template <class R, class... Args>
class TStaticDelegate final : public TDelegateBase<R, Args...> {
public:
    using Function = R (*)(Args...);

    explicit TStaticDelegate(Function function) : m_function(function) {}

    R Invoke(Args... args) override { return m_function(std::forward<Args>(args)...); }
    const void* GetObject() const override { return nullptr; }
    const void* GetMethodPtr() const override { return &m_function; }
    size_t GetMethodPtrSize() const override { return sizeof(m_function); }

private:
    Function m_function;
};

template <class R>
using CStaticDelegate0 = TStaticDelegate<R>;
template <class R, class A>
using CStaticDelegate1 = TStaticDelegate<R, A>;
template <class R, class A, class B>
using CStaticDelegate2 = TStaticDelegate<R, A, B>;
template <class R, class A, class B, class C>
using CStaticDelegate3 = TStaticDelegate<R, A, B, C>;

// CreateDelegate(object, &Class::Method) -> holder of IDelegate<R, Args...>.
// The object may be of a class derived from the method's class.
template <class O, class C, class R, class... Args>
THolder<IDelegate<R, Args...>> CreateDelegate(O* object, R (C::*method)(Args...))
{
    C* target = object;
    return THolder<IDelegate<R, Args...>>(new TMethodDelegate<C, R, Args...>(target, method));
}

// CreateDelegate(&Function) -> holder of IDelegate<R, Args...>.
template <class R, class... Args>
THolder<IDelegate<R, Args...>> CreateDelegate(R (*function)(Args...))
{
    return THolder<IDelegate<R, Args...>>(new TStaticDelegate<R, Args...>(function));
}

}  // namespace GF
