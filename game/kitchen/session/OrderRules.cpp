/*
 * Keeps one order's step bookkeeping, patience drain and payment, built from the order record and
 * its recipe. Device steps split the recipe into groups: m_currentStep is the next device step (or
 * the step count), and the ingredient steps before it are free to be supplied. SetStepClaimed and
 * SetStepDone raise the claimed and done counts, and the supplier queries compare these counts
 * with m_currentStep to decide whether the device step may be handed out. The current step is 0
 * until StartSteps sets it.
 */
#include "game/kitchen/session/OrderRules.h"

#include <algorithm>
#include <cmath>

#include "game/common/files/RestaurantLevels.h"

namespace {

// A patience time from the level file: 0 or less would divide by zero.
int SanePatience(int32_t seconds)
{
    return seconds > 0 ? seconds : COrderRules::kShortestPatienceSeconds;
}

}  // namespace

COrderRules::COrderRules(const OrderRecord& record, const GF::THolder<CRecept>& recept, float graceMs)
    : m_kind(record.kind),
      m_recept(recept),
      m_stepCount(recept ? static_cast<int>(recept->IngredientCount()) : 0),
      m_openSeconds(SanePatience(record.patienceA)),
      m_closedSeconds(SanePatience(record.patienceB))
{
    // Both flag vectors have one entry per step, and every access to them checks the index against
    // m_stepCount first.
    m_stepFlags.assign(static_cast<size_t>(m_stepCount), false);
    m_doneFlags.assign(static_cast<size_t>(m_stepCount), false);
    // A grace that is not a length is none: the customer leaves at once.
    m_graceTime = std::isfinite(graceMs) && graceMs > 0.0f ? graceMs : 0.0f;
}

const RecipeIngredient& COrderRules::GetIngredient(int index) const
{
    return m_recept->Ingredient(static_cast<size_t>(index));
}

// --- Patience ---

void COrderRules::SetPatienceBar(int segments)
{
    m_hasBar = true;
    m_segmentCount = segments;
    // Every part is shown at first; Update recomputes the shown count from m_patience and reports
    // only when the count moves.
    m_shownSegments = segments;
}

PatienceChange COrderRules::Update(float dt)
{
    PatienceChange change;
    if (!m_hasBar || IsBeingServed())
        return change;
    const float seconds = static_cast<float>(m_open ? m_openSeconds : m_closedSeconds);
    // Patience is a fraction running from 1 down to 0, and dt is in ms. For example, a 30 s
    // patience at 40 ms frames loses 40/30000 per frame and empties in 750 frames.
    m_patience -= dt / (seconds * 1000.0f);
    if (m_patience < 0.0f)
        m_patience = 0.0f;
    // Rounds to the nearest part. With 7 parts and a patience of 0.43, 3.01 + 0.5 truncates to 3,
    // which reaches kImpatientSegments.
    const int level = std::min(
        static_cast<int>(std::trunc(static_cast<float>(m_segmentCount) * m_patience + 0.5f)), m_segmentCount);
    if (level == m_shownSegments)
        return change;
    change = {true, m_shownSegments, level};
    m_shownSegments = level;
    if (level <= kImpatientSegments && !m_turned) {
        m_turned = true;
        change.turned = true;
        // Only a special order's customer stays calm after the turn.
        m_calm = m_kind == OrderKind::Special;
    }
    return change;
}

bool COrderRules::SetBusy(bool busy)
{
    // Reports whether the state really changed, so callers react only to a transition.
    if (m_busy == busy)
        return false;
    m_busy = busy;
    return true;
}

// --- Steps ---

void COrderRules::StartSteps()
{
    // With no device step, the current step stays at the step count, so every checked query
    // against the current step fails.
    m_currentStep = m_stepCount;
    for (int i = 0; i < m_stepCount; ++i) {
        if (IsDeviceStep(i)) {
            m_currentStep = i;
            break;
        }
    }
}

bool COrderRules::IsStepFlagSet(int index) const
{
    return index >= 0 && index < m_stepCount && m_stepFlags[static_cast<size_t>(index)];
}

void COrderRules::SetStepClaimed(int index)
{
    if (index >= 0 && index < m_stepCount)
        m_stepFlags[static_cast<size_t>(index)] = true;
    // The count rises even for an index outside the recipe, so m_claimedSteps may exceed the
    // number of flags set.
    ++m_claimedSteps;
}

OrderStepDone COrderRules::SetStepDone(int index)
{
    OrderStepDone done;
    // A step is done once: a second delivery of it counts nothing, or the
    // dish would pass for finished with a step still missing.
    if (index < 0 || index >= m_stepCount || m_doneFlags[static_cast<size_t>(index)])
        return done;
    done.counted = true;
    // A done step is also flagged, so it is never offered again.
    m_stepFlags[static_cast<size_t>(index)] = true;
    m_doneFlags[static_cast<size_t>(index)] = true;
    ++m_stepsDone;
    if (!IsDeviceStep(index)) {
        // The last ingredient before the current device step brings that
        // step up next.
        if (m_stepsDone == m_currentStep && m_stepsDone < m_stepCount) {
            done.nextStep = m_currentStep;
            done.nextIsDevice = IsDeviceStep(m_currentStep);
        }
    } else {
        // A device's work ends its group: the ingredients up to the next
        // device step become available, and that step is the current one.
        done.groupFinished = true;
        m_currentStep = m_stepCount;
        done.availableFrom = index + 1;
        done.availableTo = m_stepCount;
        for (int j = index + 1; j < m_stepCount; ++j) {
            if (IsDeviceStep(j)) {
                m_currentStep = j;
                done.availableTo = j;
                // Only a device step directly after this one is marked next at once; with
                // ingredients in between, the ingredient branch above marks it when they are done.
                if (j == index + 1) {
                    done.nextStep = j;
                    done.nextIsDevice = true;
                }
                break;
            }
        }
    }
    done.allDone = m_stepsDone == m_stepCount;
    return done;
}

bool COrderRules::Supplies(const std::string& objectName, int step) const
{
    return step >= 0 && step < m_stepCount && objectName == GetIngredient(step).objectName;
}

bool COrderRules::IsStepLineShown(int step) const
{
    return step >= 0 && static_cast<size_t>(step) < m_linesShown.size() && m_linesShown[static_cast<size_t>(step)];
}

bool COrderRules::SupplierMatches(const std::string& objectName) const
{
    return m_currentStep < m_stepCount && Supplies(objectName, m_currentStep) && IsStepLineShown(m_currentStep) &&
           !IsStepFlagSet(m_currentStep);
}

int COrderRules::StepForSupplier(const std::string& objectName) const
{
    // Claimed equal to the current step means every step before the device step was given out and
    // the device step was not.
    if (m_claimedSteps == m_currentStep && !m_busy && SupplierMatches(objectName))
        return m_currentStep;
    return -1;
}

int COrderRules::NextStepForSupplier(const std::string& objectName) const
{
    // Unlike StepForSupplier, this requires the earlier steps to be delivered and not merely
    // claimed.
    if (m_stepsDone == m_currentStep && !m_busy && SupplierMatches(objectName))
        return m_currentStep;
    for (int j = 0; j < m_currentStep && j < m_stepCount; ++j) {
        if (!IsStepFlagSet(j) && IsStepLineShown(j) && Supplies(objectName, j))
            return j;
    }
    return -1;
}

bool COrderRules::NeedsLater(const std::string& objectName) const
{
    for (int j = 0; j < m_stepCount; ++j)
        if (!IsStepFlagSet(j) && Supplies(objectName, j))
            return true;
    return false;
}

int COrderRules::FindNextStep(bool includeCurrent) const
{
    // With current step 3 of 5, excluding the current step scans steps 0..2. With no device step
    // (current 5), both cases stop at step 4.
    const int last = std::min(includeCurrent ? m_currentStep : m_currentStep - 1, m_stepCount - 1);
    for (int j = 0; j <= last; ++j) {
        if (IsStepFlagSet(j))
            continue;
        if (j == m_currentStep) {
            if (!m_busy && m_stepsDone == m_currentStep)
                return j;
        } else if (!IsDeviceStep(j)) {
            return j;
        }
    }
    return -1;
}

// --- Serving ---

bool COrderRules::IsReadyToServe() const
{
    // A claim count equal to the step count means every step is claimed and the serving claim has
    // not been made yet.
    if (!(m_graceTime > 0.0f) || m_busy || !m_open || m_claimedSteps != m_stepCount)
        return false;
    // When the last step is current, which makes it a device step, it must also be done before
    // serving.
    return m_currentStep != m_stepCount - 1 || m_stepsDone == m_stepCount;
}

OrderPayment COrderRules::ComputePayment(int levelNumber) const
{
    const float price = static_cast<float>(m_kind == OrderKind::Special ? m_recept->specialPrice : m_recept->price);
    const float rawTip = 0.2f * price * m_patience * static_cast<float>(m_segmentCount) /
                         static_cast<float>(kFullBarSegments);
    // Example: for restaurant 2 the factor is 1.4, so a price of 100 gives a base of 5 * trunc(28
    // + 0.5), which is 140.
    const float factor = 1.0f + 0.2f * static_cast<float>(RestaurantOfLevel(levelNumber));
    OrderPayment payment;
    payment.base = 5 * static_cast<int32_t>(std::trunc(factor * price / 5.0f + 0.5f));
    payment.tip = static_cast<int32_t>(std::trunc(factor * rawTip));
    return payment;
}
