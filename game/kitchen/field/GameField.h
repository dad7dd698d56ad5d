// CGameField: the field of the restaurant levels. On top of the field base
// it is the view of the level's session (KitchenSession), which holds the
// rules' state: the level clock, the money and the rank steps at the level's
// money thresholds, the customers' tally, the hint charge, the release
// bookkeeping of the orders, the customers' orders themselves (the session's
// OrderBook, which the field's order panel works on), the end of the level
// and its result. The field passes its clicks, payments and frames to the
// session and turns the session's events into pictures: order cards released
// into its panel, the awards, the clock's blink, the closing, the
// level-complete picture. It keeps the input states through which the
// player's clicks reach the cook: a click on an order card selects it, a
// click on the delivery plate serves the selected order, a click on a
// kitchen object sends the cook to take an ingredient or start a device for
// the selected order, and a click on the floor sends her walking. Around
// that: the highlight of the object under the pointer, the balloon that
// names a hovered object, the hint button with its charge, the cook's return
// to her rest cell, the steam over a dish that is ready to serve.
//
// The game screen makes one per restaurant level (CreateGameField) and
// drives it through the base's virtual operations. Its clicks become tasks
// appended behind the running ones on the cook's queue, its session's
// (CookQueue), each with the field action that shows it; a queue that is
// full drops further clicks whole, so a burst of clicks cannot grow it
// without bound or half-claim an order.
//
// Depends on: the field base, the level session, the field actions, the order
// panel and its orders, the cook and kitchen objects, the hints (FieldHints).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "game/common/actions/ActionBase.h"
#include "game/kitchen/field/FieldHints.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/NameBalloon.h"
#include "game/kitchen/field/ObjectHighlight.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "game/kitchen/session/KitchenSession.h"

class CGetObjectAction;
class CShowZacazAction;
class CZacaz;

class CGameField : public CGameFieldBase, public ICookQueueView, private IKitchenFrameView {
public:
    // (The durations the level's rules wait on are its session's timings,
    // Timings.h; these are the view's own.)
    static constexpr float kHighlightMs = 200.0f;
    static constexpr int kBalloonLayer = 9995;
    // Actions the cook's queue holds at most (the session's); a click that
    // would pass it is dropped whole.
    static constexpr size_t kMaxQueuedActions = KitchenSession::kMaxQueuedTasks;
    // The hint highlight: duration, amplitude.
    static constexpr float kHintLightMs = 3000.0f;
    static constexpr float kHintLightAmplitude = 0.2f;
    // Where the level-complete picture appears.
    static constexpr float kCompleteX = 350.0f;
    static constexpr float kCompleteY = 300.0f;

    // The play's state is the session's.
    using InputState = KitchenSession::PlayState;

    explicit CGameField(GF::THolder<GF::IScene> scene);
    ~CGameField() override;

    // --- Overrides ---

    void ShowHintAfterWalk(int hint, GF::THolder<CCookObject> object) override;
    void AddMoney(int amount) override;
    GF::THolder<CCookObject> FindObject(const std::string& name, bool clickableOnly) override;
    void DetachInterface() override;
    bool LoadLevel(LevelData level, int n) override;
    void StopPlay(bool paused) override;
    void UpdateIdle(const float& dt) override;
    void Update(const float& dt) override;
    void BuildInterface(const GF::TAnimationPtr& displayRoot, GF::Eng::CScreenAbstract* screen) override;
    void UseHint() override;
    void OnDeliveryButton() override;
    void UpdateRank() override;
    void ShowStarAward() override;
    void OnLevelComplete() override;
    void StartLevel() override;
    void OnKeysetEvent(int key) override;
    void Reset() override;
    void OnHover(const GF::TPoint<float>& point) override;
    void OnHoverEnd(const GF::TPoint<float>& point) override;
    CReceptPanel* GetOrderPanel() override { return &m_panel; }
    void AddServedDish(float value, int ingredients) override;
    int GetMoney() const override { return m_session.GetMoney(); }
    int GetRank() const override { return m_session.GetRank(); }
    const LevelResult& GetResult() const override { return m_session.GetResult(); }
    const ActionTimings& GetActionTimings() const override { return m_session.GetTimings().actions; }
    // The session paid the order and keeps its coins' flights (their wait
    // and time, which the flight is given); the flight is its coin's
    // picture only, landing in the frame the money is credited. A coin
    // whose picture could not be made is the session's all the same.
    void FlyPayment(const GF::THolder<CFlyObject>& flight, int amount) override;
    void PayNow(int) override {}
    // The session's payments: those due are credited, each shown as money
    // paid (the counter's burst, a rank's award, the progress bar); the
    // session's cards flying off and the flights of its cook's queue step
    // with them.
    void UpdatePayments(float dt) override;
    // A leaving card's flight is the picture of the fly-off the session's
    // book keeps, of the same time.
    void FlyCardAway(const GF::THolder<CFlyObject>& flight) override;
    // The tasks on the cook's queue (the session's).
    size_t CookQueueSize() const override;

    // --- The cook's queue (ICookQueueView) ---

    // Shows what the session's queue tells as it happens: each task has its
    // picture, an action of the field actions made as the task was added
    // (a device's work: as its take starts it), which draws and sounds each
    // step; a task's picture goes as the task ends.
    void Show(const CookTask& task, const CookQueueEvent& event) override;
    // The picture of the queue's task `id` while it runs; empty when none.
    TActionPtr GetTaskPicture(int id) const;
    // The name of the level-complete picture of `rank`.
    static std::string LevelCompleteName(int rank);

    // --- Level rules ---

    // The session releases the next customer's order while the panel has
    // room for it; its card joins the panel (or the order is withdrawn when
    // the card cannot be made).
    void ReleaseNextOrder();

    // --- Clicks ---

    // What a left click at `point` does in the ready state.
    void OnClick(const GF::TPoint<float>& point);
    void ServeZacaz(const GF::THolder<CZacaz>& order);
    void OnObjectClick(const GF::THolder<CCookObject>& object);
    // The cook's answer to a click that does nothing, saying why.
    void OnWrongClick(FieldHints::WrongClick why);
    // The store away restocking whose picture takes the point; empty when
    // none.
    GF::THolder<CCookObject> FindRestockingAt(const GF::TPoint<float>& point) const;
    // Replaces the shown balloon by one with `text` that names `object`,
    // beside it (empty text: only hides the shown one).
    void ShowBalloon(const GF::THolder<CCookObject>& object, const std::u16string& text);
    void HideBalloon();
    // One balloon at a time: while the cook speaks (her balloon is up) or an
    // award shows, no name balloon shows; a shown one goes, and the pointer
    // still resting on its object names it again once she is done.
    bool CookSpeaksOrAwardShows() const;
    // How wide the name balloon draws `text`.
    static float BalloonTextWidth(const std::u16string& text);
    // The searches for a name balloon's place made so far: one per named
    // object when the level loads, none on hover.
    int GetBalloonSearches() const { return m_balloonSearches; }
    // Whether an order on the panel has a step at the object.
    bool AnOrderNeeds(const std::string& objectName) const;

    // --- State ---

    InputState GetInputState() const { return m_session.GetPlayState(); }
    CReceptPanel& GetPanel() { return m_panel; }
    // The level's rule state.
    const KitchenSession& GetSession() const { return m_session; }
    // The level clock: elapsed time, the hurry, the release timer, the
    // orders' closing.
    const CLevelClock& GetClock() const { return m_session.GetClock(); }
    float GetClockPause() const { return m_session.GetClock().GetPause(); }
    float GetHintCharge() const { return m_session.GetHintCharge().GetMs(); }
    // What the level counted of its customers.
    const CServeTally& GetTally() const { return m_session.GetTally(); }
    bool IsPaused() const { return m_paused; }
    const GF::TAnimationPtr& GetBalloon() const { return m_balloon; }
    // The stem from the name balloon to its object, when the balloon stands
    // away from it.
    const GF::TAnimationPtr& GetBalloonStem() const { return m_balloonStem; }
    // The leaving cards' flights among the field's flights (until the frame
    // after each lands).
    size_t GetLeavingCardFlights() const { return m_cardPictures.size(); }
    // The paid coins' pictures among the field's flights, in the order paid
    // (until the frame after each lands).
    const std::vector<GF::THolder<CFlyObject>>& GetCoinPictures() const { return m_coinPictures; }

private:
    // --- The view's parts of the session's frame (KitchenSession::Frame) ---
    void FlightsBegin() override;
    void PaymentLanded() override { ShowMoneyPaid(); }
    void FlightsMoved(float dt) override { Flights().Update(dt); }
    void QueueRan(float dt) override;
    const OrderBook::CardView& Cards() const override;
    void LayoutMoved(float dt, bool stood) override;
    // The plate's steam over a dish ready to serve, the player's click.
    void ReadyInput(float dt, int steam) override;
    // The flights of the field's own among the field's flights.
    Facts FrameFacts() const override;
    // While the cook chats, the hint icon shows where help is.
    void IdleHint() override;
    // The clock's look and the events.
    void ClockRan(const std::vector<KitchenEvent>& events) override;
    // The hints' balloon goes as she walks back to rest.
    void ReturnedToRest() override;
    // The highlight under the pointer, the hints' time.
    void ReadyShown(float dt) override;
    void PlayOver() override;
    // The cook's picture shows the session's move.
    void CookMoved(float dt, CookWalk::Change change, bool wasIdle) override;
    // The cook's balloon goes while she speaks or an award shows.
    void BeforeAnimations(float dt) override;

    // Shows what the session's events since the last call say: money, rank
    // and awards, a customer due, the closing, the level's end.
    void HandleEvents();
    void HandleEvents(const std::vector<KitchenEvent>& events);
    // The level's time is up (the session closed its orders, which the
    // panel drains at the closing speed): the flap closes, the night falls.
    void CloseOrders();
    // The level has ended: the cook leaves, the level-complete picture and
    // the wait before the level is over.
    void ShowLevelEnd();
    // Shows money the session was paid: its events (the counter's burst, a
    // rank's step and award), then the progress bar below gold.
    void ShowMoneyPaid();
    // A paying coin's picture has landed: it leaves the scene.
    void OnCoinLanded(GF::THolder<CFlyObject> flight);
    // The scene's frame: the award text's model steps with its animation.
    void OnSceneFrame(float dt);
    // The hint button's charge shown, the button made usable or not as the
    // session says.
    void ChargeShown(float dt, HintButtonChange button) override;
    // The hint button's page is cued (after the cook's walk to rest) while
    // the player has not seen it.
    bool ShowsHintButtonPage() override;
    void UpdateHighlight(float dt);
    // The steam the session let rise over the plate (1 right, -1 left).
    void ShowPlateSteam(int side);
    void ShowHintIcon();
    // The hint charge bar shows the charge.
    void ShowHintCharge();
    // Whether `actions` more actions fit the cook's queue; a click that
    // does not fit is dropped.
    bool QueueRoom(size_t actions) override;
    // The walk joins the session's queue, with its picture.
    void QueueWalk(float x, float y) override;
    // Adds `task` to the session's queue (or its parallel list) with its
    // picture (none: nothing drawn); the task's id.
    int AddTask(const CookTask& task, const TActionPtr& presenter, bool parallel = false);
    // Reads the lengths of the animations the queue waits on into the
    // session's timings.
    void ReadAnimationLengths();
    // A task the session queued itself gets its picture: a walk's, a
    // serving's (of the order being served), the kitchen's reveal, the
    // animations the opening and the closing wait on (the plate's, the
    // order flap's, the level-complete picture's), the hint button's page.
    void ShowAdded(const CookTask& task);
    // Makes the level-complete picture of the level's rank, placed and
    // ready to play; false when it cannot be made.
    bool MakeLevelComplete();
    // The time the star award text of `rank` plays (its "all" part's
    // length less the millisecond its clock stops short), as the award
    // plays it; -1 without the text.
    static float StarTextLength(int rank);
    void ShowTake(CGetObjectAction& take, const CookQueueEvent& event);
    void ShowServe(CShowZacazAction& serve, const CookTask& task, const CookQueueEvent& event);
    void WalkToRest();
    GF::THolder<CZacaz> ReadyOrder() const;
    // The cook walks to her rest cell, then hint `hint` shows at `target`
    // (may be empty).
    void ShowHintAfterWalkAt(int hint, const GF::TAnimationPtr& target);
    // The animation of the game screen's hint button; empty when none.
    GF::TAnimationPtr HintButtonAnimation() const;
    // Offers the pages about the kitchen whose moment has come: the welcome
    // at the first order card, each device of the kitchen, the star bar once
    // money comes in, the clock once the orders close. (A ready dish is the
    // cook's lesson: her balloon at the plate when the player hesitates.)
    void OfferHints() override;
    // Notes which kitchen objects a device hint explains, once the level's
    // objects are made.
    void NoteDeviceHintObjects();
    // Works out each named kitchen object's name balloon place once, when
    // the level loads, so that hovering an object only shows it.
    void KeepBalloonPlaces();
    // The place of the balloon with `text` that names `named`, clear of the
    // screen's bars and of the other objects (only those seen, with
    // `seenOnly`).
    NameBalloon::Place SearchBalloonPlace(const CCookObject& named, const std::u16string& text, bool seenOnly);

    // The level's rule state; empty until a level is loaded.
    KitchenSession m_session;
    CReceptPanel m_panel;
    GF::TAnimationPtr m_orderStand;
    GF::TAnimationPtr m_balloon;
    GF::TAnimationPtr m_balloonStem;
    CObjectHighlight m_highlight{kHighlightMs, CObjectHighlight::Glow::AfterHalfRise};
    bool m_paused = false;
    bool m_plateHalted = false;
    GF::TAnimationPtr m_levelComplete;
    // The coins' pictures among the field's flights, until their flight
    // leaves the flights (the frame after they land), so that the flights
    // that pay nothing are known apart.
    std::vector<GF::THolder<CFlyObject>> m_coinPictures;
    // The taken ingredients' and served dishes' pictures among the field's
    // flights, as the coins'.
    std::vector<GF::THolder<CFlyObject>> m_queuePictures;
    // The pictures of the queue's tasks, by task id.
    std::unordered_map<int, TActionPtr> m_presenters;
    // The order being served while the session queues its serving.
    GF::THolder<CZacaz> m_serving;
    // The take whose start is being shown (a device's work it starts takes
    // its picture from it).
    CGetObjectAction* m_startingTake = nullptr;
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> m_coinLandedListener;
    // The leaving cards' pictures among the field's flights, as the coins'.
    std::vector<GF::THolder<CFlyObject>> m_cardPictures;
    GF::IScene::FrameListeners::CConnection m_sceneFrame;
    // The kitchen objects that some device hint explains (by their name, so
    // this holds for the level), in the order of m_kitchenObjects: the
    // object's index there and the hint records that name its device, in
    // the hint table's order. The other objects are not asked each frame.
    struct DeviceHintObject {
        size_t index = 0;
        std::vector<int> hints;
    };
    std::vector<DeviceHintObject> m_deviceHintObjects;
    // The kitchen objects m_deviceHintObjects was noted for.
    size_t m_deviceHintObjectsFor = 0;
    // Each named kitchen object's name balloon place, for its name: the
    // object's index in m_kitchenObjects, and the object, which must still
    // stand there for the place to hold.
    struct KeptBalloon {
        size_t index = 0;
        const CCookObject* object = nullptr;
        std::u16string text;
        NameBalloon::Place place;
    };
    std::vector<KeptBalloon> m_balloonPlaces;
    int m_balloonSearches = 0;
};

// A new restaurant field.
GF::THolder<CGameField> CreateGameField(GF::THolder<GF::IScene> scene);
