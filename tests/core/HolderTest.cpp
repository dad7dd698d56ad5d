/*
 * Tests reference counting, interface lookup by id, and holder ownership on a counted object.
 * CCounted bumps a counter owned by the test when it is destroyed, so each test sees exactly when
 * the last release deletes it. THolder and TSmartIPtr take a reference when built, copied or
 * assigned, and drop it on reset, destruction or reassignment. The tests read GetRefCount after
 * each step to check that no reference is lost or taken twice.
 */
#include <gtest/gtest.h>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace {

using GF::IBase;
using GF::THolder;

// IFirst and ISecond inherit IBase virtually, so the object holds one IBase whichever interface
// reaches it.
class IFirst : public virtual IBase {
public:
    virtual int First() = 0;
};
class ISecond : public virtual IBase {
public:
    virtual int Second() = 0;
};

// Counts destructions so tests can see the last release.
class CCounted : public GF::TRefCounted<IFirst, ISecond> {
public:
    explicit CCounted(int* destroyed) : m_destroyed(destroyed) {}
    ~CCounted() override { ++*m_destroyed; }

    int First() override { return 1; }
    int Second() override { return 2; }
    // Each of the three known ids hands out the matching interface; any other id clears out and
    // returns false.
    bool QueryInterface(const int& id, void** out) override
    {
        switch (id) {
        case GF::IID_BASE:
            return GF::ProvideInterface<IBase>(this, out);
        case GF::IID_DRAWABLE:
            return GF::ProvideInterface<IFirst>(this, out);
        case GF::IID_ANIMATION:
            return GF::ProvideInterface<ISecond>(this, out);
        default:
            *out = nullptr;
            return false;
        }
    }

private:
    int* m_destroyed;
};

TEST(RefCount, NewObjectStartsAtZeroAndLastReleaseDeletes)
{
    int destroyed = 0;
    auto* obj = new CCounted(&destroyed);
    // A new object starts at zero, so the first AddRef makes the first owner, and the release that
    // returns to zero deletes it.
    EXPECT_EQ(obj->GetRefCount(), 0);
    EXPECT_EQ(obj->AddRef(), 1);
    EXPECT_EQ(obj->AddRef(), 2);
    EXPECT_EQ(obj->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(obj->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, QueryInterfaceKnownAndUnknownIds)
{
    int destroyed = 0;
    THolder<CCounted> holder(new CCounted(&destroyed));
    // The holder's constructor takes the first reference.
    ASSERT_EQ(holder->GetRefCount(), 1);

    void* out = nullptr;
    ASSERT_TRUE(holder->QueryInterface(GF::IID_ANIMATION, &out));
    EXPECT_EQ(out, static_cast<ISecond*>(holder.Get()));
    EXPECT_EQ(static_cast<ISecond*>(out)->Second(), 2);
    // A successful query adds a reference held through out, released below so the loop starts from
    // 1.
    EXPECT_EQ(holder->GetRefCount(), 2);
    static_cast<ISecond*>(out)->Release();

    for (int unknown : {1, 2, 4, 5, 6, 13, -1, 1000}) {
        // Out starts non-null so the check proves the failed query cleared it.
        out = reinterpret_cast<void*>(0x1);
        EXPECT_FALSE(holder->QueryInterface(unknown, &out)) << unknown;
        EXPECT_EQ(out, nullptr) << unknown;
        EXPECT_EQ(holder->GetRefCount(), 1) << unknown;
    }
}

TEST(Holder, CopyAssignSelfAssignAndLastRelease)
{
    int destroyed = 0;
    {
        THolder<CCounted> a(new CCounted(&destroyed));
        EXPECT_EQ(a->GetRefCount(), 1);
        THolder<CCounted> b = a;
        EXPECT_EQ(a->GetRefCount(), 2);
        EXPECT_TRUE(a == b);

        a = a;  // self-assignment keeps the object
        EXPECT_EQ(a->GetRefCount(), 2);
        THolder<CCounted>& alias = b;
        b = alias;
        EXPECT_EQ(b->GetRefCount(), 2);

        THolder<CCounted> c;
        EXPECT_FALSE(c);
        // Moving hands b's reference to c without touching the count, leaving b empty.
        c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(c->GetRefCount(), 2);

        a.Reset();
        EXPECT_EQ(c->GetRefCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Holder, AssigningAnotherObjectReleasesTheOld)
{
    int destroyedA = 0;
    int destroyedB = 0;
    THolder<CCounted> h(new CCounted(&destroyedA));
    // Assigning a new pointer releases the old object, which h alone owned, so it is deleted here.
    h = new CCounted(&destroyedB);
    EXPECT_EQ(destroyedA, 1);
    EXPECT_EQ(h->GetRefCount(), 1);
    // A holder that is the only owner of its object, assigned from a holder
    // reached through that same object, must not free it first.
    THolder<CCounted> other = h;
    h = other;
    other.Reset();
    EXPECT_EQ(destroyedB, 0);
    EXPECT_EQ(h->GetRefCount(), 1);
    h = nullptr;
    EXPECT_EQ(destroyedB, 1);
}

TEST(Holder, ConvertsToBaseInterfaceHolder)
{
    int destroyed = 0;
    THolder<CCounted> h(new CCounted(&destroyed));
    THolder<IFirst> first = h;
    EXPECT_EQ(h->GetRefCount(), 2);
    EXPECT_EQ(first->First(), 1);
    // The temporary's reference passes to moved, so the count is 3 (h, first, moved), not 4.
    THolder<IFirst> moved = THolder<CCounted>(h);
    EXPECT_EQ(h->GetRefCount(), 3);
    first.Reset();
    moved.Reset();
    h.Reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(SmartIPtr, AcquiresByIdAndReleasesThroughBase)
{
    int destroyed = 0;
    THolder<CCounted> h(new CCounted(&destroyed));
    {
        // Built from a holder, it queries by id and keeps the reference the query added, raising
        // the count to 2.
        GF::TSmartIPtr<ISecond, GF::IID_ANIMATION> second(h);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->Second(), 2);
        EXPECT_EQ(h->GetRefCount(), 2);

        GF::TSmartIPtr<ISecond, GF::IID_ANIMATION> copy(second);
        EXPECT_EQ(h->GetRefCount(), 3);
        // Assigning a pointer to the same object releases one reference and takes one, leaving 3.
        copy = second;
        EXPECT_EQ(h->GetRefCount(), 3);
        copy = copy;
        EXPECT_EQ(h->GetRefCount(), 3);

        // A failed query adds no reference and leaves the pointer empty.
        GF::TSmartIPtr<ISecond, GF::IID_SPRITE> missing(h);
        EXPECT_FALSE(missing);
        EXPECT_EQ(h->GetRefCount(), 3);

        GF::TSmartIPtr<ISecond, GF::IID_ANIMATION> fromNull(static_cast<IBase*>(nullptr));
        EXPECT_FALSE(fromNull);
    }
    // Leaving the scope releases second and copy; missing and fromNull held nothing.
    EXPECT_EQ(h->GetRefCount(), 1);
    h.Reset();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
