#include "game/common/actions/ActionWorker.h"

#include <utility>

#include "framework/core/BlockPool.h"

namespace {

// The memory of finished actions; most actions fit a block.
constinit GF::TNeverDestroyed<GF::CBlockPool> g_actionBlocks(256, 32);

// Spare list entries kept at most.
constexpr size_t kSpareEntries = 32;
// Entries and action blocks made ready by a new worker.
constexpr size_t kReadyEntries = 16;
constexpr int kReadyActions = 16;

}  // namespace

void* CActionBase::operator new(size_t size)
{
    return g_actionBlocks->Allocate(size);
}

void CActionBase::operator delete(void* block, size_t size) noexcept
{
    g_actionBlocks->Free(block, size);
}

CActionWorker::CActionWorker()
{
    m_spare.resize(kReadyEntries);
    g_actionBlocks->Reserve(kReadyActions);
}

void CActionWorker::Append(std::list<TActionPtr>& list, TActionPtr action)
{
    if (m_spare.empty()) {
        list.push_back(std::move(action));
        return;
    }
    list.splice(list.end(), m_spare, m_spare.begin());
    list.back() = std::move(action);
}

void CActionWorker::Retire(std::list<TActionPtr>& list, std::list<TActionPtr>::iterator it)
{
    if (m_spare.size() >= kSpareEntries) {
        list.erase(it);
        return;
    }
    // The entry leaves the list first, as erasing it would, and only then
    // lets its action go.
    m_spare.splice(m_spare.begin(), list, it);
    TActionPtr gone = std::move(m_spare.front());
}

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
    Append(m_queue, std::move(action));
}

void CActionWorker::AddParallelAction(TActionPtr action)
{
    if (!action)
        return;
    StartAction(*action);
    Append(m_parallel, std::move(action));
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
            const auto finished = it++;
            Retire(m_parallel, finished);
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
    Retire(m_queue, m_queue.begin());
    if (!m_queue.empty()) {
        TActionPtr next = m_queue.front();
        if (!next->m_started)
            StartAction(*next);
    }
}
