#include "game/kitchen/orders/Zacaz.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/EngineLog.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/Resource.h"
#include "framework/resources/SoundObjectData.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControl.h"
#include "game/common/actions/FlyObject.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/orders/DeliveryButton.h"
#include "game/kitchen/orders/ReceptPanel.h"

namespace {

const GF::CTextKey kTipKey("tips_many");

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;
using DrawablePtr = GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>;

// Where a new card waits (off the screen's right edge) until the panel
// moves it in, and its layer.
constexpr float kCardStartX = 1000.0f;
constexpr float kCardStartY = 400.0f;
constexpr int kCardLayer = CReceptPanel::kCardLayer;
// Coins and tip segments fly above the cards.
constexpr int kCoinLayer = 3000;
constexpr float kCoinOffsetX = 15.0f;
// The delivery item is indented (the model puts it a little lower than a
// line).
constexpr float kDeliveryX = 55.0f;
// The next-step icon: its scale and its distance from the line's text.
constexpr float kNextIconScale = 0.6f;
constexpr float kNextIconGap = 15.0f;
constexpr float kNextIconMinX = 100.0f;
constexpr float kNextIconY = -3.0f;
// The largest side of a step icon: the busy step's over its disc, the
// next step's in its line. A device's picture is several times an
// ingredient's, and is scaled down to fit.
constexpr float kBusyIconSize = 32.0f;
constexpr float kNextIconSize = 22.0f;
// The serving code sets busy with this step, which has no icon.
// Object names longer than this may end in a numbered variant.
constexpr size_t kVariantNameLength = 24;
constexpr size_t kIconNameStart = 8;
// The dish name runs to the card's right edge, on three lines at most (the
// card's name parts).
constexpr size_t kMaxNameLines = 3;
// The card head's picture is this wide; its frame's inside ends this far
// left of the picture's right edge (a little room kept before it).
constexpr float kCardHeadWidth = 150.0f;
constexpr float kNameFrameInset = 8.0f;
// The last column of the screen a dish name may use (800 px wide).
constexpr int kNameScreenRight = 796;
constexpr const char* kDishNameParts[] = {"_recept_1", "_recept_2", "_recept_3", "_recept_small_1",
                                          "_recept_small_2", "_recept_small_3"};

// Gives `icon` the scale `scale`, smaller when its larger side would pass
// `size` pixels.
void FitIcon(const GF::TAnimationPtr& icon, float scale, float size)
{
    icon->SetScale(scale, scale);
    icon->Update(0.0f);
    const GF::TRect<int> box = icon->GetBoundingRect();
    const float side = static_cast<float>(std::max(box.Width(), box.Height()));
    if (side > size)
        icon->SetScale(scale * size / side, scale * size / side);
}

// The module of the step icons and their disc.
const std::string& IconModule()
{
    static const std::string module = "interfaces";
    return module;
}

GF::TPoint<float> Position(const GF::TAnimationPtr& animation)
{
    const CPropertiesTransform& at = animation->GetTransform();
    return {at.x, at.y};
}

ContainerPtr Place(const GF::TAnimationPtr& parent, const std::string& name)
{
    return parent ? ContainerPtr(parent->FindChildByName(name).Get()) : ContainerPtr();
}

void SetPartTextColour(const GF::TAnimationPtr& line, uint32_t rgb)
{
    if (!line)
        return;
    if (GF::TSmartIPtr<GF::ITextSprite, GF::IID_TEXT_SPRITE> text{line->FindChildByName("_text").Get()})
        text->SetColor(0xFF000000u | rgb);
}

}  // namespace

// --- Making an order ---

GF::THolder<CZacaz> CreateZacaz(OrderBook& book, const OrderRecord& record, IOrderHost* host,
                                const GF::THolder<GF::IScene>& scene)
{
    const int id = book.Place(record);
    if (id == 0) {
        GF::EngineLog("The order's recipe \"%s\" is not in the registry; the order is skipped", record.recipe.c_str());
        return {};
    }
    GF::THolder<CZacaz> order = CreateZacaz(book, id, record, host, scene);
    if (!order)
        book.Remove(id);
    return order;
}

GF::THolder<CZacaz> CreateZacaz(OrderBook& book, int id, const OrderRecord& record, IOrderHost* host,
                                const GF::THolder<GF::IScene>& scene)
{
    GF::THolder<CZacaz> order(new CZacaz(&book, id, record, host, scene));
    if (!order->GetCard()) {
        GF::EngineLog("The order card \"interfaces.zakaz\" cannot be made; the order for \"%s\" is skipped",
                      record.recipe.c_str());
        return {};
    }
    return order;
}

CZacaz::CZacaz(OrderBook* book, int id, const OrderRecord& record, IOrderHost* host, GF::THolder<GF::IScene> scene)
    : m_book(book), m_id(id), m_timings(book ? book->GetTimings() : OrderTimings{}), m_host(host),
      m_scene(std::move(scene)),
      m_customer(std::clamp<int32_t>(record.customer, 1, kCustomerCount))
{
    if (record.patienceA <= 0 || record.patienceB <= 0)
        GF::EngineLog("The order for \"%s\" has a patience time of 0 or less; %d s is used", record.recipe.c_str(),
                      COrderRules::kShortestPatienceSeconds);

    m_card = m_scene ? m_scene->CreateAnimationObject("interfaces.zakaz") : GF::TAnimationPtr();
    if (!m_card)
        return;
    m_card->SetLayer(kCardLayer);
    m_card->SetAngle(0.0f);
    m_card->SetPosition(kCardStartX, kCardStartY);
    m_card->SetVisible(true);
    m_card->PlayByName("_idle", 0, false);

    m_list = FieldParts::Content(m_card, "_list");
    SetDishName();
    if (m_list) {
        m_list->PlayFrom(0.0f);
        FieldParts::SetActive(m_list, false);
    }
    m_paymentDisplay = FieldParts::Content(m_list, "_many");
    m_itemPlace = Place(m_list, "_item_place");

    BuildBar();
    ShowCustomer();
    m_card->Update(0.0f);
}

CZacaz::~CZacaz()
{
    // The card is not disposed here: a served or lost order's card may still
    // be flying off, and the flight lets go of it.
    DetachView(false);
}

const COrderRules& CZacaz::Rules() const
{
    if (m_detachedRules)
        return *m_detachedRules;
    if (const COrderRules* rules = m_book ? m_book->Find(m_id) : nullptr)
        return *rules;
    static const COrderRules none(OrderRecord{}, GF::THolder<CRecept>());
    return none;
}

CardLooks CZacaz::ReadLooks()
{
    CardLooks looks;
    const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance();
    const auto data = [&resources](const char* name) {
        return resources ? resources->GetAnimationData(name) : GF::THolder<GF::IAnimationData>();
    };
    const GF::THolder<GF::IAnimationData> card = data("interfaces.zakaz");
    looks.openMs = FieldParts::PartLength(card, "_scrollup");
    looks.closeMs = FieldParts::PartLength(card, "_scrolldown");
    // The card's "_idle" plays with its own repeat count, which may loop.
    const GF::THolder<GF::INamedPart> idle = card ? card->FindNamedPart("_idle") : GF::THolder<GF::INamedPart>();
    looks.idleMs = idle ? idle->GetEndTime() - idle->GetStartTime() : (card ? 0.0f : -1.0f);
    looks.idleLoops = idle && idle->GetRepeatCount() != 1;
    // A bar's parts are its drawn parts (not its sounds), as the bar made
    // on the card has them.
    const auto drawnParts = [&data](const char* name) {
        const GF::THolder<GF::IAnimationData> bar = data(name);
        if (!bar)
            return -1;
        int parts = 0;
        for (int i = 0; i < bar->GetObjectDataCount(); ++i) {
            const GF::THolder<GF::IObjectData> part = bar->GetObjectData(i);
            parts += part && !dynamic_cast<GF::ISoundObjectData*>(part.Get());
        }
        return parts;
    };
    looks.ordinaryBarParts = drawnParts("interfaces.progres");
    looks.silverBarParts = drawnParts("interfaces.progres_silver");
    looks.goldBarParts = drawnParts("interfaces.progres_gold");
    return looks;
}

void CZacaz::SetStepClaimed(int index)
{
    if (m_detachedRules)
        m_detachedRules->SetStepClaimed(index);
    else if (m_book)
        m_book->SetStepClaimed(m_id, index);
}

void CZacaz::AddClaimedStep()
{
    if (m_detachedRules)
        m_detachedRules->AddClaimedStep();
    else if (m_book)
        m_book->AddClaimedStep(m_id);
}

void CZacaz::ShowEvents(const OrderEvents& events)
{
    for (const OrderEvent& event : events) {
        switch (event.kind) {
        case OrderEvent::Kind::PatienceChanged:
            ShowPatience(event.patience);
            break;
        case OrderEvent::Kind::StepDone:
        case OrderEvent::Kind::Lost:
            // Shown where the command that gave them was sent.
            break;
        }
    }
}

const char* CZacaz::DishNamePart(const std::u16string& name, bool small)
{
    int breaks = 0;
    for (size_t i = 1; i + 2 < name.size(); ++i) {
        if (name[i] == u'\\' && (name[i + 1] == u'n' || name[i + 1] == u'N'))
            ++breaks;
    }
    if (breaks >= 2)
        return small ? "_recept_small_3" : "_recept_3";
    if (breaks == 1)
        return small ? "_recept_small_2" : "_recept_2";
    return small ? "_recept_small_1" : "_recept_1";
}

void CZacaz::SetDishName()
{
    // Fitted once the card has been drawn in its place (its head has a
    // rectangle); until then the name's own lines show.
    std::u16string name = Rules().GetRecept()->text1;
    if (!m_nameFitted) {
        const DrawablePtr head = m_card->FindChildByName("_head");
        const GF::TRect<int> rect = head ? head->GetBoundingRect() : GF::TRect<int>{};
        if (rect.right > rect.left) {
            name = FitDishName(name, m_nameSmall);
            m_nameFitted = true;
        }
    }
    const std::string used = DishNamePart(name, m_nameSmall);
    for (const char* part : kDishNameParts) {
        const bool shown = used == part;
        m_card->SetPartVisible(part, shown);
        if (shown)
            m_card->SetPartText(part, name);
    }
}

std::u16string CZacaz::FitDishName(const std::u16string& name, bool& small) const
{
    small = false;
    // The name's lines run from the text's left to the inside of the card's
    // frame, and no farther than the screen's edge: the column of cards
    // reaches a little past it.
    const DrawablePtr head = m_card->FindChildByName("_head");
    const DrawablePtr text = m_card->FindChildByName("_recept_1");
    const DrawablePtr smallText = m_card->FindChildByName("_recept_small_1");
    if (!head || !text)
        return name;
    // Both rectangles of the card as it stands on the screen now: the parts
    // measured are laid out where the card has moved to since its last
    // frame (only they: the card's other parts keep what the order set).
    for (const char* part : {"_head", "_recept_1", "_recept_small_1"})
        if (const GF::THolder<GF::IObjectAnimation> object = m_card->FindObjectByName(part))
            object->Update(0.0f);
    m_card->SetPartText("_recept_1", u"M");
    const GF::TRect<int> card = head->GetBoundingRect();
    if (card.right <= card.left)
        return name;
    const float scale = static_cast<float>(card.right - card.left) / kCardHeadWidth;
    const int frameRight = card.right - static_cast<int>(std::lround(kNameFrameInset * scale));
    // The screen's edge as seen from the card where it rests in the column
    // (it may still be flying in).
    const int restShift = static_cast<int>(std::lround(m_card->GetTransform().x - CReceptPanel::kCardX));
    const int room = std::min(frameRight, kNameScreenRight + restShift) - text->GetBoundingRect().left;
    // The name's own lines ("\n" between them) and its words.
    std::vector<std::u16string> ownLines;
    std::vector<std::u16string> words;
    std::u16string line;
    for (size_t i = 0; i <= name.size(); ++i) {
        const bool lineEnd = i == name.size() || (name[i] == u'\\' && i + 1 < name.size() &&
                                                  (name[i + 1] == u'n' || name[i + 1] == u'N'));
        if (!lineEnd) {
            line += name[i];
            continue;
        }
        size_t from = 0;
        while (from < line.size()) {
            const size_t space = line.find(u' ', from);
            const size_t to = space == std::u16string::npos ? line.size() : space;
            if (to > from)
                words.push_back(line.substr(from, to - from));
            from = to + 1;
        }
        ownLines.push_back(line);
        line.clear();
        ++i;
    }
    if (words.empty())
        return name;
    // Fitted in one size of the name's parts: its own lines when each fits,
    // otherwise the words filling lines as long as fit, at most three.
    auto fitIn = [&](const char* part, const DrawablePtr& drawable, std::u16string& fitted) {
        auto width = [&](const std::u16string& candidate) {
            m_card->SetPartText(part, candidate);
            const GF::TRect<int> rect = drawable->GetBoundingRect();
            return rect.right - rect.left;
        };
        if (std::all_of(ownLines.begin(), ownLines.end(),
                        [&](const std::u16string& own) { return width(own) <= room; })) {
            fitted = name;
            return true;
        }
        std::vector<std::u16string> lines{words.front()};
        for (size_t w = 1; w < words.size(); ++w) {
            const std::u16string longer = lines.back() + u" " + words[w];
            if (lines.size() < kMaxNameLines && width(longer) > room)
                lines.push_back(words[w]);
            else
                lines.back() = longer;
        }
        fitted.clear();
        bool fits = true;
        for (const std::u16string& piece : lines) {
            fits = fits && width(piece) <= room;
            fitted += (fitted.empty() ? u"" : u"\\n") + piece;
        }
        return fits;
    };
    std::u16string fitted;
    // Three lines at the full size reach below the card's head onto the
    // patience bar: such a name, like one with a word too long for the
    // card, is drawn smaller, where it takes fewer lines or less height.
    if ((fitIn("_recept_1", text, fitted) && DishNamePart(fitted, false) != std::string("_recept_3")) || !smallText)
        return fitted;
    small = true;
    fitIn("_recept_small_1", smallText, fitted);
    return fitted;
}

void CZacaz::BuildBar()
{
    const char* barName = nullptr;
    bool framed = false;
    switch (Rules().GetKind()) {
    case OrderKind::Ordinary:
        barName = "interfaces.progres";
        break;
    case OrderKind::Silver:
        barName = "interfaces.progres_silver";
        framed = true;
        break;
    case OrderKind::Gold:
    case OrderKind::Special:
        barName = "interfaces.progres_gold";
        framed = true;
        break;
    default:
        break;
    }
    if (framed) {
        if (const ContainerPtr place = Place(m_card, "_pers_place"))
            m_frame = GF::TAnimationPtr(place->CreateSubstAnimation("interfaces.ramka_1"));
    }
    if (!barName)
        return;
    if (const ContainerPtr status = Place(m_card, "_status"))
        m_bar = GF::TAnimationPtr(status->CreateSubstAnimation(barName));
    if (!m_bar)
        return;
    // The book counts the order's patience on the bar's parts (the card
    // looks it read as the level loaded).
    const int segments = m_bar->ChildCount();
    for (int i = 0; i < segments; ++i) {
        PlaySegment(i, "_idle", 0);
        if (const DrawablePtr part = m_bar->ChildByIndex(i))
            part->SetVisible(true);
    }
}

GF::TAnimationPtr CZacaz::Segment(int index) const
{
    if (!m_bar)
        return {};
    const ContainerPtr part(m_bar->ChildByIndex(index).Get());
    return part ? GF::TAnimationPtr(part->GetSubstAnimation(0)) : GF::TAnimationPtr();
}

std::string CZacaz::SegmentName(int index) const
{
    if (!m_bar)
        return {};
    const GF::TSmartIPtr<GF::IObjectAnimation, GF::IID_OBJECT_ANIMATION> part(m_bar->ChildByIndex(index).Get());
    return part ? part->GetName() : std::string();
}

void CZacaz::PlaySegment(int index, const std::string& part, int repeat)
{
    if (const GF::TAnimationPtr segment = Segment(index))
        segment->PlayByName(part, repeat, false);
}

void CZacaz::ShowCustomer()
{
    const bool calm = Rules().IsCalm();
    const ContainerPtr place = Place(m_card, "_pers_place");
    if (m_customerFigure) {
        if (place && m_customerFigure->GetName())
            place->RemoveSubstAnimation(m_customerFigure->GetName());
        m_customerFigure->Dispose();
        m_customerFigure.Reset();
    }
    // Written in place: the name's room stays for the next face.
    m_portraitName.assign("interfaces.pers_");
    if (!calm)
        m_portraitName.append("negative_");
    m_portraitName.append(std::to_string(m_customer));
    m_card->SetPartVisible("_fon", !calm);
    if (!calm) {
        if (const GF::TAnimationPtr fon = FieldParts::Content(m_card, "_fon"))
            fon->PlayByName("_show", 0, false);
    }
    if (place)
        m_customerFigure = GF::TAnimationPtr(place->CreateSubstAnimation(m_portraitName));
    if (!m_customerFigure)
        GF::EngineLog("The customer figure \"%s\" is missing", m_portraitName.c_str());
}

// --- Patience ---

void CZacaz::Update(float dt)
{
    if (m_detachedRules) {
        OrderEvents events;
        const PatienceChange change = m_detachedRules->Update(std::isfinite(dt) && dt > 0.0f ? dt : 0.0f);
        if (change.changed) {
            OrderEvent event;
            event.order = m_id;
            event.patience = change;
            events.push_back(event);
        }
        ShowFrame(dt, events);
    } else {
        ShowFrame(dt, m_book ? m_book->AdvancePatience(m_id, dt) : OrderEvents{});
        if (m_book && m_book->ScrollList(m_id, dt))
            ShowScrolled();
    }
}

void CZacaz::ShowFrame(float dt, const OrderEvents& events)
{
    if (!m_nameFitted && m_card && Rules().GetRecept())
        SetDishName();
    ShowEvents(events);
    const COrderRules& rules = Rules();
    // A card that has left the panel takes no more clicks on its button.
    if (!rules.IsBusy() && rules.GetStepsDone() >= rules.GetStepCount() && m_deliveryButton && !m_detached)
        m_deliveryButton->Update(dt);
}

void CZacaz::ShowPatience(const PatienceChange& change)
{
    if (!change.changed)
        return;
    // Every part lost this frame hides (a long frame may take more than
    // one).
    for (int part = change.after; part < change.before; ++part)
        PlaySegment(part, "_hide", 0);
    // The customer's face turns once, as the bar first falls to the third
    // part or below; the last three parts blink ever longer.
    if (change.turned)
        ShowCustomer();
    switch (change.after) {
    case COrderRules::kImpatientSegments:
        PlaySegment(change.after - 1, "_blink", 2);
        break;
    case 2:
        PlaySegment(change.after - 1, "_blink", 4);
        break;
    case 1:
        PlaySegment(change.after - 1, "_blink", -1);
        break;
    default:
        break;
    }
}

// --- Serving ---

void CZacaz::ShowReceptPlace(const GF::TAnimationPtr& dish)
{
    const ContainerPtr place = Place(m_list, "_recept_place");
    if (!dish || !place)
        return;
    if (m_dish)
        m_dish->Dispose();
    m_dish = dish;
    m_dish->SetContainer(place, false);
    // At the place itself: a position is given on the screen, so the
    // place's own (not the screen's corner) puts the dish at its origin.
    const CPropertiesTransform& at = place->GetTransform();
    m_dish->SetPosition(at.x, at.y);
    m_dish->SetVisible(true);
}

void CZacaz::ShowPayment(const ServedPayment& payment)
{
    m_paid = true;
    if (!m_paymentDisplay) {
        GF::EngineLog("The order card has no payment display; %d and %d are paid without it", payment.base,
                      payment.tip);
    } else {
        std::u16string money = u"$" + GF::IntToUtf16(payment.base);
        m_paymentDisplay->SetPartText("_many", money);
        std::u16string tips = u" ";
        if (payment.tip != 0)
            tips = std::u16string(::GetText(kTipKey.Key())) + u" " + GF::IntToUtf16(payment.tip);
        m_paymentDisplay->SetPartText("_tips", tips);
        FieldParts::SetActive(m_paymentDisplay, true);
        m_paymentDisplay->PlayByName("_show", 0, false);
        m_paymentDisplay->Update(10.0f);
    }
    for (const PaymentCoin& coin : payment.coins) {
        const GF::TAnimationPtr picture = coin.tip ? TipPicture(coin) : CoinPicture(coin);
        if (!picture) {
            // Without a picture to fly the money still arrives.
            if (m_host)
                m_host->PayNow(coin.amount);
            continue;
        }
        FlyToCounter(picture, coin);
    }
}

GF::TAnimationPtr CZacaz::CoinPicture(const PaymentCoin& coin) const
{
    GF::TAnimationPtr picture = m_scene ? m_scene->CreateAnimationObject("interfaces.gold_many") : GF::TAnimationPtr();
    if (!picture)
        return {};
    const GF::TPoint<float> start =
        m_paymentDisplay ? Position(m_paymentDisplay) : (m_card ? Position(m_card) : GF::TPoint<float>{});
    picture->SetPosition(start.x - kCoinOffsetX, start.y);
    picture->SetLayer(kCoinLayer);
    picture->PlayByName("all", 10, false);
    picture->Update(coin.offsetMs);
    return picture;
}

GF::TAnimationPtr CZacaz::TipPicture(const PaymentCoin& coin) const
{
    if (!m_bar || coin.segment < 0)
        return {};
    const ContainerPtr part(m_bar->ChildByIndex(coin.segment).Get());
    const DrawablePtr drawable(m_bar->ChildByIndex(coin.segment).Get());
    if (drawable)
        drawable->SetVisible(false);
    const std::string name = "interfaces." + SegmentName(coin.segment);
    GF::TAnimationPtr copy = m_scene ? m_scene->CreateAnimationObject(name) : GF::TAnimationPtr();
    if (!copy || !part)
        return {};
    const CPropertiesTransform& at = part->GetTransform();
    copy->SetPosition(at.x, at.y);
    copy->SetLayer(drawable ? drawable->GetLayer() : kCoinLayer);
    copy->PlayByName("_idle", 0, false);
    copy->Update(0.0f);
    return copy;
}

void CZacaz::FlyToCounter(const GF::TAnimationPtr& object, const PaymentCoin& coin)
{
    GF::TPoint<float> target{0.0f, 0.0f};
    if (!m_host || !m_host->MoneyCounterPosition(target))
        GF::EngineLog("The money counter \"_dollar\" is missing; the payment flies to the corner");
    GF::THolder<CFlyObject> flight = CreateFlyObject();
    flight->SetDuration(coin.flightMs);
    flight->SetDelay(coin.delayMs);
    flight->SetFreeFall(Position(object), target, {0.0f, coin.gravity});
    if (coin.tip) {
        flight->SetAngleLine(0.0f, coin.turn);
        flight->SetScaleLine(1.0f, 0.5f);
    }
    flight->AttachAnimation(object);
    if (m_host)
        m_host->FlyPayment(flight, coin.amount);
}

// --- Card ---

void CZacaz::Open()
{
    if (Rules().IsOpen())
        return;
    if (m_detachedRules)
        m_detachedRules->SetOpen(true);
    else if (m_book)
        m_book->OpenCard(m_id);
    ShowOpened();
}

void CZacaz::ShowOpened()
{
    if (m_card)
        m_card->PlayByName("_scrollup", 0, false);
    FieldParts::SetActive(m_list, true);
    if (m_paymentDisplay && !m_paid)
        FieldParts::SetActive(m_paymentDisplay, false);
    const OrderCard* model = Model();
    if (!IsListBuilt()) {
        if (model)
            BuildList(*model);
    } else {
        for (size_t i = 0; i < m_allLines.size(); ++i) {
            m_linesOnView[i] = model && model->IsLineShown(static_cast<int>(i));
            FieldParts::SetActive(m_allLines[i], m_linesOnView[i]);
        }
    }
    if (m_stepIcon && !Rules().IsBusy())
        HideStepIcon();
}

void CZacaz::Close(bool keepList)
{
    if (!Rules().IsOpen())
        return;
    if (m_detachedRules)
        m_detachedRules->SetOpen(false);
    else if (m_book)
        m_book->CloseCard(m_id);
    ShowClosed(keepList);
}

void CZacaz::ShowClosed(bool keepList)
{
    if (m_card)
        m_card->PlayByName("_scrolldown", 0, false);
    // A closed card shows only its head: its list (paper, step lines and
    // their icons) would otherwise stay drawn over the cards below it.
    // Opening it again shows the lines that were shown.
    if (!keepList)
        FieldParts::SetActive(m_list, false);
}

void CZacaz::Detach()
{
    DetachView(true);
}

void CZacaz::DetachView(bool keepRules)
{
    // The order's rules stay with the card from now on, none of its lines
    // on view: the book may hold another level's orders by the time an
    // action that still holds the card reads it.
    if (keepRules && !m_detachedRules) {
        m_detachedRules = Rules();
        m_detachedRules->SetShownStepLines({});
    }
    m_book = nullptr;
    m_detached = true;
    for (GF::TAnimationPtr* object : {&m_nextStepIcon, &m_customerFigure, &m_dish, &m_stepPicture, &m_stepIcon}) {
        if (*object)
            (*object)->Dispose();
        object->Reset();
    }
    m_fadedStepIcon.Reset();
    for (const GF::TAnimationPtr& line : m_allLines)
        if (line)
            line->Dispose();
    m_allLines.clear();
    m_linesOnView.clear();
    m_stepLines.clear();
    m_stepIconNames.clear();
    m_tabs.clear();
}

// --- Steps ---

void CZacaz::ColourLine(int step, uint32_t rgb)
{
    if (step >= 0 && static_cast<size_t>(step) < m_stepLines.size())
        SetPartTextColour(m_stepLines[static_cast<size_t>(step)], rgb);
}

void CZacaz::SetStepDone(int index)
{
    if (m_detachedRules) {
        const OrderStepDone done = m_detachedRules->SetStepDone(index);
        if (done.counted)
            ShowStepDone(index, done);
        return;
    }
    if (!m_book)
        return;
    ShowStepsDone(index, m_book->SetStepDone(m_id, index));
}

void CZacaz::ShowStepsDone(int index, const OrderEvents& events)
{
    for (const OrderEvent& event : events)
        if (event.kind == OrderEvent::Kind::StepDone)
            ShowStepDone(index, event.step);
}

void CZacaz::ShowStepDone(int index, const OrderStepDone& done)
{
    // The model has struck the finished group's tab (and the last one with
    // every step done) and asked its list to move.
    StrikeTabs();
    for (int j = done.availableFrom; j < done.availableTo; ++j)
        ColourLine(j, kLineIngredient);
    if (done.nextStep >= 0) {
        StartStepIcon(done.nextStep);
        ColourLine(done.nextStep, done.nextIsDevice ? kLineDevice : kLineIngredient);
    }
    if (done.allDone && m_deliveryButton) {
        m_deliveryButton->SetEnabled(true);
        if (!m_allLines.empty() && m_allLines.back())
            m_allLines.back()->PlayByName("_show_button", 0, false);
        // A closed card whose dish is ready blinks, as its model does.
        const OrderCard* model = Model();
        if (model && model->GetLook() == OrderCard::Look::Ready && m_card)
            m_card->PlayByName("_blink_2", -1, false);
    }
    if (static_cast<size_t>(index) < m_stepLines.size() && m_stepLines[static_cast<size_t>(index)])
        m_stepLines[static_cast<size_t>(index)]->PlayByName("_stroke", 0, false);
}

std::string CZacaz::StepIconName(const std::string& objectName)
{
    std::string rest = objectName.size() > kIconNameStart ? objectName.substr(kIconNameStart) : std::string();
    // Numbered variants of a device ("electric_stove_6") share one icon.
    const size_t n = objectName.size();
    if (n >= kVariantNameLength && objectName[n - 2] == '_' && objectName[n - 1] >= '0' && objectName[n - 1] <= '9')
        rest.resize(rest.size() - 2);
    return "icon_" + rest;
}

bool CZacaz::SetBusy(bool busy)
{
    return m_detachedRules ? m_detachedRules->SetBusy(busy) : m_book && m_book->SetBusy(m_id, busy);
}

void CZacaz::ShowStepIcon(bool show, int step)
{
    if (SetBusy(show))
        ShowBusy(show, step);
}

void CZacaz::ShowBusy(bool show, int step)
{
    if (show) {
        if (step < 0 || step == kServingStep || static_cast<size_t>(step) >= m_stepLines.size())
            return;
        const ContainerPtr place = Place(m_card, "_icon_fon");
        if (m_stepIcon) {
            // A disposed disc draws nothing and adds nothing to the card's
            // rectangle: it leaves its place rather than stay in it for the
            // rest of the order.
            m_stepIcon->Dispose();
            if (place)
                place->RemoveSubstAnimationObject(m_stepIcon.ToHolder());
        }
        m_stepIcon =
            place ? GF::TAnimationPtr(place->CreateSubstAnimation(IconModule(), "icon_fon")) : GF::TAnimationPtr();
        if (!m_stepIcon) {
            GF::EngineLog("The step icon \"interfaces.icon_fon\" cannot be made");
            return;
        }
        const std::string& iconName = m_stepIconNames[static_cast<size_t>(step)];
        const ContainerPtr iconPlace = Place(m_stepIcon, "_icon_place");
        const GF::TAnimationPtr icon = iconPlace
                                           ? GF::TAnimationPtr(iconPlace->CreateSubstAnimation(IconModule(), iconName))
                                           : GF::TAnimationPtr();
        m_stepPicture = icon;
        if (icon) {
            icon->PlayByName("all", 0, false);
            FitIcon(icon, 1.0f, kBusyIconSize);
        } else
            GF::EngineLog("The step icon \"%s.%s\" is missing", IconModule().c_str(), iconName.c_str());
        m_stepIcon->PlayByName("_show", 1, false);
        // The icon fills over the device's work: it is held at the start of
        // "_show" and advanced by AdvanceStepIcon.
        m_iconFillLimit = m_stepIcon->GetEndTime();
        const int32_t work = Rules().GetIngredient(step).workTime;
        m_iconFillSpeed = work > 0 ? m_iconFillLimit / static_cast<float>(work) : m_iconFillLimit;
        m_stepIcon->ShowFrame(m_stepIcon->GetStartTime());
        return;
    }
    if (!m_stepIcon)
        return;
    if (Rules().IsOpen()) {
        HideStepIcon();
    } else {
        m_stepIcon->PlayByName("_blink", 1, false);
    }
}

void CZacaz::HideStepIcon()
{
    // The disc fades out; the step's picture, which its fade does not
    // reach, goes at once.
    m_stepIcon->PlayByName("_hide", 1, true);
    DropFadedStepIcon();
    m_fadedStepIcon = std::move(m_stepIcon);
    if (m_stepPicture)
        m_stepPicture->Dispose();
    m_stepPicture.Reset();
}

void CZacaz::DropFadedStepIcon()
{
    // A disc that has faded out to its end draws nothing; left in its place
    // it would be kept, updated and drawn there for the rest of the order,
    // one more for every device step. The disc fading now takes its place
    // and its rectangle (the same: every disc ends at the same size in the
    // same place), so the card's rectangle, which its clicks hit, stays as
    // it was. One still fading stays, as it did before.
    if (m_fadedStepIcon && m_fadedStepIcon->IsDone()) {
        if (const ContainerPtr place = Place(m_card, "_icon_fon"))
            place->RemoveSubstAnimationObject(m_fadedStepIcon.ToHolder());
    }
    m_fadedStepIcon.Reset();
}

void CZacaz::AdvanceStepIcon(float dt)
{
    if (!m_stepIcon)
        return;
    const float time = std::min(m_stepIcon->GetCurrentTime() + dt * m_iconFillSpeed, m_iconFillLimit);
    m_stepIcon->ShowFrame(time);
}

void CZacaz::StartStepIcon(int step)
{
    if (m_nextStepIcon) {
        m_nextStepIcon->Dispose();
        m_nextStepIcon.Reset();
    }
    if (step < 0 || static_cast<size_t>(step) >= m_stepLines.size())
        return;
    const GF::TAnimationPtr& line = m_stepLines[static_cast<size_t>(step)];
    const ContainerPtr place = Place(line, "_next_place");
    if (!place)
        return;
    const std::string& name = m_stepIconNames[static_cast<size_t>(step)];
    m_nextStepIcon = GF::TAnimationPtr(place->CreateSubstAnimation(IconModule(), name));
    if (!m_nextStepIcon) {
        GF::EngineLog("The step icon \"%s.%s\" is missing", IconModule().c_str(), name.c_str());
        return;
    }
    float textWidth = 0.0f;
    if (const DrawablePtr text = line->FindChildByName("_text"))
        textWidth = static_cast<float>(text->GetBoundingRect().Width());
    m_nextStepIcon->SetPosition(std::max(textWidth + kNextIconGap, kNextIconMinX), kNextIconY);
    m_nextStepIcon->PlayByName("all", 1, false);
    FitIcon(m_nextStepIcon, kNextIconScale, kNextIconSize);
}

// --- The open card's list ---

GF::TAnimationPtr CZacaz::MakeLine(const std::string& name, float x, const OrderCard::Line& line, float scrolled)
{
    GF::TAnimationPtr made =
        m_itemPlace ? GF::TAnimationPtr(m_itemPlace->CreateSubstAnimation(name)) : GF::TAnimationPtr();
    // A line that cannot be made keeps its place, empty, so that each
    // picture stays beside its line of the model.
    m_allLines.push_back(made);
    m_linesOnView.push_back(line.shown);
    if (!made) {
        GF::EngineLog("The list line \"%s\" cannot be made", name.c_str());
        return {};
    }
    const GF::TPoint<float> origin = ListOrigin();
    made->SetPosition(origin.x + x, origin.y + line.y - scrolled);
    made->PlayByName("_idle", 0, false);
    FieldParts::SetActive(made, line.shown);
    made->Update(0.0f);
    return made;
}

void CZacaz::OnDeliveryClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    if (m_host)
        m_host->DeliveryClicked();
}

void CZacaz::BuildList(const OrderCard& model)
{
    if (IsListBuilt() || !Rules().GetRecept())
        return;
    const COrderRules& rules = Rules();
    const int stepCount = rules.GetStepCount();
    m_stepLines.assign(static_cast<size_t>(stepCount), GF::TAnimationPtr());
    m_stepIconNames.resize(static_cast<size_t>(stepCount));
    for (int i = 0; i < stepCount; ++i)
        m_stepIconNames[static_cast<size_t>(i)] = StepIconName(rules.GetIngredient(i).objectName);
    const float scrolled = model.GetScrolled();
    GF::TAnimationPtr delivery;
    for (const OrderCard::Line& line : model.GetLines()) {
        switch (line.kind) {
        case OrderCard::Line::Kind::Tab: {
            const GF::TAnimationPtr tab = MakeLine("interfaces.zakladka", 0.0f, line, scrolled);
            if (tab)
                tab->SetPartText("_text", GF::IntToUtf16(line.index));
            m_tabs.push_back(tab);
            break;
        }
        case OrderCard::Line::Kind::Step: {
            const GF::TAnimationPtr made = MakeLine("interfaces.item", 0.0f, line, scrolled);
            if (made && line.index >= 0 && line.index < stepCount) {
                made->SetPartText("_text", rules.GetIngredient(line.index).displayName);
                m_stepLines[static_cast<size_t>(line.index)] = made;
            }
            break;
        }
        case OrderCard::Line::Kind::Delivery:
            delivery = MakeLine("interfaces.item_delivery", kDeliveryX, line, scrolled);
            break;
        }
    }
    for (int i = 0; i < stepCount; ++i)
        ColourLine(i, i < rules.GetCurrentStep() ? kLineIngredient : kLineGrey);
    if (!delivery)
        return;
    m_deliveryButton = CreateDeliveryButton(delivery);
    m_deliveryButton->SetEnabled(false);
    if (m_host)
        m_deliveryButton->GetClickDelegates().Add(GF::CreateDelegate(this, &CZacaz::OnDeliveryClick));
}

void CZacaz::StrikeTabs()
{
    const OrderCard* model = Model();
    if (!model)
        return;
    while (m_tabsStruck < model->GetTabsStruck() && static_cast<size_t>(m_tabsStruck) < m_tabs.size()) {
        if (const GF::TAnimationPtr& tab = m_tabs[static_cast<size_t>(m_tabsStruck)])
            tab->PlayByName("_stroke", 0, false);
        ++m_tabsStruck;
    }
}

GF::TPoint<float> CZacaz::ListOrigin() const
{
    // A line's position is given on the screen; the item place's position
    // turns the list's own coordinates into it.
    if (!m_itemPlace)
        return {0.0f, 0.0f};
    const CPropertiesTransform& at = m_itemPlace->GetTransform();
    return {at.x, at.y};
}

void CZacaz::ShowScrolled()
{
    const OrderCard* model = Model();
    if (!model)
        return;
    const std::vector<OrderCard::Line>& lines = model->GetLines();
    const GF::TPoint<float> origin = ListOrigin();
    const float scrolled = model->GetScrolled();
    for (size_t i = 0; i < m_allLines.size() && i < lines.size(); ++i) {
        const GF::TAnimationPtr& line = m_allLines[i];
        if (!line)
            continue;
        const float top = lines[i].y - scrolled;
        line->SetY(origin.y + top);
        if (lines[i].shown == m_linesOnView[i])
            continue;
        m_linesOnView[i] = lines[i].shown;
        FieldParts::SetActive(line, lines[i].shown);
        if (lines[i].shown)
            line->PlayByName("_show", 0, false);
    }
}
