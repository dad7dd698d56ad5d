// COrderRules: the rules of one customer order, apart from its card: which
// recipe steps the field gave to the cook (claimed) and which the cook
// delivered (done), which step comes next, the customer's patience and
// grace time, when the order may be served and what it pays. It knows
// nothing of the scene. What only the card decides reaches it as commands
// and is kept here as state, so that every rule reads the same facts the
// card shows: how many parts the patience bar has (SetPatienceBar), whether
// the card is open (SetOpen) and which step lines of the open card's list
// are on view (SetShownStepLines, sent by the card whenever its list is
// built, scrolls or goes). Every change the card must show comes back as a
// return value. The level's orders live in its OrderBook, which the session
// owns.
//
// Depends on: the order record and the recipe (plain data), the restaurants'
// level counts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Holder.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/Recept.h"
#include "game/kitchen/session/Timings.h"

// What a served order pays: the base amount and the tip.
struct OrderPayment {
    int32_t base = 0;
    int32_t tip = 0;
};

// A change of the patience bar in one frame: the parts shown before and
// after, and whether the customer's face turns with it (once per order, in
// the frame the bar first falls to COrderRules::kImpatientSegments parts or
// fewer; a long frame may drop it past that part).
struct PatienceChange {
    bool changed = false;
    int before = 0;
    int after = 0;
    bool turned = false;
};

// What the card shows after a step was done.
struct OrderStepDone {
    // The step was inside the recipe (else nothing changed).
    bool counted = false;
    // A device finished its work: the group of steps up to it is struck.
    bool groupFinished = false;
    // Ingredient steps that became available, [availableFrom, availableTo).
    int availableFrom = 0;
    int availableTo = 0;
    // The step whose icon now marks it as the next to work on (-1 none),
    // and whether a device works it.
    int nextStep = -1;
    bool nextIsDevice = false;
    // Every step is done: the dish may go out.
    bool allDone = false;
};

class COrderRules {
public:
    // The patience time used for a record's 0 or negative one (seconds).
    static constexpr int kShortestPatienceSeconds = 1;
    // Parts of the patience bar counted before the card's bar is known.
    static constexpr int kStartSegments = 7;
    // The bar's part count the tip is scaled to.
    static constexpr int kFullBarSegments = 7;
    // At this many parts left the customer turns impatient.
    static constexpr int kImpatientSegments = 3;
    // The most parts a bar may have (a card's bar has a handful); more is
    // taken as this many, so that the shown parts stay a whole number.
    static constexpr int kMostSegments = 1000;

    // Patience times of 0 or less count as kShortestPatienceSeconds.
    // `recept` must hold a recipe.
    // A customer with no patience left waits `graceMs` once the level's
    // time is up (the order panel drains it).
    COrderRules(const OrderRecord& record, const GF::THolder<CRecept>& recept,
                float graceMs = OrderTimings{}.graceMs);

    // --- What the order is ---

    OrderKind GetKind() const { return m_kind; }
    const GF::THolder<CRecept>& GetRecept() const { return m_recept; }
    int GetStepCount() const { return m_stepCount; }
    // The recipe step at `index` (below GetStepCount).
    const RecipeIngredient& GetIngredient(int index) const;
    // A step a device works on (as opposed to an ingredient from its store).
    bool IsDeviceStep(int index) const { return GetIngredient(index).workTime != 0; }

    // Which step lines of the open card's list are on view, by step (a step
    // past the end is not): the field gives the cook only a step whose line
    // the player sees. None is until the card says so.
    void SetShownStepLines(std::vector<bool> shown) { m_linesShown = std::move(shown); }
    bool IsStepLineShown(int step) const;

    // --- Patience ---

    // The card shows the patience in a bar of `segments` parts; without a
    // bar the patience never runs.
    void SetPatienceBar(int segments);
    bool HasPatienceBar() const { return m_hasBar; }
    int GetSegmentCount() const { return m_segmentCount; }
    int GetShownSegments() const { return m_shownSegments; }
    // Drains the patience by `dt` ms (against the open or the closed
    // patience time) while the order has a bar and is not being served,
    // and turns the customer impatient when the bar first falls to
    // kImpatientSegments parts or fewer (a special order's customer never
    // does).
    PatienceChange Update(float dt);
    float GetPatience() const { return m_patience; }
    // Seconds a full patience lasts while the card is open / closed.
    int GetOpenSeconds() const { return m_openSeconds; }
    int GetClosedSeconds() const { return m_closedSeconds; }
    bool IsCalm() const { return m_calm; }
    float GetGraceTime() const { return m_graceTime; }
    // The panel's drain of the grace time once the level's time is up.
    void DrainGraceTime(float dt) { m_graceTime -= dt; }

    // --- The card's state that the rules read ---

    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }
    // A step (or the serving) is under way; false when it already was.
    bool SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }

    // --- Steps ---

    // The steps are laid out (the card's list is built): the current step
    // is the first a device works on (the step count when none does).
    void StartSteps();
    // The field gave step `index` to the cook (an index outside the recipe
    // still counts as a claim).
    void SetStepClaimed(int index);
    // The serving claims one more step than the recipe has.
    void AddClaimedStep() { ++m_claimedSteps; }
    // Step `index` was delivered by the cook; nothing for an index outside
    // the recipe or a step already done.
    OrderStepDone SetStepDone(int index);
    bool IsStepFlagSet(int index) const;
    // Whether step `index` was delivered (its card line is struck).
    bool IsStepDone(int index) const
    {
        return index >= 0 && index < m_stepCount && m_doneFlags[static_cast<size_t>(index)];
    }
    int GetCurrentStep() const { return m_currentStep; }
    int GetStepsDone() const { return m_stepsDone; }
    int GetClaimedSteps() const { return m_claimedSteps; }
    // Serving started: the patience and the grace time stop.
    bool IsBeingServed() const { return m_claimedSteps >= m_stepCount + 1; }

    // The object of that name supplies the current step, whose line is
    // shown and not yet flagged.
    bool SupplierMatches(const std::string& objectName) const;
    // The current step when the object supplies it and the order waits for
    // exactly that step; else -1.
    int StepForSupplier(const std::string& objectName) const;
    // The current step (as StepForSupplier, once the steps before it are
    // done) or the first earlier free step the object supplies; else -1.
    int NextStepForSupplier(const std::string& objectName) const;
    // Whether a step the order has not been given yet takes the object (it
    // is on the order, now or later).
    bool NeedsLater(const std::string& objectName) const;
    // The first free ingredient step before the current step (or the
    // current step itself, when asked and the order waits for it); -1.
    int FindNextStep(bool includeCurrent) const;

    // --- Serving ---

    // Every step is claimed (and the last one done), the card is open, the
    // cook is not busy with the order and the customer is still waiting.
    bool IsReadyToServe() const;
    // The base amount and the tip this order pays when served now in level
    // `levelNumber` (the global number, 1 .. 50): the price (the special
    // price for a special order) raised by a fifth per restaurant and
    // rounded to a multiple of 5, and a tip of up to a fifth of the price
    // from the remaining patience and the bar's parts.
    OrderPayment ComputePayment(int levelNumber) const;

private:
    bool Supplies(const std::string& objectName, int step) const;

    OrderKind m_kind = OrderKind::Ordinary;
    GF::THolder<CRecept> m_recept;
    int m_stepCount = 0;
    int m_openSeconds = 0;
    int m_closedSeconds = 0;
    std::vector<bool> m_linesShown;

    bool m_hasBar = false;
    int m_segmentCount = 0;
    int m_shownSegments = kStartSegments;
    float m_patience = 1.0f;
    float m_graceTime = 0.0f;
    bool m_calm = true;
    // The bar has fallen to kImpatientSegments parts or fewer.
    bool m_turned = false;

    bool m_open = false;
    bool m_busy = false;

    std::vector<bool> m_stepFlags;
    // The steps delivered, each counted once.
    std::vector<bool> m_doneFlags;
    int m_claimedSteps = 0;
    int m_currentStep = 0;
    int m_stepsDone = 0;
};
