// KitchenObjects: the kitchen objects of one level as rules without a scene:
// one entry per object record of the level (its name and its kind, given in
// as plain values by whoever reads the object descriptions), the state of
// each (shown or hidden, free to be clicked, away restocking, a device off
// or working) and the devices' work in progress (the order and step each
// works on, the time it has run, the step's work time).
//
// KitchenSession owns the objects of a restaurant level (GetObjects); a
// kitchen object of the view (CCookObject) shows one entry and sends its
// commands here, and a field without a session keeps a model of its own per
// object. A device's work is run by the view's per-frame call (AdvanceWork)
// at the point of the frame where its work action updates, since a step
// done a frame earlier or later changes what the orders pay. At the end of
// the work the step is marked done in the order book, unless the order has
// left it meanwhile; the commands answer with the events the view shows.
//
// Where the cook stands to use an object is reckoned here too (StandCell),
// from its record's place, for both kinds of level.
//
// Depends on: the order book and rules, the object record, the floor's
// perspective.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Point.h"
#include "game/common/files/LevelData.h"
#include "game/kitchen/session/FloorMath.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/OrderRules.h"

// What changed in the kitchen, for the view to show.
struct KitchenObjectEvent {
    enum class Kind {
        // A device started on step `slot` of order `order` for `duration`
        // ms; `work` names the work in AdvanceWork.
        DeviceStarted,
        // The device's work ended: with `delivered` the step went to its
        // order, marked done in the book (which counts a step once; its
        // events, for the order's card, are in `orderEvents`); without it
        // the order had left and got nothing.
        DeviceFinished,
    };
    Kind kind = Kind::DeviceStarted;
    int object = -1;
    int work = 0;
    int order = 0;
    int slot = -1;
    float duration = 0.0f;
    bool delivered = false;
    OrderEvents orderEvents;
};

class KitchenObjects {
public:
    // What an object is: an ingredient store the cook takes from, a device
    // that works on a step (the cook stands at a standing device while it
    // works), or a prop without a description (shown, never taken or
    // started).
    enum class Kind { Store, Device, StandingDevice, Prop };
    enum class DeviceState { Off, Working };

    struct Object {
        std::string name;
        Kind kind = Kind::Prop;
        // Shown and clickable; a hidden object waits for the kitchen's
        // reveal.
        bool active = true;
        // Not claimed by a click still on the cook's queue, not working.
        bool usable = true;
        // A store whose ingredient was taken: hidden (not clickable) until
        // the reveal brings it back.
        bool restocking = false;
        DeviceState device = DeviceState::Off;
        // Its record's place on the screen (its picture's).
        GF::TPoint<float> place{};
    };

    // A device working on an order's step.
    struct Work {
        int id = 0;
        int object = -1;
        int order = 0;
        int slot = -1;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };

    using Events = std::vector<KitchenObjectEvent>;
    // The kind of the object named so; with no look-up every object is a
    // prop.
    using KindLookup = std::function<Kind(const std::string&)>;

    // No objects.
    KitchenObjects() = default;
    // One object per record, in the records' order, of the kind `kinds`
    // gives its name; each shown, usable, off.
    KitchenObjects(const std::vector<ObjectRecord>& records, const KindLookup& kinds);
    // The objects as they are given (a view's own object).
    explicit KitchenObjects(std::vector<Object> objects) : m_objects(std::move(objects)) {}

    static bool IsDevice(Kind kind) { return kind == Kind::Device || kind == Kind::StandingDevice; }

    // The object a cook stands beside, two cells to its left, rather than
    // in front of it.
    static constexpr const char* kMixer = "Devices.mixer";
    static constexpr float kMixerStandOffset = 2.0f;
    // A stand cell lies at most this many cells off the floor's grid.
    static constexpr float kFarCells = 1.0e6f;

    // --- State ---

    int Count() const { return static_cast<int>(m_objects.size()); }
    // The object at `index`; null outside the objects.
    const Object* Find(int index) const;
    // Shown and free: what a click may take or start.
    bool IsClickable(int index) const;
    // The cell the cook walks to to use object `index` on the floor seen
    // through `floor`: below the object's place by half the height of her
    // picture (`cookHeight`, screen pixels at her own depth) seen at the
    // object's depth, on the floor grid, in whole cells; the mixer's two
    // cells to the left; at most kFarCells off the grid. (0, 0) for no such
    // object.
    GF::TPoint<int> StandCell(int index, const FloorMath::Quad& floor, float cookHeight) const;
    // The works in progress, in the order they started.
    const std::vector<Work>& GetWorks() const { return m_works; }
    // The work of that id; null when it is unknown or has ended.
    const Work* FindWork(int id) const;

    // --- Commands (an index outside the objects changes nothing) ---

    // Shown or hidden; either way a store away restocking is so no more.
    // The kitchen's reveal does both: as it starts, a store away restocking
    // is hidden as a plain hidden object; as it ends, every hidden object is
    // shown again, the stores that were restocking back with them.
    void SetActive(int index, bool active);
    void SetUsable(int index, bool usable);
    // The device shows `state`: Working holds it, Off frees it (usable).
    // Anything but a device is never working (Working changes nothing).
    void SetDeviceState(int index, DeviceState state);
    // The cook takes the store's ingredient: it is hidden and away
    // restocking until the reveal. False for anything but a store.
    bool Take(int index);

    // Device `index` starts on step `slot` of order `order`, whose rules
    // `rules` are (the step's work time is the work's duration): Working,
    // not usable; DeviceStarted. Nothing (no event) for an object that is
    // not a device or a step outside the recipe. A device already working
    // takes the start too and runs both, as the field's queue may hold two
    // takes for one device.
    Events StartWork(int index, int order, int slot, const COrderRules& rules);
    // One frame of `dt` ms (a negative or not finite frame counts as none)
    // of work `work`. The work ends when its time has run past the step's
    // work time (a frame that reaches it exactly does not end it), or at
    // once when its order has left `book` (or there is no book: the order's
    // card is gone); the device is then off and usable, and DeviceFinished
    // says whether the step went to the order. Nothing for an unknown or
    // ended work.
    Events AdvanceWork(int work, float dt, OrderBook* book);

private:
    Object* At(int index);

    std::vector<Object> m_objects;
    std::vector<Work> m_works;
    int m_nextWork = 1;
};
