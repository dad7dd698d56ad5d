// CHansvelGameField: the playing field of the bonus levels. There are no
// customers: the level is a search or a catch game with a counter of things
// still to find or catch, and that counter (not the money) drives the rank
// against the level's three thresholds.
//
//   kind 1  search: one order card lists kitchen objects; each listed object
//           clicked in the kitchen is taken by the cook to the plate;
//   kind 2  the same search under the "bonus.hider" overlay, which follows
//           the mouse;
//   kind 3  catch: objects fly across the kitchen on random arcs; a click
//           catches every thrown object under the pointer.
//
// The level ends when its time has run out or the counter reached 0; the
// rest of the level time is then paid out as coins (the clock runs on at
// twenty-fold speed, one coin of 2 per 100 ms), a fixed bonus sum by
// restaurant is paid, and the rank decides the congratulation. The result
// holds the rank, the money, the level time left when the level ended (ms)
// and the share of the count done (per cent).
//
// The field is the view of a BonusSession, which owns the level's rules and
// its time: the shuffled search list and things to throw, the count, the
// rank, the clock and its pay-out, the throws and the coins with their
// flights and draws, the opening, the cook's walks (to the cell she stands
// on at an object, too) and takes, the closing, the money and the end with
// its result. The field gives it the names of the kitchen's objects and
// turns clicks into the session's commands (a click on a listed object: the
// order card's rules say which step it answers, and the cook's picture how
// tall she is at the click; a click on the floor; a click on a throw: a
// catch) and shows the events it gets back: each task of the
// session's queue as it starts, each throw and coin on the numbers and for
// the time the session gives it. The money counter and the rank display run
// toward the session's money and rank through the base's AddMoney and
// SetRank.
//
// The game screen drives it as any field: BuildInterface, LoadBonusLevel
// (the bonus level's record the screen has read, its index and the level
// number it stands at), PrepareScene (starts the intro), Update every frame,
// then reads IsLevelOver and the result.
//
// Depends on: the field base, the bonus session, the order panel and its
// bonus order, the recipe registry, the cook.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "game/common/actions/ActionBase.h"
#include "game/common/actions/FlyObject.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/ObjectHighlight.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "game/kitchen/session/BonusSession.h"

class CGetObjectAction;

class CHansvelGameField : public CGameFieldBase {
public:
    enum : int { kSearch = 1, kHiddenSearch = 2, kCatch = 3 };

    // The bonus level whose catch game throws plates instead of the
    // kitchen's objects.
    static constexpr int kPlateLevel = 6;
    static constexpr const char* kPlateName = "bonus.bonus_plate";
    static constexpr const char* kHiderName = "bonus.hider";
    static constexpr const char* kIntroName = "main_menu.bonus_text";
    static constexpr const char* kBonusMoneyName = "interfaces.bonus_text";
    static constexpr const char* kRecipeName = "bonus_recept";
    // Layers of the thrown objects, the hider, the intro text and coins.
    static constexpr int kThrowLayer = 1975;
    // The halo that flies under a thrown object.
    static constexpr const char* kCatchGlow = "bonus.catch_glow";
    static constexpr int kHiderLayer = 1980;
    // Milliseconds an object's time under the pointer counts up to.
    static constexpr float kLitRiseMs = 200.0f;
    static constexpr int kIntroLayer = 1990;
    static constexpr int kCoinLayer = 3000;

    using Step = void (CHansvelGameField::*)(const float&);

    static GF::THolder<CHansvelGameField> Create(int kind, GF::THolder<GF::IScene> scene);
    ~CHansvelGameField() override;

    // --- The field's operations ---
    void DetachInterface() override;
    // A restaurant level's record is no bonus level: the field is left
    // reset and false returned (LoadBonusLevel loads one).
    bool LoadLevel(LevelData level, int n) override;
    void Update(const float& dt) override;
    // The opening's or the closing's animations move with the scene while
    // play stands.
    void UpdateIdle(const float& dt) override;
    // The level screen's opening moves the plate's show with the scene
    // before play's first frame: the opening's clock moves with it.
    void SceneMoved(float dt) override { m_session.AdvanceQueueAnimations(dt); }
    void BuildInterface(const GF::TAnimationPtr& displayRoot, GF::Eng::CScreenAbstract* screen) override;
    void UseHint() override;
    void OnDeliveryButton() override {}
    void ShowStarAward() override { PlayStarAward(1); }
    void OnLevelComplete() override;
    void StartLevel() override;
    void Reset() override;
    void OnHover(const GF::TPoint<float>&) override {}
    void OnHoverEnd(const GF::TPoint<float>&) override {}
    CReceptPanel* GetOrderPanel() override;
    // A paying flight landed: its amount goes to the session, whose money
    // the counter then shows.
    void AddMoney(int amount) override;
    // The session's flights (throws, coins), each frame before the pictures
    // move.
    void UpdatePayments(float dt) override;
    // The bonus session's action timings.
    const ActionTimings& GetActionTimings() const override { return m_session.Timings().actions; }

    // Loads `level`, the record of bonus level `index` (1 to 6), played at
    // level number `levelNumber` (its restaurant sets the search's customer
    // and the bonus sum): SetupLevel, and the level's sounds made ready.
    bool LoadBonusLevel(LevelData level, int index, int levelNumber);
    // Sets up the level from its record as bonus level `index` at level
    // number `levelNumber`: the objects, the search order or the throws,
    // the cook, the counter.
    void SetupLevel(LevelData level, int index, int levelNumber);

    // --- State, for the game screen and tests ---
    int GetKind() const { return m_kind; }
    const BonusSession& GetSession() const { return m_session; }
    int GetBonusIndex() const { return m_session.BonusIndex(); }
    int GetRemaining() const { return m_session.Remaining(); }
    int GetTotal() const { return m_session.Total(); }
    float GetElapsed() const { return m_session.Clock().GetElapsed(); }
    // The step the session's phase runs each frame (none while idle).
    Step GetStep() const;
    const std::vector<std::string>& GetThrowNames() const { return m_session.ThrowNames(); }
    const std::list<GF::THolder<CFlyObject>>& GetCatchable() const { return m_catchable; }
    const GF::TAnimationPtr& GetHider() const { return m_hider; }
    CReceptPanel& GetPanel() { return m_panel; }
    // The money the bonus pays at the end, by restaurant.
    int GetBonusMoney() const;
    // The threshold `i` (1 to 3) as the rank uses it (CBonusRules).
    int RankThreshold(int i) const { return m_session.Threshold(i); }

    // The steps, so that tests can tell which runs.
    void WaitForStart(const float& dt);
    void UpdateSearch(const float& dt);
    void UpdateCatch(const float& dt);
    void UpdateFinish(const float& dt);
    void WaitForEnd(const float& dt);

    // --- Catch game (public for tests) ---
    // Shows a throw the session sent flying (Thrown) on its arc.
    void LaunchObject(const BonusEvent& sent);
    // Catches every thrown object under the point (clicked).
    void CatchObjectsAt(const GF::TPoint<float>& point);
    // The completion listener of a throw's or a coin's picture.
    void OnThrowLanded(GF::THolder<CFlyObject> flyObject);
    // Search: the object under the point was clicked.
    void OnObjectClicked(const GF::THolder<CCookObject>& object);
    // Places the hider at the point, kept inside the screen.
    void MoveHider(const GF::TPoint<float>& point);
    // Shows a coin the session sent flying (CoinFlying, PayoutCoin) from the
    // point to the money counter.
    void ThrowCoin(const BonusEvent& sent, const GF::TPoint<float>& from);

    // The name of the level-complete picture of `rank`.
    static std::string LevelCompleteName(int rank);

    // The tasks on the cook's queue: the session's.
    size_t CookQueueSize() const override { return m_session.GetQueue().QueueSize(); }

protected:
    // The session's queue (the opening, the cook, the closing) runs where
    // the actions do; the worker keeps the hint's highlights.
    void UpdateActions(float dt) override;
    // A click on the floor: the session's cook walks there.
    void QueueWalk(float x, float y) override;

private:
    CHansvelGameField(int kind, GF::THolder<GF::IScene> scene);

    // Reads the lengths of the animations the session's queue waits on.
    void ReadAnimationLengths();
    // Shows the part of the opening or the closing that starts.
    void ShowPart(BonusTask task);
    // Shows the cook's task's step (a walk, a take, a pause).
    void ShowCookTask(const BonusEvent& event);
    // The take's picture of kitchen object `object`; null when none.
    CGetObjectAction* TakePicture(int object) const;
    // Plays `part` of `animation` (made active), when there is one.
    static void PlayPart(const GF::TAnimationPtr& animation, const char* part, int repeat, bool stopAfter);

    // The names of the kitchen's objects that are no devices, in the
    // kitchen's order: what a search lists and a catch game throws.
    std::vector<std::string> KitchenNames() const;
    void SetupSearch();
    void SetupCatch();
    void UpdateLit(float dt);
    void CatchObjects();
    void UpdateLevelTime(float dt);
    // Shows the session's events; `at` is where a caught throw stood.
    void Apply(const BonusSession::Events& events, const GF::TPoint<float>& at = {});
    // Logs what the session found wrong with the level's data.
    void LogSessionProblems();
    // The counter's text: `remaining` while above 0, else a blank.
    void ShowCount(int remaining);
    void OnPlayEnded();
    void ShowPayoutCoin(const BonusEvent& sent);
    void StartClosingShow();
    GF::THolder<CCookObject> FindHintTarget() const;
    GF::TAnimationPtr ShowBonusMoney();
    void CloseOrder();
    void ShowLevelComplete();

    bool m_plateVariant = false;
    std::list<GF::THolder<CFlyObject>> m_catchable;
    // The pictures of the cook's takes, by kitchen object, until they land.
    std::unordered_map<int, TActionPtr> m_takes;
    // The title, the bonus sum's banner and the level-complete picture,
    // made before their turn in the opening or the closing.
    GF::TAnimationPtr m_title;
    GF::TAnimationPtr m_banner;
    GF::TAnimationPtr m_completeLabel;
    // The session's id of each catchable throw.
    std::unordered_map<const CFlyObject*, int> m_throwIds;
    GF::TAnimationPtr m_hider;
    int m_kind = kSearch;
    CReceptPanel m_panel;
    BonusSession m_session;
    // Objects glow at once under the pointer and for as long again after.
    CObjectHighlight m_highlight{kLitRiseMs, CObjectHighlight::Glow::AtOnce};
    bool m_clockBlinking = false;
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> m_throwListener;
};
