/*
 * Runs the trophy room: a shelf of trophies that scrolls under "next" and "prev", choosing a
 * trophy by clicking its icon, buying it with the player's money, and room decorations built from
 * the trophies the player owns. OnInit builds the room from the scene, lays out the shelf and
 * scrolls it to the first lit trophy. IdleUpdate then steps between Browsing and Scrolling and
 * also runs the money counter, awarded trophies and pending decoration animations. The player's
 * record (trophyState, totalScore, cheapestItemPrice) is the shared state: buying and awards write
 * it, and RefreshOffers reads it to light what can be bought. A first choice made while the buying
 * hint is pending locks "buy", opens the hint, and completes the purchase in OnActivate once the
 * hint has closed.
 */
#include "game/flow/screens/TrofyScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/core/Keyset.h"
#include "framework/core/TextConvert.h"
#include "framework/media/GameSound.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/Button.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/HintTable.h"
#include "game/common/effects/Particle.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/kitchen/effects/HintPopup.h"
#include "platform/DevKeys.h"

namespace {

// A trophy's name in its tooltip (the price alone without it).
const GF::CTextKey kTrophyNameKeys("trofy_name_{}", {{1, 19}}, GF::ETextNeed::Optional);

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

}  // namespace

GF::THolder<GF::IScreen> CreateTrofyScreen()
{
    return GF::THolder<GF::IScreen>(new CTrofyScreen());
}

CTrofyScreen::~CTrofyScreen()
{
    // The spray is detached and released before the decorations and items it belongs to are
    // dropped.
    ReleaseFountainSpray();
    m_highlight.Reset();
    m_roomAnimations.clear();
    m_room.clear();
}

PlayerRecord& CTrofyScreen::Player()
{
    return GetPlayers()->GetCurrentPlayer();
}

GF::TAnimationPtr CTrofyScreen::Icon(int index) const
{
    // -1 (no selection) and any other index outside the room give an empty pointer, and callers
    // skip the icon.
    if (index < 0 || static_cast<size_t>(index) >= m_room.size())
        return {};
    return m_room[static_cast<size_t>(index)].icon;
}

void CTrofyScreen::OnInit()
{
    PlayMusic(kMusic);
    GF::GetGameManager()->SaveSettings();
    CMenuScreenAbstract::OnInit();
    m_keyListener = GF::CreateDelegate(this, &CTrofyScreen::OnKeysetEvent);
    GF::GetKeyset()->DownListeners.Add(m_keyListener);
    // The sparkles go on with the room's scene, also while a notice or the
    // hint over the room is the screen on top.
    if (m_scene)
        m_sceneFrame = m_scene->GetFrameListeners().Connect(GF::CreateDelegate(this, &CTrofyScreen::OnSceneFrame));
    const unsigned flags = BindClosing;
    AddBinding(GF::CKeyset::KEY_ESCAPE, "escape", false, flags);

    // Creates a named button with its sounds and click handler; a missing button gives an empty
    // holder, so each later use checks it.
    auto button = [this](const char* name, void (CTrofyScreen::*handler)(GF::THolder<GF::Eng::CBaseControl>,
                                                                          const GF::TPoint<int>&, int)) {
        GF::THolder<GF::Eng::CBaseControl> control = CreateButton(name);
        if (control) {
            AttachButtonSounds(*this, name);
            control->GetClickDelegates().Add(GF::CreateDelegate(this, handler));
        }
        return control;
    };
    m_next = button("next", &CTrofyScreen::OnNext);
    m_prev = button("prev", &CTrofyScreen::OnPrev);
    // The shelf opens at its left end, so "prev" starts off; "buy" waits until a buyable trophy is
    // selected.
    if (m_prev)
        m_prev->SetEnabled(false);
    m_buy = button("buy", &CTrofyScreen::OnBuy);
    if (m_buy)
        m_buy->SetEnabled(false);
    AddControlBinding("book", "cooking_book", false, flags);
    AttachButtonSounds(*this, "book");
    // The exit button sends the same "escape" action as the Escape key.
    AddControlBinding("exit", "escape", false, flags);
    if (const GF::THolder<GF::Eng::CBaseControl> exit = FindControl("exit"))
        exit->GetOverDelegates().Add(GF::CreateDelegate(&PlayMouseOverSound));

    const PlayerRecord& record = Player();
    // After a level advance, trophies marked 2 (awarded, not yet shown) may be waiting; IdleUpdate
    // shows one per frame until none is left.
    m_awardsPending = record.levelAdvanced;
    // The counter starts at the real sum, so nothing counts until the money changes.
    m_shownMoney = static_cast<float>(record.totalScore);
    ShowMoney();

    // Slot 0 is marked owned on every visit, and RebuildDecorations also sells it whatever its
    // state.
    Player().trophyState[0] = 1;
    // Without a root object the room is built with no scene.
    m_room = TrofyRoom::BuildRoom(m_rootObject ? m_scene.Get() : nullptr);
    for (TrofyRoomItem& item : m_room) {
        if (item.icon)
            item.icon->PlayByName("_light", 0, false);
    }
    RebuildDecorations();
    RefreshOffers();
    if (m_rootObject)
        m_rootObject->SetPartText("_tooltips", u"  ");

    // The stored scroll position is written back at tear-down; the shelf
    // always opens at the first trophy the player can buy now.
    (void)GF::GetGameProperties()->GetInt("trofy_scroll");
    // Example: if the first lit shelf trophy is 4, the position becomes 3 and the target 0+3=3, so
    // the scroll starts and ends in place. If the target is clamped to kMaxTarget, the shelf
    // slides back to it instead.
    PlaceShelf(0.0f);
    for (int i = kShelfFirst; i <= kShelfLast; ++i) {
        if (m_room[static_cast<size_t>(i)].lit) {
            m_shelfPosition = static_cast<float>(i - 1);
            PlaceShelf(m_shelfPosition);
            m_shelfTarget = 0;
            ScrollShelf(i - 1);
            break;
        }
    }
}

void CTrofyScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    if (m_hintLock) {
        // The trophy-room hint, which explains buying, has closed over the
        // first trophy the player chose: that trophy is bought now, and
        // "buy" waits for the next choice.
        m_hintLock = false;
        if (m_buy)
            m_buy->SetEnabled(false);
        BuySelected();
    }
}

void CTrofyScreen::OnDestroy()
{
    if (m_keyListener) {
        GF::GetKeyset()->DownListeners.Remove(m_keyListener);
        m_keyListener.Reset();
    }
    m_sceneFrame.Disconnect();
    m_sparkles.Clear();
    ReleaseFountainSpray();
    GF::Eng::CGameSound::Instance()->StopAll();
    PlaySound(kClickSound);
    // Stored one above the truncated position.
    GF::GetGameProperties()->SetInt("trofy_scroll", static_cast<int>(m_shelfPosition) + 1);
    GF::GetGameManager()->SaveSettings();
    CMenuScreenAbstract::OnDestroy();
}

void CTrofyScreen::RebuildDecorations()
{
    m_roomAnimations.clear();
    const DecorationMap decorations = OwnedRoomDecorations(Player().trophyState);
    for (const auto& [key, container] : decorations) {
        // Without a root object or a scene, no decoration is created.
        if (!m_rootObject || !m_scene)
            break;
        const ContainerPtr place(m_rootObject->FindChildByName(container).Get());
        GF::TAnimationPtr part = m_scene->CreateAnimationObject(key);
        if (!part)
            continue;
        part->PlayByName("_idle", 0, false);
        // A decoration is placed in its named container when one is found and left unplaced
        // otherwise.
        if (place)
            part->SetContainer(place, true);
        m_roomAnimations[key] = part;
    }
    for (size_t i = 0; i < m_room.size(); ++i) {
        // Owned trophies and item 0 are marked sold.
        if (Player().trophyState[i] == 1 || i == 0)
            TrofyRoom::SellItem(m_room[i]);
    }
    PlaceFountainAndClock();
}

void CTrofyScreen::PlaceShelf(float position)
{
    if (!m_rootObject)
        return;
    const ContainerPtr anchor(m_rootObject->FindChildByName("_element_place").Get());
    float x0 = 400.0f;
    float y0 = 500.0f;
    if (anchor) {
        const CPropertiesTransform& at = anchor->GetTransform();
        x0 = at.x;
        y0 = at.y;
    }
    for (int k = kShelfFirst; k <= kShelfLast; ++k) {
        const GF::TAnimationPtr icon = Icon(k);
        if (!icon)
            continue;
        // d is the icon's offset in places from the shelf's centre. With position 0, k=1 gives
        // d=-2 and k=6 gives d=3, so at most seven places (d from -3 to 3) are shown. A fractional
        // position during a scroll slides the icons between places.
        const float d = static_cast<float>(k - 1) - position - 2.0f;
        const bool shown = d >= -3.0f && d <= 3.0f;
        icon->SetVisible(shown);
        if (shown)
            icon->SetPosition(x0 + kPlaceSpacing * d, y0);
    }
}

int CTrofyScreen::TrophyAt(int x, int y)
{
    // Only the five places from m_shelfTarget+1 are hit-tested, and a hit needs both axes within
    // 35 px of the icon's centre; no hit gives -1.
    const int end = std::min(m_shelfTarget + 6, kShelfLast + 1);
    for (int k = m_shelfTarget + 1; k < end; ++k) {
        const GF::TAnimationPtr icon = Icon(k);
        if (!icon)
            continue;
        const CPropertiesTransform& at = icon->GetTransform();
        if (std::fabs(static_cast<float>(x) - at.x) < 35.0f && std::fabs(static_cast<float>(y) - at.y) < 35.0f)
            return k;
    }
    return -1;
}

void CTrofyScreen::ShowTooltip(int index)
{
    if (!m_rootObject)
        return;
    // Index 0 and indices outside the room clear the line with a single space.
    if (index < 1 || static_cast<size_t>(index) >= m_room.size()) {
        m_rootObject->SetPartText("_tooltips", u" ");
        return;
    }
    std::u16string text;
    // The name is optional; without it the tooltip shows only the price, for example " $120".
    if (const char16_t* name = ::GetText(kTrophyNameKeys(index)))
        text = name;
    text += u" $" + GF::IntToUtf16(m_room[static_cast<size_t>(index)].price);
    m_rootObject->SetPartText("_tooltips", text);
}

void CTrofyScreen::ShowMoney()
{
    if (!m_rootObject)
        return;
    // The counter is a float and is truncated for display.
    m_rootObject->SetPartText("_many", GF::IntToUtf16(static_cast<int64_t>(m_shownMoney)));
}

void CTrofyScreen::SelectTrophy(int index)
{
    // The click sounds even when the same trophy is chosen again.
    PlaySound(kClickSound);
    if (index == m_selected)
        return;
    // The previous choice, if it is still buyable, is hidden again with ShowHideItem(..., true)
    // before the new one is shown.
    if (m_selected > 0 && static_cast<size_t>(m_selected) < m_room.size() &&
        m_room[static_cast<size_t>(m_selected)].lit)
        TrofyRoom::ShowHideItem(m_room[static_cast<size_t>(m_selected)], m_rootObject.Get(), m_scene.Get(),
                                m_roomAnimations, true);
    m_selected = index;
    ShowTooltip(index);
    if (m_highlight) {
        m_highlight->PlayByName("_hide", 0, true);
        m_highlight.Reset();
    }
    // A choice of 0 or -1 clears the selection and turns "buy" off.
    if (index <= 0 || static_cast<size_t>(index) >= m_room.size()) {
        if (m_buy)
            m_buy->SetEnabled(false);
        return;
    }
    TrofyRoomItem& item = m_room[static_cast<size_t>(index)];
    if (m_scene) {
        m_highlight = m_scene->CreateAnimationObject("trofyroom.lighting");
        if (m_highlight) {
            if (item.icon) {
                const CPropertiesTransform& at = item.icon->GetTransform();
                m_highlight->SetPosition(at.x, at.y);
            }
            m_highlight->PlayByName("_show", 0, false);
        }
    }
    // A buyable trophy is previewed with RevealItem. If the buying hint is still pending, the lock
    // is set: OnBuy then does nothing, and UpdateBrowsing opens the hint.
    if (item.lit) {
        TrofyRoom::RevealItem(item, m_rootObject.Get(), m_scene.Get(), m_roomAnimations, nullptr);
        if (GetHintTable()->IsPending(kHintIndex))
            m_hintLock = true;
    }
    if (m_buy)
        m_buy->SetEnabled(item.lit);
}

void CTrofyScreen::ScrollShelf(int delta)
{
    // Scrolling clears the selection first.
    SelectTrophy(-1);
    m_shelfTarget += delta;
    // The target stays between 0 and kMaxTarget; a target whose five places would run past
    // kShelfLast snaps to kMaxTarget.
    if (m_shelfTarget < 0)
        m_shelfTarget = 0;
    else if (m_shelfTarget + 5 >= kShelfLast + 1)
        m_shelfTarget = kMaxTarget;
    if (m_prev)
        m_prev->SetEnabled(m_shelfTarget != 0);
    if (m_next)
        m_next->SetEnabled(m_shelfTarget != kMaxTarget);
    m_scrollTime = 0.0f;
    // next/prev clicks are ignored until UpdateScrolling returns to Browsing.
    m_state = State::Scrolling;
}

void CTrofyScreen::OnNext(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    if (m_state == State::Browsing)
        ScrollShelf(1);
}

void CTrofyScreen::OnPrev(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    if (m_state == State::Browsing)
        ScrollShelf(-1);
}

void CTrofyScreen::RefreshOffers()
{
    PlayerRecord& record = Player();
    // The record ends with the lowest positive price among available unsold trophies, or kNoOffer
    // if there is none.
    record.cheapestItemPrice = kNoOffer;
    for (size_t i = 0; i < m_room.size(); ++i) {
        TrofyRoomItem& item = m_room[i];
        const bool available = TrofyRoom::IsItemAvailable(m_room, static_cast<int>(i));
        if (available && !item.sold && item.price > 0)
            record.cheapestItemPrice = std::min(record.cheapestItemPrice, item.price);
        // A trophy is lit only when it is available, unsold and affordable.
        TrofyRoom::ShowItem(item, item.price <= record.totalScore && available && !item.sold);
    }
}

bool CTrofyScreen::BuySelected()
{
    // Only a shelf trophy that is buyable now: available, not owned and
    // paid for by the money the player has.
    if (m_selected < kShelfFirst || m_selected > kShelfLast)
        return false;
    TrofyRoomItem& item = m_room[static_cast<size_t>(m_selected)];
    PlayerRecord& record = Player();
    if (item.sold || item.price > record.totalScore || !TrofyRoom::IsItemAvailable(m_room, m_selected)) {
        GF::EngineLog("Trophy room: trophy %d cannot be bought now", m_selected);
        return false;
    }
    // The trophy is sold, marked owned and paid for. Resetting m_countTime makes IdleUpdate count
    // the shown money down over kCountMs.
    TrofyRoom::SellItem(item);
    m_state = State::Frozen;
    m_scrollTime = 0.0f;
    record.trophyState[static_cast<size_t>(m_selected)] = 1;
    record.totalScore -= item.price;
    m_countTime = 0.0f;
    TrofyRoom::RevealItem(item, m_rootObject.Get(), m_scene.Get(), m_roomAnimations, &m_sparkles);
    // SetupItem receives m_pending, whose entries UpdatePending watches until their animations
    // finish.
    TrofyRoom::SetupItem(item, m_pending);
    // After the price is taken, offers are lit again against the smaller sum.
    RefreshOffers();
    m_state = State::Browsing;
    // Starts the fountain and clock sounds if the purchase put their decorations into
    // m_roomAnimations.
    PlaceFountainAndClock();
    return true;
}

void CTrofyScreen::OnBuy(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    // Under the hint lock the purchase waits for the hint to close and is made in OnActivate.
    if (m_hintLock)
        return;
    // "buy" stays off until the next choice.
    if (m_buy)
        m_buy->SetEnabled(false);
    BuySelected();
}

int32_t CTrofyScreen::DevKeyMoney(int32_t money)
{
    // Examples: 0 becomes 10 and 500 becomes 5000, capped at kDevMoneyCap. A sum already above the
    // cap is left unchanged, because the max keeps the current money.
    const int64_t base = money == 0 ? 1 : money;
    const int64_t raised = std::min<int64_t>(base * 10, kDevMoneyCap);
    return static_cast<int32_t>(std::max<int64_t>(raised, money));
}

void CTrofyScreen::OnKeysetEvent(int key)
{
    if (key == kDevKey) {
        // The money key is a developer's (tests, screenshots): a player
        // pressing it raises nothing.
        if (!DevKeysEnabled())
            return;
        PlayerRecord& record = Player();
        record.totalScore = DevKeyMoney(record.totalScore);
        RefreshOffers();
        // After the raise, "buy" follows whether the current selection is now lit.
        if (m_selected > 0 && m_buy)
            m_buy->SetEnabled(m_room[static_cast<size_t>(m_selected)].lit);
    } else if (key == GF::CKeyset::KEY_LBUTTON) {
        // "buy" stays in view under the trophy-room hint: a press on it
        // closes the hint and buys what it was opened over.
        const GF::THolder<GF::IScreen> top = GF::GetGameManager()->GetTopScreen();
        // The hint screen is on top here, so this press would otherwise belong to the hint.
        if (m_hintLock && m_hintShown && m_buy && m_buy->IsMouseInside() && top &&
            top->GetTypeName() == TypeName(ScreenId::Hint)) {
            CloseHintWithBuy();
            return;
        }
        // Clicks on a notice or hint lying over the room are theirs.
        if (m_state != State::Browsing || m_hintLock ||
            GF::GetGameManager()->GetTopScreen().Get() != static_cast<GF::IScreen*>(this))
            return;
        // Mouse coordinates are tested against the shelf only when this screen is on top and
        // browsing.
        const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
        const int found = TrophyAt(mouse->GetX(), mouse->GetY());
        if (found > 0)
            SelectTrophy(found);
    }
}

void CTrofyScreen::ShowAwardedTrophies()
{
    PlayerRecord& record = Player();
    // Each call handles only the first awarded trophy.
    const auto it = std::find(record.trophyState.begin(), record.trophyState.end(), 2);
    if (it == record.trophyState.end()) {
        m_awardsPending = false;
        return;
    }
    const int index = static_cast<int>(it - record.trophyState.begin());
    // Only the special trophies have a notice ("trofyroom.trofi_1" .. "_4").
    if (index > 20)
        GF::GetGameManager()->ShowScreen(TypeName(ScreenId::NewArtefact), "trofyroom.trofi_" + std::to_string(index - 20),
                                         m_scene.Get(), nullptr);
    if (index == 23)
        PlaySound("trophy_piano");
    *it = 1;
    TrofyRoomItem& item = m_room[static_cast<size_t>(index)];
    TrofyRoom::SellItem(item);
    TrofyRoom::RevealItem(item, m_rootObject.Get(), m_scene.Get(), m_roomAnimations, &m_sparkles);
    TrofyRoom::SetupItem(item, m_pending);
    PlaceFountainAndClock();
}

void CTrofyScreen::ReleaseFountainSpray()
{
    if (!m_fountainSpray)
        return;
    // Leaving the fountain's children and the scene ends the holders that
    // keep the spray, the fountain and the scene alive for each other.
    m_fountainSpray->Detach();
    m_fountainSpray->SetScene({});
    m_fountainSpray.Reset();
}

void CTrofyScreen::PlaceFountainAndClock()
{
    // The fountain's spray is set up once per screen, guarded by m_fountainPlaced.
    if (const auto it = m_roomAnimations.find(kFountain); it != m_roomAnimations.end() && !m_fountainPlaced) {
        m_fountainPlaced = true;
        PlaySound("trophy_fountain", -1);
        const GF::TAnimationPtr& fountain = it->second;
        // Updated with zero time before its bounding rectangle is read.
        fountain->Update(0.0f);
        GF::THolder<CParticle> effect = CParticle::Create(kFountainEffect, -1.0f, false);
        const GF::TRect<int> rect = fountain->GetBoundingRect();
        const float x = static_cast<float>((rect.left + rect.right) / 2);
        const float y = static_cast<float>((rect.top + rect.bottom) / 2);
        const CPropertiesTransform& at = fountain->GetTransform();
        // The spray sits at the rectangle's centre and keeps the same offset from the fountain's
        // origin as the fountain moves. Example: rect 100..300 gives x 200; with the origin at 150
        // the offset is 50.
        effect->SetFollowOffset(x - at.x, y - at.y);
        effect->SetPosition(x, y);
        effect->SetLayer(fountain->GetLayer() + 1);
        effect->SetAnimation(fountain);
        effect->SetScene(fountain->GetScene() ? fountain->GetScene() : m_scene);
        const float basin = static_cast<float>(rect.bottom - 20);
        effect->AddBounceLine(static_cast<float>(rect.left), basin, static_cast<float>(rect.right), basin);
        m_fountainSpray = effect;
    }
    if (m_roomAnimations.count(kClock) != 0) {
        // Stopping first means each call restarts a single clock loop instead of adding another.
        GF::Eng::CGameSound::Instance()->Stop("trophy_clock");
        PlaySound("trophy_clock", -1);
    }
}

bool CTrofyScreen::OpenHint()
{
    if (!GetHintTable()->IsPending(kHintIndex))
        return false;
    GF::TAnimationPtr buy;
    if (auto* button = dynamic_cast<GF::Eng::CButtonControl*>(m_buy.Get()))
        button->GetAnimation(buy);
    // The page stands above the shelf, its pointer on the chosen trophy's
    // price: the shelf and "buy" (which glows) stay in view and in reach.
    GF::TRect<int> place{0, 0, 0, 0};
    if (const GF::TAnimationPtr icon = Icon(m_selected)) {
        const CPropertiesTransform& at = icon->GetTransform();
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y) - kHintAbovePrice;
        place = {x - 1, y - 1, x + 1, y + 1};
    }
    GetHintPopup()->SetTargets(buy, place);
    // Returns whether the hint screen was shown.
    return ShowHintScreen(*GetHintTable(), kHintIndex, m_scene);
}

void CTrofyScreen::CloseHintWithBuy()
{
    // The page's own closing: it goes, and this screen, on top again, buys
    // the trophy chosen under it (OnActivate).
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    // Holds this screen in a holder until the call ends, across the destruction of the hint.
    const GF::THolder<GF::IScreen> self(this);
    manager->DestroyScreen(TypeName(ScreenId::Hint));
    // Activating only when this screen is on top again runs OnActivate's purchase.
    if (manager->GetTopScreen().Get() == static_cast<GF::IScreen*>(this))
        Activate();
}

void CTrofyScreen::UpdateBrowsing()
{
    if (m_hintLock && !m_hintShown) {
        // The trophy-room hint, once, over this screen.
        m_hintShown = true;
        // A hint that does not come leaves "buy" to the player.
        if (!OpenHint())
            m_hintLock = false;
    }
    const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
    const int found = TrophyAt(mouse->GetX(), mouse->GetY());
    // The tooltip follows the hovered trophy and otherwise falls back to the selection; -1 or 0
    // clears it.
    ShowTooltip(found > 0 ? found : m_selected);
}

void CTrofyScreen::UpdateScrolling(float dtMs)
{
    m_scrollTime += dtMs;
    float t = m_scrollTime / kScrollMs;
    if (t > 1.0f) {
        t = 1.0f;
        m_state = State::Browsing;
    }
    // Each frame covers the share t of the distance still left, and t reaches 1 after kScrollMs,
    // so the shelf lands exactly on the target.
    m_shelfPosition = (1.0f - t) * m_shelfPosition + t * static_cast<float>(m_shelfTarget);
    PlaceShelf(m_shelfPosition);
}

void CTrofyScreen::UpdatePending()
{
    // Entries whose decoration is gone are dropped; finished ones switch to "_idle" and are
    // dropped.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const auto found = m_roomAnimations.find(it->first);
        if (found == m_roomAnimations.end()) {
            it = m_pending.erase(it);
        } else if (found->second->IsFinished()) {
            found->second->PlayByName("_idle", 0, false);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

bool CTrofyScreen::IdleUpdate(float dtMs)
{
    // When the base update returns false, none of this frame's work runs.
    if (!CMenuScreenAbstract::IdleUpdate(dtMs))
        return false;
    if (m_awardsPending)
        ShowAwardedTrophies();
    if (m_state == State::Browsing)
        UpdateBrowsing();
    else if (m_state == State::Scrolling)
        UpdateScrolling(dtMs);
    const int32_t money = Player().totalScore;
    // Uses the same easing as the scroll. m_countTime is reset only by a purchase, so once
    // kCountMs has passed, a later change such as the developer key reaches the new sum at once.
    if (static_cast<float>(money) != m_shownMoney) {
        m_countTime += dtMs;
        const float t = std::min(m_countTime / kCountMs, 1.0f);
        m_shownMoney = (1.0f - t) * m_shownMoney + t * static_cast<float>(money);
        ShowMoney();
    }
    UpdatePending();
    return true;
}

void CTrofyScreen::OnSceneFrame(float dtMs)
{
    // Runs on the scene's frames, not in IdleUpdate.
    m_sparkles.Update(dtMs);
}
