#include "game/common/actions/ActionWorker.h"

#include <utility>

void CActionWorker::StartAction(CActionBase& action)
{
    action.m_started = true;
    action.Start();
}

CActionWorker::~CActionWorker()
{
    m_parallel.clear();
    m_queue.clear();
}

void CActionWorker::AddAction(TActionPtr action)
{
    if (!action)
        return;
    if (m_queue.empty())
        StartAction(*action);
    m_queue.push_back(std::move(action));
}

void CActionWorker::AddParallelAction(TActionPtr action)
{
    if (!action)
        return;
    StartAction(*action);
    m_parallel.push_back(std::move(action));
}

void CActionWorker::ClearActions()
{
    m_queue.clear();
    m_parallel.clear();
}

void CActionWorker::Update(const float& dt)
{
    // std::list keeps its iterators across push_back, and end() is read anew
    // at every step: actions appended by an Update in this walk are visited
    // in the same walk.
    for (auto it = m_parallel.begin(); it != m_parallel.end();) {
        if ((*it)->IsFinished()) {
            it = m_parallel.erase(it);
            continue;
        }
        // Hold the action: its Update may not remove it, but the holder keeps
        // the call safe whatever it does to the lists it can reach.
        TActionPtr action = *it;
        action->Update(dt);
        ++it;
    }

    if (m_queue.empty())
        return;
    TActionPtr head = m_queue.front();
    if (!head->IsFinished()) {
        head->Update(dt);
        return;
    }
    m_queue.pop_front();
    if (!m_queue.empty()) {
        TActionPtr next = m_queue.front();
        if (!next->m_started)
            StartAction(*next);
    }
}
