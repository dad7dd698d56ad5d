/*
 * The shared base of the restaurant fields keeps the kitchen objects, the cook, the action queue,
 * the flights, the effects, the money and rank display and the interface parts found under the
 * display root, and gives the derived fields empty virtual operations to override. Update steps
 * payments, flights, actions, hover, the money counter, effects and the clock in that order;
 * UpdateIdle steps the same without actions and hover. A paying flight's amount waits in
 * m_payments until its flight arrives, and only then is it credited through AddMoney. LoadLevel
 * resets everything before taking the new level, and PrepareScene hides the plate, sets the scene
 * up and then starts the level.
 */
#include "game/kitchen/field/GameFieldBase.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/INamedPart.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/PlaySound.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/effects/IHintPage.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/FieldHints.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "game/kitchen/orders/Zacaz.h"
#include "game/kitchen/rules/RankThresholds.h"

namespace {

// Colours of the "_count" text by rank (packed RGB; alpha added).
constexpr uint32_t kCountColours[3] = {0xffaa44, 0xffffff, 0xffff99};
constexpr int kTopRank = 3;

const char* const kRankParts[3] = {"_rang_1", "_rang_2", "_rang_3"};
// Indexed by a rank clamped to 1..4, so the empty first entry is never used.
const char* const kStarNames[5] = {"", "interfaces.star_bronz_b", "interfaces.star_sriblo_b", "interfaces.star_gold_b",
                                   "interfaces.star_kovpak_b"};

// The money burst at the dollar: lifetime and how far below the dollar's
// layer it sits.
constexpr float kMoneyBurstSec = 0.3f;
// Subtracted from the dollar's layer, so the burst draws just under the dollar.
constexpr int kMoneyBurstBelow = 2;
constexpr float kStarShowSec = 0.5f;
constexpr float kCongratulationSec = 5.6f;

}  // namespace

// The field's hints are made on the same scene the field draws on.
CGameFieldBase::CGameFieldBase(GF::THolder<GF::IScene> scene)
    : m_scene(std::move(scene)), m_hints(new CFieldHints(m_scene))
{
    // The two delegates are made once and reused for every flight: the first settles payments, the
    // second starts the plate's work when an ingredient lands.
    m_arrivalListener = GF::CreateDelegate(this, &CGameFieldBase::OnFlyObjectArrived);
    m_startWorkListener = GF::CreateDelegate(this, &CGameFieldBase::StartWork);
    // The cook's balloons keep off an award text while it shows.
    m_hints->SetAwardShown([this] { return m_awardText && !m_awardText->IsFinished(); });
}

CGameFieldBase::~CGameFieldBase()
{
    // The hints are given an empty callback first, because the one set in the constructor captures
    // this and must not be called after the field is gone.
    m_hints->SetAwardShown({});
    m_effects.Clear();
    m_wallClock.Clear();
}

// --- Empty operations of the base ---

void CGameFieldBase::ShowHintAfterWalk(int, GF::THolder<CCookObject>) {}
GF::THolder<CCookObject> CGameFieldBase::FindObject(const std::string&, bool)
{
    return {};
}
void CGameFieldBase::StopPlay(bool) {}
void CGameFieldBase::UseHint() {}
void CGameFieldBase::OnDeliveryButton() {}
void CGameFieldBase::UpdateRank() {}
void CGameFieldBase::ShowStarAward() {}
void CGameFieldBase::StartLevel() {}
void CGameFieldBase::OnKeysetEvent(int) {}
void CGameFieldBase::OnHover(const GF::TPoint<float>&) {}
void CGameFieldBase::OnHoverEnd(const GF::TPoint<float>&) {}
void CGameFieldBase::OnOrderLost(const std::string&) {}
void CGameFieldBase::AddServedDish(float, int) {}
void CGameFieldBase::UpdatePayments(float) {}
void CGameFieldBase::SceneMoved(float) {}
CReceptPanel* CGameFieldBase::GetOrderPanel()
{
    return nullptr;
}

// --- The actions' parts and outcomes ---

ActionContext CGameFieldBase::ActionParts()
{
    ActionContext parts;
    // The context holds pointers into this field's members, so it stays valid only while the field
    // lives.
    parts.scene = m_scene;
    parts.cook = m_cook;
    parts.objects = &m_kitchenObjects;
    parts.plate = m_plate;
    parts.actions = &m_actions;
    parts.flights = &m_flights;
    parts.effects = &m_effects;
    parts.hints = m_hints;
    parts.ingredientLanded = m_startWorkListener;
    parts.timings = &GetActionTimings();
    parts.outcomes = this;
    parts.draw = m_actionDraw;
    return parts;
}

// The base has no session, so every base field shares one default-built set of timings.
const ActionTimings& CGameFieldBase::GetActionTimings() const
{
    static const ActionTimings game;
    return game;
}

GF::THolder<CCookObject> CGameFieldBase::StepDevice(const std::string& name)
{
    // Devices are looked up without the clickable-only filter; the base's FindObject returns
    // empty, so a field that does not override it finds no device.
    return FindObject(name, false);
}

void CGameFieldBase::StepDone(const GF::THolder<CZacaz>& order, int slot)
{
    if (order)
        order->SetStepDone(slot);
}

void CGameFieldBase::DishPaid(const GF::THolder<CZacaz>& order, const CRecept& recept)
{
    // A missing order pays nothing and shows nothing.
    if (!order)
        return;
    const OrderPayment payment = order->ComputePayment(m_levelNumber);
    ServedPayment paid;
    paid.order = order->GetId();
    paid.base = payment.base;
    paid.tip = payment.tip;
    // Counts the steps that need no device work: for three ingredients of which one has a work
    // time, plainSteps is 2.
    for (const RecipeIngredient& step : recept.ingredients)
        paid.plainSteps += step.workTime == 0;
    AddServedDish(static_cast<float>(payment.base), paid.plainSteps);
    // Its coins' flights are the orders' timings at no random part; each
    // pays as its picture lands (FlyPayment).
    const COrderRules& rules = order->Rules();
    const OrderBook* book = order->GetBook();
    // Segments are passed only when the order shows a patience bar; an order without a book splits
    // its coins with default-built timings.
    paid.coins = Payment::SplitCoins(payment.base, payment.tip, rules.HasPatienceBar() ? rules.GetShownSegments() : 0,
                                     book ? book->GetTimings() : OrderTimings{}, {});
    order->ShowPayment(paid);
}

void CGameFieldBase::ServedOrderLeaves(const GF::THolder<CZacaz>& order)
{
    if (CReceptPanel* panel = GetOrderPanel())
        panel->RemoveZacaz(order);
}

// --- Clicks shared by the fields ---

namespace {

// The pixel a search for the object under a point tests.
GF::TPoint<int> SearchPixel(const GF::TPoint<float>& point)
{
    // Truncates toward zero: (12.7, 40.2) tests pixel (12, 40).
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

bool RectHolds(const GF::TRect<int>& r, const GF::TPoint<int>& p)
{
    // Edges are inclusive, so a pixel on the right or bottom edge still counts.
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

GF::THolder<CCookObject> CGameFieldBase::FindObjectAt(const GF::TPoint<float>& point) const
{
    const GF::TPoint<int> p = SearchPixel(point);
    // The first usable, active object in m_kitchenObjects' order that hits the pixel wins.
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects)
        if (object->IsUsable() && object->IsActive() && object->HitTest(p))
            return object;
    return {};
}

GF::THolder<CCookObject> CGameFieldBase::ObjectUnderPointer()
{
    const GF::TPoint<float> point = InputPointer();
    const GF::TPoint<int> p = SearchPixel(point);
    PointerHit& hit = m_pointerHit;
    // The cached answer stands only while the pixel, the number of objects and every watched
    // object's hit inputs are unchanged; any change falls through to a fresh search.
    bool same = hit.valid && hit.at.x == p.x && hit.at.y == p.y && hit.objects == m_kitchenObjects.size();
    for (size_t i = 0; same && i < hit.candidates.size(); ++i) {
        const auto& [index, inputs] = hit.candidates[i];
        same = m_kitchenObjects[index]->GetHitInputs() == inputs;
    }
    if (same)
        return hit.found;
    // An object whose placed rectangle misses the pixel is never hit
    // (HitTest), whatever its state: only the others are watched.
    hit.candidates.clear();
    // Watches every object whose rectangle holds the pixel, whether or not it is usable or active
    // now, so a change in its state forces the next search.
    for (size_t i = 0; i < m_kitchenObjects.size(); ++i) {
        const CCookObject& object = *m_kitchenObjects[i];
        if (RectHolds(object.GetRect(), p))
            hit.candidates.emplace_back(i, object.GetHitInputs());
    }
    hit.found = FindObjectAt(point);
    hit.at = p;
    hit.objects = m_kitchenObjects.size();
    hit.valid = true;
    return hit.found;
}

bool CGameFieldBase::QueueRoom(size_t)
{
    return true;
}

void CGameFieldBase::ClickFloor(const GF::TPoint<float>& point)
{
    const GF::TPoint<float> grid = FloorMath::FloorToGrid(m_geometry->quad, point);
    // A click off the floor, without a cook, or when the queue has no room for one more action
    // does nothing.
    if (FloorMath::IsOnFloor(grid) && m_cook && QueueRoom(1))
        QueueWalk(grid.x, grid.y);
}

void CGameFieldBase::QueueWalk(float x, float y)
{
    // The base appends the walk straight to its own action list; a field with a queue of its own
    // overrides this.
    m_actions.AddAction(CreatePersMoveAction(m_cook, x, y));
}

void CGameFieldBase::UpdateActions(float dt)
{
    m_actions.Update(dt);
}

void CGameFieldBase::ShowHintAt(int hint, const GF::TAnimationPtr& target)
{
    m_hints->ShowHint(hint, target);
}

void CGameFieldBase::OnLevelComplete()
{
    m_levelOver = true;
}

// --- Frames ---

void CGameFieldBase::Update(const float& dt)
{
    UpdatePayments(dt);
    m_flights.Update(dt);
    UpdateActions(dt);
    UpdateHover(dt);
    UpdateMoneyCounter(dt);
    m_effects.Update(dt);
    UpdateClock(dt);
}

void CGameFieldBase::UpdateIdle(const float& dt)
{
    UpdatePayments(dt);
    m_flights.Update(dt);
    UpdateMoneyCounter(dt);
    m_effects.Update(dt);
    UpdateClock(dt);
}

void CGameFieldBase::UpdateMoneyCounter(float dt)
{
    const float money = static_cast<float>(GetMoney());
    if (m_shownMoney == money)
        return;
    // The shown money climbs toward the real amount by dt times kCounterSpeed each frame and stops
    // at it; if the money falls below the shown value, the next step overshoots and snaps straight
    // down to it.
    m_shownMoney += dt * kCounterSpeed;
    if (m_shownMoney > money)
        m_shownMoney = money;
    ShowMoney();
}

void CGameFieldBase::ShowMoney()
{
    if (m_moneyCounter)
        m_moneyCounter->SetNumber(static_cast<int32_t>(std::trunc(m_shownMoney)));
}

GF::TPoint<float> CGameFieldBase::InputPointer() const
{
    return m_input != nullptr ? m_input->Pointer() : GF::TPoint<float>{0.0f, 0.0f};
}

bool CGameFieldBase::TakeInputClick()
{
    return m_input != nullptr && m_input->TakeClick();
}

void CGameFieldBase::UpdateHover(float dt)
{
    const GF::TPoint<float> point = InputPointer();
    // An unmoved pointer builds up hover time; OnHover fires once, on the first frame it passes
    // kHoverDelayMs, and not again until the pointer moves.
    if (point.x == m_lastMouseX && point.y == m_lastMouseY) {
        m_hoverTime += dt;
        if (m_hoverTime > kHoverDelayMs && !m_hoverShown) {
            m_hoverShown = true;
            OnHover(point);
        }
        return;
    }
    // Any move first ends a shown hover, then restarts the delay from zero at the new spot.
    if (m_hoverShown) {
        m_hoverShown = false;
        OnHoverEnd(point);
    }
    m_hoverTime = 0.0f;
    m_lastMouseX = point.x;
    m_lastMouseY = point.y;
}

// --- Money ---

void CGameFieldBase::AddMoney(int amount)
{
    // Wrapping sum: money is never trapped on, however a level pays.
    m_money = static_cast<int>(static_cast<unsigned>(m_money) + static_cast<unsigned>(amount));
    ShowMoneyGain();
}

void CGameFieldBase::ShowMoneyGain()
{
    const GF::TAnimationPtr dollar = FieldParts::Content(m_displayRoot, "_dollar");
    // Without a dollar part there is neither a burst nor a blink.
    if (!dollar)
        return;
    const CPropertiesTransform& at = dollar->GetTransform();
    m_effects.Place("Particle\\many.fgp", kMoneyBurstSec, at.x, at.y, dollar->GetLayer() - kMoneyBurstBelow, m_scene);
    dollar->PlayByName("_blink", 0, false);
}

void CGameFieldBase::AddPayingFlyObject(const GF::THolder<CFlyObject>& flyObject, int amount)
{
    if (!flyObject)
        return;
    // The raw pointer is kept only so the arrival can be matched to its amount.
    m_payments.emplace_back(flyObject.Get(), amount);
    flyObject->GetFlyListeners().Add(m_arrivalListener);
    m_flights.AddFlyObject(flyObject);
}

void CGameFieldBase::OnFlyObjectArrived(GF::THolder<CFlyObject> flyObject)
{
    if (!flyObject)
        return;
    // Every arriving flight is stripped of its strategies and animations, including those that
    // carry no payment.
    flyObject->ReleaseStrategies();
    flyObject->ClearAnimations(true);
    const auto it = std::find_if(m_payments.begin(), m_payments.end(),
                                 [&](const auto& payment) { return payment.first == flyObject.Get(); });
    // A flight not found in m_payments (one already cleared by Reset, for instance) adds no money.
    if (it == m_payments.end())
        return;
    const int amount = it->second;
    m_payments.erase(it);
    AddMoney(amount);
}

bool CGameFieldBase::MoneyCounterPosition(GF::TPoint<float>& at) const
{
    return FieldParts::PartPosition(m_displayRoot, "_dollar", at);
}

void CGameFieldBase::NewCardShown(const GF::TAnimationPtr& card)
{
    ShowHintAt(FieldHints::kHintNewOrder, card);
}

// --- Rank and awards ---

void CGameFieldBase::SetRank(int rank)
{
    m_rank = rank;
    ShowRankProgress(rank);
}

void CGameFieldBase::ShowRankProgress(int rank)
{
    // Rank 0 puts the bar at its start and ranks above 2 put it at its end; ranks 1 and 2 leave it
    // where it is.
    if (rank == 0)
        SetProgressTime(m_progressStart);
    else if (rank > 2)
        SetProgressTime(m_progressEnd);
}

void CGameFieldBase::UpdateRankDisplay()
{
    const int rank = GetRank();
    // Ranks past the top show the last part and colour.
    const int shown = std::clamp(rank, 0, kTopRank - 1);
    if (GF::TSmartIPtr<GF::ITextSprite, GF::IID_TEXT_SPRITE> count{
            m_displayRoot ? m_displayRoot->FindChildByName("_count").Get() : nullptr}) {
        // At the top rank there is no next star, so the count is blanked with a space rather than
        // an empty string.
        if (rank >= kTopRank) {
            count->SetText(u" ");
        } else {
            count->SetText(u"$" + GF::IntToUtf16(NextStarPrice(LevelThresholds(m_level), rank)));
            // The packed RGB gets an opaque alpha byte.
            count->SetColor(0xff000000u | kCountColours[shown]);
        }
    }
    if (m_rankDisplay) {
        m_rankDisplay->PlayByName(kRankParts[shown], 0, false);
        // The zero step applies the new part at once instead of on the next frame.
        m_rankDisplay->Update(0.0f);
    }
}

void CGameFieldBase::HideStarSigns()
{
    // Makes the rank display visible and hides the two parts that cover the stars.
    if (m_rankDisplay)
        m_rankDisplay->SetVisible(true);
    FieldParts::SetPartVisible(m_displayRoot, "_hide_star", false);
    FieldParts::SetPartVisible(m_displayRoot, "_hide_star_2", false);
}

float CGameFieldBase::PlayStarAward(int variant)
{
    const GF::THolder<GF::IScene> scene = m_scene;
    // Awards play for ranks 1..4 even when GetRank is 0; the sound stops at goal3, so rank 4
    // reuses it.
    const int rank = std::clamp(GetRank(), 1, 4);
    // A text still playing is hurried along and then dropped, so only one award text is kept.
    if (m_awardText && !m_awardText->IsFinished())
        m_awardText->SetSpeed(kAwardHurrySpeed);
    m_awardText.Reset();

    PlaySound("goal" + std::to_string(std::min(rank, kTopRank)));

    // Each award has its own line: bronze (two variants), silver, gold and
    // the seventh restaurant's chef's hat.
    std::string textName = "interfaces.star_text_" + std::to_string(rank);
    // Only bronze has the second variant; any other variant for rank 1, or any variant for other
    // ranks, plays the plain line.
    if (rank == 1 && variant == 1)
        textName += "_b";
    PlaceAwardStar(rank);
    // Without a star, the layer the bursts would use stands in for the star's.
    const int starLayer = m_awardStar ? m_awardStar->GetLayer() : kAwardBurstLayer;
    // A hint page laid over the kitchen (one that opened as the coin landed)
    // lies above all the kitchen held when it opened: the banner and its
    // bursts are lifted over it, so that the award is seen, not hidden
    // under the page.
    const int lift = AwardLift(std::min(kAwardBurstLayer, starLayer - 1));
    // A missing text is only logged: the bursts still play and the hold stays -1.
    GF::TAnimationPtr text = scene ? scene->CreateAnimationObject(textName) : GF::TAnimationPtr();
    if (text) {
        text->SetPosition(kAwardX, kAwardY);
        text->PlayByName("all", 1, true);
        text->SetLayer(kAwardTextLayer + lift);
        text->Update(0.0f);
    } else {
        GF::EngineLog("The award text \"%s\" is missing", textName.c_str());
    }
    m_effects.Place("Particle\\star_show.fgp", kStarShowSec, kAwardBurstX, kAwardY, kAwardBurstLayer + lift, scene);

    // The clock holds for the text's length: its part's end less its start
    // (the text's own clock stops 1 ms short of that end).
    float hold = -1.0f;
    if (text) {
        const GF::THolder<GF::IAnimationData> data = text->GetObjectData();
        const GF::THolder<GF::INamedPart> all = data ? data->FindNamedPart("all") : GF::THolder<GF::INamedPart>();
        // A text without an "all" part also leaves the hold at -1.
        hold = all ? all->GetEndTime() - all->GetStartTime() : -1.0f;
        m_awardText = text;
    }
    m_effects.Place("Particle\\congr_" + std::to_string(rank) + ".fgp", kCongratulationSec, kAwardBurstX, kAwardY,
                    starLayer - 1 + lift, scene);
    return hold;
}

int CGameFieldBase::AwardLift(int lowest) const
{
    const IHintPage* page = InstalledHintPage();
    // There is no lift unless a hint page is installed and open and there is a scene.
    if (page == nullptr || !page->IsOpen() || !m_scene)
        return 0;
    // Raises the lowest award layer to one above the scene's top: with a top layer of 10000 and a
    // lowest layer of 9990 the lift is 11; it never goes negative.
    return std::max(0, m_scene->GetTopLayer() + 1 - lowest);
}

void CGameFieldBase::PlaceAwardStar(int rank)
{
    const GF::THolder<GF::IScene> scene = m_scene;
    if (m_awardStar)
        m_awardStar->PlayByName("_hide", 1, true);
    m_awardStar = scene ? scene->CreateAnimationObject(kStarNames[std::clamp(rank, 1, 4)]) : GF::TAnimationPtr();
    if (!m_awardStar)
        return;
    m_awardStar->PlayByName("_show", 0, false);
    GF::TPoint<float> place;
    if (FieldParts::PartPosition(m_displayRoot, "_star_place", place))
        m_awardStar->SetPosition(place.x, place.y);
    // The layer is taken from the "_star_place" part even when its position could not be read.
    m_awardStar->SetLayer(FieldParts::PartLayer(m_displayRoot, "_star_place"));
    m_awardStar->Update(0.0f);
}

// --- Level ---

void CGameFieldBase::Reset()
{
    // Flights end first: a coin still in the air pays now, so that the money
    // shown below is what the reset leaves, not what a late coin adds.
    m_flights.FinishFlyObjects();
    m_payments.clear();
    m_actions.ClearActions();
    ReleaseKitchen();
    m_money = 0;
    m_shownMoney = 0.0f;
    ShowMoney();
    m_levelOver = false;
    if (m_orderFlap)
        m_orderFlap->SetVisible(false);
    if (m_clockSegment)
        m_clockSegment->PlayByName("_idle", 0, false);
    // The level number is zeroed here; LoadLevel sets it again after its Reset.
    m_levelNumber = 0;
    ReadProgressTimes();
    m_rank = 0;
    SetProgressTime(m_progressStart);
}

void CGameFieldBase::ReleaseKitchen()
{
    // An object held elsewhere keeps its state but no longer shows the
    // session's, which the level's end replaces.
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects) {
        // Each object is unbound from the session and its animation disposed, but the object
        // itself may live on wherever else it is held.
        object->Unbind();
        if (object->GetAnimation())
            object->GetAnimation()->Dispose();
    }
    m_kitchenObjects.clear();
    // The pointer cache holds indices into the cleared list, so it is invalidated with it.
    m_pointerHit.valid = false;
    m_pointerHit.candidates.clear();
    m_pointerHit.found.Reset();
    if (m_cook) {
        // Every one of the cook's animation slots is disposed before the cook is dropped.
        for (int i = 0; i < CPers::kAnimationCount; ++i)
            if (const GF::TAnimationPtr& animation = m_cook->GetAnimationObject(i))
                animation->Dispose();
        m_cook.Reset();
    }
}

void CGameFieldBase::ReadProgressTimes()
{
    if (!m_levelProgress)
        return;
    // Plays the "all" part so the bar's start and end times are those of that part.
    m_levelProgress->PlayByName("all", 0, false);
    m_progressEnd = m_levelProgress->GetEndTime();
    m_progressStart = m_levelProgress->GetStartTime();
}

void CGameFieldBase::SetProgressTime(float t)
{
    if (m_levelProgress)
        m_levelProgress->ShowFrame(t);
}

void CGameFieldBase::PrepareRankSounds()
{
    for (int rank = 1; rank <= kTopRank; ++rank)
        PrepareSound("goal" + std::to_string(rank));
}

void CGameFieldBase::PrepareEffects(const std::vector<std::string>& levelEffects)
{
    for (const char* path : {"Particle\\many.fgp", "Particle\\star_show.fgp"})
        m_effects.Preload(path);
    for (int rank = 1; rank <= kTopRank; ++rank)
        m_effects.Preload("Particle\\congr_" + std::to_string(rank) + ".fgp");
    for (const std::string& path : levelEffects)
        m_effects.Preload(path);
}

bool CGameFieldBase::LoadLevel(LevelData level, int n)
{
    // Reset runs first, so nothing of the previous level survives into the new one; the base
    // always reports success.
    Reset();
    m_level = std::move(level);
    m_levelNumber = n;
    m_geometry->quad = m_level.floorQuad;
    m_geometry->floor = m_level.floorBlock;
    // The geometry's quad and floor come from the level; its name is cleared.
    m_geometry->name.clear();
    return true;
}

void CGameFieldBase::DetachInterface()
{
    Reset();
}

void CGameFieldBase::BuildInterface(const GF::TAnimationPtr& displayRoot, GF::Eng::CScreenAbstract* screen)
{
    m_displayRoot = displayRoot;

    const GF::TAnimationPtr score = FieldParts::Content(m_displayRoot, "_score");
    m_moneyCounter =
        GF::TSmartIPtr<GF::ITextSprite, GF::IID_TEXT_SPRITE>(score ? score->FindChildByName("_score").Get() : nullptr);
    ShowMoney();

    m_hintChargeBar = FieldParts::Content(m_displayRoot, "_delivery_progres");
    if (m_hintChargeBar) {
        m_hintChargeBar->PlayByName("_idle", 0, false);
        // The charge bar's length is that of its "_idle" part, and the bar starts empty.
        m_hintChargeLength = m_hintChargeBar->GetEndTime() - m_hintChargeBar->GetStartTime();
        m_hintChargeBar->ShowFrame(0.0f);
    }

    m_hintButton = screen ? screen->FindControl("hint") : GF::THolder<GF::Eng::CBaseControl>();
    // The hint button is found by name on the screen and starts disabled.
    if (m_hintButton)
        m_hintButton->SetEnabled(false);

    m_orderFlap = FieldParts::Content(m_displayRoot, "_flip");
    const GF::TAnimationPtr clock = FieldParts::Content(m_displayRoot, "_clock");
    m_clockHand = FieldParts::Content(clock, "_second");
    m_clockSegment = FieldParts::Content(clock, "_segment");
    if (const GF::TAnimationPtr dollar = FieldParts::Content(m_displayRoot, "_dollar"))
        dollar->PlayByName("_idle", 0, false);
    m_rankDisplay = FieldParts::Content(m_displayRoot, "_text_dish");
    if (m_rankDisplay)
        m_rankDisplay->PlayByName("_rang_1", 0, false);
    m_levelProgress = FieldParts::Content(m_displayRoot, "level_progres");
    if (m_levelProgress)
        m_levelProgress->SetSpeed(0.5f);
    m_levelProgressBlink = FieldParts::Content(m_levelProgress, "_blink");
}

void CGameFieldBase::PrepareScene(const GF::TAnimationPtr& kitchenRoot)
{
    m_plate = FieldParts::Content(kitchenRoot, "_plate");
    if (m_plate) {
        m_plate->PlayByName("_hide", 0, false);
        m_plate->Update(0.0f);
    }
    SetupScene(kitchenRoot);
    // The plate is hidden before the scene is set up, and the level starts only after the setup.
    StartLevel();
}

void CGameFieldBase::StartWork(GF::THolder<CFlyObject> flyObject)
{
    // The plate starts its work only after its previous animation has finished; a landing during a
    // running play leaves that play alone.
    if (m_plate && m_plate->IsFinished())
        m_plate->PlayByName("_work", 0, false);
    if (flyObject) {
        // The landed ingredient's flight is stripped of its strategies and animations whether or
        // not the plate started.
        flyObject->ReleaseStrategies();
        flyObject->ClearAnimations(true);
    }
}
