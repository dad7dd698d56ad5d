#include "game/kitchen/field/GameField.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <numbers>
#include <utility>

#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "framework/media/Font.h"
#include "framework/resources/Resource.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/Button.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/FieldHints.h"
#include "game/kitchen/field/NameBalloon.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/Zacaz.h"
#include "platform/GameRand.h"

namespace {

constexpr int kFogAbovePlate = 2;
constexpr float kFogOffsetX = 50.0f;
constexpr float kFogSec = 0.5f;
constexpr float kHintIconSec = 2.2f;
constexpr float kHintIconDx = 19.0f;
constexpr float kHintIconDy = -7.0f;
// The effect over the hint bar when a hint is ready.
const std::string& HintIconEffect()
{
    static const std::string path = "Particle\\hint_icon.fgp";
    return path;
}
constexpr float kCongratulationSec = 2.0f;
constexpr int kCompleteLayer = 2022;
constexpr int kCompleteEffectLayer = kCompleteLayer + 4999;
// The level number whose new customers blink until opened while the
// tutorial has not explained them yet.
constexpr int kOrderHintLevel = 2;

GF::TPoint<float> Position(const GF::TAnimationPtr& animation)
{
    const CPropertiesTransform& at = animation->GetTransform();
    return {at.x, at.y};
}

CookTask Task(CookTask::Kind kind, float ms = 0.0f, int tag = -1)
{
    CookTask task;
    task.kind = kind;
    task.ms = ms;
    task.tag = tag;
    return task;
}

using FieldParts::PartLength;

}  // namespace

CGameField::CGameField(GF::THolder<GF::IScene> scene) : CGameFieldBase(std::move(scene))
{
    m_coinLandedListener = GF::CreateDelegate(this, &CGameField::OnCoinLanded);
    // The award text animates in the scene's frame, whichever screen runs
    // it (a hint page or the options over the kitchen too): its session
    // model is stepped there.
    if (Scene())
        m_sceneFrame = Scene()->GetFrameListeners().Connect(GF::CreateDelegate(this, &CGameField::OnSceneFrame));
}

void CGameField::OnSceneFrame(float dt)
{
    m_session.AdvanceAward(dt);
}

CGameField::~CGameField()
{
    m_sceneFrame.Disconnect();
    m_panel.Reset();
    // The objects stop showing the session, which goes with the field.
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects)
        object->Unbind();
    if (m_balloon)
        m_balloon->Dispose();
    if (m_balloonStem)
        m_balloonStem->Dispose();
}

GF::THolder<CGameField> CreateGameField(GF::THolder<GF::IScene> scene)
{
    return GF::THolder<CGameField>(new CGameField(std::move(scene)));
}

// --- Display and level ---

void CGameField::BuildInterface(const GF::TAnimationPtr& displayRoot, GF::Eng::CScreenAbstract* screen)
{
    CGameFieldBase::BuildInterface(displayRoot, screen);
    LoadObjectDescripts();
    LoadRecepts();
    m_orderStand = FieldParts::Content(displayRoot, "vertushka");
    if (m_orderStand)
        m_orderStand->PlayByName("_idle", 0, false);
    m_panel.Reset();
}

bool CGameField::LoadLevel(LevelData level, int n)
{
    if (!CGameFieldBase::LoadLevel(std::move(level), n))
        return false;
    m_panel.SetHost(this);
    // The session holds the kitchen objects' states: each object made for a
    // record shows the session's entry of that record.
    m_session = KitchenSession(
        m_level, n, {}, [](const std::string& name) { return GetRecept(name); },
        [](const std::string& name) { return CCookObject::KindOf(GetObjectDescript(name).Get()); });
    // Every draw of the level from the game's random sequence is the
    // session's.
    m_session.SetRandom([] { return GameRand(); });
    for (const ObjectRecord& record : m_level.objects) {
        GF::THolder<CCookObject> object = CreateCookObject(record, m_scene);
        object->Bind(m_session.GetObjects(), static_cast<int>(m_kitchenObjects.size()));
        // Hidden until the reveal sweep shows the kitchen.
        object->SetActive(false);
        m_kitchenObjects.push_back(object);
    }
    NoteDeviceHintObjects();
    KeepBalloonPlaces();
    // She comes in at the back and walks to her rest cell once the level
    // is ready.
    m_cook = CPers::Create(m_geometry, m_scene);
    // The session's queue tells the field what to show; the cook's picture
    // shows the session's cook.
    m_session.SetQueueView(this);
    if (m_cook)
        m_cook->Follow(&m_session.GetCook().GetWalk());
    m_hints->LevelLoaded(m_cook);
    m_panel.SetOrderBook(&m_session.GetOrders());
    // The cards' looks the session's book waits on and reads, from their
    // animations.
    m_session.SetCardLooks(CZacaz::ReadLooks());
    UpdateRank();
    UpdateRankDisplay();
    HideStarSigns();
    // Read now rather than when the first hint is ready, during play, with
    // the kitchen's own effects, the taken ingredients', the hints' and
    // each device step's of the level's recipes.
    std::vector<std::string> effects = {"Particle\\fog_plate.fgp",  "Particle\\fontain_6.fgp",
                                        "Particle\\fire_small.fgp", "Particle\\stars.fgp",
                                        "Particle\\get_object.fgp", "Particle\\hint.fgp"};
    if (m_hintChargeBar)
        effects.push_back(HintIconEffect());
    std::string path;
    for (const OrderRecord& order : GetLevel().orders) {
        const GF::THolder<CRecept> recipe = GetRecept(order.recipe);
        for (size_t step = 0; recipe && step < recipe->IngredientCount(); ++step) {
            const RecipeIngredient& ingredient = recipe->Ingredient(step);
            FieldActions::DeviceEffectPath(ingredient.objectName, ingredient.effectName, path);
            if (!path.empty() && std::find(effects.begin(), effects.end(), path) == effects.end())
                effects.push_back(path);
        }
    }
    PrepareEffects(effects);
    // The level's sounds are decoded now, not by the frame that first plays
    // each of them.
    PrepareRankSounds();
    CPers::PrepareSounds();
    FieldActions::PrepareSounds(m_kitchenObjects);
    for (const char* speech : {"level_complete", "bed_ingridient", "store_restocking", "dish_served"})
        PrepareSpeech(speech);
    for (const char* sound : {"action_stand", "action_roll", "map_stage"})
        PrepareSound(sound);
    return true;
}

void CGameField::StartLevel()
{
    // The lengths of the animations the cook's queue and the session wait
    // on, read from the level's animations now that the plate is known.
    ReadAnimationLengths();
    // The session opens the level: the opening's tasks get their pictures as
    // they join the cook's queue (ShowAdded).
    m_session.OpenLevel();
    if (m_session.GetMoneyRank().IsLastRestaurant()) {
        // Two stars are given: the bar starts full up to the silver mark,
        // the silver star stands in the star place, and the goal beside the
        // gold star is its price.
        ShowMoneyPaid();
        PlaceAwardStar(GetRank());
        UpdateRankDisplay();
    }
}

void CGameField::Reset()
{
    // The queue's tasks go with the session; their pictures with them, and
    // the cook's picture no longer shows the session's cook.
    if (m_cook)
        m_cook->Follow(nullptr);
    m_session.SetQueueView(nullptr);
    m_presenters.clear();
    m_startingTake = nullptr;
    m_queuePictures.clear();
    CGameFieldBase::Reset();
    // The orders leave (their cards keep their rules), then the rules start
    // again with an empty session: no level, no money.
    m_panel.Reset();
    m_session = KitchenSession();
    m_paused = false;
    if (m_plate && m_plateHalted)
        m_plate->SetSpeed(1.0f);
    m_plateHalted = false;
    m_highlight.Reset();
    m_levelComplete.Reset();
    m_coinPictures.clear();
    m_cardPictures.clear();
    UpdateRankDisplay();
    SetProgressTime(0.0f);
}

void CGameField::DetachInterface()
{
    CGameFieldBase::DetachInterface();
    // The panel and its orders let go of the field.
    m_panel.Reset();
    HideBalloon();
    m_hints->Notify(FieldHints::Event::Reset);
}

GF::THolder<CCookObject> CGameField::FindObject(const std::string& name, bool clickableOnly)
{
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects) {
        if (!object->GetDescript() || object->GetDescript()->name != name)
            continue;
        if (clickableOnly && !(object->IsUsable() && object->IsActive()))
            continue;
        return object;
    }
    return {};
}

// --- Frames ---

void CGameField::Update(const float& dt)
{
    // The session runs the frame's steps in their order; the field shows
    // its part at each place (the IKitchenFrameView overrides below).
    m_session.Frame(dt, *this);
}

void CGameField::QueueRan(float dt)
{
    // The highlights of hinted objects (pictures only), the pointer's
    // hover, the counters.
    Actions().Update(dt);
    UpdateHover(dt);
    UpdateMoneyCounter(dt);
    m_effects.Update(dt);
    UpdateClock(dt);
}

const OrderBook::CardView& CGameField::Cards() const
{
    return m_panel.GetCardView();
}

void CGameField::LayoutMoved(float dt, bool stood)
{
    m_panel.ShowLayout(dt, stood);
}

void CGameField::CookMoved(float dt, CookWalk::Change change, bool wasIdle)
{
    if (m_cook)
        m_cook->ShowFrame(dt, change, wasIdle);
}

void CGameField::BeforeAnimations(float)
{
    if (m_balloon && CookSpeaksOrAwardShows()) {
        HideBalloon();
        m_hoverShown = false;
    }
}

void CGameField::UpdateIdle(const float& dt)
{
    CGameFieldBase::UpdateIdle(dt);
    if (!m_panel.IsIdle())
        m_panel.Update(dt);
    // A page over the level shares its scene, which moves the kitchen's
    // animations meanwhile: the clock of the one the cook's queue waits on
    // moves with it (the plate's stands while play is stopped, and only
    // notes that it has reached its end).
    const std::list<CookTask>& queue = m_session.GetQueue().GetQueue();
    const bool onPlate =
        !queue.empty() && (queue.front().kind == CookTask::Kind::Serve ||
                           (queue.front().kind == CookTask::Kind::AnimationWait && queue.front().onPlate));
    m_session.AdvanceQueueAnimations(onPlate && m_plateHalted ? 0.0f : dt);
    m_session.AdvancePlate(m_plateHalted ? 0.0f : dt);
}

void CGameField::PlayOver()
{
    StopPlay(true);
    m_levelOver = true;
}

void CGameField::ReadyInput(float, int steam)
{
    const GF::TPoint<float> point = InputPointer();
    const GF::THolder<CZacaz> selected = m_panel.GetSelected();
    const bool ready = selected && selected->Rules().IsReadyToServe();
    // No hint page opens over a dish waiting to be served.
    m_hints->SetDishWaiting(ready);
    if (ready && (!m_plate || m_session.IsPlateFinished()))
        m_hints->Notify(FieldHints::Event::ReadyToServe);
    ShowPlateSteam(steam);
    if (TakeInputClick())
        OnClick(point);
}

void CGameField::ReadyShown(float dt)
{
    UpdateHighlight(dt);
    m_hints->Update(dt);
}

// --- Level clock and orders ---

void CGameField::IdleHint()
{
    if (m_hints->TutorialStep() == FieldHints::kStepChat)
        ShowHintIcon();
}

IKitchenFrameView::Facts CGameField::FrameFacts() const
{
    // The end waits for the last customers, the panel's cards to stand and
    // fly off, the money and the cook's flights to land and the last award
    // (all the session's own); an order that can never be served still
    // leaves once its customer's grace time is over.
    // The coins', the leaving cards', the taken ingredients' and the served
    // dishes' flights are pictures of what the session counts itself; any
    // other flight is the field's, until the frame after it lands.
    Facts facts;
    facts.otherFlightsInAir =
        Flights().FlyObjectCount() > m_coinPictures.size() + m_cardPictures.size() + m_queuePictures.size();
    return facts;
}

void CGameField::ClockRan(const std::vector<KitchenEvent>& events)
{
    const CLevelClock& clock = m_session.GetClock();
    // The last quarter: the clock blinks (its idle look loops, so the blink
    // starts at once, on the hurry's event, and again whenever a blink has
    // ended).
    const bool hurryBegan = std::any_of(events.begin(), events.end(), [](const KitchenEvent& event) {
        return event.kind == KitchenEvent::Kind::HurryBegan;
    });
    if (!hurryBegan && clock.IsHurry() && m_clockSegment && m_clockSegment->IsFinished())
        m_clockSegment->PlayByName("_blink", 0, false);
    if (m_clockHand)
        m_clockHand->SetAngle(2.0f * std::numbers::pi_v<float> * clock.Fraction());
    HandleEvents(events);
}

void CGameField::HandleEvents()
{
    for (std::vector<KitchenEvent> events = m_session.TakeEvents(); !events.empty(); events = m_session.TakeEvents()) {
        HandleEvents(events);
        m_session.ReturnEvents(std::move(events));
    }
}

void CGameField::HandleEvents(const std::vector<KitchenEvent>& events)
{
    for (const KitchenEvent& event : events) {
        switch (event.kind) {
        case KitchenEvent::Kind::MoneyChanged: ShowMoneyGain(); break;
        case KitchenEvent::Kind::RankChanged:
            ShowRankProgress(event.value);
            ShowStarAward();
            UpdateRankDisplay();
            break;
        case KitchenEvent::Kind::OrderDue: ReleaseNextOrder(); break;
        case KitchenEvent::Kind::HurryBegan:
            if (m_clockSegment)
                m_clockSegment->PlayByName("_blink", 0, false);
            break;
        case KitchenEvent::Kind::OrdersClosed: CloseOrders(); break;
        case KitchenEvent::Kind::LevelEnded: ShowLevelEnd(); break;
        }
    }
    // What a handler commanded is shown too.
    HandleEvents();
}

void CGameField::ReleaseNextOrder()
{
    // The session releases the order into its book; its card is made here.
    const KitchenSession::ReleasedOrder released = m_session.ReleaseNextOrder();
    if (!released.record)
        return;
    if (released.id == 0) {
        GF::EngineLog("The order's recipe \"%s\" is not in the registry; the order is skipped",
                      released.record->recipe.c_str());
        return;
    }
    const bool blink = released.record->kind != OrderKind::Special && m_levelNumber == kOrderHintLevel &&
                       m_hints->IsHintPending(FieldHints::kHintNewOrder);
    if (!m_panel.AddZacaz(released.id, *released.record, blink)) {
        m_session.WithdrawOrder(released.id);
        return;
    }
    PlaySound("action_stand");
    if (m_orderStand && m_orderStand->IsFinished())
        m_orderStand->PlayByName("_rotate", 0, false);
}

void CGameField::CloseOrders()
{
    // The session closed its orders: the panel runs them at the closing
    // speed, their grace time running.
    if (m_orderFlap)
        m_orderFlap->PlayByName("_closed", 0, false);
    ShowNight();
}

// --- Money and rank ---

void CGameField::AddMoney(int amount)
{
    m_session.AddMoney(amount);
    ShowMoneyPaid();
}

void CGameField::FlyPayment(const GF::THolder<CFlyObject>& flight, int)
{
    if (!flight)
        return;
    flight->GetFlyListeners().Add(m_coinLandedListener);
    m_coinPictures.push_back(flight);
    Flights().AddFlyObject(flight);
}

void CGameField::UpdatePayments(float dt)
{
    m_session.AdvanceFlights(dt, *this);
}

void CGameField::FlightsBegin()
{
    // A picture that landed in the frame before leaves the flights in this
    // frame's walk.
    std::erase_if(m_coinPictures, [](const GF::THolder<CFlyObject>& flight) { return !flight->IsRunning(); });
    std::erase_if(m_cardPictures, [](const GF::THolder<CFlyObject>& flight) { return !flight->IsRunning(); });
    std::erase_if(m_queuePictures, [](const GF::THolder<CFlyObject>& flight) { return !flight->IsRunning(); });
}

void CGameField::FlyCardAway(const GF::THolder<CFlyObject>& flight)
{
    if (!flight)
        return;
    m_cardPictures.push_back(flight);
    Flights().AddFlyObject(flight);
}

void CGameField::OnCoinLanded(GF::THolder<CFlyObject> flight)
{
    if (!flight)
        return;
    flight->ReleaseStrategies();
    flight->ClearAnimations(true);
}

void CGameField::ShowMoneyPaid()
{
    HandleEvents();
    if (GetRank() >= CMoneyRank::kGold)
        return;
    if (m_levelProgressBlink && m_levelProgressBlink->IsFinished())
        m_levelProgressBlink->PlayByName("_blink", 2, false);
    SetProgressTime(m_progressStart + (m_progressEnd - m_progressStart) * m_session.BarPosition() / 3.0f);
}

void CGameField::AddServedDish(float value, int ingredients)
{
    m_session.DishPaid(value, ingredients);
}

void CGameField::UpdateRank()
{
    m_session.StepRank();
    HandleEvents();
}

void CGameField::ShowStarAward()
{
    // The session holds the level clock while the award's text plays.
    PlayStarAward(0);
}

// --- The level's end ---

void CGameField::OnLevelComplete()
{
    if (GetInputState() == InputState::LevelOver)
        return;
    m_session.EndLevel();
    HandleEvents();
}

void CGameField::ShowLevelEnd()
{
    if (GetInputState() == InputState::LevelOver)
        return;
    const int rank = GetRank();
    PlayMusic("music_game_menu");
    HideBalloon();
    m_hints->Notify(FieldHints::Event::Hide);
    // The session's cook has left the kitchen: she is not seen any more.
    if (m_cook)
        m_cook->SetAnimation(CPers::kHide);
    PlaySpeech("level_complete");
    if (rank > 0) {
        PlaySound("map_stage");
        m_wallClock.PlayHide();
    }
    // The session closes the level: the level-complete picture is made as
    // its wait joins the cook's queue (ShowAdded).
    m_session.CloseLevel();
    if (rank > 0) {
        const std::string shown = std::to_string(rank);
        for (const float lifetime : {kCongratulationSec, 0.6f})
            m_effects.Place("Particle\\congr_" + shown + ".fgp", lifetime, kCompleteX, kCompleteY, kCompleteEffectLayer,
                            m_scene);
    }
}

void CGameField::StopPlay(bool paused)
{
    m_paused = paused;
    if (m_cook)
        m_cook->Pause(paused);
    m_session.HoldCookPicture(paused);
    // The plate's running part stands still while play stops and goes on
    // from the same frame when it resumes.
    if (m_plate) {
        if (paused && !m_plate->IsFinished()) {
            m_plate->SetSpeed(0.0f);
            m_plateHalted = true;
        } else if (!paused && m_plateHalted) {
            m_plate->SetSpeed(1.0f);
            m_plateHalted = false;
        }
    }
    m_hints->Notify(FieldHints::Event::Hide);
    if (m_hoverShown) {
        HideBalloon();
        m_hoverShown = false;
    }
}

void CGameField::OnKeysetEvent(int)
{
    if (!m_paused)
        m_hints->Notify(FieldHints::Event::Hide);
}

// --- The cook's queue ---

size_t CGameField::CookQueueSize() const
{
    return m_session.GetQueue().QueueSize();
}

void CGameField::QueueWalk(float x, float y)
{
    // The session's cook walks; her picture shows it as the walk starts
    // (Show).
    m_session.QueueWalk(x, y);
}

int CGameField::AddTask(const CookTask& task, const TActionPtr& presenter, bool parallel)
{
    // The picture is ready before the task may start (at once, on an empty
    // queue).
    const int id = m_session.GetQueue().NextId();
    if (presenter)
        m_presenters[id] = presenter;
    return parallel ? m_session.QueueParallelTask(task) : m_session.QueueTask(task);
}

void CGameField::ReadAnimationLengths()
{
    AnimationLengths lengths;
    lengths.plateOpenMs = PartLength(m_plate, "_open");
    lengths.plateShowMs = PartLength(m_plate, "_show");
    lengths.plateClosedMs = PartLength(m_plate, "_closed");
    lengths.plateWorkMs = PartLength(m_plate, "_work");
    lengths.plateSwitchMs = PartLength(m_plate, "_swich");
    lengths.flapWorkMs = PartLength(m_orderFlap, "_work");
    for (int rank = 1; rank < AnimationLengths::kRanks; ++rank) {
        lengths.levelCompleteMs[rank] =
            PartLength(GF::Eng::CResource::Instance()->GetAnimationData(LevelCompleteName(rank)), "all");
        lengths.starTextMs[rank] = StarTextLength(rank);
    }
    m_session.SetAnimationLengths(lengths);
}

TActionPtr CGameField::GetTaskPicture(int id) const
{
    const auto found = m_presenters.find(id);
    return found != m_presenters.end() ? found->second : TActionPtr();
}

std::string CGameField::LevelCompleteName(int rank)
{
    return "interfaces.level_complete_" + std::to_string(rank);
}

void CGameField::Show(const CookTask& task, const CookQueueEvent& event)
{
    using Event = CookQueueEvent::Kind;
    if (task.kind == CookTask::Kind::ReleaseOrder) {
        if (event.kind == Event::Started)
            ReleaseNextOrder();
        return;
    }
    // The tasks the session queues itself get their pictures as they join.
    if (event.kind == Event::Added) {
        ShowAdded(task);
        return;
    }
    // A device's work is started by its take: its picture is made from the
    // take's.
    if (task.kind == CookTask::Kind::Work && event.kind == Event::Started && m_startingTake)
        m_presenters[task.id] = CreateWorkObjectAction(ActionParts(), m_startingTake->GetObject(),
                                                       m_startingTake->GetOrder(), m_startingTake->GetSlot());
    // The cook's picture shows her walk as it starts.
    if (task.kind == CookTask::Kind::Walk) {
        if (event.kind == Event::Started && m_cook)
            m_cook->ShowWalkStarted();
        return;
    }
    const auto found = m_presenters.find(task.id);
    if (found == m_presenters.end())
        return;
    // Held through the call, whatever the picture does to the map.
    const TActionPtr presenter = found->second;
    switch (task.kind) {
    case CookTask::Kind::Take:
        if (auto* take = dynamic_cast<CGetObjectAction*>(presenter.Get()))
            ShowTake(*take, event);
        break;
    case CookTask::Kind::Work:
        if (auto* work = dynamic_cast<CWorkObjectAction*>(presenter.Get())) {
            if (event.kind == Event::Started)
                work->ShowStarted(task.work, event.ms, event.busyChanged);
            else if (event.kind == Event::Frame)
                work->ShowFrame(event.dt, event.done, event.delivered, event.orderEvents, event.busyChanged);
        }
        break;
    case CookTask::Kind::Serve:
        if (auto* serve = dynamic_cast<CShowZacazAction*>(presenter.Get()))
            ShowServe(*serve, task, event);
        break;
    case CookTask::Kind::Wait:
        if (event.kind == Event::Started)
            presenter->Start();
        else if (event.kind == Event::Finished)
            if (auto* wait = dynamic_cast<CWaitAction*>(presenter.Get()))
                wait->ShowEnd();
        break;
    case CookTask::Kind::Reveal:
        if (event.kind == Event::Started)
            presenter->Start();
        else if (event.kind == Event::Frame)
            if (auto* reveal = dynamic_cast<CShowObjectAction*>(presenter.Get()))
                reveal->ShowProgress(event.progress, event.done);
        break;
    case CookTask::Kind::Walk: break;
    case CookTask::Kind::AnimationWait:
    case CookTask::Kind::Cue:
    case CookTask::Kind::ReleaseOrder:
        if (event.kind == Event::Started)
            presenter->Start();
        break;
    }
    if (event.kind == Event::Finished)
        m_presenters.erase(task.id);
}

void CGameField::ShowAdded(const CookTask& task)
{
    if (m_presenters.count(task.id) != 0)
        return;
    switch (task.kind) {
    case CookTask::Kind::Walk:
        m_presenters[task.id] = CreatePersMoveAction(m_cook, static_cast<float>(task.x), static_cast<float>(task.y));
        break;
    case CookTask::Kind::Serve:
        if (m_serving && m_serving->GetId() == task.order)
            m_presenters[task.id] = CreateShowZacazAction(ActionParts(), m_serving);
        break;
    case CookTask::Kind::Reveal: m_presenters[task.id] = CreateShowObjectAction(ActionParts()); break;
    case CookTask::Kind::AnimationWait:
        if (task.tag == KitchenSession::kPlateShow)
            m_presenters[task.id] = CreateAnimationWaitAction(m_plate, "_show", 0, false);
        else if (task.tag == KitchenSession::kFlapWork)
            m_presenters[task.id] = CreateAnimationWaitAction(m_orderFlap, "_work", 0, false);
        else if (task.tag == KitchenSession::kLevelComplete && MakeLevelComplete())
            m_presenters[task.id] = CreateAnimationWaitAction(m_levelComplete, "all", 0, false);
        break;
    case CookTask::Kind::Cue:
        if (task.tag == KitchenSession::kHintButtonPage)
            m_presenters[task.id] = CreateShowHintAction(FieldHints::kHintButton, HintButtonAnimation(), m_hints);
        break;
    default: break;
    }
}

bool CGameField::MakeLevelComplete()
{
    const GF::THolder<GF::IScene> scene = m_scene;
    m_levelComplete = scene ? scene->CreateAnimationObject(LevelCompleteName(GetRank())) : GF::TAnimationPtr();
    if (!m_levelComplete)
        return false;
    m_levelComplete->SetPosition(kCompleteX, kCompleteY);
    m_levelComplete->SetLayer(kCompleteLayer);
    m_levelComplete->Update(0.0f);
    return true;
}

float CGameField::StarTextLength(int rank)
{
    const GF::THolder<GF::IAnimationData> data =
        GF::Eng::CResource::Instance()->GetAnimationData("interfaces.star_text_" + std::to_string(rank));
    const GF::THolder<GF::INamedPart> all = data ? data->FindNamedPart("all") : GF::THolder<GF::INamedPart>();
    // The part's length, which the level clock stands for. (A text that could
    // not be made holds nothing.)
    return all ? all->GetEndTime() - all->GetStartTime() : -1.0f;
}

void CGameField::ShowTake(CGetObjectAction& take, const CookQueueEvent& event)
{
    switch (event.kind) {
    case CookQueueEvent::Kind::Started:
        take.ShowStarted();
        m_startingTake = &take;
        break;
    case CookQueueEvent::Kind::IngredientTaken:
        take.ShowTaken(event.ms, event.gravity);
        if (take.GetFlight())
            m_queuePictures.push_back(take.GetFlight());
        break;
    case CookQueueEvent::Kind::IngredientLanded: take.ShowLanded(event.orderEvents); break;
    case CookQueueEvent::Kind::Finished:
        if (m_startingTake == &take)
            m_startingTake = nullptr;
        break;
    default: break;
    }
}

void CGameField::ShowServe(CShowZacazAction& serve, const CookTask& task, const CookQueueEvent& event)
{
    switch (event.kind) {
    case CookQueueEvent::Kind::Started: serve.Start(); break;
    case CookQueueEvent::Kind::DishFlying:
        serve.ShowDishFlying(event.ms);
        if (serve.GetFlight())
            m_queuePictures.push_back(serve.GetFlight());
        break;
    case CookQueueEvent::Kind::Frame: serve.ShowFlightFrame(); break;
    case CookQueueEvent::Kind::DishPaid: serve.ShowPaid(event.payment); break;
    // The card has left the book: the panel shows it leave.
    case CookQueueEvent::Kind::ServedOrderLeaves: m_panel.ShowLeft(task.order, event.sentOff); break;
    default: break;
    }
}

// --- Clicks ---

bool CGameField::QueueRoom(size_t actions)
{
    return m_session.HasQueueRoom(actions);
}

void CGameField::OnClick(const GF::TPoint<float>& point)
{
    // Whatever it reaches, a click takes the cook's balloon away (a wrong
    // click then brings its own).
    m_hints->Notify(FieldHints::Event::Hide);
    const GF::THolder<CZacaz> selected = m_panel.GetSelected();
    const GF::THolder<CZacaz> card = m_panel.HitTest(point);
    if (card && card.Get() != selected.Get()) {
        // A plate that stands still turns to the order picked.
        if (m_session.SwitchPlate() && m_plate)
            m_plate->PlayByName("_swich", 0, false);
        PlaySound("action_roll");
        m_panel.Select(card);
        m_hints->Notify(FieldHints::Event::OrderSelected);
        m_session.ResetIdleTime();
        return;
    }
    if (m_plate) {
        const GF::TRect<int> rect = m_plate->GetBoundingRect();
        if (point.x >= static_cast<float>(rect.left) && point.x <= static_cast<float>(rect.right) &&
            point.y >= static_cast<float>(rect.top) && point.y <= static_cast<float>(rect.bottom)) {
            if (selected && selected->Rules().IsReadyToServe())
                ServeZacaz(selected);
            else
                OnWrongClick(FieldHints::WrongClick::NotNeeded);
            return;
        }
    }
    if (const GF::THolder<CCookObject> object = FindObjectAt(point)) {
        OnObjectClick(object);
        return;
    }
    // A store away restocking is seen but not taken: the cook says so
    // rather than walking to it.
    if (FindRestockingAt(point)) {
        OnWrongClick(FieldHints::WrongClick::Restocking);
        return;
    }
    ClickFloor(point);
}

void CGameField::ServeZacaz(const GF::THolder<CZacaz>& order)
{
    if (!order || !m_session.GetOrders().IsReadyToServe(order->GetId()) || !QueueRoom(2))
        return;
    m_hints->Notify(FieldHints::Event::Served);
    // The session serves it; the walk's and the serving's pictures are made
    // as their tasks join the queue (Show).
    m_serving = order;
    m_session.ServeOrder(order->GetId());
    m_serving.Reset();
}

void CGameField::OnDeliveryButton()
{
    // The button is enabled once every step is done, but what it serves is
    // the selected order, asked again here as a click on the plate asks it:
    // the level serves nothing while it is not ready to play (before its
    // start, once it is over), an order being served is busy and is not
    // served twice, and one whose customer has run out of patience or
    // whose card is closed is not served.
    const GF::THolder<CZacaz> selected = m_panel.GetSelected();
    if (GetInputState() == InputState::Ready && selected && selected->Rules().IsReadyToServe()) {
        GF::EngineLog("Order served from its card's delivery button");
        ServeZacaz(selected);
    }
}

void CGameField::OnObjectClick(const GF::THolder<CCookObject>& object)
{
    const GF::THolder<CZacaz> order = m_panel.GetSelected();
    if (!order || !object)
        return;
    // The session decides what the click comes to; the field shows it.
    switch (m_session.CheckObjectUse(order->GetId(), object->GetIndex()).result) {
    case ObjectUse::Result::Use: break;
    case ObjectUse::Result::DishDone: OnWrongClick(FieldHints::WrongClick::DishDone); return;
    case ObjectUse::Result::NotYet: OnWrongClick(FieldHints::WrongClick::NotYet); return;
    case ObjectUse::Result::NotNeeded: OnWrongClick(FieldHints::WrongClick::NotNeeded); return;
    case ObjectUse::Result::Nothing:
    case ObjectUse::Result::QueueFull: return;
    }
    m_hints->Notify(FieldHints::Event::ObjectTaken);
    // She stands at the object as far down as half her picture at this
    // moment (its pose, frame and depth), as the session reckons it.
    const ObjectUse use = m_session.UseObject(order->GetId(), object->GetIndex(), m_session.CookPictureHeight());
    // For replays and tests: what each click took.
    GF::EngineLog("Kitchen object \"%s\" clicked for step %d of order %d", object->GetName().c_str(), use.step,
                  order->GetId());
    m_hints->ClearObjectHint(object->GetName());
    // The walk comes first: the take's picture is ready before it starts.
    if (use.takeTask != 0)
        m_presenters[use.takeTask] = CreateGetObjectAction(ActionParts(), object, order, use.step);
}

GF::THolder<CCookObject> CGameField::FindRestockingAt(const GF::TPoint<float>& point) const
{
    const GF::TPoint<int> p{static_cast<int>(point.x), static_cast<int>(point.y)};
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects)
        if (object->IsRestocking() && object->HitTest(p))
            return object;
    return {};
}

void CGameField::OnWrongClick(FieldHints::WrongClick why)
{
    // A click on a store away restocking, or while the served dish is on its
    // way and the cards re-stack, is answered at once and the cook does not
    // stop for it: nothing was wrong with the click, only its moment.
    if (why == FieldHints::WrongClick::Restocking || why == FieldHints::WrongClick::DishDone) {
        m_hints->Notify(FieldHints::Event::WrongClick, static_cast<int>(why));
        PlaySpeech(why == FieldHints::WrongClick::Restocking ? "store_restocking" : "dish_served");
        return;
    }
    if (!IsCookQueueEmpty())
        return;
    m_hints->Notify(FieldHints::Event::WrongClick, static_cast<int>(why));
    PlaySpeech("bed_ingridient");
    // The pause's picture is ready before it starts (at once: the queue is
    // empty).
    const TActionPtr pause = CreateWaitAction(m_cook, m_session.GetTimings().wrongClickWaitMs, CPers::kCancel);
    m_presenters[m_session.GetQueue().NextId()] = pause;
    m_session.PauseAfterWrongClick();
}

// --- Hints, highlight, balloons ---

void CGameField::ShowHintIcon()
{
    if (!m_hintChargeBar)
        return;
    const GF::TPoint<float> at = Position(m_hintChargeBar);
    m_effects.Place(HintIconEffect(), kHintIconSec, at.x + kHintIconDx, at.y + kHintIconDy,
                    m_hintChargeBar->GetLayer() + 2, m_scene);
}

void CGameField::ShowHintCharge()
{
    // The bar's frame is the charge's share of its length, counted from its
    // first frame (time 0, where the level's start and a used hint set it):
    // not from the frame it shows, which a frame shown moves along. Asked
    // every frame: a bar that already shows the frame (a full charge) is
    // left as it stands.
    if (m_hintChargeBar)
        FieldParts::ShowStillFrame(
            m_hintChargeBar, std::min(m_hintChargeLength * GetHintCharge() / CHintCharge::kFullMs, m_hintChargeLength));
}

void CGameField::ChargeShown(float, HintButtonChange button)
{
    // The session charged the button with the frame's play.
    ShowHintCharge();
    if (button == HintButtonChange::Unusable) {
        if (m_hintButton)
            m_hintButton->SetEnabled(false);
    } else if (button == HintButtonChange::Usable) {
        ShowHintIcon();
        if (m_hintButton)
            m_hintButton->SetEnabled(true);
    }
}

bool CGameField::ShowsHintButtonPage()
{
    return m_hints->IsHintPending(FieldHints::kHintButton);
}

void CGameField::ReturnedToRest()
{
    m_hints->Notify(FieldHints::Event::Hide);
}

void CGameField::WalkToRest()
{
    if (m_cook)
        m_session.WalkToRest();
}

void CGameField::ShowHintAfterWalk(int hint, GF::THolder<CCookObject> object)
{
    ShowHintAfterWalkAt(hint, object ? object->GetAnimation() : GF::TAnimationPtr());
}

void CGameField::ShowHintAfterWalkAt(int hint, const GF::TAnimationPtr& target)
{
    WalkToRest();
    AddTask(Task(CookTask::Kind::Cue), CreateShowHintAction(hint, target, m_hints));
}

GF::TAnimationPtr CGameField::HintButtonAnimation() const
{
    GF::TAnimationPtr animation;
    if (auto* button = dynamic_cast<GF::Eng::CButtonControl*>(m_hintButton.Get()))
        button->GetAnimation(animation);
    return animation;
}

void CGameField::OfferHints()
{
    // Each page waits for its moment, and for the page before it to be
    // closed: one page is open at a time and the level stands still beneath
    // it, so a page that could not open now is offered again next frame.
    // Those whose moment has not come, or that the player has seen, cost a
    // look at their pending flag.
    if (m_hints->IsHintPending(FieldHints::kHintWelcome) && m_panel.IsIdle() && !m_panel.GetOrders().empty())
        m_hints->ShowHint(FieldHints::kHintWelcome, m_panel.GetOrders().front()->GetCard());
    // A device's page the first time an order on the panel needs it (using
    // the device before that uses the page up): a kitchen's other devices
    // wait for their own orders. Only the objects a device hint explains are
    // looked at, and an object's orders only while one of its hints is
    // pending.
    if (m_deviceHintObjectsFor != m_kitchenObjects.size())
        NoteDeviceHintObjects();
    for (const DeviceHintObject& entry : m_deviceHintObjects) {
        const CCookObject& object = *m_kitchenObjects[entry.index];
        if (!object.IsActive() || !object.GetAnimation())
            continue;
        const int hint = m_hints->FirstPendingHint(entry.hints);
        if (hint >= 0 && AnOrderNeeds(object.GetName()))
            m_hints->ShowHintOnObject(hint, m_kitchenObjects[entry.index]);
    }
    if (m_hints->IsHintPending(FieldHints::kHintStars) && GetMoney() > 0)
        m_hints->ShowHint(FieldHints::kHintStars, m_levelProgress);
    if (m_hints->IsHintPending(FieldHints::kHintClosing) && GetClock().AreOrdersClosed())
        m_hints->ShowHint(FieldHints::kHintClosing, m_clockSegment);
    // The hint button's page comes when the button fills, after the cook's
    // walk to her place; when it could not open then (a dish waited to be
    // served, or a page had just closed) it is offered again once she is
    // idle, until it opens or the button is used.
    if (m_session.IsHintButtonUsable() && IsCookQueueEmpty() && m_hints->IsHintPending(FieldHints::kHintButton))
        m_hints->ShowHint(FieldHints::kHintButton, HintButtonAnimation());
}

void CGameField::NoteDeviceHintObjects()
{
    m_deviceHintObjects.clear();
    for (size_t i = 0; i < m_kitchenObjects.size(); ++i) {
        std::vector<int> hints = m_hints->DeviceHints(m_kitchenObjects[i]->GetName());
        if (!hints.empty())
            m_deviceHintObjects.push_back({i, std::move(hints)});
    }
    m_deviceHintObjectsFor = m_kitchenObjects.size();
}

bool CGameField::AnOrderNeeds(const std::string& objectName) const
{
    for (const GF::THolder<CZacaz>& order : m_panel.GetOrders()) {
        const COrderRules& rules = order->Rules();
        for (int step = 0; step < rules.GetStepCount(); ++step)
            if (rules.GetIngredient(step).objectName == objectName)
                return true;
    }
    return false;
}

GF::THolder<CZacaz> CGameField::ReadyOrder() const
{
    const GF::THolder<CZacaz> selected = m_panel.GetSelected();
    return selected && selected->Rules().IsReadyToServe() ? selected : GF::THolder<CZacaz>();
}

void CGameField::UseHint()
{
    if (!m_session.UseHint())
        return;
    m_hints->Notify(FieldHints::Event::HintUsed);
    const GF::THolder<CZacaz> selected = m_panel.GetSelected();
    if (ReadyOrder()) {
        m_session.HintGiven();
        ShowHintCharge();
        Actions().AddParallelAction(
            CreateLightObjectAction(ActionParts(), m_plate, kHintLightAmplitude, kHintLightMs, true));
        return;
    }
    if (!selected)
        return;
    // The object the order needs next: a free ingredient, or the device of
    // the current step once everything before it is done.
    const COrderRules& rules = selected->Rules();
    const int step = rules.FindNextStep(true);
    if (step < 0)
        return;
    const GF::THolder<CCookObject> object = FindObject(rules.GetIngredient(step).objectName, true);
    if (!object)
        return;
    m_session.HintGiven();
    ShowHintCharge();
    Actions().AddParallelAction(
        CreateLightObjectActionAt(ActionParts(), object, kHintLightAmplitude, kHintLightMs, true));
}

void CGameField::UpdateHighlight(float dt)
{
    m_highlight.Update(ObjectUnderPointer(), dt);
}

void CGameField::ShowPlateSteam(int side)
{
    // The session decided whether and where the steam rises.
    if (side == 0 || !m_plate)
        return;
    const GF::TPoint<float> at = Position(m_plate);
    const float x = at.x + static_cast<float>(side) * kFogOffsetX;
    m_effects.Place("Particle\\fog_plate.fgp", kFogSec, x, at.y, m_plate->GetLayer() + kFogAbovePlate, m_scene);
}

void CGameField::HideBalloon()
{
    for (GF::TAnimationPtr* shown : {&m_balloon, &m_balloonStem}) {
        if (!*shown)
            continue;
        (*shown)->PlayByName("_hide", 1, true);
        (*shown)->HideWhenFinished();
        shown->Reset();
    }
}

float CGameField::BalloonTextWidth(const std::u16string& text)
{
    // The balloons' names are drawn in the small font.
    const GF::THolder<GF::IFont> font = GF::Eng::CResource::Instance()->GetFont("small");
    return font ? font->GetWidth(text.c_str()) : static_cast<float>(NameBalloon::kMaxWidth);
}

NameBalloon::Place CGameField::SearchBalloonPlace(const CCookObject& named, const std::u16string& text, bool seenOnly)
{
    ++m_balloonSearches;
    // Clear of the screen's bars, the cards and every other object.
    std::vector<NameBalloon::Obstacle> obstacles = NameBalloon::ScreenAreas();
    for (const GF::THolder<CCookObject>& other : GetKitchenObjects()) {
        if (other.Get() == &named || (seenOnly && !other->IsActive()))
            continue;
        const GF::TRect<int> r = other->GetRect();
        const CCookObject* seen = other.Get();
        obstacles.push_back({{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                              static_cast<float>(r.bottom)},
                             [seen](int x, int y) {
                                 return seen->Shows({x, y});
                             }});
    }
    return NameBalloon::PlaceFor(
        named.GetRect(),
        [&named](int x, int y) {
            return named.Shows({x, y});
        },
        BalloonTextWidth(text), obstacles);
}

void CGameField::KeepBalloonPlaces()
{
    // An object's balloon shows its name, the same all the level; the
    // objects stand where they are. The search for a crowded object's place
    // takes some milliseconds, too long for the frame in which the pointer
    // comes to rest on it: every place is worked out here instead, clear of
    // all the level's other objects (hidden now, they all show in play; a
    // store away restocking keeps its ghost picture).
    m_balloonPlaces.clear();
    for (size_t i = 0; i < m_kitchenObjects.size(); ++i) {
        const GF::THolder<CCookObject>& object = m_kitchenObjects[i];
        if (!object || !object->GetDescript() || object->GetDescript()->displayName.empty())
            continue;
        const std::u16string& text = object->GetDescript()->displayName;
        m_balloonPlaces.push_back({i, object.Get(), text, SearchBalloonPlace(*object, text, false)});
    }
}

void CGameField::ShowBalloon(const GF::THolder<CCookObject>& object, const std::u16string& text)
{
    HideBalloon();
    if (text.empty() || !object)
        return;
    const GF::THolder<GF::IScene> scene = m_scene;
    if (!scene)
        return;
    // The place kept for the object's name when the level loaded; any other
    // text or object is placed now, clear of the objects seen.
    const auto kept = std::find_if(m_balloonPlaces.begin(), m_balloonPlaces.end(), [&](const KeptBalloon& k) {
        return k.object == object.Get() && k.index < m_kitchenObjects.size() &&
               m_kitchenObjects[k.index].Get() == k.object && k.text == text;
    });
    const NameBalloon::Place place =
        kept != m_balloonPlaces.end() ? kept->place : SearchBalloonPlace(*object, text, true);
    m_balloon = scene->CreateAnimationObject(place.AnimationName());
    if (!m_balloon)
        return;
    m_balloon->SetLayer(kBalloonLayer);
    m_balloon->SetPosition(place.centre.x, place.centre.y);
    m_balloon->PlayByName("_show", 0, false);
    m_balloon->SetPartText("_text", text);
    if (place.stem) {
        // The strip's left end at the tail's tip, stretched to the stem's
        // length and turned toward its end on the object, under the balloon.
        m_balloonStem = scene->CreateAnimationObject("interfaces.balon_stem");
        if (m_balloonStem) {
            const float dx = place.stemEnd.x - place.tip.x, dy = place.stemEnd.y - place.tip.y;
            m_balloonStem->SetLayer(kBalloonLayer - 1);
            m_balloonStem->SetPosition(place.tip.x, place.tip.y);
            m_balloonStem->SetScale(std::sqrt(dx * dx + dy * dy) / NameBalloon::kStemPictureLength, 1.0f);
            m_balloonStem->SetAngle(std::atan2(dy, dx));
            m_balloonStem->PlayByName("_show", 0, false);
        }
    }
    scene->RequestSort();
}

bool CGameField::CookSpeaksOrAwardShows() const
{
    return m_hints->GetTutorial().GetBalloon() || (GetAwardText() && !GetAwardText()->IsFinished());
}

void CGameField::OnHover(const GF::TPoint<float>& point)
{
    if (GetInputState() != InputState::Ready || CookSpeaksOrAwardShows()) {
        // Asked again every frame until the level is ready to play and the
        // cook is done: a pointer already resting on an object then names
        // it without having to move.
        m_hoverShown = false;
        return;
    }
    // The hover test comes at the pointer (asked again each frame while the
    // level is not ready): the search the highlight keeps answers it.
    const GF::TPoint<float> pointer = InputPointer();
    const GF::THolder<CCookObject> object =
        point.x == pointer.x && point.y == pointer.y ? ObjectUnderPointer() : FindObjectAt(point);
    if (object && object->GetDescript() && !(m_cook && m_cook->HitTest(point))) {
        ShowBalloon(object, object->GetDescript()->displayName);
        return;
    }
    m_hoverShown = false;
}

void CGameField::OnHoverEnd(const GF::TPoint<float>&)
{
    HideBalloon();
}
