/*
 * Tests the order in which CActionWorker starts, updates and releases actions in its one-at-a-time
 * queue and its parallel list. JournalAction writes a line into the fixture's journal on Start
 * ("S"), each Update ("U") and destruction ("~"), and each test compares those lines with an
 * expected list. Frame clears the journal before one worker Update, so each expectation covers
 * exactly one frame, while checks made right after AddAction see what adding alone did. The hooks
 * onStart and onUpdate let an action call back into the worker while it is being started or
 * walked.
 */
#include "game/common/actions/ActionWorker.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An action that writes "S<name>" on Start and "U<name>" on each Update into
// a shared journal, and finishes after a set number of updates (0: in Start).
class JournalAction : public CActionBase {
public:
    // updatesToFinish counts the Update calls before the action finishes; 0 makes it finish inside
    // Start, so the worker never updates it.
    JournalAction(std::vector<std::string>& journal, std::string name, int updatesToFinish)
        : m_journal(journal), m_name(std::move(name)), m_updatesLeft(updatesToFinish)
    {
    }
    // The "~" line is how the tests see the moment the worker lets an action go.
    ~JournalAction() override { m_journal.push_back("~" + m_name); }

    void Start() override
    {
        m_journal.push_back("S" + m_name);
        if (onStart)
            onStart();
        if (m_updatesLeft == 0)
            m_finished = true;
    }
    void Update(const float&) override
    {
        m_journal.push_back("U" + m_name);
        if (onUpdate)
            onUpdate();
        // Predecrement: with 2, the first Update leaves 1 and the second reaches 0 and finishes;
        // any start value at or below 1 finishes on the first Update.
        if (--m_updatesLeft <= 0)
            m_finished = true;
    }

    // Called after the journal line, so anything the hook makes the worker write follows this
    // action's own line.
    std::function<void()> onStart;
    std::function<void()> onUpdate;

private:
    // A reference, so the journal must outlive every action that writes to it.
    std::vector<std::string>& m_journal;
    std::string m_name;
    int m_updatesLeft;
};

struct WorkerTest : ::testing::Test {
    GF::THolder<JournalAction> Make(const std::string& name, int updates)
    {
        return GF::THolder<JournalAction>(new JournalAction(journal, name, updates));
    }
    // Runs one worker frame and returns what it wrote to the journal.
    std::vector<std::string> Frame()
    {
        journal.clear();
        worker.Update(16.0f);
        return journal;
    }

    // Declared before worker, so it is destroyed after it and still takes the "~" lines the
    // worker's destruction writes.
    std::vector<std::string> journal;
    CActionWorker worker;
};

using Lines = std::vector<std::string>;

TEST_F(WorkerTest, QueueStartsOnlyTheFirstActionWhenAdded)
{
    worker.AddAction(Make("A", 1));
    worker.AddAction(Make("B", 1));
    EXPECT_EQ(journal, (Lines{"SA"}));
}

TEST_F(WorkerTest, QueuedActionsRunStrictlyOneAfterTheOther)
{
    worker.AddAction(Make("A", 1));
    worker.AddAction(Make("B", 1));
    worker.AddAction(Make("C", 1));
    EXPECT_EQ(Frame(), (Lines{"UA"}));
    // The successor's Start is written before the finished head's "~", and the successor gets no
    // Update in that frame.
    EXPECT_EQ(Frame(), (Lines{"SB", "~A"}));
    EXPECT_EQ(Frame(), (Lines{"UB"}));
    EXPECT_EQ(Frame(), (Lines{"SC", "~B"}));
    EXPECT_EQ(Frame(), (Lines{"UC"}));
    EXPECT_EQ(Frame(), (Lines{"~C"}));
    EXPECT_TRUE(worker.IsQueueEmpty());
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(WorkerTest, ActionFinishedByItsStartIsPoppedAndItsSuccessorOnlyStarted)
{
    worker.AddAction(Make("A", 0));
    worker.AddAction(Make("B", 2));
    // A finished in Start, so the first frame does not update it: it is dropped and B is only
    // started.
    EXPECT_EQ(Frame(), (Lines{"SB", "~A"}));
    EXPECT_EQ(Frame(), (Lines{"UB"}));
}

TEST_F(WorkerTest, ActionAddedByAStartOnAnEmptyQueueLandsFirst)
{
    GF::THolder<JournalAction> outer = Make("A", 1);
    outer->onStart = [&] { worker.AddAction(Make("B", 1)); };
    worker.AddAction(outer);
    // B is started from inside A's Start, so its line comes right after "SA" and it runs ahead of
    // A.
    EXPECT_EQ(journal, (Lines{"SA", "SB"}));
    EXPECT_EQ(Frame(), (Lines{"UB"}));
    EXPECT_EQ(Frame(), (Lines{"~B"}));  // A started already: Start runs once only
    EXPECT_EQ(Frame(), (Lines{"UA"}));
}

TEST_F(WorkerTest, ActionAddedDuringTheHeadsUpdateWaitsBehindIt)
{
    GF::THolder<JournalAction> head = Make("A", 1);
    head->onUpdate = [&] { worker.AddAction(Make("B", 1)); };
    worker.AddAction(head);
    // The test drops its own holder so the worker's copy alone decides when A goes.
    head.Reset();
    EXPECT_EQ(Frame(), (Lines{"UA"}));
    EXPECT_EQ(Frame(), (Lines{"SB", "~A"}));
}

TEST_F(WorkerTest, ParallelActionsStartAtOnceAndLeaveTheFrameAfterTheyFinish)
{
    worker.AddParallelAction(Make("P", 1));
    worker.AddParallelAction(Make("Q", 0));
    EXPECT_EQ(journal, (Lines{"SP", "SQ"}));
    EXPECT_EQ(Frame(), (Lines{"UP", "~Q"}));  // Q finished in Start: never updated
    EXPECT_EQ(Frame(), (Lines{"~P"}));
    EXPECT_EQ(worker.ParallelCount(), 0u);
}

TEST_F(WorkerTest, ParallelActionAddedDuringTheWalkIsUpdatedInTheSameWalk)
{
    GF::THolder<JournalAction> first = Make("P", 3);
    // The mutable flag limits the hook to the first Update, so exactly one Q is added.
    first->onUpdate = [&, added = false]() mutable {
        if (!added)
            worker.AddParallelAction(Make("Q", 1));
        added = true;
    };
    worker.AddParallelAction(first);
    first.Reset();
    // Q is started as it is added and, joining the list mid-walk, is updated in that same frame.
    EXPECT_EQ(Frame(), (Lines{"UP", "SQ", "UQ"}));
}

TEST_F(WorkerTest, ParallelListRunsBeforeTheQueueHead)
{
    worker.AddAction(Make("A", 2));
    worker.AddParallelAction(Make("P", 2));
    EXPECT_EQ(Frame(), (Lines{"UP", "UA"}));
}

TEST_F(WorkerTest, EntriesOfFinishedActionsCarryLaterOnesInOrderAndHoldNothing)
{
    // Rounds well past the number of entries kept: each round's actions run
    // in the order they came and go the frame they finish, whatever entry
    // they were given.
    for (int round = 0; round < 40; ++round) {
        const std::string r = std::to_string(round);
        journal.clear();
        worker.AddParallelAction(Make("P" + r, 1));
        worker.AddParallelAction(Make("Q" + r, 2));
        worker.AddAction(Make("A" + r, 1));
        worker.AddAction(Make("B" + r, 0));
        ASSERT_EQ(journal, (Lines{"SP" + r, "SQ" + r, "SA" + r})) << round;
        ASSERT_EQ(Frame(), (Lines{"UP" + r, "UQ" + r, "UA" + r})) << round;
        // P finished on its one Update and goes before the walk reaches Q; Q, with 2 updates,
        // still runs; A finished last frame, so B starts here and, finishing in Start, is released
        // the next frame.
        ASSERT_EQ(Frame(), (Lines{"~P" + r, "UQ" + r, "SB" + r, "~A" + r})) << round;
        ASSERT_EQ(Frame(), (Lines{"~Q" + r, "~B" + r})) << round;
        ASSERT_EQ(worker.ParallelCount(), 0u);
        ASSERT_TRUE(worker.IsQueueEmpty());
    }
    // An action that adds another while it goes: the new one runs.
    GF::THolder<JournalAction> last = Make("L", 1);
    JournalAction* raw = last.Get();
    raw->onUpdate = [&] { worker.AddParallelAction(Make("N", 1)); };
    worker.AddParallelAction(last);
    last.Reset();
    EXPECT_EQ(Frame(), (Lines{"UL", "SN", "UN"}));
    EXPECT_EQ(Frame(), (Lines{"~L", "~N"}));
    EXPECT_EQ(worker.ParallelCount(), 0u);
}

TEST_F(WorkerTest, ClearedListsGetNoFurtherCalls)
{
    worker.AddAction(Make("A", 5));
    worker.AddAction(Make("B", 5));
    worker.AddParallelAction(Make("P", 5));
    Frame();
    journal.clear();
    worker.ClearActions();
    // ClearActions releases the queue in order before the parallel list, and writes nothing
    // further afterwards.
    EXPECT_EQ(journal, (Lines{"~A", "~B", "~P"}));
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(WorkerTest, DestructionFreesTheParallelListFirst)
{
    {
        CActionWorker local;
        local.AddAction(Make("A", 5));
        local.AddParallelAction(Make("P", 5));
        journal.clear();
    }
    // The destructor releases the parallel list before the queue, which is the opposite of
    // ClearActions.
    EXPECT_EQ(journal, (Lines{"~P", "~A"}));
}

}  // namespace
