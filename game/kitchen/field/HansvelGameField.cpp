/*
 * Runs the bonus levels' field as the view of a BonusSession. Set-up hands the session the names
 * of the kitchen's non-device objects. Each frame, Update runs the step that GetStep picks from
 * the session's phase: waiting for the start, search or catch play, pay-out, or waiting for the
 * end. Clicks become session commands (a pick, a floor walk, a catch), and the events every
 * command or advance returns pass through Apply. Apply plays the matching animations, launches
 * throws and coins, moves the counter and the progress bar, and copies the session's result. Take
 * pictures are kept by kitchen-object index and throws by flight, so later events carrying the
 * same id find them; IngredientLanded and the fly listener drop those entries.
 */
#include "game/kitchen/field/HansvelGameField.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/Particle.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/FieldHints.h"
#include "platform/GameRand.h"

namespace {

// The bonus levels' texts.
const GF::CTextKey kSearchTitleKey("bonus_ispy");
// The catch round's title and counter label. When the text table lacks either one, the title keeps
// its own text and the counter shows the number alone.
const GF::CTextKey kCatchTitleKey("bonus_catch_title");
const GF::CTextKey kCatchCountKey("bonus_catch_count");

// The search order never runs out of patience.
constexpr int32_t kEndlessPatience = 20000000;
// Where the congratulation and the bonus sum appear.
constexpr float kCentreX = 400.0f;
constexpr float kCentreY = 300.0f;
constexpr float kCompleteY = 350.0f;
constexpr int kCompleteLayer = 2022;
// Added to the congratulation label's layer so its particle effects draw above it.
constexpr int kCongratulationAbove = 4999;
constexpr int kBonusMoneyLayer = 13000;
// The screen's size, which the hider is clamped to; throws start and end 100 beyond either side of
// it.
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

// Any object with a description whose device kind is not the ingredient store is a device. An
// object without a description is not a device, so KitchenNames lists it.
bool IsDevice(const CCookObject& object)
{
    const GF::THolder<CObjectDescript>& descript = object.GetDescript();
    return descript && descript->deviceKind != CObjectDescript::kIngredientStore;
}

// Only ASCII a to z are raised; every other character passes unchanged, so "bonus ä" becomes
// "BONUS ä".
std::u16string Capitals(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// The animation is dereferenced without a check, so callers must pass a non-null one.
GF::TPoint<float> PositionOf(const GF::TAnimationPtr& animation)
{
    const CPropertiesTransform& at = animation->GetTransform();
    return {at.x, at.y};
}

}  // namespace

// The constructor is private, so this is the only way to build the field; the holder takes the new
// object.
GF::THolder<CHansvelGameField> CHansvelGameField::Create(int kind, GF::THolder<GF::IScene> scene)
{
    return GF::THolder<CHansvelGameField>(new CHansvelGameField(kind, std::move(scene)));
}

// The kind is clamped into kSearch..kCatch, so 0 becomes kSearch and 7 becomes kCatch. The result
// is marked as a bonus from the start.
CHansvelGameField::CHansvelGameField(int kind, GF::THolder<GF::IScene> scene)
    : CGameFieldBase(std::move(scene)), m_kind(std::clamp(kind, int(kSearch), int(kCatch)))
{
    // One listener is added to every throw flight and every coin flight, so OnThrowLanded is
    // called for both.
    m_throwListener = GF::CreateDelegate(this, &CHansvelGameField::OnThrowLanded);
    m_result.bonus = true;
    // The cook's taken objects draw their flights' pull from the game's
    // sequence.
    m_actionDraw = [] { return static_cast<int>(GameRand()); };
    // So does the search list's card as it flies off.
    m_panel.SetRandom([] { return static_cast<int>(GameRand()); });
}

// The highlight and the panel are dropped first, then the hider is disposed explicitly before its
// holder is released, and the catchable flights go last.
CHansvelGameField::~CHansvelGameField()
{
    m_highlight.Reset();
    m_panel.Reset();
    if (m_hider)
        m_hider->Dispose();
    m_hider.Reset();
    m_catchable.clear();
}

// --- Set-up ---

void CHansvelGameField::BuildInterface(const GF::TAnimationPtr& displayRoot, GF::Eng::CScreenAbstract* screen)
{
    // The base builds first. Object descriptions and recipes load before any level is set up,
    // because SetupLevel's kind lookup reads the descriptions.
    CGameFieldBase::BuildInterface(displayRoot, screen);
    m_panel.SetHost(this);
    LoadObjectDescripts();
    LoadRecepts();
    // Only the hidden search makes the hider. It loops its "all" part and is placed at the current
    // pointer, so it covers the right place from the first frame. A missing scene or picture is
    // only logged, and the level then runs uncovered.
    if (m_kind == kHiddenSearch) {
        if (const GF::THolder<GF::IScene> scene = m_scene)
            m_hider = scene->CreateAnimationObject(kHiderName);
        if (m_hider) {
            m_hider->SetLayer(kHiderLayer);
            m_hider->SetAlpha(1.0f);
            m_hider->PlayByName("all", 0, false);
            MoveHider(InputPointer());
        } else {
            GF::EngineLog("The search's hider \"%s\" is missing", kHiderName);
        }
    }
    // The progress bar starts at m_progressStart; CountChanged events later move it toward
    // m_progressEnd.
    if (m_levelProgress) {
        m_levelProgress->PlayByName("all", 0, false);
        m_levelProgress->ShowFrame(m_progressStart);
    }
}

void CHansvelGameField::DetachInterface()
{
    CGameFieldBase::DetachInterface();
    m_panel.Reset();
}

// Clears what a previous level left: the highlight, the throw and take maps, and the opening and
// closing pictures. The session is replaced with a default one, and the counter then shows that
// session's Remaining, which is a blank when it is 0 or less.
void CHansvelGameField::Reset()
{
    CGameFieldBase::Reset();
    m_highlight.Reset();
    m_catchable.clear();
    m_throwIds.clear();
    m_takes.clear();
    m_title.Reset();
    m_banner.Reset();
    m_completeLabel.Reset();
    m_session = BonusSession();
    m_clockBlinking = false;
    ShowCount(m_session.Remaining());
}

bool CHansvelGameField::LoadLevel(LevelData, int n)
{
    // Which bonus level a level number stands for is the player's progress:
    // the game screen reads the bonus level's file and calls LoadBonusLevel.
    Reset();
    GF::EngineLog("Level number %d has no bonus level", n);
    return false;
}

// Returns true whatever the record holds; any problems in the record are only logged, from inside
// SetupLevel.
bool CHansvelGameField::LoadBonusLevel(LevelData level, int index, int levelNumber)
{
    Reset();
    SetupLevel(std::move(level), index, levelNumber);
    // The level's sounds are decoded now, not by the frame that first plays
    // each of them.
    PrepareRankSounds();
    for (const char* speech : {"bed_ingridient", "level_complete", "get_ingridient"})
        PrepareSpeech(speech);
    for (const char* sound : {"face_click", "action_money", "trophy_bonusitem", "map_stage", "action_itemway", "action_move"})
        PrepareSound(sound);
    PrepareEffects({});
    return true;
}

// The session is built before any kitchen object. It gets the record, the index, the kind (catch
// for kCatch, search for both searches), GameRand as its draw, and a lookup that turns a name into
// the CCookObject kind of its description. Its problems are logged at once.
void CHansvelGameField::SetupLevel(LevelData level, int index, int levelNumber)
{
    Reset();
    m_level = std::move(level);
    m_levelNumber = levelNumber;
    m_session = BonusSession(
        m_level, index, levelNumber, m_kind == kCatch ? BonusKind::Catch : BonusKind::Search,
        [] { return static_cast<int>(GameRand()); }, {},
        [](const std::string& name) { return CCookObject::KindOf(GetObjectDescript(name).Get()); });
    LogSessionProblems();
    // The floor is copied from the level. The cook created below for searches is built on this
    // same geometry.
    m_geometry->quad = m_level.floorQuad;
    m_geometry->floor = m_level.floorBlock;
    m_geometry->name.clear();

    // A record whose object cannot be made is skipped, so indexes into m_kitchenObjects count made
    // objects only. OnObjectClicked uses that same order for the take's key and for SendCook.
    for (const ObjectRecord& record : m_level.objects) {
        GF::THolder<CCookObject> object = CreateCookObject(record, m_scene);
        if (!object)
            continue;
        object->SetActive(true);
        object->SetUsable(true);
        m_kitchenObjects.push_back(std::move(object));
    }
    // Only searches get a cook. In a catch round m_cook stays empty, and the m_cook checks in
    // Update and ShowCookTask skip her.
    if (m_kind == kCatch) {
        SetupCatch();
    } else {
        SetupSearch();
        m_cook = CPers::Create(m_geometry, m_scene);
    }
    HideStarSigns();
}

std::vector<std::string> CHansvelGameField::KitchenNames() const
{
    std::vector<std::string> names;
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects)
        if (!IsDevice(*object))
            names.push_back(object->GetName());
    return names;
}

// The session's list becomes a recipe under the upper-cased search title. The recipe is registered
// before the card names it by kRecipeName. The session's counted events are applied last, once the
// card is on the panel.
void CHansvelGameField::SetupSearch()
{
    // The session shuffles them and keeps as many as the level asks for;
    // the order card lists them.
    const BonusSession::Events counted = m_session.StartSearch(KitchenNames());
    LogSessionProblems();
    const GF::THolder<CRecept> recept =
        BuildLevelRecepts(kRecipeName, Capitals(::GetText(kSearchTitleKey.Key())), m_session.SearchList());
    RegisterRecept(recept);

    OrderRecord order;
    order.recipe = kRecipeName;
    order.patienceA = kEndlessPatience;
    order.patienceB = kEndlessPatience;
    order.customer = m_session.SearchCustomer();
    order.kind = OrderKind::Bonus;
    m_panel.AddZacaz(order, false);
    Apply(counted);
}

void CHansvelGameField::SetupCatch()
{
    // Bonus level 6 throws only the plate picture; every other catch level throws the kitchen's
    // non-device names. The plate variant also scales each throw in LaunchObject. An empty throw
    // list is logged, and play goes on.
    m_plateVariant = m_session.BonusIndex() == kPlateLevel;
    // The session shuffles them; each throw picks one.
    const BonusSession::Events counted =
        m_session.StartCatch(m_plateVariant ? std::vector<std::string>{kPlateName} : KitchenNames(), m_plateVariant);
    if (m_session.ThrowNames().empty())
        GF::EngineLog("Bonus level %d has nothing to throw: no object that is not a device", m_session.BonusIndex());
    Apply(counted);
}

// m_title must exist before ReadAnimationLengths, which reads its "all" length. The session's
// queue times the opening with those lengths, so they are set before StartIntro.
void CHansvelGameField::StartLevel()
{
    // The title is made now and played when its turn in the opening comes.
    if (const GF::THolder<GF::IScene> scene = m_scene)
        m_title = scene->CreateAnimationObject(kIntroName);
    if (m_title) {
        m_title->SetPosition(kCentreX, kCentreY);
        m_title->SetLayer(kIntroLayer);
        // A catch round has no card to say what to do: its title says it.
        if (m_kind == kCatch)
            if (const char16_t* title = ::GetText(kCatchTitleKey.Key()))
                m_title->SetPartText("_text", title);
    } else {
        GF::EngineLog("The bonus level's title \"%s\" is missing", kIntroName);
    }
    ReadAnimationLengths();
    Apply(m_session.StartIntro());
}

// Starts from the session's own lengths and overrides each one from the pictures. The bonus sum
// and each rank's congratulation are read from the resources' animation data by name, and -1 is
// stored for them when there is no resource instance.
void CHansvelGameField::ReadAnimationLengths()
{
    AnimationLengths lengths = m_session.Timings().animations;
    lengths.plateShowMs = FieldParts::PartLength(m_plate, "_show");
    lengths.flapWorkMs = FieldParts::PartLength(m_orderFlap, "_work");
    lengths.flapClosedMs = FieldParts::PartLength(m_orderFlap, "_closed");
    lengths.bonusTitleMs = FieldParts::PartLength(m_title, "all");
    const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance();
    lengths.bonusSumMs =
        resources ? FieldParts::PartLength(resources->GetAnimationData(kBonusMoneyName), "all") : -1.0f;
    // Rank 0 has no congratulation picture, so its length is left as the session had it.
    for (int rank = 1; rank < AnimationLengths::kRanks; ++rank)
        lengths.levelCompleteMs[rank] =
            resources ? FieldParts::PartLength(resources->GetAnimationData(LevelCompleteName(rank)), "all") : -1.0f;
    m_session.SetAnimationLengths(lengths);
}

// For example, rank 2 gives "interfaces.level_complete_2".
std::string CHansvelGameField::LevelCompleteName(int rank)
{
    return "interfaces.level_complete_" + std::to_string(rank);
}

// A null animation is skipped without a log.
void CHansvelGameField::PlayPart(const GF::TAnimationPtr& animation, const char* part, int repeat, bool stopAfter)
{
    if (!animation)
        return;
    FieldParts::SetActive(animation, true);
    animation->PlayByName(part, repeat, stopAfter);
}

// Wait, pay and cook tasks show nothing here. Apply passes the same event on to ShowCookTask,
// which handles the cook's tasks.
void CHansvelGameField::ShowPart(BonusTask task)
{
    switch (task) {
    case BonusTask::PlateShow: PlayPart(m_plate, "_show", 0, false); break;
    case BonusTask::Title: PlayPart(m_title, "all", 1, true); break;
    case BonusTask::FlapWork: PlayPart(m_orderFlap, "_work", 0, false); break;
    case BonusTask::BonusSum: PlayPart(m_banner, "all", 1, true); break;
    case BonusTask::FlapClosed: PlayPart(m_orderFlap, "_closed", 0, false); break;
    case BonusTask::CloseOrder: CloseOrder(); break;
    case BonusTask::LevelComplete: ShowLevelComplete(); break;
    case BonusTask::LevelCompleteLabel: PlayPart(m_completeLabel, "all", 1, true); break;
    case BonusTask::IntroWait:
    case BonusTask::BonusSumWait:
    case BonusTask::PayBonusSum:
    case BonusTask::CookWalk:
    case BonusTask::CookTake:
    case BonusTask::CookPause: break;
    }
}

CReceptPanel* CHansvelGameField::GetOrderPanel()
{
    return &m_panel;
}

// --- Frames ---

void CHansvelGameField::Update(const float& dt)
{
    // The order is kept: the base updates, the hider follows the pointer, the panel moves, the
    // phase's step runs (it may apply session events), the cook moves, and only then do the walk
    // and queue clocks advance.
    CGameFieldBase::Update(dt);
    if (m_hider)
        MoveHider(InputPointer());
    m_panel.Update(dt);
    if (const Step step = GetStep())
        (this->*step)(dt);
    if (m_cook)
        m_cook->Update(dt);
    // The cook's time moves where her picture does.
    m_session.AdvanceWalk(dt);
    // The scene moves the animations next: the queue's clocks with them.
    m_session.AdvanceQueueAnimations(dt);
}

void CHansvelGameField::UpdateIdle(const float& dt)
{
    CGameFieldBase::UpdateIdle(dt);
    // A page over the level shares its scene, which moves the animations
    // the opening or the closing waits on meanwhile.
    m_session.AdvanceQueueAnimations(dt);
}

// The session's queue advances here rather than in Update, so its tasks start where the base runs
// its actions.
void CHansvelGameField::UpdateActions(float dt)
{
    Apply(m_session.AdvanceQueue(dt));
    // The hint's highlights (pictures only).
    CGameFieldBase::UpdateActions(dt);
}

// Closing and Over both map to WaitForEnd, so the session keeps advancing until the game screen
// reads IsLevelOver.
CHansvelGameField::Step CHansvelGameField::GetStep() const
{
    switch (m_session.Phase()) {
    case BonusPhase::Idle: return nullptr;
    case BonusPhase::Intro: return &CHansvelGameField::WaitForStart;
    case BonusPhase::Play:
        return m_session.IsCatch() ? &CHansvelGameField::UpdateCatch : &CHansvelGameField::UpdateSearch;
    case BonusPhase::PayOut: return &CHansvelGameField::UpdateFinish;
    case BonusPhase::Closing:
    case BonusPhase::Over: break;
    }
    return &CHansvelGameField::WaitForEnd;
}

void CHansvelGameField::WaitForStart(const float& dt)
{
    Apply(m_session.Advance(dt));
}

void CHansvelGameField::MoveHider(const GF::TPoint<float>& point)
{
    if (m_hider)
        m_hider->SetPosition(std::clamp(point.x, 0.0f, kScreenWidth), std::clamp(point.y, 0.0f, kScreenHeight));
}

// --- Search ---

void CHansvelGameField::UpdateSearch(const float& dt)
{
    // The click is taken once. A click on a card other than the selected one selects that card. A
    // click on the selected card, or on no card, falls through to the object test and then the
    // floor. The highlight and the level time update every frame, click or not.
    const GF::TPoint<float> point = InputPointer();
    if (TakeInputClick()) {
        const GF::THolder<CZacaz> selected = m_panel.GetSelected();
        const GF::THolder<CZacaz> card = m_panel.HitTest(point);
        if (card && card != selected) {
            m_panel.Select(card);
        } else if (const GF::THolder<CCookObject> object = FindObjectAt(point)) {
            OnObjectClicked(object);
        } else {
            ClickFloor(point);
        }
    }
    UpdateLit(dt);
    UpdateLevelTime(dt);
}

// With no selected order the click does nothing. The next open step this object supplies is tried
// first. A device that answers no next step may still match any step it supplies. No match is
// reported to the session as a wrong pick.
void CHansvelGameField::OnObjectClicked(const GF::THolder<CCookObject>& object)
{
    const GF::THolder<CZacaz> order = m_panel.GetSelected();
    if (!order || !object)
        return;
    int index = order->Rules().NextStepForSupplier(object->GetName());
    if (index == -1 && IsDevice(*object))
        index = order->Rules().StepForSupplier(object->GetName());
    if (index == -1) {
        Apply(m_session.WrongPick());
        return;
    }
    // The step is claimed and the object made unusable at once, so FindHintTarget, which skips
    // unusable objects, no longer points at it.
    order->SetStepClaimed(index);
    m_hints->ClearObjectHint(object->GetName());
    object->SetUsable(false);
    // The take's picture (its sign shows until the take starts); the taken
    // object flies to the plate, where the session counts it.
    const auto found = std::find(m_kitchenObjects.begin(), m_kitchenObjects.end(), object);
    // objectIndex is the object's position in m_kitchenObjects. m_takes is keyed by it, and
    // TakePicture looks the take up by the id of the cook's events.
    const int objectIndex = static_cast<int>(found - m_kitchenObjects.begin());
    m_takes[objectIndex] = CreateGetObjectAction(ActionParts(), object, order, index);
    // She walks to where she stands to take it, which the height of her
    // picture now decides (the session's cook reckons it), then takes it.
    Apply(m_session.SendCook(objectIndex));
}

// The coordinates are truncated to int, so 120.9 becomes 120.
void CHansvelGameField::QueueWalk(float x, float y)
{
    Apply(m_session.WalkTo(static_cast<int>(x), static_cast<int>(y)));
}

// dynamic_cast gives null when the stored action is not a CGetObjectAction, and the callers then
// skip it.
CGetObjectAction* CHansvelGameField::TakePicture(int object) const
{
    const auto found = m_takes.find(object);
    return found != m_takes.end() ? dynamic_cast<CGetObjectAction*>(found->second.Get()) : nullptr;
}

// A walk starts the cook toward the event's cell. A take shows its sign. A pause says the
// bad-ingredient line and, unless she is already working, stands her in her cancel pose. Any ended
// task stops her walking.
void CHansvelGameField::ShowCookTask(const BonusEvent& event)
{
    switch (event.type) {
    case BonusEvent::Type::TaskStarted:
        if (event.task == BonusTask::CookWalk) {
            if (m_cook)
                m_cook->WalkTo({static_cast<float>(event.cellX), static_cast<float>(event.cellY)});
        } else if (event.task == BonusTask::CookTake) {
            if (CGetObjectAction* take = TakePicture(event.id))
                take->ShowStarted();
        } else if (event.task == BonusTask::CookPause) {
            PlaySpeech("bed_ingridient");
            if (m_cook && m_cook->GetAnimationIndex() != CPers::kWork)
                m_cook->Stand(CPers::kCancel);
        }
        break;
    case BonusEvent::Type::TaskEnded:
        if (m_cook)
            m_cook->StopWalking();
        break;
    case BonusEvent::Type::IngredientTaken:
        if (CGetObjectAction* take = TakePicture(event.id))
            take->ShowTaken(event.ms, event.gravity);
        break;
    case BonusEvent::Type::IngredientLanded:
        if (CGetObjectAction* take = TakePicture(event.id))
            StepDone(take->GetOrder(), take->GetSlot());
        // The take's entry is erased whether or not its picture was found, so each take completes
        // its step at most once.
        m_takes.erase(event.id);
        break;
    default: break;
    }
}

void CHansvelGameField::AddMoney(int amount)
{
    Apply(m_session.AddMoney(amount));
}

void CHansvelGameField::UpdatePayments(float dt)
{
    // The throws and coins land where their pictures do: before the flights
    // move.
    Apply(m_session.AdvanceFlights(dt));
}

void CHansvelGameField::UpdateLit(float dt)
{
    m_highlight.Update(ObjectUnderPointer(), dt);
}

// --- Catch game ---

void CHansvelGameField::UpdateCatch(const float& dt)
{
    // Throws advance before clicks are read, so a throw launched this frame is already on its arc
    // and can be caught.
    Apply(m_session.AdvanceThrows(dt));
    CatchObjects();
    UpdateLevelTime(dt);
}

// An out-of-range pick or a missing picture leaves the throw with no picture and nothing a click
// can hit.
void CHansvelGameField::LaunchObject(const BonusEvent& sent)
{
    // The throw flies in the session whether or not its picture can be made.
    const BonusThrowLook& look = sent.look;
    const std::vector<std::string>& names = m_session.ThrowNames();
    if (look.pick < 0 || static_cast<size_t>(look.pick) >= names.size())
        return;
    // The arc runs from x -100 to 900, past both screen edges; fromRight swaps the ends so the
    // throw flies right to left.
    GF::TPoint<float> start{-100.0f, look.startY};
    GF::TPoint<float> end{900.0f, look.endY};
    if (look.fromRight)
        std::swap(start, end);

    GF::THolder<CFlyObject> flight = CreateFlyObject();
    const std::string& name = names[static_cast<size_t>(look.pick)];
    const GF::THolder<GF::IScene> scene = m_scene;
    GF::TAnimationPtr thrown = scene ? scene->CreateAnimationObject(name) : GF::TAnimationPtr();
    if (!thrown) {
        GF::EngineLog("The thrown object \"%s\" is missing", name.c_str());
        return;
    }
    thrown->PlayByName("_idle", 0, false);
    // Only plates are scaled by the look; kitchen objects keep their own size.
    if (m_plateVariant)
        thrown->SetScale(look.scale, look.scale);
    thrown->SetLayer(kThrowLayer);
    flight->AttachAnimation(thrown);
    // A halo under it flies along (the object stays the flight's first
    // target, the one a click catches), so a thrown object reads as one to
    // catch and not as one standing in the kitchen.
    if (GF::TAnimationPtr glow = scene->CreateAnimationObject(kCatchGlow)) {
        glow->PlayByName("_idle", 0, false);
        glow->SetLayer(kThrowLayer - 1);
        flight->AttachAnimation(glow);
    }
    flight->SetDuration(sent.ms);
    flight->SetDelay(0.0f);
    flight->SetAngleLine(0.0f, look.angle);
    flight->SetParabola(start, {look.midX, look.midY}, end);
    flight->GetFlyListeners().Add(m_throwListener);
    // Update(0) puts the first target at the arc's start now, so its bounds are valid for this
    // frame's click test.
    flight->Update(0.0f);
    Flights().AddFlyObject(flight);
    // The flight is in the shared flights, which move it, and in m_catchable, which the click
    // tests walk. m_throwIds holds the session's throw id for Catch.
    m_catchable.push_back(flight);
    m_throwIds[flight.Get()] = sent.id;
}

void CHansvelGameField::OnThrowLanded(GF::THolder<CFlyObject> flyObject)
{
    // Coins also arrive here. They were never catchable, so the remove and the erase find nothing
    // for them.
    if (!flyObject)
        return;
    // The session lands the throw (and its coins) itself in this frame.
    flyObject->ReleaseStrategies();
    flyObject->ClearAnimations(true);
    m_catchable.remove(flyObject);
    m_throwIds.erase(flyObject.Get());
}

void CHansvelGameField::CatchObjects()
{
    if (TakeInputClick())
        CatchObjectsAt(InputPointer());
}

void CHansvelGameField::CatchObjectsAt(const GF::TPoint<float>& point)
{
    // Hits are collected first and removed afterwards, because removing from m_catchable while
    // walking it would break the loop.
    std::vector<GF::THolder<CFlyObject>> caught;
    for (const GF::THolder<CFlyObject>& flight : m_catchable) {
        const GF::TAnimationPtr target = flight->GetFirstTarget();
        if (!target)
            continue;
        const GF::TRect<int> r = target->GetBoundingRect();
        // The test includes all four edges of the bounding rectangle.
        if (static_cast<float>(r.left) <= point.x && point.x <= static_cast<float>(r.right) &&
            static_cast<float>(r.top) <= point.y && point.y <= static_cast<float>(r.bottom))
            caught.push_back(flight);
    }
    // Each caught flight turns into a fade in place: the same spot and angle, alpha 1 to 0 over
    // the session's caughtFadeMs.
    for (const GF::THolder<CFlyObject>& flight : caught) {
        PlaySound("face_click");
        m_catchable.remove(flight);
        const GF::TAnimationPtr target = flight->GetFirstTarget();
        const GF::TPoint<float> at = PositionOf(target);
        const float angle = target->GetAngle();
        flight->ResetTime();
        flight->SetDuration(m_session.Timings().caughtFadeMs);
        flight->SetAngleLine(angle, angle);
        flight->SetAlphaLine(1.0f, 0.0f);
        flight->SetLine(at, at);
        const auto id = m_throwIds.find(flight.Get());
        // A flight without an id still fades, but the session is not told of it.
        if (id == m_throwIds.end())
            continue;
        const int caughtId = id->second;
        m_throwIds.erase(id);
        // The caught position goes along with the events, so the coins this catch sends start
        // where the object was.
        Apply(m_session.Catch(caughtId), at);
    }
}

// Nothing is shown without a scene or a coin picture. The offset, the animation phase, the gravity
// and the duration all come from the event, so the session alone decides how each coin moves and
// when it lands.
void CHansvelGameField::ThrowCoin(const BonusEvent& sent, const GF::TPoint<float>& from)
{
    const GF::TAnimationPtr dollar = FieldParts::Content(m_displayRoot, "_dollar");
    const GF::THolder<GF::IScene> scene = m_scene;
    if (!scene)
        return;
    // Coins fly to the display's "_dollar" part, or to (100, 20) when that part is missing.
    const GF::TPoint<float> to = dollar ? PositionOf(dollar) : GF::TPoint<float>{100.0f, 20.0f};
    GF::TAnimationPtr coin = scene->CreateAnimationObject("interfaces.gold_many");
    if (!coin)
        return;
    coin->PlayByName("all", 0, false);
    coin->PlayFrom(sent.coin.phase);
    const GF::TPoint<float> at{from.x + sent.coin.dx, from.y + sent.coin.dy};
    coin->SetPosition(at.x, at.y);
    coin->SetLayer(kCoinLayer);
    // A picture: the session pays the coin's amount in the frame it lands.
    GF::THolder<CFlyObject> flight = CreateFlyObject();
    flight->AttachAnimation(coin);
    flight->SetDuration(sent.ms);
    flight->SetDelay(0.0f);
    flight->SetFreeFall(at, to, {0.0f, sent.coin.gravity});
    flight->GetFlyListeners().Add(m_throwListener);
    Flights().AddFlyObject(flight);
}

// --- The session's events ---

void CHansvelGameField::LogSessionProblems()
{
    for (const std::string& problem : m_session.TakeProblems())
        GF::EngineLog("%s", problem.c_str());
}

// Events are shown in the order the session gave them. Afterwards its problems are logged, the
// result is copied, and m_levelOver is set once the phase is Over; it is not cleared here.
void CHansvelGameField::Apply(const BonusSession::Events& events, const GF::TPoint<float>& at)
{
    for (const BonusEvent& event : events) {
        switch (event.type) {
        case BonusEvent::Type::TaskStarted:
            ShowPart(event.task);
            ShowCookTask(event);
            break;
        case BonusEvent::Type::TaskEnded:
        case BonusEvent::Type::IngredientTaken:
        case BonusEvent::Type::IngredientLanded: ShowCookTask(event); break;
        case BonusEvent::Type::PlayStarted:
        case BonusEvent::Type::Missed:
        case BonusEvent::Type::LevelEnded: break;
        case BonusEvent::Type::Caught: break;
        case BonusEvent::Type::Thrown: LaunchObject(event); break;
        case BonusEvent::Type::CoinFlying: ThrowCoin(event, at); break;
        case BonusEvent::Type::RankChanged:
            SetRank(event.rank);
            UpdateRankDisplay();
            ShowStarAward();
            break;
        case BonusEvent::Type::CountChanged:
            if (event.bar >= 0.0f) {
                if (m_levelProgressBlink && m_levelProgressBlink->IsFinished())
                    m_levelProgressBlink->PlayByName("_blink", 2, false);
                // bar is divided by 3, so bar 1.5 sets the progress halfway from m_progressStart
                // to m_progressEnd and bar 3 sets it at m_progressEnd. A negative bar leaves the
                // progress and the blink alone, and a blink restarts only after the previous one
                // has finished.
                SetProgressTime(m_progressStart + (m_progressEnd - m_progressStart) * event.bar / 3.0f);
            }
            ShowCount(event.remaining);
            break;
        case BonusEvent::Type::MoneyChanged: CGameFieldBase::AddMoney(event.amount); break;
        case BonusEvent::Type::PlayEnded: OnPlayEnded(); break;
        case BonusEvent::Type::PayoutCoin: ShowPayoutCoin(event); break;
        case BonusEvent::Type::PayoutDone: StartClosingShow(); break;
        }
    }
    LogSessionProblems();
    // The result is the session's: written as play ends, final at the end.
    m_result = m_session.Result();
    if (m_session.Phase() == BonusPhase::Over)
        m_levelOver = true;
}

void CHansvelGameField::ShowCount(int remaining)
{
    if (GF::TSmartIPtr<GF::ITextSprite, GF::IID_TEXT_SPRITE> count{
            m_displayRoot ? m_displayRoot->FindChildByName("_count").Get() : nullptr}) {
        // The "_count" child must be a text sprite, or nothing is shown. In a catch round, 5
        // remaining reads as the label, a space, then 5. In both kinds, 0 reads as a single space.
        std::u16string text = remaining > 0 ? GF::IntToUtf16(remaining) : u" ";
        // The search has its list to say what the number counts; the catch
        // round says it beside the number.
        if (m_kind == kCatch && remaining > 0)
            if (const char16_t* label = ::GetText(kCatchCountKey.Key()))
                text = std::u16string(label) + u" " + text;
        count->SetText(text);
        count->SetColor(0xffffffffu);
    }
}

// --- Clock and the end ---

void CHansvelGameField::UpdateLevelTime(float dt)
{
    // The session advances first, but its events are applied last, after the clock display, so the
    // blink and the hand reflect this frame's clock.
    const BonusSession::Events events = m_session.Advance(dt);
    const CBonusClock& clock = m_session.Clock();
    // The last quarter: the clock segment blinks. Its idle look loops, so
    // the blink starts at once, and again whenever a blink has ended.
    if (clock.IsLastQuarter() && (!m_clockBlinking || (m_clockSegment && m_clockSegment->IsFinished()))) {
        m_clockBlinking = true;
        if (m_clockSegment)
            m_clockSegment->PlayByName("_blink", 0, false);
    }
    // The share is capped at 1, so 0.25 turns the hand by π/2 and anything past 1 stays at a full
    // turn.
    if (m_clockHand)
        m_clockHand->SetAngle(2.0f * std::numbers::pi_v<float> * std::min(clock.Share(), 1.0f));
    Apply(events);
}

void CHansvelGameField::OnLevelComplete()
{
    Apply(m_session.EndPlay());
}

void CHansvelGameField::OnPlayEnded()
{
    StopMusic();
    PlaySound("action_money");
}

void CHansvelGameField::UpdateFinish(const float& dt)
{
    CatchObjects();
    const BonusSession::Events events = m_session.Advance(dt);
    // Clicks can still catch throws in the air during the pay-out. The hand moves only while the
    // clock reports time left.
    if (m_clockHand && !m_session.Clock().IsTimeUp())
        m_clockHand->SetAngle(2.0f * std::numbers::pi_v<float> * m_session.Clock().Share());
    Apply(events);
}

void CHansvelGameField::ShowPayoutCoin(const BonusEvent& sent)
{
    GF::TPoint<float> from{kCentreX, 20.0f};
    // Pay-out coins start at the clock's "_second" part when a clock hand exists, and otherwise at
    // (400, 20).
    if (m_clockHand)
        FieldParts::PartPosition(FieldParts::Content(m_displayRoot, "_clock"), "_second", from);
    ThrowCoin(sent, from);
}

void CHansvelGameField::StartClosingShow()
{
    PlaySpeech("level_complete");
    // The banner is made now and played when its turn in the closing comes.
    m_banner = ShowBonusMoney();
}

void CHansvelGameField::WaitForEnd(const float& dt)
{
    Apply(m_session.Advance(dt));
}

// --- The end ---

int CHansvelGameField::GetBonusMoney() const
{
    return m_session.BonusSum();
}

GF::TAnimationPtr CHansvelGameField::ShowBonusMoney()
{
    PlaySound("trophy_bonusitem");
    const GF::THolder<GF::IScene> scene = m_scene;
    GF::TAnimationPtr banner = scene ? scene->CreateAnimationObject(kBonusMoneyName) : GF::TAnimationPtr();
    if (!banner) {
        GF::EngineLog("The bonus sum's banner \"%s\" is missing", kBonusMoneyName);
        return {};
    }
    banner->SetPosition(kCentreX, kCentreY);
    // The text is "$" followed by the sum, so a sum of 500 reads "$500". The sound plays even when
    // the picture is missing, and an empty pointer is then returned.
    banner->SetPartText("_text", u"$" + GF::IntToUtf16(GetBonusMoney()));
    banner->SetLayer(kBonusMoneyLayer);
    return banner;
}

void CHansvelGameField::CloseOrder()
{
    // Removes the selected card only; with none selected nothing happens.
    if (const GF::THolder<CZacaz> order = m_panel.GetSelected())
        m_panel.RemoveZacaz(order);
}

void CHansvelGameField::ShowLevelComplete()
{
    PlaySpeech("level_complete");
    // The speech plays for any rank, but a rank of 0 or below shows nothing more.
    if (m_rank <= 0)
        return;
    PlaySound("map_stage");
    m_wallClock.PlayHide();
    const std::string name = LevelCompleteName(m_rank);
    const GF::THolder<GF::IScene> scene = m_scene;
    GF::TAnimationPtr label = scene ? scene->CreateAnimationObject(name) : GF::TAnimationPtr();
    int layer = kCompleteLayer;
    if (label) {
        label->SetPosition(kCentreX, kCompleteY);
        label->SetLayer(kCompleteLayer);
        label->Update(0.0f);
        // The layer is read back after Update(0), and the effects are placed relative to it; with
        // no label they use kCompleteLayer.
        layer = label->GetLayer();
        // Played when its turn in the closing comes, next.
        m_completeLabel = label;
    } else {
        GF::EngineLog("The congratulation \"%s\" is missing", name.c_str());
    }
    // Rank 3 gives "Particle\congr_3.fgp". The effect is placed twice, once with 2 and once with
    // 0.6 seconds.
    const std::string effect = "Particle\\congr_" + std::to_string(m_rank) + ".fgp";
    for (const float seconds : {2.0f, 0.6f})
        m_effects.Place(effect, seconds, kCentreX, kCompleteY, layer + kCongratulationAbove, scene);
}

// --- Hint ---

void CHansvelGameField::UseHint()
{
    // Nothing is spent unless the session says a hint is ready and a target exists. Only then is
    // the hint counted, the charge bar emptied and the target lit.
    if (!m_session.HintReady())
        return;
    const GF::THolder<CCookObject> target = FindHintTarget();
    if (!target)
        return;
    m_session.HintGiven();
    if (m_hintChargeBar)
        m_hintChargeBar->ShowFrame(0.0f);
    Actions().AddParallelAction(CreateLightObjectAction(ActionParts(), target->GetAnimation(), 0.2f, 3000.0f, true));
}

GF::THolder<CCookObject> CHansvelGameField::FindHintTarget() const
{
    const GF::THolder<CZacaz> order = m_panel.GetSelected();
    if (!order)
        return {};
    const int step = order->Rules().FindNextStep(true);
    if (step < 0)
        return {};
    const GF::THolder<CObjectDescript> wanted = GetObjectDescript(order->Rules().GetIngredient(step).objectName);
    if (!wanted)
        return {};
    // Objects are matched by display name, not by object name, so any active, usable object that
    // shows the same as the next step's ingredient qualifies. The first one in kitchen order wins.
    for (const GF::THolder<CCookObject>& object : m_kitchenObjects)
        if (object->IsActive() && object->IsUsable() && object->GetDescript() &&
            object->GetDescript()->displayName == wanted->displayName)
            return object;
    return {};
}
