// CZacaz: one customer waiting for one dish during a level, shown on the
// order panel as a card: the customer's portrait, the dish name, a patience
// bar and, while the card is open, the list of the recipe's steps with the
// delivery item at its end. The order tracks which steps the field gave to
// the cook (claimed) and which the cook delivered (done), drains the
// customer's patience (faster while the card is open or slower while it is
// closed, as the level file says), turns the customer's face when patience
// runs low and, once served, shows what it pays and sends coins and the
// remaining patience segments flying to the money counter, which adds them
// to the money on arrival.
//
// Kinds: 0 ordinary, 3 silver, 4 gold, 100 special (pays the recipe's
// special price, the customer never turns negative), 200 the bonus level's
// order (no patience bar, no delivery item).
//
// The order is made by the order panel (CReceptPanel::AddZacaz) and lives
// while the panel holds it. Its display objects are made in the game scene
// (GameScene.h) from the "interfaces" resources: the card "zakaz" with the
// parts "_list", "_status", "_pers_place", "_fon", "_recept_1".."_recept_3";
// the list with "_many", "_item_place", "_recept_place"; "icon_fon" with
// "_icon_place".
//
// Depends on: the recipe registry, the field base (owner, money counter,
// flying objects), the delivery button, the current player (level number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/Recept.h"

class CGameFieldBase;
class CCookObject;
class CDeliveryButton;

// What a served order pays: the base amount and the tip.
struct ZacazPayment {
    int32_t base = 0;
    int32_t tip = 0;
};

class CZacaz : public GF::CRefCount {
public:
    static constexpr int kKindOrdinary = 0;
    static constexpr int kKindSilver = 3;
    static constexpr int kKindGold = 4;
    static constexpr int kKindSpecial = 100;
    static constexpr int kKindBonus = 200;
    // The step index the serving passes to ShowStepIcon (no icon).
    static constexpr int kServingStep = 100;

    // Milliseconds a customer with no patience left waits once the level's
    // time is up (the order panel drains it).
    static constexpr float kGraceTimeMs = 10000.0f;
    // Customer figures "interfaces.pers_1" .. "interfaces.pers_20".
    static constexpr int kCustomerCount = 20;
    // The patience time used for a record's 0 or negative one (seconds).
    static constexpr int kShortestPatienceSeconds = 1;
    // Parts of the patience bar shown when the order is made, before the
    // bar's own count is known.
    static constexpr int kStartSegments = 7;
    // Coins that carry the base amount, and what each carries at most
    // (the last one carries the rest).
    static constexpr int kCoinCount = 15;
    static constexpr int kCoinValue = 5;
    // Step line colours (RGB): not yet available, available ingredient,
    // available device step.
    static constexpr uint32_t kLineGrey = 0xBFBFBF;
    static constexpr uint32_t kLineIngredient = 0x0080FF;
    static constexpr uint32_t kLineDevice = 0x005E00;
    // Lines of the open card's list that fit its window, and the list's
    // geometry (units).
    static constexpr int kVisibleLines = 10;
    static constexpr float kLineHeight = 15.0f;
    static constexpr float kListWindow = 150.0f;

    CZacaz(const OrderRecord& record, const GF::THolder<CRecept>& recept, const GF::THolder<CGameFieldBase>& owner);
    ~CZacaz() override;

    // --- What the order is ---

    const GF::THolder<CRecept>& GetRecept() const { return m_recept; }
    GF::TAnimationPtr GetCard() const { return m_card; }
    GF::THolder<CGameFieldBase> GetOwner() const;
    int GetKind() const { return m_kind; }
    // The customer figure (1 .. kCustomerCount).
    int GetCustomer() const { return m_customer; }
    // The portrait's resource name ("interfaces.pers_<n>" or, for an
    // impatient customer, "interfaces.pers_negative_<n>").
    const std::string& GetPortraitName() const { return m_portraitName; }
    bool IsCalm() const { return m_calm; }
    // The recipe step at `index` (below GetStepCount).
    const ReceptIngredient& GetIngredient(int index) const;
    int GetStepCount() const { return m_stepCount; }

    // --- Patience ---

    // Drains the patience (by the open or closed time), drives the bar and
    // the customer's face, the delivery button and the list's scrolling.
    // The panel calls it every frame with its speed factor applied.
    void Update(float dt);
    float GetPatience() const { return m_patience; }
    // Seconds a full patience lasts while the card is open / closed.
    int GetOpenSeconds() const { return m_openSeconds; }
    int GetClosedSeconds() const { return m_closedSeconds; }
    float GetGraceTime() const { return m_graceTime; }
    // The panel's drain of the grace time once the level's time is up.
    void DrainGraceTime(float dt) { m_graceTime -= dt; }
    bool HasBar() const { return m_bar && !m_noBar; }
    int GetSegmentCount() const { return m_segmentCount; }
    int GetShownSegments() const { return m_shownSegments; }

    // --- Serving ---

    // Every step is claimed (and the last one done), the card is open, the
    // cook is not busy with the order and the customer is still waiting.
    bool IsReadyToServe() const;
    // The base amount and the tip this order pays when served now in level
    // `levelNumber` (the global number, 1 .. 50): the price (the special
    // price for kind 100) raised by a fifth per restaurant and rounded to
    // a multiple of 5, and a tip of up to a fifth of the price from the
    // remaining patience and the bar's parts.
    ZacazPayment ComputePayment(int levelNumber) const;
    // ComputePayment with the current player's level number (1 without a
    // player).
    ZacazPayment ComputePayment() const;
    // Puts the served dish into the list's "_recept_place".
    void ShowReceptPlace(const GF::TAnimationPtr& dish);
    // Shows the amounts on the card and pays them: kCoinCount coins carry
    // the base amount and the remaining bar parts the tip, all flying to
    // the owner's money counter, which adds each on arrival. Whatever is
    // shown is paid: a tip with no bar part left to carry it rides on the
    // last coin.
    void ShowPayment(int32_t base, int32_t tip);
    bool IsPaid() const { return m_paid; }
    // Steps the field has given to the cook (the serving adds one more).
    int GetClaimedSteps() const { return m_claimedSteps; }
    void AddClaimedStep() { ++m_claimedSteps; }
    // Serving started: the patience and the grace time stop.
    bool IsBeingServed() const { return m_claimedSteps >= m_stepCount + 1; }

    // --- Card ---

    bool IsOpen() const { return m_open; }
    // Opens the card (nothing when open): scrolls it up, shows the list
    // (built on the first opening) and drops a finished step icon.
    void Open();
    // Closes the card (nothing when closed): scrolls it down.
    void Close();
    // Takes every object of the order off the scene; the order stays
    // inert (its update does nothing more to the delivery button).
    void Detach();
    bool IsDetached() const { return m_detached; }

    // --- Steps (the field's click handling and actions) ---

    // Step `index` was delivered by the cook; nothing for an index outside
    // the recipe.
    void SetStepDone(int index);
    // The field gave step `index` to the cook.
    void SetStepClaimed(int index);
    bool IsStepFlagSet(int index) const;
    int GetCurrentStep() const { return m_currentStep; }
    int GetStepsDone() const { return m_stepsDone; }
    bool IsBusy() const { return m_busy; }
    // The object supplies the current step, whose line is shown and not
    // yet flagged.
    bool SupplierMatches(const CCookObject& object) const;
    // The current step when the object supplies it and the order waits for
    // exactly that step; else -1.
    int StepForSupplier(const CCookObject& object) const;
    // The current step (as StepForSupplier, once the steps before it are
    // done) or the first earlier free step the object supplies; else -1.
    int NextStepForSupplier(const CCookObject& object) const;
    // Whether a step the order has not been given yet takes the object (it is
    // on the order, now or later).
    bool NeedsLater(const CCookObject& object) const;
    // The first free ingredient step before the current step (or the
    // current step itself, when asked and the order waits for it); -1.
    int FindNextStep(bool includeCurrent) const;
    // Busy on (with the step icon of `step`) or off. Step 100 (serving)
    // shows no icon.
    void ShowStepIcon(bool show, int step);
    // The small icon beside the line of the next step to work on.
    void StartStepIcon(int step);
    // Fills the step icon while a device works.
    void AdvanceStepIcon(float dt);

    // --- The open card's list ---

    void BuildList();
    void ScrollList(float dt);
    bool IsListBuilt() const { return !m_allLines.empty(); }
    const std::vector<GF::TAnimationPtr>& GetAllLines() const { return m_allLines; }
    const std::vector<GF::TAnimationPtr>& GetStepLines() const { return m_stepLines; }
    const std::vector<GF::TAnimationPtr>& GetTabs() const { return m_tabs; }
    int GetTabsStruck() const { return m_tabsStruck; }
    int GetFirstVisibleLine() const { return m_firstVisibleLine; }
    float GetScrollPending() const { return m_scrollPending; }
    const GF::THolder<CDeliveryButton>& GetDeliveryButton() const { return m_deliveryButton; }
    GF::TAnimationPtr GetList() const { return m_list; }
    GF::TAnimationPtr GetPaymentDisplay() const { return m_paymentDisplay; }
    GF::TAnimationPtr GetStepIcon() const { return m_stepIcon; }
    GF::TAnimationPtr GetNextStepIcon() const { return m_nextStepIcon; }
    GF::TAnimationPtr GetBar() const { return m_bar; }
    GF::TAnimationPtr GetFrame() const { return m_frame; }

    // The icon name of a recipe step's object: "icon_" and the object name
    // from its ninth character on; a name of 24 or more characters that
    // ends in a numbered variant ("_6") drops it, so the variants of a
    // device share their icon.
    static std::string StepIconName(const std::string& objectName);
    // The card part that shows a dish name: "_recept_1" for one line,
    // "_recept_2" for two, "_recept_3" for three (breaks written as a
    // backslash and n, counted neither at the start nor in the last two
    // characters).
    static const char* DishNamePart(const std::u16string& name);

private:
    // The busy step's disc fades out and its picture goes.
    void HideStepIcon();
    void BuildBar();
    void SetCustomer(bool calm);
    void SetDishName();
    // The dish name with its lines broken again, at most three, when one of
    // its own lines would run past the card's right edge.
    std::u16string FitDishName(const std::u16string& name) const;
    // The screen position of the list's origin (the item place's).
    GF::TPoint<float> ListOrigin() const;
    void PlaySegment(int index, const std::string& part, int repeat);
    GF::TAnimationPtr Segment(int index) const;
    std::string SegmentName(int index) const;
    void PayCoins(int32_t base, int32_t extra);
    void PayTip(int32_t tip);
    void FlyToCounter(const GF::TAnimationPtr& object, int32_t amount, float delay, bool turn);
    GF::TAnimationPtr MakeLine(const std::string& name, float x, float y);
    void ShowLine(int index, bool shown);
    void PlaceLines();
    void ColourLine(int step, uint32_t rgb);
    void StrikeNextTab();
    void RequestScroll();
    bool LineShown(int index) const;
    bool StepLineShown(int step) const;
    bool Supplies(const CCookObject& object, int step) const;

    float m_graceTime = kGraceTimeMs;
    int m_segmentCount = 0;
    int m_claimedSteps = 0;
    int m_kind = 0;
    bool m_noBar = false;
    GF::THolder<CGameFieldBase> m_owner;
    int m_currentStep = 0;
    bool m_paid = false;
    int m_firstVisibleLine = 0;
    int m_openSeconds = 0;
    int m_closedSeconds = 0;
    bool m_busy = false;
    bool m_open = false;
    float m_patience = 1.0f;
    GF::THolder<CRecept> m_recept;
    int m_customer = 1;
    std::vector<bool> m_stepFlags;
    std::vector<GF::TAnimationPtr> m_allLines;
    std::vector<GF::TAnimationPtr> m_stepLines;
    std::vector<GF::TAnimationPtr> m_tabs;
    // Each list line's top in the item place before scrolling, and whether
    // it is shown.
    std::vector<float> m_lineY;
    // The index in m_allLines of each step's line.
    std::vector<int> m_stepLineIndex;
    std::vector<bool> m_lineShown;
    float m_scrolled = 0.0f;
    // Whether the dish name has been fitted to the card.
    bool m_nameFitted = false;
    int m_tabsStruck = 0;
    GF::TAnimationPtr m_list;
    GF::TAnimationPtr m_bar;
    GF::TAnimationPtr m_card;
    GF::TAnimationPtr m_customerFigure;
    GF::TAnimationPtr m_paymentDisplay;
    GF::TAnimationPtr m_dish;
    GF::TAnimationPtr m_stepIcon;
    // The step's picture on the busy disc (a part of m_stepIcon).
    GF::TAnimationPtr m_stepPicture;
    GF::TAnimationPtr m_frame;
    GF::THolder<CDeliveryButton> m_deliveryButton;
    float m_scrollPending = 0.0f;
    int m_stepCount = 0;
    int m_stepsDone = 0;
    int m_shownSegments = kStartSegments;
    GF::TAnimationPtr m_nextStepIcon;
    GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER> m_itemPlace;
    bool m_detached = false;
    float m_iconFillLimit = 0.0f;
    float m_iconFillSpeed = 0.0f;
    bool m_calm = true;
    std::string m_portraitName;
};

// An order from a level's order record, owned by `owner`. Empty (with a log
// line) when the record's recipe is not in the registry or the card cannot
// be made. Patience times of 0 or less count as kShortestPatienceSeconds;
// the customer number is clamped to 1 .. kCustomerCount.
GF::THolder<CZacaz> CreateZacaz(const OrderRecord& record, const GF::THolder<CGameFieldBase>& owner);
