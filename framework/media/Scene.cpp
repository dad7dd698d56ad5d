#include "framework/media/Scene.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/core/EngineRef.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/ParticleList.h"
#include "framework/resources/Resource.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

CScene::FrameStatistics& Statistics()
{
    static CScene::FrameStatistics statistics;
    return statistics;
}

}  // namespace

class CScene::WalkGuard {
public:
    explicit WalkGuard(CScene& scene) : m_scene(scene), m_self(&scene) { ++m_scene.m_walking; }
    ~WalkGuard()
    {
        if (--m_scene.m_walking == 0)
            m_scene.SweepRemoved();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    CScene& m_scene;
    // A call made during the walk may drop the last outside holder.
    THolder<IScene> m_self;
};

CScene::CScene()
{
    // A scene is the first thing that shows anything; by then drawables must
    // be able to find the descriptions they substitute.
    ConnectAnimationDataLookup();
}

CScene::~CScene() = default;

const CScene::FrameStatistics& CScene::GetFrameStatistics()
{
    return Statistics();
}

void CScene::ResetFrameStatistics()
{
    Statistics() = FrameStatistics{};
}

void CScene::SlotIndex::Rebuild(size_t capacity)
{
    m_spare.swap(m_cells);
    m_cells.assign(capacity, Cell{});
    m_size = 0;
    m_erased = 0;
    for (const Cell& cell : m_spare) {
        if (cell.key)
            Insert(cell.key, cell.slot);
    }
}

void CScene::SlotIndex::Insert(Key key, uint32_t slot)
{
    // At most half full, erased cells counted: runs stay short.
    if (2 * (m_size + m_erased + 1) > m_cells.size()) {
        size_t capacity = 16;
        while (capacity < 4 * (m_size + 1))
            capacity *= 2;
        Rebuild(capacity);
    }
    const size_t mask = m_cells.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Cell& cell = m_cells[i];
        if (!cell.key) {
            if (cell.slot == kErased)
                --m_erased;
            cell = {key, slot};
            ++m_size;
            return;
        }
    }
}

template <class Live>
uint32_t CScene::SlotIndex::Find(Key key, const Live& live) const
{
    if (m_size == 0)
        return kNone;
    const size_t mask = m_cells.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        const Cell& cell = m_cells[i];
        if (cell.key == key && live(cell.slot))
            return cell.slot;
        if (!cell.key && cell.slot == kNone)
            return kNone;
    }
}

void CScene::SlotIndex::Erase(Key key, uint32_t slot)
{
    if (m_size == 0)
        return;
    const size_t mask = m_cells.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
        Cell& cell = m_cells[i];
        if (cell.key == key && cell.slot == slot) {
            cell = {nullptr, kErased};
            --m_size;
            ++m_erased;
            return;
        }
        if (!cell.key && cell.slot == kNone)
            return;
    }
}

template <class Ptr>
void CScene::TEntryList<Ptr>::Append(const Ptr& entry)
{
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
        m_slots[slot] = entry;
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.push_back(entry);
        if (m_free.capacity() < m_slots.capacity()) {
            m_free.reserve(m_slots.capacity());
            m_pending.reserve(m_slots.capacity());
        }
    }
    m_order.push_back(slot);
    m_index.Insert(entry.Get(), slot);
}

template <class Ptr>
Ptr CScene::TEntryList<Ptr>::Take(uint32_t slot)
{
    if (slot + 1 < m_slots.size()) {
        if (const auto* next = m_slots[slot + 1].Get())
            m_index.Prefetch(next);
    }
    Ptr& entry = m_slots[slot];
    m_index.Erase(entry.Get(), slot);
    ++m_emptied;
    return std::move(entry);
}

template <class Ptr>
Ptr CScene::TEntryList<Ptr>::TakeWalked(uint32_t slot)
{
    Ptr& entry = m_slots[slot];
    m_pending.emplace_back(entry.Get(), slot);
    ++m_emptied;
    return std::move(entry);
}

template <class Ptr>
void CScene::TEntryList<Ptr>::Sweep()
{
    if (m_emptied == 0)
        return;
    // The loads of a few pairs ahead are started before each erase.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < m_pending.size() && i < kAhead; ++i)
        m_index.Prefetch(m_pending[i].first);
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (i + kAhead < m_pending.size())
            m_index.Prefetch(m_pending[i + kAhead].first);
        m_index.Erase(m_pending[i].first, m_pending[i].second);
    }
    m_pending.clear();
    size_t kept = 0;
    for (const uint32_t slot : m_order) {
        if (m_slots[slot])
            m_order[kept++] = slot;
        else
            m_free.push_back(slot);
    }
    m_order.resize(kept);
    m_emptied = 0;
}

template <class Ptr>
std::vector<Ptr> CScene::TEntryList<Ptr>::Entries() const
{
    std::vector<Ptr> entries;
    entries.reserve(static_cast<size_t>(Count()));
    for (uint32_t slot : m_order) {
        if (m_slots[slot])
            entries.push_back(m_slots[slot]);
    }
    return entries;
}

int CScene::GetAnimationCount() const
{
    return m_animations.Count();
}

int CScene::GetDrawableCount() const
{
    return m_drawables.Count();
}

namespace {

// Releases the holders one by one, each once it is off the list: a release
// may call back into the scene, even retire more.
template <class Ptr>
void ReleaseRetired(std::vector<Ptr>& retired)
{
    while (!retired.empty()) {
        const Ptr held = std::move(retired.back());
        retired.pop_back();
    }
}

}  // namespace

void CScene::SweepRemoved()
{
    m_animations.Sweep();
    m_drawables.Sweep();
    ReleaseRetired(m_retiredAnimations);
    ReleaseRetired(m_retiredDrawables);
}

void CScene::RegisterAnimation(const TAnimationPtr& animation)
{
    if (animation)
        m_animations.Append(animation);
}

void CScene::RegisterDrawable(const DrawablePtr& drawable)
{
    if (!drawable)
        return;
    m_drawables.Append(drawable);
    m_sortNeeded = true;
}

namespace {

// Takes every entry of `key` out of its list. Each entry is released only
// once the list no longer names it, as its release may call back into the
// scene; during a walk it is kept in `retired` until the walk ends, so that
// the walk may call an entry without holding it (an entry that removes
// itself lives on through its call). Outside a walk the emptied places are
// swept once they are as many as the live ones, so that removing one by one
// stays linear.
template <class List, class Ptr>
void RemoveEntries(List& list, typename List::Key key, bool walking, std::vector<Ptr>& retired)
{
    for (uint32_t slot = list.Find(key); slot != List::kNone; slot = list.Find(key)) {
        Ptr held = list.Take(slot);
        if (walking)
            retired.push_back(std::move(held));
    }
    if (!walking && list.HasEmptied() && list.Places() > 2 * static_cast<size_t>(list.Count()))
        list.Sweep();
}

}  // namespace

void CScene::RemoveAnimation(const THolder<IAnimation>& animation)
{
    if (animation)
        RemoveEntries(m_animations, animation.Get(), m_walking > 0, m_retiredAnimations);
}

void CScene::RemoveDrawable(const THolder<IDrawable>& drawable)
{
    if (drawable)
        RemoveEntries(m_drawables, drawable.Get(), m_walking > 0, m_retiredDrawables);
}

TAnimationPtr CScene::CreateAnimationObject(const std::string& name)
{
    THolder<IAnimationData> data = CResource::Instance()->GetAnimationData(name);
    if (!data)
        return {};
    THolder<CAnimationObject> animation = GF::CreateAnimationObject(data);
    const THolder<IScene> self = Self();
    animation->SetScene(self);
    animation->SetDrawablesScene(self);
    return TAnimationPtr(animation);
}

TAnimationPtr CScene::CreateAndPlayAt(const std::string& name, const float& x, const float& y,
                                      const std::string& part, int repeat, const float& delay)
{
    TAnimationPtr animation = CreateAnimationObject(name);
    if (!animation)
        return {};
    animation->SetX(x);
    animation->SetY(y);
    animation->PlayByName(part, repeat, true);
    animation->ShowAfter(delay, true);
    return animation;
}

TAnimationPtr CScene::CreateAndPlay(const std::string& name, const TPoint<float>& position,
                                    const std::string& part, int repeat, const float& delay)
{
    TAnimationPtr animation = CreateAnimationObject(name);
    if (!animation)
        return {};
    animation->SetPosition(position);
    animation->PlayByName(part, repeat, true);
    animation->ShowAfter(delay, true);
    return animation;
}

void CScene::Render()
{
    if (m_renderEnabled) {
        WalkGuard walk(*this);
        // Drawables registered during the walk are drawn at its end. The
        // list keeps each alive through its call (a removed one is retired
        // until the walk ends), so none is held here.
        // Each draw's lines are loaded in three steps ahead of it: the
        // drawable's first line, then (that line in cache) the lines of the
        // drawable its draw reads, then what those point to. The first
        // drawables take their steps before the walk.
        for (size_t place = 0; place < kDrawLineAhead; ++place)
            m_drawables.PrefetchAt(place);
        for (size_t place = 0; place < kDrawOwnAhead; ++place)
            PrefetchDrawAt(place, 0);
        for (size_t place = 0; place < kDrawPointedAhead; ++place)
            PrefetchDrawAt(place, 1);
        for (size_t place = 0; place < m_drawables.Places(); ++place) {
            m_drawables.PrefetchAt(place + kDrawLineAhead);
            PrefetchDrawAt(place + kDrawOwnAhead, 0);
            PrefetchDrawAt(place + kDrawPointedAhead, 1);
            if (IDrawable* drawable = m_drawables.Slot(m_drawables.SlotAt(place)).Get())
                drawable->Draw();
        }
    }
    // A clipping area drawn last must not clip whatever is drawn next.
    if (const CEngineRef engine; engine)
        engine->Gfx_SetClipping(0, 0, 0, 0);
}

void CScene::PrefetchDrawAt(size_t place, int stage)
{
    // The list may have changed during the last draw: the place is checked
    // against it as it is now.
    if (place < m_drawables.Places()) {
        if (IDrawable* drawable = m_drawables.Slot(m_drawables.SlotAt(place)).Get())
            drawable->PrefetchDraw(stage);
    }
}

int CScene::GetTopLayer()
{
    bool any = false;
    int top = 0;
    for (const DrawablePtr& drawable : m_drawables.Entries()) {
        if (!drawable)
            continue;
        const int layer = drawable->GetLayer();
        top = any ? std::max(top, layer) : layer;
        any = true;
    }
    return top;
}

void CScene::Sort()
{
    // Moving entries under a walk would pull the list from under it; the
    // next update sorts instead.
    if (m_walking > 0) {
        m_sortNeeded = true;
        return;
    }
    m_drawables.Sweep();
    // A stable sort by layer: equal layers keep their order, so among equal
    // layers the drawable added first is drawn first. Each layer is asked
    // once; a list already in order is left as it is after that one pass.
    std::vector<uint32_t>& order = m_drawables.Order();
    m_sortScratch.clear();
    // The scratch lists grow with the list's own room, not drawable by
    // drawable: a scene that gains a drawable now and then sorts without
    // allocating.
    if (m_sortScratch.capacity() < order.capacity())
        m_sortScratch.reserve(order.capacity());
    if (m_sortSlots.capacity() < order.capacity())
        m_sortSlots.reserve(order.capacity());
    bool ordered = true;
    for (size_t place = 0; place < order.size(); ++place) {
        const uint32_t slot = order[place];
        IDrawable* drawable = m_drawables.Slot(slot).Get();
        if (!drawable)
            break;
        const int layer = drawable->GetLayer();
        if (!m_sortScratch.empty() && m_sortScratch.back().first > layer)
            ordered = false;
        m_sortScratch.emplace_back(layer, static_cast<uint32_t>(place));
    }
    if (m_sortScratch.size() != order.size() || m_drawables.HasEmptied()) {
        // Asking a layer changed the list: the next update sorts again.
        m_sortNeeded = true;
    } else if (!ordered) {
        // By layer, then by place: the stable order, without the buffer a
        // stable sort allocates.
        std::sort(m_sortScratch.begin(), m_sortScratch.end());
        m_sortSlots.assign(order.begin(), order.end());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = m_sortSlots[m_sortScratch[i].second];
    }
    m_sortScratch.clear();
}

bool CScene::Update(const float& dt)
{
    if (m_updateEnabled) {
        const THolder<IScene> self = Self();
        m_firstUpdatePending = false;
        CParticleList::Instance().Update(dt);
        {
            WalkGuard walk(*this);
            // Kept alive by the list, as the drawables in Render.
            for (size_t place = 0; place < m_animations.Places(); ++place) {
                m_animations.PrefetchAt(place + kPrefetchAhead);
                if (IAnimation* animation = m_animations.Slot(m_animations.SlotAt(place)).Get())
                    animation->Update(dt);
            }
        }
        {
            WalkGuard walk(*this);
            for (size_t place = 0; place < m_animations.Places(); ++place) {
                const uint32_t slot = m_animations.SlotAt(place);
                TAnimationPtr& entry = m_animations.Slot(slot);
                if (!entry || !entry->IsDone())
                    continue;
                const TAnimationPtr animation = m_animations.TakeWalked(slot);
                animation->ReleaseLinks();
            }
        }
        if (m_sortNeeded) {
            m_sortNeeded = false;
            Sort();
        }
        m_frameListeners.Fire(dt);
    }
    CountFrame(dt);
    return true;
}

void CScene::CountFrame(float dt)
{
    FrameStatistics& stats = Statistics();
    stats.frames += 1;
    stats.accumulatedMs = stats.accumulatedMs + dt;
    if (!(stats.accumulatedMs > kStatisticsPeriodMs))
        return;
    const float fps = static_cast<float>(stats.frames) / (stats.accumulatedMs / 1000.0f);
    stats.lastFps = static_cast<int32_t>(fps);
    stats.accumulatedMs = 0.0f;
    stats.frames = 0;
    if (stats.lastFps == 0)
        return;
    if (const CEngineRef engine; engine)
        engine->System_Log("FPS:%d\t, AnimationCount %d, DrawableCount %d", stats.lastFps, GetAnimationCount(),
                           GetDrawableCount());
}

void CScene::Reset()
{
    const THolder<IScene> self = Self();
    CParticleList::Instance().Clear();
    // Snapshots: releasing links and detaching call back into the lists.
    for (const TAnimationPtr& animation : m_animations.Entries())
        animation->ReleaseLinks();
    for (const DrawablePtr& drawable : m_drawables.Entries())
        drawable->Detach();
}

void CScene::PauseSounds()
{
    WalkGuard walk(*this);
    for (size_t place = 0; place < m_animations.Places(); ++place) {
        if (IAnimation* entry = m_animations.Slot(m_animations.SlotAt(place)).Get())
            THolder<IAnimation>(entry)->PauseSounds();
    }
}

void CScene::ResumeSounds()
{
    WalkGuard walk(*this);
    for (size_t place = 0; place < m_animations.Places(); ++place) {
        if (IAnimation* entry = m_animations.Slot(m_animations.SlotAt(place)).Get())
            THolder<IAnimation>(entry)->ResumeSounds();
    }
}

void CScene::StopSounds()
{
    WalkGuard walk(*this);
    for (size_t place = 0; place < m_animations.Places(); ++place) {
        if (IAnimation* entry = m_animations.Slot(m_animations.SlotAt(place)).Get())
            THolder<IAnimation>(entry)->StopSounds();
    }
}

// The scene's two lists.
template class CScene::TEntryList<CScene::DrawablePtr>;
template class CScene::TEntryList<TAnimationPtr>;

}  // namespace GF::Eng
