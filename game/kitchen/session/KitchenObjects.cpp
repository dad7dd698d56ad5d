#include "game/kitchen/session/KitchenObjects.h"

#include <algorithm>
#include <cmath>
#include <utility>

KitchenObjects::KitchenObjects(const std::vector<ObjectRecord>& records, const KindLookup& kinds)
{
    m_objects.reserve(records.size());
    for (const ObjectRecord& record : records) {
        Object object;
        object.name = record.name;
        object.kind = kinds ? kinds(record.name) : Kind::Prop;
        object.place = {record.x, record.y};
        m_objects.push_back(std::move(object));
    }
}

const KitchenObjects::Object* KitchenObjects::Find(int index) const
{
    return index >= 0 && index < Count() ? &m_objects[static_cast<size_t>(index)] : nullptr;
}

GF::TPoint<int> KitchenObjects::StandCell(int index, const FloorMath::Quad& floor, float cookHeight) const
{
    const Object* object = Find(index);
    if (!object)
        return {};
    // In front of the object, as far down as half her picture seen there:
    // she stands with her middle at the object's foot.
    GF::TPoint<float> at = object->place;
    at.y += 0.5f * cookHeight * FloorMath::FloorScale(floor, at);
    GF::TPoint<float> grid = FloorMath::FloorToGrid(floor, at);
    if (object->name == kMixer)
        grid.x -= kMixerStandOffset;
    // A height no picture has may put her far off the floor, which a walk
    // takes as its edge: the cell stays a whole number that fits.
    grid.x = std::clamp(grid.x, -kFarCells, kFarCells);
    grid.y = std::clamp(grid.y, -kFarCells, kFarCells);
    return {static_cast<int>(grid.x), static_cast<int>(grid.y)};
}

KitchenObjects::Object* KitchenObjects::At(int index)
{
    return index >= 0 && index < Count() ? &m_objects[static_cast<size_t>(index)] : nullptr;
}

bool KitchenObjects::IsClickable(int index) const
{
    const Object* object = Find(index);
    return object && object->active && object->usable;
}

const KitchenObjects::Work* KitchenObjects::FindWork(int id) const
{
    const auto it = std::find_if(m_works.begin(), m_works.end(), [id](const Work& work) { return work.id == id; });
    return it != m_works.end() ? &*it : nullptr;
}

void KitchenObjects::SetActive(int index, bool active)
{
    if (Object* object = At(index)) {
        object->active = active;
        object->restocking = false;
    }
}

void KitchenObjects::SetUsable(int index, bool usable)
{
    if (Object* object = At(index))
        object->usable = usable;
}

void KitchenObjects::SetDeviceState(int index, DeviceState state)
{
    Object* object = At(index);
    // Only a device works; anything else is off.
    if (object && (state == DeviceState::Off || IsDevice(object->kind))) {
        object->device = state;
        object->usable = state != DeviceState::Working;
    }
}

bool KitchenObjects::Take(int index)
{
    Object* object = At(index);
    if (!object || object->kind != Kind::Store)
        return false;
    object->active = false;
    object->restocking = true;
    return true;
}

KitchenObjects::Events KitchenObjects::StartWork(int index, int order, int slot, const COrderRules& rules)
{
    const Object* object = Find(index);
    if (!object || !IsDevice(object->kind) || slot < 0 || slot >= rules.GetStepCount())
        return {};
    SetDeviceState(index, DeviceState::Working);
    Work work;
    work.id = m_nextWork++;
    work.object = index;
    work.order = order;
    work.slot = slot;
    work.duration = static_cast<float>(rules.GetIngredient(slot).workTime);
    m_works.push_back(work);
    KitchenObjectEvent event;
    event.kind = KitchenObjectEvent::Kind::DeviceStarted;
    event.object = index;
    event.work = work.id;
    event.order = order;
    event.slot = slot;
    event.duration = work.duration;
    return {event};
}

KitchenObjects::Events KitchenObjects::AdvanceWork(int work, float dt, OrderBook* book)
{
    const auto it = std::find_if(m_works.begin(), m_works.end(), [work](const Work& w) { return w.id == work; });
    if (it == m_works.end())
        return {};
    if (std::isfinite(dt) && dt > 0.0f)
        it->elapsed += dt;
    const bool gone = !book || !book->IsActive(it->order);
    // The same comparison as the work's time always had: a frame that
    // reaches the work time exactly leaves it running one frame more.
    if (!(it->elapsed > it->duration) && !gone)
        return {};
    const Work ended = *it;
    m_works.erase(it);
    // Off: the device is usable again (even when a second work still runs
    // on it, as the field has always shown it).
    SetDeviceState(ended.object, DeviceState::Off);
    KitchenObjectEvent event;
    event.kind = KitchenObjectEvent::Kind::DeviceFinished;
    event.object = ended.object;
    event.work = ended.id;
    event.order = ended.order;
    event.slot = ended.slot;
    event.duration = ended.duration;
    event.delivered = !gone;
    if (!gone)
        event.orderEvents = book->SetStepDone(ended.order, ended.slot);
    return {event};
}
