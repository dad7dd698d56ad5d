// CGameFieldBase: the playing field of one level, shared by the restaurant
// field and the bonus field. It owns an action worker and the flying objects
// (reached through Actions() and Flights(); the cook works through her
// level session's queue in both fields, CookQueueSize and QueueWalk
// saying so, the worker keeping pictures only), the
// level record, the money counter, the rank display with its star awards
// (the money, rank and result are its own for the bonus field; the
// restaurant field answers them from its level session), the particle
// effects it places, the restaurant's wall clock, its hint sink (the
// tutorial balloons and the pacing of hint pages, FieldHints.h) and the
// head-up display objects that show money, rank, hint charge and level time.
// Its actions are given its parts (ActionParts), not the field, and it is
// the sink of their outcomes (IActionOutcomes): a step done, a dish paid, a
// served card leaving its panel.
//
// The game screen makes it with its scene, gives it the player's input
// (SetInput) and the hint table (SetHintTable), then drives it in this order: BuildInterface (display root,
// screen), LoadLevel (the level's record the screen has read, and its
// number), PrepareScene (kitchen root; starts the level), then Update every
// frame; it reads IsLevelOver and the result, and ends with DetachInterface. The level
// rules (orders, clicks, the end of the level) are the derived classes'; the
// virtual operations that are empty here are theirs to fill. It is the host
// of its order panel's cards (IOrderHost): their scene, the money counter
// their coins fly to, the flights, the new-card hint and the delivery
// button's click; the panel and the cards hold no other pointer to it.
//
// Depends on: the scene it is made with, the field geometry
// (FieldGeometry.h), the input it is given (IFieldInput.h), the particle
// effects, the sound, the hint sink it makes with its scene and the hint
// table it is given, the field actions and their outcome sink.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/RefCount.h"
#include "game/common/actions/ActionWorker.h"
#include "game/common/actions/FlyObject.h"
#include "game/common/actions/FlyObjectWorker.h"
#include "game/common/files/LevelData.h"
#include "game/kitchen/actions/ActionOutcomes.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/FieldEffects.h"
#include "game/kitchen/field/FieldGeometry.h"
#include "game/kitchen/field/FieldHints.h"
#include "game/kitchen/field/IFieldInput.h"
#include "game/kitchen/field/WallClock.h"
#include "game/kitchen/orders/IOrderHost.h"
#include "game/kitchen/session/LevelResult.h"
#include "game/kitchen/session/RandomDraw.h"
#include "game/kitchen/session/Timings.h"

namespace GF::Eng {
class CBaseControl;
class CScreenAbstract;
}  // namespace GF::Eng
class CPers;
class CReceptPanel;
struct ActionContext;

class CGameFieldBase : public GF::CRefCount, public IOrderHost, public IActionOutcomes {
public:
    // Money the counter climbs per millisecond toward a gain.
    static constexpr float kCounterSpeed = 0.2f;
    // Milliseconds the pointer must stand still before OnHover.
    static constexpr float kHoverDelayMs = 1000.0f;
    // Where award texts and their bursts appear, and their layers.
    static constexpr float kAwardX = 400.0f;
    static constexpr float kAwardY = 300.0f;
    static constexpr float kAwardBurstX = 350.0f;
    static constexpr int kAwardTextLayer = 2022;
    static constexpr int kAwardBurstLayer = 2020;
    // Speed of an award text that a newer award pushes out.
    static constexpr float kAwardHurrySpeed = 5.0f;

    // `scene` is the game screen's scene: the field, its cook, cards, objects
    // and actions add their animations, drawables and effects to it (empty:
    // nothing is shown).
    explicit CGameFieldBase(GF::THolder<GF::IScene> scene);
    ~CGameFieldBase() override;

    // --- Virtual operations (the derived classes' level rules) ---

    // Shows hint `hint` for `object` once the cook's walk has ended (empty).
    virtual void ShowHintAfterWalk(int hint, GF::THolder<CCookObject> object);
    // Adds to the money (no bound; negative lowers it), bursts coins at the
    // display's "_dollar" and lets it blink. The derived class then updates
    // the rank.
    virtual void AddMoney(int amount);
    // The kitchen object of that name (only clickable ones when asked); the
    // base has none.
    virtual GF::THolder<CCookObject> FindObject(const std::string& name, bool clickableOnly);
    // The end of the level's display: Reset.
    virtual void DetachInterface();
    // Reset, then takes `level` (the level file the game screen has read)
    // as level number n and publishes its floor in the field geometry.
    virtual bool LoadLevel(LevelData level, int n);
    // Takes the kitchen's "_plate" as the delivery plate (plays "_hide"),
    // sets up the wall clock from the kitchen root, then StartLevel.
    virtual void PrepareScene(const GF::TAnimationPtr& kitchenRoot);
    // Play suspended (true) or resumed (false); empty.
    virtual void StopPlay(bool paused);
    // A frame while the level does not run: payments, flying objects, money
    // counter, effects and wall clock.
    virtual void UpdateIdle(const float& dt);
    // A frame of play: payments, flying objects, the action worker, the
    // hover test, the money counter, effects and the wall clock.
    virtual void Update(const float& dt);
    // The screen's scene moved its animations by `dt` in a frame that ran
    // neither Update nor UpdateIdle (the level screen's opening); empty.
    virtual void SceneMoved(float dt);
    // The payments the level's rules keep in the air, each frame (idle ones
    // too) just before the flying objects move; empty here, where a paying
    // flight pays as it lands (AddPayingFlyObject).
    virtual void UpdatePayments(float dt);
    // Keeps the display root, finds its objects (see the source for the
    // names) and the screen's "hint" control (disabled). `screen` may be
    // null (no hint button).
    virtual void BuildInterface(const GF::TAnimationPtr& displayRoot, GF::Eng::CScreenAbstract* screen);
    virtual void UseHint();
    virtual void OnDeliveryButton();
    // Steps the rank after a money change; empty here.
    virtual void UpdateRank();
    // Shows the award of the current rank; empty here (PlayStarAward does
    // the work for the derived classes).
    virtual void ShowStarAward();
    // Sets the level-over flag that the game screen reads.
    virtual void OnLevelComplete();
    virtual void StartLevel();
    virtual void OnKeysetEvent(int key);
    // A flying ingredient reached the plate: the plate plays "_work" when its
    // last play has ended; the flight's objects leave the scene.
    virtual void StartWork(GF::THolder<CFlyObject> flyObject);
    // Back to the empty field: flights ended (their listeners run first),
    // then money 0 shown, actions emptied, flap hidden, rank 0, level 0.
    virtual void Reset();
    // The pointer has stood still over `point` for a second; once per stand.
    virtual void OnHover(const GF::TPoint<float>& point);
    // The pointer moved after an OnHover.
    virtual void OnHoverEnd(const GF::TPoint<float>& point);
    // A customer left unserved; `recipe` names the dish (empty here).
    virtual void OnOrderLost(const std::string& recipe);
    // Shows in-game hint `hint` pointing at `target` (may be empty) through
    // the field's hint sink; nothing while the hint is not pending.
    virtual void ShowHintAt(int hint, const GF::TAnimationPtr& target);
    // The order panel of a field with customers; null here.
    virtual CReceptPanel* GetOrderPanel();

    // The player's input the field reads from now on (pointer, left
    // button); null: none (the pointer stands at 0, 0 and nothing is
    // clicked). Not owned: it outlives the field, or is replaced first.
    void SetInput(IFieldInput* input) { m_input = input; }
    // The hint table whose flags the field's hints read and use up (the
    // player's); null: no hint is pending, none shows.
    void SetHintTable(GF::THolder<HintTable> table) { m_hints->SetHintTable(std::move(table)); }

    // --- What the field actions reach (they are given these parts) ---

    // The parts of the level the field's actions are made with: its scene,
    // cook, kitchen objects, plate, action and flight workers, effects, hint
    // sink, the ingredient-landed listener (StartWork), the level session's
    // action timings, and the field itself as their outcome sink.
    ActionContext ActionParts();
    // The durations the actions wait on: the level session's (the game's
    // here, where there is no session).
    virtual const ActionTimings& GetActionTimings() const;

    // --- The actions' outcomes (IActionOutcomes) ---

    // The object FindObject(name, false) finds: none on the base, so that
    // a bonus search's taken object flies to the plate.
    GF::THolder<CCookObject> StepDevice(const std::string& name) override;
    // The order marks the step done (a taken ingredient's).
    void StepDone(const GF::THolder<CZacaz>& order, int slot) override;
    // The order's payment at the field's level number: its base amount and
    // the recipe's steps of no work time go to AddServedDish, the order
    // shows its pay (coins and tip).
    void DishPaid(const GF::THolder<CZacaz>& order, const CRecept& recept) override;
    // The order panel lets the order go.
    void ServedOrderLeaves(const GF::THolder<CZacaz>& order) override;

    // The cook's actions: the queue he works through and the parallel ones
    // (lighting, working devices). Update runs them once a frame. (Both
    // fields' cooks work through their sessions' queues instead; the worker
    // runs only the highlights.)
    CActionWorker& Actions() { return m_actions; }
    const CActionWorker& Actions() const { return m_actions; }
    // The tasks on the cook's queue: the worker's here, the session's in the
    // fields.
    virtual size_t CookQueueSize() const { return m_actions.QueueSize(); }
    bool IsCookQueueEmpty() const { return CookQueueSize() == 0; }
    // The flights in the air (coins, thrown ingredients). Update and
    // UpdateIdle run them once a frame, before the actions.
    CFlyObjectWorker& Flights() { return m_flights; }
    const CFlyObjectWorker& Flights() const { return m_flights; }

    // The first usable, active kitchen object whose hit test takes the
    // point; empty when none.
    GF::THolder<CCookObject> FindObjectAt(const GF::TPoint<float>& point) const;
    // FindObjectAt at the input's pointer. The answer is kept while the
    // pointer stays on the same pixel and nothing the search reads of the
    // objects whose rectangles hold it changes (only they can be hit), so
    // that a resting pointer is not tested against the kitchen every frame.
    GF::THolder<CCookObject> ObjectUnderPointer();
    // The cook; empty until a level with a cook is loaded.
    const GF::THolder<CPers>& GetCook() const { return m_cook; }
    // The level's kitchen objects, in the level file's order.
    const std::vector<GF::THolder<CCookObject>>& GetKitchenObjects() const { return m_kitchenObjects; }
    // The floor of the loaded level (its quad and block), which the cook
    // walks on.
    const GF::THolder<CFieldGeometry>& GetGeometry() const { return m_geometry; }
    // A served order was paid: its base amount and its ingredients (the
    // restaurant field counts them; nothing here).
    virtual void AddServedDish(float value, int ingredients);

    // --- Money, rank and awards ---

    // The level's money and rank: the base's own (the bonus field's); the
    // restaurant field answers from its level session.
    virtual int GetMoney() const { return m_money; }
    // What the counter shows: climbs 0.2 per ms toward a gain, drops at once.
    float GetShownMoney() const { return m_shownMoney; }
    // Flies a coin (or any paying object) to the counter: it is added to the
    // flying objects and pays `amount` when it arrives (OnFlyObjectArrived).
    void AddPayingFlyObject(const GF::THolder<CFlyObject>& flyObject, int amount);
    // The arrival listener of paying flights: their objects leave the scene
    // and the amount goes to AddMoney.
    void OnFlyObjectArrived(GF::THolder<CFlyObject> flyObject);

    // --- What the order panel and its cards reach (IOrderHost) ---

    // The field's scene.
    GF::THolder<GF::IScene> OrderScene() const override { return m_scene; }
    // The display's money counter "_dollar".
    bool MoneyCounterPosition(GF::TPoint<float>& at) const override;
    // AddPayingFlyObject (the restaurant field's session credits the amount
    // instead, the flight its picture).
    void FlyPayment(const GF::THolder<CFlyObject>& flight, int amount) override { AddPayingFlyObject(flight, amount); }
    // AddMoney.
    void PayNow(int amount) override { AddMoney(amount); }
    // Joins the flights.
    void FlyCardAway(const GF::THolder<CFlyObject>& flight) override { m_flights.AddFlyObject(flight); }
    // The hint that explains a newly arrived customer, at its card.
    void NewCardShown(const GF::TAnimationPtr& card) override;
    // OnOrderLost.
    void CustomerLost(const std::string& recipe) override { OnOrderLost(recipe); }
    // The delivery button's click: OnDeliveryButton.
    void DeliveryClicked() override { OnDeliveryButton(); }

    virtual int GetRank() const { return m_rank; }
    // Stores the rank and shows it on the progress bar (ShowRankProgress).
    void SetRank(int rank);
    // Rank 0 sets the level progress bar to its start, 3 and 4 to its end.
    void ShowRankProgress(int rank);
    // "_count" shows the price of the next star in the rank's colour (a
    // blank from rank 3); the rank display plays "_rang_1".."_rang_3".
    void UpdateRankDisplay();
    // Shows the rank display, hides "_hide_star" and "_hide_star_2".
    void HideStarSigns();
    // The award of the current rank: sound "goal<rank>", the award text
    // "interfaces.star_text_<n>" ("_b" for variant 1 at rank 1) with its
    // bursts, the new star object at "_star_place"; a running award text is
    // hurried (speed 5). Returns how long the level clock holds for it: the
    // award text's length, or a negative value when no text shows (the clock
    // is not held then).
    float PlayStarAward(int variant);
    // How far the award's banner and bursts, the lowest at layer `lowest`,
    // are lifted to stand above an open hint page; 0 while none is open.
    int AwardLift(int lowest) const;
    const GF::TAnimationPtr& GetAwardText() const { return m_awardText; }
    const GF::TAnimationPtr& GetAwardStar() const { return m_awardStar; }
    // The star of `rank` (1 bronze to 4 the top award) at "_star_place",
    // quietly, in place of the one shown.
    void PlaceAwardStar(int rank);

    // --- Level, statistics, state ---

    const LevelData& GetLevel() const { return m_level; }
    int GetLevelNumber() const { return m_levelNumber; }
    bool IsLevelOver() const { return m_levelOver; }
    // What the level leaves: written as it ends (the bonus field fills the
    // base's, the restaurant field's level session its own), read by the
    // game screen once the level is over.
    virtual const LevelResult& GetResult() const { return m_result; }

    // --- Display and scene ---

    const GF::TAnimationPtr& GetDisplayRoot() const { return m_displayRoot; }
    const GF::TAnimationPtr& GetPlate() const { return m_plate; }
    const GF::TAnimationPtr& GetClockSegment() const { return m_clockSegment; }
    const GF::TAnimationPtr& GetLevelProgress() const { return m_levelProgress; }
    float GetProgressStart() const { return m_progressStart; }
    float GetProgressEnd() const { return m_progressEnd; }
    // The effects the field placed (updated by Update and UpdateIdle).
    CFieldEffects& GetEffects() { return m_effects; }

    // --- Wall clock and restaurant scene ---

    void SetupScene(const GF::TAnimationPtr& root) { m_wallClock.Setup(root, m_scene, m_effects); }
    void UpdateClock(float dt) { m_wallClock.Update(dt); }
    // The night falls when the day's orders close.
    void ShowNight() { m_wallClock.ShowNight(m_effects); }
    const WallClock& GetWallClock() const { return m_wallClock; }

    // The scene the field was made with.
    const GF::THolder<GF::IScene>& Scene() const { return m_scene; }
    // The field's hint sink, made with its scene: its tutorial balloons and
    // the pacing of its hint pages. The actions the field makes are given
    // it.
    const GF::THolder<CFieldHints>& Hints() const { return m_hints; }

protected:
    // Whether `actions` more actions may join the cook's queue (always,
    // here).
    virtual bool QueueRoom(size_t actions);
    // A click on the kitchen floor: the cook walks to the clicked cell when
    // the point lies on the floor, there is a cook and the queue has room.
    void ClickFloor(const GF::TPoint<float>& point);
    // Appends the cook's walk to floor cell (x, y) to her queue.
    virtual void QueueWalk(float x, float y);
    // The cook's actions' frame, at its place in Update: the worker's.
    virtual void UpdateActions(float dt);
    // One frame of the money counter: climbs toward the money, drops at once.
    void UpdateMoneyCounter(float dt);
    // One frame of the hover test from the pointer's position.
    void UpdateHover(float dt);
    // The pointer of the input the field was given (0, 0 without one).
    GF::TPoint<float> InputPointer() const;
    // Takes the left button's press from the input the field was given.
    bool TakeInputClick();
    void ShowMoney();
    // A gain shows: coins burst at the display's "_dollar" and it blinks.
    void ShowMoneyGain();
    // Plays "all" on the level progress bar and reads its start and end.
    void ReadProgressTimes();
    // Sets the level progress bar to time t.
    void SetProgressTime(float t);
    // Takes the cook and the kitchen objects off the scene and lets them go.
    void ReleaseKitchen();
    // Makes the sounds of the rank awards ready, as a level loads.
    static void PrepareRankSounds();
    // Reads the effects every level can place (the money's burst, the
    // award's stars and its congratulation of each rank) and the given
    // ones, with their pictures, as a level loads: the first of each then
    // neither reads nor decodes in a frame of play.
    void PrepareEffects(const std::vector<std::string>& levelEffects);

private:
    // Declared before every other field, so that they are made first and
    // destroyed last: the actions and flights hold the field's objects.
    CActionWorker m_actions;
    CFlyObjectWorker m_flights;

protected:
    const GF::THolder<GF::IScene> m_scene;
    const GF::THolder<CFieldHints> m_hints;
    LevelResult m_result;
    GF::TSmartIPtr<GF::ITextSprite, GF::IID_TEXT_SPRITE> m_moneyCounter;
    int m_money = 0;
    float m_shownMoney = 0.0f;
    float m_hintChargeLength = 0.0f;
    GF::THolder<GF::Eng::CBaseControl> m_hintButton;
    GF::TAnimationPtr m_hintChargeBar;
    GF::TAnimationPtr m_rankDisplay;
    GF::TAnimationPtr m_orderFlap;
    GF::TAnimationPtr m_clockHand;
    GF::TAnimationPtr m_clockSegment;
    GF::TAnimationPtr m_plate;
    bool m_levelOver = false;
    WallClock m_wallClock;
    GF::TAnimationPtr m_displayRoot;
    LevelData m_level;
    bool m_hoverShown = false;
    float m_lastMouseX = 0.0f;
    float m_lastMouseY = 0.0f;
    float m_hoverTime = 0.0f;
    GF::TAnimationPtr m_levelProgress;
    GF::TAnimationPtr m_levelProgressBlink;
    int m_levelNumber = 0;
    float m_progressEnd = 0.0f;
    float m_progressStart = 0.0f;
    int m_rank = 0;
    GF::TAnimationPtr m_awardText;
    GF::TAnimationPtr m_awardStar;
    CFieldEffects m_effects;
    // Paying flights still in the air and what each carries.
    std::vector<std::pair<const CFlyObject*, int>> m_payments;
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> m_arrivalListener;
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> m_startWorkListener;
    // What the actions the field's worker runs draw their pictures' numbers
    // from (ActionContext::draw); none here.
    RandomDraw m_actionDraw;
    // The cook and the kitchen objects of the loaded level (the derived
    // fields make them).
    GF::THolder<CPers> m_cook;
    std::vector<GF::THolder<CCookObject>> m_kitchenObjects;
    // ObjectUnderPointer's last search: the pixel, the number of objects,
    // the objects whose rectangle holds the pixel (by index, with what the
    // search read of each) and what it found. ReleaseKitchen forgets it.
    struct PointerHit {
        bool valid = false;
        GF::TPoint<int> at;
        size_t objects = 0;
        std::vector<std::pair<size_t, CCookObject::HitInputs>> candidates;
        GF::THolder<CCookObject> found;
    };
    PointerHit m_pointerHit;
    GF::THolder<CFieldGeometry> m_geometry{new CFieldGeometry()};
    IFieldInput* m_input = nullptr;
};
