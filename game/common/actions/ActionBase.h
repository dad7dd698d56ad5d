// CActionBase: a timed step of the cook on the kitchen floor or of a scripted
// sequence on the progress map. The worker that runs it calls Start once and
// then Update with the frame time until the action sets m_finished itself.
#pragma once

#include <cstddef>

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

class CActionBase : public GF::CRefCount {
public:
    // The field makes an action for nearly every step of the cook and of
    // its devices: the memory of finished actions is kept for the next ones.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    // Called exactly once, when the action begins to run.
    virtual void Start() = 0;
    // Called once a frame while the action runs and is not finished; dt is
    // the frame time in milliseconds.
    virtual void Update(const float& dt) = 0;

    bool IsFinished() const { return m_finished; }

protected:
    friend class CActionWorker;
    // Set by the worker when it calls Start, so that an action that already
    // started (one whose Start queued another ahead of it) is not started
    // again when it becomes the head.
    bool m_started = false;

    // Set by the action itself, in Start or Update; never reset.
    bool m_finished = false;
};

using TActionPtr = GF::THolder<CActionBase>;
