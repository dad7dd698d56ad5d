#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"

namespace {

using GF::CreateDelegate;
using GF::IDelegate1;
using GF::THolder;

struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void OnKey(int code) { log->push_back(name + ":" + std::to_string(code)); }
    void OnOther(int code) { log->push_back(name + "!" + std::to_string(code)); }
};

// A class with a virtual base: its member pointers are larger.
struct VirtualBase {
    virtual ~VirtualBase() = default;
};
struct WithVirtualBase : virtual VirtualBase {
    int calls = 0;
    void OnKey(int) { ++calls; }
};

int g_staticCalls = 0;
void StaticOnKey(int code)
{
    g_staticCalls += code;
}
void OtherStaticOnKey(int) {}

TEST(Delegate, InvokeCallsTheBoundMember)
{
    std::vector<std::string> log;
    Recorder r{&log, "a"};
    auto d = CreateDelegate(&r, &Recorder::OnKey);
    d->Invoke(7);
    EXPECT_EQ(log, std::vector<std::string>{"a:7"});
    EXPECT_EQ(d->GetObject(), &r);

    g_staticCalls = 0;
    auto s = CreateDelegate(&StaticOnKey);
    s->Invoke(5);
    EXPECT_EQ(g_staticCalls, 5);
    EXPECT_EQ(s->GetObject(), nullptr);
}

TEST(Delegate, EqualsComparesObjectSizeAndPointerBytes)
{
    std::vector<std::string> log;
    Recorder r1{&log, "1"};
    Recorder r2{&log, "2"};
    WithVirtualBase v;

    auto d = CreateDelegate(&r1, &Recorder::OnKey);
    EXPECT_TRUE(d->Equals(CreateDelegate(&r1, &Recorder::OnKey)));
    EXPECT_FALSE(d->Equals(CreateDelegate(&r2, &Recorder::OnKey)));
    EXPECT_FALSE(d->Equals(CreateDelegate(&r1, &Recorder::OnOther)));
    EXPECT_FALSE(d->Equals(THolder<IDelegate1<void, int>>()));
    EXPECT_FALSE(d->Equals(CreateDelegate(&StaticOnKey)));

    auto dv = CreateDelegate(&v, &WithVirtualBase::OnKey);
    EXPECT_TRUE(dv->Equals(CreateDelegate(&v, &WithVirtualBase::OnKey)));
    EXPECT_GE(dv->GetMethodPtrSize(), d->GetMethodPtrSize());

    auto s = CreateDelegate(&StaticOnKey);
    EXPECT_TRUE(s->Equals(CreateDelegate(&StaticOnKey)));
    EXPECT_FALSE(s->Equals(CreateDelegate(&OtherStaticOnKey)));
    EXPECT_EQ(s->GetMethodPtrSize(), sizeof(void (*)(int)));
}

class DelegateListTest : public ::testing::Test {
protected:
    using List = GF::TDelegateList<IDelegate1<void, int>>;
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
    Recorder c{&log, "c"};
    List list;
};

TEST_F(DelegateListTest, FiresInInsertionOrderAndRemovesFirstEqual)
{
    list.Fire(1);  // empty: nothing happens
    list.Add(CreateDelegate(&a, &Recorder::OnKey));
    list.Add(CreateDelegate(&b, &Recorder::OnKey));
    list.Add(CreateDelegate(&a, &Recorder::OnKey));
    list.Add(CreateDelegate(&c, &Recorder::OnKey));
    list.Fire(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "b:3", "a:3", "c:3"}));

    EXPECT_TRUE(list.Remove(CreateDelegate(&a, &Recorder::OnKey)));
    EXPECT_FALSE(list.Remove(CreateDelegate(&c, &Recorder::OnOther)));
    log.clear();
    list.Fire(4);
    EXPECT_EQ(log, (std::vector<std::string>{"b:4", "a:4", "c:4"}));
    EXPECT_EQ(list.Size(), 3u);
}

// Removes delegates from the list it is fired from.
struct Remover {
    GF::TDelegateList<IDelegate1<void, int>>* list;
    std::vector<THolder<IDelegate1<void, int>>> toRemove;
    int calls = 0;
    void OnKey(int)
    {
        ++calls;
        for (auto& d : toRemove)
            list->Remove(d);
    }
};

TEST_F(DelegateListTest, RemovalDuringFiringSkipsRemovedAndKeepsDelegatesAlive)
{
    Remover self{&list, {}};
    auto selfDelegate = CreateDelegate(&self, &Remover::OnKey);
    self.toRemove = {selfDelegate, CreateDelegate(&c, &Recorder::OnKey)};

    list.Add(CreateDelegate(&a, &Recorder::OnKey));
    list.Add(selfDelegate);
    selfDelegate.Reset();  // the list holds the only reference now
    list.Add(CreateDelegate(&b, &Recorder::OnKey));
    list.Add(CreateDelegate(&c, &Recorder::OnKey));

    list.Fire(9);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:9", "b:9"}));
    EXPECT_EQ(list.Size(), 2u);
}

// Removing delegates already called moves the rest of the list down under
// the firing; each of the rest still runs once, in order, and a delegate
// added again during the firing (a new entry) waits for the next one.
TEST_F(DelegateListTest, RemovalOfCalledDelegatesDuringFiringRunsTheRestOnce)
{
    auto aDelegate = CreateDelegate(&a, &Recorder::OnKey);
    Remover remover{&list, {aDelegate}};
    auto removerDelegate = CreateDelegate(&remover, &Remover::OnKey);
    remover.toRemove.push_back(removerDelegate);
    list.Add(aDelegate);
    list.Add(removerDelegate);
    list.Add(CreateDelegate(&b, &Recorder::OnKey));
    list.Add(aDelegate);
    list.Add(CreateDelegate(&c, &Recorder::OnKey));

    list.Fire(5);
    EXPECT_EQ(remover.calls, 1);
    // The first "a" and the remover went before "b"; the second "a" still runs.
    EXPECT_EQ(log, (std::vector<std::string>{"a:5", "b:5", "a:5", "c:5"}));
    EXPECT_EQ(list.Size(), 3u);

    log.clear();
    list.Fire(6);
    EXPECT_EQ(log, (std::vector<std::string>{"b:6", "a:6", "c:6"}));
}

struct Adder {
    GF::TDelegateList<IDelegate1<void, int>>* list;
    Recorder* target;
    void OnKey(int) { list->Add(CreateDelegate(target, &Recorder::OnKey)); }
};

TEST_F(DelegateListTest, DelegatesAddedDuringFiringWaitForTheNextFiring)
{
    Adder adder{&list, &b};
    list.Add(CreateDelegate(&adder, &Adder::OnKey));
    list.Fire(1);
    EXPECT_TRUE(log.empty());
    list.Fire(2);
    EXPECT_EQ(log, std::vector<std::string>{"b:2"});
}

struct ListOwner {
    std::unique_ptr<GF::TDelegateList<IDelegate1<void, int>>> list;
    void Destroy(int) { list.reset(); }
};

TEST(DelegateList, DestroyingTheListWhileItFiresIsSafe)
{
    std::vector<std::string> log;
    Recorder after{&log, "after"};
    ListOwner owner{std::make_unique<GF::TDelegateList<IDelegate1<void, int>>>()};
    owner.list->Add(CreateDelegate(&owner, &ListOwner::Destroy));
    owner.list->Add(CreateDelegate(&after, &Recorder::OnKey));
    auto* raw = owner.list.get();
    raw->Fire(1);
    EXPECT_FALSE(owner.list);
    EXPECT_TRUE(log.empty());
}

// A connection takes its delegate off the list when it ends, is
// disconnected or is given another; once the list has gone it does nothing.
TEST_F(DelegateListTest, ConnectionsRemoveTheirDelegateWhileTheListLasts)
{
    list.Add(List::Holder());  // no delegate: nothing is listed
    {
        List::CConnection first = list.Connect(CreateDelegate(&a, &Recorder::OnKey));
        List::CConnection second = list.Connect(CreateDelegate(&b, &Recorder::OnKey));
        list.Add(CreateDelegate(&a, &Recorder::OnKey));
        list.Fire(1);
        second.Disconnect();
        second.Disconnect();  // twice: the second time nothing is left to remove
        list.Fire(2);
        // Given another connection, it lets go of the one it had.
        first = list.Connect(CreateDelegate(&c, &Recorder::OnKey));
        list.Fire(3);
    }
    list.Fire(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a:2", "a:2", "a:3", "c:3", "a:4"}));
    EXPECT_EQ(list.Size(), 1u);

    auto gone = std::make_unique<List>();
    List::CConnection outlives = gone->Connect(CreateDelegate(&a, &Recorder::OnKey));
    gone.reset();
    outlives.Disconnect();  // the list went first: nothing to do, no crash
    List::CConnection moved = std::move(outlives);
}

struct Clearer {
    GF::TDelegateList<IDelegate1<void, int>>* list;
    void OnKey(int) { list->Clear(); }
};

// Clearing the list from one of its delegates removes the rest before they
// run, like any removal during a firing.
TEST_F(DelegateListTest, ClearingDuringFiringSkipsTheRest)
{
    Clearer clearer{&list};
    list.Add(CreateDelegate(&a, &Recorder::OnKey));
    list.Add(CreateDelegate(&clearer, &Clearer::OnKey));
    list.Add(CreateDelegate(&b, &Recorder::OnKey));
    list.Fire(1);
    EXPECT_EQ(log, std::vector<std::string>{"a:1"});
    EXPECT_TRUE(list.Empty());
    list.Add(CreateDelegate(&c, &Recorder::OnKey));
    list.Fire(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:2"}));
}

struct Answerer {
    std::vector<std::string>* log;
    std::string name;
    bool answer;
    bool Ask(int code)
    {
        log->push_back(name + "?" + std::to_string(code));
        return answer;
    }
};

TEST_F(DelegateListTest, FireWhileTrueStopsAtTheFirstFalse)
{
    GF::TDelegateList<IDelegate1<bool, int>> asks;
    EXPECT_TRUE(asks.FireWhileTrue(0));  // nobody to say no
    Answerer yes{&log, "yes", true};
    Answerer no{&log, "no", false};
    Answerer later{&log, "later", true};
    asks.Add(CreateDelegate(&yes, &Answerer::Ask));
    EXPECT_TRUE(asks.FireWhileTrue(1));
    asks.Add(CreateDelegate(&no, &Answerer::Ask));
    asks.Add(CreateDelegate(&later, &Answerer::Ask));
    EXPECT_FALSE(asks.FireWhileTrue(2));
    EXPECT_EQ(log, (std::vector<std::string>{"yes?1", "yes?2", "no?2"}));
}

TEST(DelegateList, HolderArgumentIsHeldForTheFiring)
{
    struct Payload : GF::CRefCount {};
    struct Sink {
        int seen = 0;
        void Take(THolder<Payload> p) { seen = p->GetRefCount(); }
    } sink;
    GF::TDelegateList<IDelegate1<void, THolder<Payload>>> list;
    list.Add(CreateDelegate(&sink, &Sink::Take));
    THolder<Payload> p(new Payload);
    list.Fire(p);
    EXPECT_GE(sink.seen, 2);
    EXPECT_EQ(p->GetRefCount(), 1);
}

}  // namespace
