#include "game/kitchen/session/CookQueue.h"

#include <cmath>
#include <utility>

#include "game/kitchen/session/Cook.h"

namespace {

// A frame or a duration the timers can take: 0 for a negative or not finite
// one, so that no timer runs backwards or turns into not a number.
float Duration(float ms)
{
    return std::isfinite(ms) && ms > 0.0f ? ms : 0.0f;
}

// Spare list entries kept at most.
constexpr size_t kSpareEntries = 32;

const Timings& TimingsOf(const CookQueue::Parts& parts)
{
    static const Timings game;
    return parts.timings ? *parts.timings : game;
}

// Whether the task's object is a device the cook stands at while it works.
bool IsStanding(const CookTask& task, const CookQueue::Parts& parts)
{
    const KitchenObjects::Object* object = parts.objects ? parts.objects->Find(task.object) : nullptr;
    return object && object->kind == KitchenObjects::Kind::StandingDevice;
}

}  // namespace

// --- Lists ---

CookTask& CookQueue::Append(std::list<CookTask>& list, CookTask task)
{
    if (m_spare.empty()) {
        list.push_back(std::move(task));
    } else {
        list.splice(list.end(), m_spare, m_spare.begin());
        list.back() = std::move(task);
    }
    return list.back();
}

void CookQueue::Retire(std::list<CookTask>& list, std::list<CookTask>::iterator it)
{
    if (m_spare.size() >= kSpareEntries) {
        list.erase(it);
        return;
    }
    m_spare.splice(m_spare.begin(), list, it);
}

int CookQueue::Add(CookTask task, const Parts& parts)
{
    task.id = m_nextId++;
    task.started = false;
    task.finished = false;
    const bool first = m_queue.empty();
    CookTask& added = Append(m_queue, std::move(task));
    const int id = added.id;
    TellAdded(added, parts);
    if (first)
        Start(added, parts);
    return id;
}

int CookQueue::AddParallel(CookTask task, const Parts& parts)
{
    task.id = m_nextId++;
    task.started = false;
    task.finished = false;
    CookTask& added = Append(m_parallel, std::move(task));
    const int id = added.id;
    TellAdded(added, parts);
    Start(added, parts);
    return id;
}

void CookQueue::Clear()
{
    m_queue.clear();
    m_parallel.clear();
    m_flights.clear();
}

const CookTask* CookQueue::Find(int id) const
{
    for (const std::list<CookTask>* list : {&m_queue, &m_parallel})
        for (const CookTask& task : *list)
            if (task.id == id)
                return &task;
    return nullptr;
}

// --- Flights ---

int CookQueue::Fly(float ms, bool ingredient)
{
    Flight flight;
    flight.id = m_nextFlight++;
    flight.ms = Duration(ms);
    flight.ingredient = ingredient;
    m_flights.push_back(flight);
    return flight.id;
}

bool CookQueue::IsFlying(int flight) const
{
    for (const Flight& f : m_flights)
        if (f.id == flight)
            return !f.landed;
    return false;
}

int CookQueue::AdvanceFlights(float dt)
{
    dt = Duration(dt);
    int ingredients = 0;
    // A flight that landed in an earlier frame is gone now.
    std::erase_if(m_flights, [](const Flight& flight) { return flight.landed; });
    // A flight's own steps: the landing is tested before the time moves, so
    // a flight lands in the frame after its time has run out.
    for (Flight& flight : m_flights) {
        if (flight.time >= flight.ms) {
            flight.landed = true;
            ingredients += flight.ingredient;
            continue;
        }
        flight.time = flight.time + dt;
        if (flight.time > flight.ms)
            flight.time = flight.ms;
    }
    return ingredients;
}

// --- The frame ---

void CookQueue::Advance(float dt, const Parts& parts)
{
    dt = Duration(dt);
    // Tasks the view adds meanwhile are visited in this same walk (the end is
    // read anew at every step).
    for (auto it = m_parallel.begin(); it != m_parallel.end();) {
        if (it->finished) {
            const auto finished = it++;
            Retire(m_parallel, finished);
            continue;
        }
        Update(*it, dt, parts);
        ++it;
    }

    if (m_queue.empty())
        return;
    CookTask& head = m_queue.front();
    if (!head.finished) {
        Update(head, dt, parts);
        return;
    }
    Retire(m_queue, m_queue.begin());
    if (!m_queue.empty() && !m_queue.front().started)
        Start(m_queue.front(), parts);
}

void CookQueue::AdvanceAnimations(float dt)
{
    if (!m_queue.empty())
        m_queue.front().clock.Step(Duration(dt));
}

// --- Tasks ---

void CookQueue::Tell(const CookTask& task, CookQueueEvent event, const Parts& parts) const
{
    if (!parts.view)
        return;
    event.task = task.id;
    event.taskKind = task.kind;
    parts.view->Show(task, event);
}

void CookQueue::TellAdded(const CookTask& task, const Parts& parts) const
{
    CookQueueEvent added;
    added.kind = CookQueueEvent::Kind::Added;
    Tell(task, added, parts);
}

void CookQueue::Finish(CookTask& task, const Parts& parts)
{
    if (task.finished)
        return;
    task.finished = true;
    CookQueueEvent event;
    event.kind = CookQueueEvent::Kind::Finished;
    Tell(task, event, parts);
}

void CookQueue::Start(CookTask& task, const Parts& parts)
{
    task.started = true;
    CookQueueEvent started;
    started.kind = CookQueueEvent::Kind::Started;
    switch (task.kind) {
    case CookTask::Kind::Take: StartTake(task, parts); return;
    case CookTask::Kind::Work: StartWork(task, parts); return;
    case CookTask::Kind::Reveal: StartReveal(task, parts); return;
    case CookTask::Kind::Serve:
        task.timer = 0.0f;
        task.paying = false;
        task.flight = 0;
        task.clock.PlayFor(TimingsOf(parts).animations.plateOpenMs);
        // The plate opens for the dish.
        if (parts.plate)
            parts.plate->PlayFor(TimingsOf(parts).animations.plateOpenMs);
        Tell(task, started, parts);
        return;
    case CookTask::Kind::Wait:
        task.timer = task.ms;
        if (task.tag != -1 && parts.cook)
            parts.cook->StandInPose(task.tag);
        Tell(task, started, parts);
        return;
    case CookTask::Kind::AnimationWait:
        Tell(task, started, parts);
        // No animation to wait on: the wait ends as it starts.
        if (!(task.ms >= 0.0f)) {
            Finish(task, parts);
            return;
        }
        task.clock.PlayFor(task.ms);
        if (task.onPlate && parts.plate)
            parts.plate->PlayFor(task.ms);
        return;
    case CookTask::Kind::ReleaseOrder:
    case CookTask::Kind::Cue:
        Tell(task, started, parts);
        Finish(task, parts);
        return;
    case CookTask::Kind::Walk:
        if (parts.cook)
            parts.cook->WalkTo(task.x, task.y);
        Tell(task, started, parts);
        return;
    }
}

void CookQueue::Update(CookTask& task, float dt, const Parts& parts)
{
    switch (task.kind) {
    case CookTask::Kind::Walk: {
        const CookWalk* walk = parts.cook ? &parts.cook->GetWalk() : parts.walk;
        if (!walk || parts.cookGone || walk->GetState() == CookWalk::State::Idle)
            Finish(task, parts);
        return;
    }
    case CookTask::Kind::Take: {
        if (task.flight != 0 && IsFlying(task.flight))
            return;
        CookQueueEvent landed;
        landed.kind = CookQueueEvent::Kind::IngredientLanded;
        if (parts.book) {
            landed.delivered = parts.book->IsActive(task.order);
            landed.orderEvents = parts.book->SetStepDone(task.order, task.slot);
        }
        Tell(task, landed, parts);
        Finish(task, parts);
        return;
    }
    case CookTask::Kind::Work: UpdateWork(task, dt, parts); return;
    case CookTask::Kind::Serve: UpdateServe(task, dt, parts); return;
    case CookTask::Kind::Wait:
        task.timer -= dt;
        if (task.timer > 0.0f)
            return;
        if (task.tag != -1 && parts.cook)
            parts.cook->StandDown();
        Finish(task, parts);
        return;
    case CookTask::Kind::Reveal: UpdateReveal(task, dt, parts); return;
    case CookTask::Kind::AnimationWait:
        if (task.clock.finished)
            Finish(task, parts);
        return;
    case CookTask::Kind::ReleaseOrder:
    case CookTask::Kind::Cue: return;
    }
}

void CookQueue::StartTake(CookTask& task, const Parts& parts)
{
    CookQueueEvent started;
    started.kind = CookQueueEvent::Kind::Started;
    Tell(task, started, parts);
    KitchenObjects* objects = parts.objects;
    const KitchenObjects::Object* object = objects ? objects->Find(task.object) : nullptr;
    if (!object) {
        Finish(task, parts);
        return;
    }
    objects->SetUsable(task.object, true);
    if (KitchenObjects::IsDevice(object->kind)) {
        CookTask work;
        work.kind = CookTask::Kind::Work;
        work.object = task.object;
        work.order = task.order;
        work.slot = task.slot;
        AddParallel(work, parts);
        Finish(task, parts);
        return;
    }
    CookQueueEvent taken;
    taken.kind = CookQueueEvent::Kind::IngredientTaken;
    taken.ms = Duration(TimingsOf(parts).actions.ingredientFlightMs);
    // The flying ingredient's pull: (5 or 6) / 10000.
    taken.gravity = static_cast<float>(5 + (parts.draw ? DrawBelow(*parts.draw, 2) : 0)) / 10000.0f;
    Tell(task, taken, parts);
    // The store is away restocking until the next reveal.
    objects->SetActive(task.object, false);
    objects->Take(task.object);
    task.flight = Fly(taken.ms, true);
}

void CookQueue::StartWork(CookTask& task, const Parts& parts)
{
    // The order's rules give the step's work time; the book keeps them for an
    // order that has left (its work then ends in its first frame).
    const COrderRules* rules = parts.book ? parts.book->Find(task.order) : nullptr;
    const KitchenObjects::Events started = rules && parts.objects
                                               ? parts.objects->StartWork(task.object, task.order, task.slot, *rules)
                                               : KitchenObjects::Events{};
    if (started.empty()) {
        Finish(task, parts);
        return;
    }
    task.work = started.front().work;
    if (parts.cook && IsStanding(task, parts))
        parts.cook->StandAtWork();
    CookQueueEvent event;
    event.kind = CookQueueEvent::Kind::Started;
    event.ms = started.front().duration;
    // The order's card shows the step under way: the order is busy.
    event.busyChanged = parts.book && parts.book->SetBusy(task.order, true);
    Tell(task, event, parts);
}

void CookQueue::UpdateWork(CookTask& task, float dt, const Parts& parts)
{
    CookQueueEvent frame;
    frame.kind = CookQueueEvent::Kind::Frame;
    frame.dt = dt;
    // A work the kitchen no longer holds ends with nothing.
    if (!parts.objects || !parts.objects->FindWork(task.work)) {
        frame.done = true;
    } else {
        const KitchenObjects::Events events = parts.objects->AdvanceWork(task.work, dt, parts.book);
        if (!events.empty()) {
            frame.done = true;
            frame.delivered = events.front().delivered;
            frame.orderEvents = events.front().orderEvents;
        }
    }
    if (frame.done && parts.cook && IsStanding(task, parts))
        parts.cook->StandDown();
    if (frame.delivered && parts.book)
        frame.busyChanged = parts.book->SetBusy(task.order, false);
    Tell(task, frame, parts);
    if (frame.done)
        Finish(task, parts);
}

void CookQueue::UpdateServe(CookTask& task, float dt, const Parts& parts)
{
    const ActionTimings& timings = TimingsOf(parts).actions;
    task.timer += dt;
    if (task.flight == 0 && task.clock.finished) {
        CookQueueEvent flying;
        flying.kind = CookQueueEvent::Kind::DishFlying;
        flying.ms = Duration(timings.dishFlightMs);
        task.flight = Fly(flying.ms);
        // The plate closes behind the dish.
        if (parts.plate)
            parts.plate->PlayFor(TimingsOf(parts).animations.plateClosedMs);
        Tell(task, flying, parts);
    }
    if (task.flight == 0)
        return;
    if (IsFlying(task.flight)) {
        CookQueueEvent frame;
        frame.kind = CookQueueEvent::Kind::Frame;
        frame.dt = dt;
        Tell(task, frame, parts);
        return;
    }
    if (!task.paying) {
        task.timer = 0.0f;
        task.paying = true;
        CookQueueEvent paid;
        paid.kind = CookQueueEvent::Kind::DishPaid;
        if (parts.payer)
            paid.payment = parts.payer->PayServed(task.order);
        Tell(task, paid, parts);
    }
    // The wait after paying counts twice the frame time against twice its
    // length; it starts in the frame the dish is paid, which counts once.
    task.timer += dt;
    if (task.timer > 2.0f * timings.servePayWaitMs) {
        CookQueueEvent leaves;
        leaves.kind = CookQueueEvent::Kind::ServedOrderLeaves;
        if (parts.book)
            leaves.sentOff = parts.book->SendOff(task.order);
        Tell(task, leaves, parts);
        Finish(task, parts);
    }
}

void CookQueue::StartReveal(CookTask& task, const Parts& parts)
{
    task.timer = 0.0f;
    CookQueueEvent started;
    started.kind = CookQueueEvent::Kind::Started;
    Tell(task, started, parts);
    // A store away restocking is hidden as a plain hidden object: it comes
    // back with the others as the sweep ends.
    if (KitchenObjects* objects = parts.objects) {
        for (int i = 0; i < objects->Count(); ++i) {
            const KitchenObjects::Object* object = objects->Find(i);
            if (!object->active && object->restocking)
                objects->SetActive(i, false);
        }
    }
}

void CookQueue::UpdateReveal(CookTask& task, float dt, const Parts& parts)
{
    const float duration = TimingsOf(parts).actions.revealMs;
    task.timer += dt;
    // A sweep of no time (or not a number) is over in its first frame.
    float f = duration > 0.0f ? task.timer / duration : 1.0f;
    const bool done = !(f < 1.0f);
    if (done)
        f = 1.0f;
    CookQueueEvent frame;
    frame.kind = CookQueueEvent::Kind::Frame;
    frame.dt = dt;
    frame.progress = f;
    frame.done = done;
    Tell(task, frame, parts);
    if (!done)
        return;
    if (KitchenObjects* objects = parts.objects) {
        for (int i = 0; i < objects->Count(); ++i)
            if (!objects->Find(i)->active)
                objects->SetActive(i, true);
    }
    Finish(task, parts);
}
