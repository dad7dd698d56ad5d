// GF::Eng::CScene: what one screen shows. It creates animations by resource
// name and updates them until a stop-after play has ended, keeps the
// drawables they put on screen in a stable layer order, renders them, and
// every five seconds writes a frame-rate line to the engine's log.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"

namespace GF::Eng {

class CScene : public IScene {
public:
    using DrawablePtr = TSmartIPtr<IDrawable, IID_DRAWABLE>;

    // Frames are counted over more than this many milliseconds before the
    // frame rate is computed and logged.
    static constexpr float kStatisticsPeriodMs = 5000.0f;

    // Connects the drawables' look-up of substituted animations to the
    // resource registry when nothing else has connected it yet.
    CScene();
    ~CScene() override;

    void RegisterAnimation(const TAnimationPtr& animation) override;
    void RegisterDrawable(const DrawablePtr& drawable) override;
    TAnimationPtr CreateAnimationObject(const std::string& name) override;
    TAnimationPtr CreateAndPlayAt(const std::string& name, const float& x, const float& y, const std::string& part,
                                  int repeat, const float& delay) override;
    TAnimationPtr CreateAndPlay(const std::string& name, const TPoint<float>& position, const std::string& part,
                                int repeat, const float& delay) override;
    void Render() override;
    void Sort() override;
    void RemoveAnimation(const THolder<IAnimation>& animation) override;
    void RemoveDrawable(const THolder<IDrawable>& drawable) override;
    bool Update(const float& dt) override;
    void Reset() override;
    void PauseSounds() override;
    void ResumeSounds() override;
    void StopSounds() override;
    void SetUpdateEnabled(bool enabled) override { m_updateEnabled = enabled; }
    void RequestSort() override { m_sortNeeded = true; }
    int GetTopLayer() override;
    void SetRenderEnabled(bool enabled) override { m_renderEnabled = enabled; }
    FrameListeners& GetFrameListeners() override { return m_frameListeners; }
    THolder<CRefCount>& GetAttachment() override { return m_attachment; }
    void SetAttachment(const THolder<CRefCount>& attachment) override { m_attachment = attachment; }

    int GetAnimationCount() const;
    int GetDrawableCount() const;
    bool IsSortNeeded() const { return m_sortNeeded; }
    bool IsFirstUpdatePending() const { return m_firstUpdatePending; }
    // The entries of the lists in their current order.
    std::vector<DrawablePtr> GetDrawables() const { return m_drawables.Entries(); }
    std::vector<TAnimationPtr> GetAnimations() const { return m_animations.Entries(); }

    // The frame statistics shared by every scene.
    struct FrameStatistics {
        int32_t frames = 0;
        float accumulatedMs = 0.0f;
        int32_t lastFps = 0;
    };
    static const FrameStatistics& GetFrameStatistics();
    static void ResetFrameStatistics();

private:
    // While a list is walked, removals only empty their entries; the walk's
    // owner sweeps them out when the outermost walk ends.
    class WalkGuard;

    // Slots by object: an open-addressed table of (object, slot) pairs, so
    // that finding and forgetting an entry reads one or two cache lines
    // instead of chasing a node per entry. An object may have several.
    class SlotIndex {
    public:
        using Key = const void*;
        static constexpr uint32_t kNone = ~uint32_t{0};

        // Pairs held, including those whose entry is gone but whose erase
        // is still pending.
        size_t Size() const { return m_size; }
        void Insert(Key key, uint32_t slot);
        // A slot of the object for which `live(slot)` holds, or kNone.
        template <class Live>
        uint32_t Find(Key key, const Live& live) const;
        void Erase(Key key, uint32_t slot);
        // Starts loading the cell where a search for the key begins. Called
        // only from functions with other effects: a call to a function whose
        // only effect is a prefetch may be dropped as doing nothing.
        void Prefetch(Key key) const
        {
            if (!m_cells.empty())
                __builtin_prefetch(&m_cells[Home(key)]);
        }

    private:
        // An empty cell has no key and kNone; a cell whose pair was erased
        // has no key and kErased, and keeps later pairs of its run findable.
        static constexpr uint32_t kErased = kNone - 1;
        struct Cell {
            Key key = nullptr;
            uint32_t slot = kNone;
        };
        size_t Home(Key key) const
        {
            // Fibonacci hashing of the address; its low bits are alignment.
            const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key) >> 3);
            return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (m_cells.size() - 1);
        }
        void Rebuild(size_t capacity);

        std::vector<Cell> m_cells;
        // The cells before the last rebuild, whose memory the next one
        // reuses: drawables that come and go leave erased cells, and the
        // table is rebuilt at its own size again and again.
        std::vector<Cell> m_spare;
        size_t m_size = 0;
        size_t m_erased = 0;
    };

    // One list of the scene. Each entry lives in a slot that it keeps until
    // it is removed; the order is a row of slot numbers, and an index finds
    // the slots of an object, so that removing an object costs the same
    // however long the list is, and a walk reads two compact arrays. An
    // object listed twice has two entries.
    template <class Ptr>
    class TEntryList {
    public:
        using Key = SlotIndex::Key;
        static constexpr uint32_t kNone = SlotIndex::kNone;

        // Entries alive.
        int Count() const { return static_cast<int>(m_index.Size() - m_pending.size()); }
        // Places in the order, emptied entries included (until swept).
        size_t Places() const { return m_order.size(); }
        uint32_t SlotAt(size_t place) const { return m_order[place]; }
        Ptr& Slot(uint32_t slot) { return m_slots[slot]; }
        // Starts loading the start of the entry at `place` (if any), for a
        // walk to reach it in cache: the entries lie scattered in memory,
        // and a walk is mostly waiting for each one's first line. Called
        // only from walks that do more (see SlotIndex::Prefetch).
        void PrefetchAt(size_t place) const
        {
            if (place < m_order.size()) {
                if (const auto* entry = m_slots[m_order[place]].Get())
                    __builtin_prefetch(entry);
            }
        }
        void Append(const Ptr& entry);
        // Empties the entry in `slot` and hands its holder back; the slot is
        // reused only after the next sweep. Take forgets the entry's index
        // pair at once, for a caller that has just found the slot through
        // the index (the pair is in cache), and starts loading the index cell
        // of the entry in the next slot: entries often leave in the order
        // they came (effects that end together), and new slots are handed
        // out in that order, so that entry is often the next one looked up.
        // TakeWalked leaves the pair to the sweep, for a walk that came to
        // the slot by its place.
        Ptr Take(uint32_t slot);
        Ptr TakeWalked(uint32_t slot);
        // A slot of the object, or kNone.
        uint32_t Find(Key key) const
        {
            return m_index.Find(key, [this](uint32_t slot) { return m_slots[slot].Get() != nullptr; });
        }
        bool HasEmptied() const { return m_emptied > 0; }
        // Drops emptied entries from the order and frees their slots.
        void Sweep();
        // The order, for a sort to rearrange.
        std::vector<uint32_t>& Order() { return m_order; }
        std::vector<Ptr> Entries() const;

    private:
        std::vector<Ptr> m_slots;
        std::vector<uint32_t> m_order;
        // Slots to reuse; it has room for every slot, so that sweeping
        // allocates nothing.
        std::vector<uint32_t> m_free;
        // Index pairs of entries emptied by TakeWalked, erased together by
        // the sweep: a lone erase is a cache miss that the work around it
        // waits for, while a row of them overlaps. Until then a search skips
        // them, as their slots are empty, and the slots are not reused. Room
        // for every slot, like m_free.
        std::vector<std::pair<Key, uint32_t>> m_pending;
        size_t m_emptied = 0;
        SlotIndex m_index;
    };

    // How many entries ahead a walk starts loading.
    static constexpr size_t kPrefetchAhead = 2;
    // How many drawables ahead the draw walk starts loading a drawable's
    // first line, its own lines its draw reads, and what those point to
    // (see Render).
    static constexpr size_t kDrawLineAhead = 6;
    static constexpr size_t kDrawOwnAhead = 4;
    static constexpr size_t kDrawPointedAhead = 2;

    // Asks the drawable at `place`, if any, to start loading what its draw
    // reads at `stage` (IDrawable::PrefetchDraw).
    void PrefetchDrawAt(size_t place, int stage);

    void CountFrame(float dt);
    void SweepRemoved();
    THolder<IScene> Self() { return THolder<IScene>(this); }

    bool m_sortNeeded = true;
    TEntryList<DrawablePtr> m_drawables;
    TEntryList<TAnimationPtr> m_animations;
    // Entries removed during a walk, released when the outermost walk ends
    // (their memory is kept for the next).
    std::vector<DrawablePtr> m_retiredDrawables;
    std::vector<TAnimationPtr> m_retiredAnimations;
    // Layers and places of the drawables while they are sorted, and the
    // order before the sort, kept to spare allocations per sort.
    std::vector<std::pair<int, uint32_t>> m_sortScratch;
    std::vector<uint32_t> m_sortSlots;
    bool m_updateEnabled = true;
    bool m_renderEnabled = true;
    FrameListeners m_frameListeners;
    THolder<CRefCount> m_attachment;
    bool m_firstUpdatePending = true;

    int m_walking = 0;
};

}  // namespace GF::Eng
