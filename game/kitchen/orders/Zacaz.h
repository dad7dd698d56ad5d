// CZacaz: the card of one customer order on the order panel: the
// customer's portrait, the dish name, a patience bar and, while the card is
// open, the list of the recipe's steps with the delivery item at its end.
// The order itself (steps claimed and done, patience, grace, payment) lives
// in the level's OrderBook under the id the card holds; the card reads its
// rules there (Rules) and shows the events the book's commands answer with:
// it turns the customer's face when the patience ran low, strikes and
// colours the step lines as steps are done and, once served, shows what the
// order pays and sends coins and the remaining patience segments flying to
// the money counter, which adds them to the money on arrival.
//
// What the card decides that the rules read is the book's card model
// (OrderCard): the patience bar's parts, the card's opening and closing and
// its own animation, the list's lines and which are on view as it scrolls.
// The card draws from it: its list's pictures stand where the model's lines
// do (ShowScrolled after the book moved them), shown or hidden as it says,
// and its tabs are struck as the model strikes them. A detached card keeps
// a copy of its order's rules, none of its step lines on view: an action
// that still holds it reads and changes that copy, never an order of a
// later level.
//
// The card is made by the order panel (CReceptPanel::AddZacaz) and lives
// while the panel holds it. What it needs of the field (the scene, the money
// counter, paying a flight, the delivery button's click) comes through the
// IOrderHost the panel gives it, not owned. Its display objects are made in
// the host's scene from the "interfaces" resources: the card "zakaz" with
// the parts "_list", "_status", "_pers_place", "_fon", "_recept_1"..
// "_recept_3"; the list with "_many", "_item_place", "_recept_place";
// "icon_fon" with "_icon_place".
//
// Depends on: the order book and rules, the order host, the delivery button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/Recept.h"
#include "game/kitchen/orders/IOrderHost.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/OrderCard.h"
#include "game/kitchen/session/OrderRules.h"
#include "game/kitchen/session/ServedPayment.h"

namespace GF::Eng {
class CBaseControl;
}
class CDeliveryButton;

class CZacaz : public GF::CRefCount {
public:
    // The step index the serving passes to ShowStepIcon (no icon).
    static constexpr int kServingStep = 100;
    // Customer figures "interfaces.pers_1" .. "interfaces.pers_20".
    static constexpr int kCustomerCount = 20;
    // Coins that carry the base amount, and what each carries at most
    // (the last one carries the rest): the payment's.
    static constexpr int kCoinCount = Payment::kCoinCount;
    static constexpr int kCoinValue = Payment::kCoinValue;
    // Step line colours (RGB): not yet available, available ingredient,
    // available device step.
    static constexpr uint32_t kLineGrey = 0xBFBFBF;
    static constexpr uint32_t kLineIngredient = 0x0080FF;
    static constexpr uint32_t kLineDevice = 0x005E00;
    // Lines of the open card's list that fit its window, and the list's
    // geometry (units): the book's card model's.
    static constexpr int kVisibleLines = OrderCard::kVisibleLines;
    static constexpr float kLineHeight = OrderCard::kLineHeight;
    static constexpr float kListWindow = OrderCard::kListWindow;

    // The card of order `id` of `book` (not owned; it outlives the card's
    // use of it), released from `record`, for `host` (may be null; not
    // owned) in `scene`.
    CZacaz(OrderBook* book, int id, const OrderRecord& record, IOrderHost* host, GF::THolder<GF::IScene> scene);
    ~CZacaz() override;

    // The order's rules, as this card shows them (empty rules for an order
    // the book does not know).
    const COrderRules& Rules() const;
    // The book's model of this card; null once detached (or for an order
    // the book does not know).
    const OrderCard* Model() const { return m_book ? m_book->FindCard(m_id) : nullptr; }
    // The cards' looks the book's models wait on and read, from the
    // animations of the resource registry: the card's "_idle", "_scrollup"
    // and "_scrolldown" ("interfaces.zakaz") and the drawn parts of the
    // patience bars ("interfaces.progres", "_silver", "_gold"); a part or an
    // animation that is not there as CardLooks says.
    static CardLooks ReadLooks();
    // The order's id in its book.
    int GetId() const { return m_id; }
    // The book the order is in; null once the card is detached.
    OrderBook* GetBook() const { return m_book; }
    GF::TAnimationPtr GetCard() const { return m_card; }
    // The patience bar on the card (empty for a kind without one).
    GF::TAnimationPtr GetBar() const { return m_bar; }
    // The customer figure (1 .. kCustomerCount).
    int GetCustomer() const { return m_customer; }
    // The portrait's resource name ("interfaces.pers_<n>" or, for an
    // impatient customer, "interfaces.pers_negative_<n>").
    const std::string& GetPortraitName() const { return m_portraitName; }

    // --- Patience ---

    // The card's part of its order's frame (the book's AdvanceOrders, after
    // the order's patience ran `dt` at the speed factor): shows the bar's
    // `events` on the bar and the customer's face; drives the delivery
    // button (whose click may serve the order).
    void ShowFrame(float dt, const OrderEvents& events);
    // The book moved the list (after ShowFrame): its lines are placed where
    // the model's stand, each shown or hidden as it says (one coming into
    // view plays its "_show").
    void ShowScrolled();
    // A frame of this order alone: its patience runs `dt` (in the book, or
    // in the rules a detached card keeps), ShowFrame, then the list moves in
    // the book (ShowScrolled). (The panel runs the orders' frame in the
    // book, card by card, instead.)
    void Update(float dt);

    // --- Serving ---

    // The rules' payment at level number `levelNumber` (its field's).
    OrderPayment ComputePayment(int levelNumber) const { return Rules().ComputePayment(levelNumber); }
    // Puts the served dish into the list's "_recept_place".
    void ShowReceptPlace(const GF::TAnimationPtr& dish);
    // Shows the amounts of a served order's `payment` on the card and its
    // coins flying to the field's money counter (FlyPayment with each one's
    // amount, wait, flight time and drawn numbers, as the payment gives
    // them): a coin of the base from the payment display, a patience bar's
    // part, hidden on the bar, for the tip. A coin whose picture cannot be
    // made is paid at once (PayNow).
    void ShowPayment(const ServedPayment& payment);
    bool IsPaid() const { return m_paid; }
    // The serving claims one more step than the recipe has.
    void AddClaimedStep();

    // --- Card ---

    // Opens the card (nothing when open) in the book (OpenCard) and shows
    // it: scrolls it up, shows the list (its pictures made from the model's
    // on the first opening) and drops a finished step icon.
    void Open();
    // Closes the card (nothing when closed) in the book and shows it:
    // scrolls it down and hides its list, unless `keepList` (a served card
    // flying off keeps showing its dish and payment).
    void Close(bool keepList = false);
    // Shows the card opened or closed, as Open and Close do, once the book
    // has opened or closed its order itself (a card picked or sent off, the
    // next one opened in its place).
    void ShowOpened();
    void ShowClosed(bool keepList);
    // Takes every object of the order off the scene; the order stays
    // inert (its update does nothing more to the delivery button) and keeps
    // a copy of its rules from now on.
    void Detach();
    bool IsDetached() const { return m_detached; }

    // --- Steps (the field's click handling and actions) ---

    // The field gave step `index` to the cook.
    void SetStepClaimed(int index);
    // Step `index` was delivered by the cook: the rules count it and the
    // list shows it; nothing for an index outside the recipe.
    void SetStepDone(int index);
    // Shows step `index` done, as the book's `events` say (the kitchen
    // marked it done there when its device finished).
    void ShowStepsDone(int index, const OrderEvents& events);
    // The order busy (a step under way) or not, in the book or the rules a
    // detached card keeps; false when it already was.
    bool SetBusy(bool busy);
    // SetBusy, and ShowBusy when it changed.
    void ShowStepIcon(bool show, int step);
    // The busy step's icon (of `step`) shown, or taken off. Step
    // kServingStep shows no icon.
    void ShowBusy(bool show, int step);
    // Fills the step icon while a device works.
    void AdvanceStepIcon(float dt);

    // --- The open card's list ---

    bool IsListBuilt() const { return !m_allLines.empty(); }
    const std::vector<GF::TAnimationPtr>& GetAllLines() const { return m_allLines; }
    const std::vector<GF::TAnimationPtr>& GetTabs() const { return m_tabs; }
    int GetTabsStruck() const { return m_tabsStruck; }
    const GF::THolder<CDeliveryButton>& GetDeliveryButton() const { return m_deliveryButton; }
    GF::TAnimationPtr GetList() const { return m_list; }
    GF::TAnimationPtr GetPaymentDisplay() const { return m_paymentDisplay; }
    GF::TAnimationPtr GetStepIcon() const { return m_stepIcon; }
    // The portrait's frame of a silver, gold or special order.
    GF::TAnimationPtr GetFrame() const { return m_frame; }

    // The icon name of a recipe step's object: "icon_" and the object name
    // from its ninth character on; a name of 24 or more characters that
    // ends in a numbered variant ("_6") drops it, so the variants of a
    // device share their icon.
    static std::string StepIconName(const std::string& objectName);
    // The card part that shows a dish name: "_recept_1" for one line,
    // "_recept_2" for two, "_recept_3" for three (breaks written as a
    // backslash and n, counted neither at the start nor in the last two
    // characters); with `small`, the parts of the same font drawn smaller
    // ("_recept_small_1" ...), for names whose words are too long for the card.
    static const char* DishNamePart(const std::u16string& name, bool small = false);

private:
    // The card's own part of Detach; `keepRules` copies the order's rules
    // first (not from the destructor: the book may be gone by then).
    void DetachView(bool keepRules);
    // Shows what an order command answered.
    void ShowEvents(const OrderEvents& events);
    void ShowStepDone(int index, const OrderStepDone& done);
    void OnDeliveryClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int button);
    // The busy step's disc fades out and its picture goes.
    void HideStepIcon();
    // Takes the last hidden disc out of its place once it has faded out.
    void DropFadedStepIcon();
    // The small icon beside the line of the next step to work on.
    void StartStepIcon(int step);
    void BuildBar();
    // Shows the patience bar's change of one frame.
    void ShowPatience(const PatienceChange& change);
    // Puts the customer's portrait (calm or not, as the rules say) on the
    // card.
    void ShowCustomer();
    void SetDishName();
    // The dish name with its lines broken again, at most three, when one of
    // its own lines would run past the visible part of the card (inside its
    // frame and on the screen); `small` tells whether it needs the smaller
    // parts to fit.
    std::u16string FitDishName(const std::u16string& name, bool& small) const;
    // The screen position of the list's origin (the item place's).
    GF::TPoint<float> ListOrigin() const;
    void PlaySegment(int index, const std::string& part, int repeat);
    GF::TAnimationPtr Segment(int index) const;
    std::string SegmentName(int index) const;
    // The picture of a coin of the base, and of a bar part carrying the
    // tip (hidden on the bar); empty when it cannot be made.
    GF::TAnimationPtr CoinPicture(const PaymentCoin& coin) const;
    GF::TAnimationPtr TipPicture(const PaymentCoin& coin) const;
    void FlyToCounter(const GF::TAnimationPtr& object, const PaymentCoin& coin);
    // Makes the list's pictures, a line each of the model's.
    void BuildList(const OrderCard& model);
    GF::TAnimationPtr MakeLine(const std::string& name, float x, const OrderCard::Line& line, float scrolled);
    void ColourLine(int step, uint32_t rgb);
    // Strikes the tabs the model has struck since.
    void StrikeTabs();

    // The book that holds the order, and its id there; not owned.
    OrderBook* m_book = nullptr;
    int m_id = 0;
    // The book's timings (the coins' flights), kept with the card.
    OrderTimings m_timings;
    // The rules kept once the card is detached.
    std::optional<COrderRules> m_detachedRules;
    // The field's side of the card: scene, counter, flights, clicks; not
    // owned.
    IOrderHost* m_host = nullptr;
    // The scene the card, its coins and its effects are made in.
    GF::THolder<GF::IScene> m_scene;
    bool m_paid = false;
    int m_customer = 1;
    // A picture for each of the model's lines (empty where it could not be
    // made), and whether it is shown.
    std::vector<GF::TAnimationPtr> m_allLines;
    std::vector<bool> m_linesOnView;
    std::vector<GF::TAnimationPtr> m_stepLines;
    // Each step's icon in the interface module ("icon_…"), named once with
    // the list.
    std::vector<std::string> m_stepIconNames;
    // A picture for each tab, in their order; the first m_tabsStruck are
    // struck.
    std::vector<GF::TAnimationPtr> m_tabs;
    // Whether the dish name has been fitted to the card.
    bool m_nameFitted = false;
    bool m_nameSmall = false;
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
    // The last disc hidden: fading out, then faded and invisible.
    GF::TAnimationPtr m_fadedStepIcon;
    GF::TAnimationPtr m_frame;
    GF::THolder<CDeliveryButton> m_deliveryButton;
    GF::TAnimationPtr m_nextStepIcon;
    GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER> m_itemPlace;
    bool m_detached = false;
    float m_iconFillLimit = 0.0f;
    float m_iconFillSpeed = 0.0f;
    std::string m_portraitName;
};

// An order released into `book` from a level's order record, and its card,
// shown for `host` (may be null; not owned) in `scene` (empty: no card).
// Empty (with a log line) when the book finds no recipe of the record's name
// or the card cannot be made (the order leaves the book then). Patience
// times of 0 or less count as COrderRules::kShortestPatienceSeconds; the
// customer number is clamped to 1 .. kCustomerCount.
GF::THolder<CZacaz> CreateZacaz(OrderBook& book, const OrderRecord& record, IOrderHost* host,
                                const GF::THolder<GF::IScene>& scene);
// The card of order `id`, released into `book` from `record` already (by the
// level's session); empty (with a log line) when the card cannot be made,
// the order left in the book for its releaser to withdraw.
GF::THolder<CZacaz> CreateZacaz(OrderBook& book, int id, const OrderRecord& record, IOrderHost* host,
                                const GF::THolder<GF::IScene>& scene);
