// CActionWorker: runs timed actions. A sequential queue, in which only the
// head runs and each action starts once its predecessor is done, and a
// parallel list whose actions all run at once. The game field and the map
// screen each hold one as a member and update it once a frame.
#pragma once

#include <list>

#include "game/common/actions/ActionBase.h"

class CActionWorker {
public:
    // Has memory ready for the actions of a busy moment, so that the first
    // of them do not ask the heap during play.
    CActionWorker();
    CActionWorker(const CActionWorker&) = delete;
    CActionWorker& operator=(const CActionWorker&) = delete;
    // Frees the parallel list first, then the queue; no action gets a call.
    ~CActionWorker();

    // On an empty queue the action is started before it is appended (so an
    // action its Start adds lands ahead of it); behind others it starts when
    // it becomes the head.
    void AddAction(TActionPtr action);
    // Starts the action at once and appends it to the parallel list.
    void AddParallelAction(TActionPtr action);
    // One frame: every parallel action (finished ones are dropped), then the
    // head of the queue (a finished head is popped and its successor only
    // started).
    void Update(const float& dt);

    bool IsQueueEmpty() const { return m_queue.empty(); }
    size_t QueueSize() const { return m_queue.size(); }
    size_t ParallelCount() const { return m_parallel.size(); }
    // The queue, its head first.
    const std::list<TActionPtr>& GetQueue() const { return m_queue; }
    // Drops the queue, then the parallel list, without calling the actions.
    // Not to be called from inside Update.
    void ClearActions();

private:
    static void StartAction(CActionBase& action);

    // Appends `action` to `list` in a spare entry when there is one.
    void Append(std::list<TActionPtr>& list, TActionPtr action);
    // Moves the entry at `it` to the spare entries and lets its action go.
    void Retire(std::list<TActionPtr>& list, std::list<TActionPtr>::iterator it);

    std::list<TActionPtr> m_queue;
    std::list<TActionPtr> m_parallel;
    // Entries of finished actions, empty, for the next actions: a list
    // that takes an action now and then does not allocate for it.
    std::list<TActionPtr> m_spare;
};
