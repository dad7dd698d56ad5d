/*
 * Runs the progress map between levels. OnInit saves settings, binds the bottom buttons and builds
 * the map from the current player's record. Each frame, IdleUpdate then drives the queued map
 * actions, the particle effects, the hover hints and any pending requests. BuildMap picks at most
 * one sequence from the record's flags (game finished, restaurant finished or first visit) and
 * queues it in m_actions; a new star grows only when nothing was queued. While that queue is
 * non-empty, hover, map clicks and the continue and menu buttons are held off. Clicks arrive
 * through the keyset listener, which only raises request flags; IdleUpdate turns those into a
 * result and returns false.
 */
#include "game/flow/screens/MapScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Keyset.h"
#include "framework/core/Mouse.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/HintTable.h"
#include "game/common/effects/Particle.h"
#include "game/common/effects/Speech.h"
#include "game/flow/book/CookingBook.h"
#include "game/flow/map/MapActions.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/kitchen/effects/HintPopup.h"

namespace {

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

// The figures by restaurant: the first three stand left of their place.
const char* PersonKey(int restaurant)
{
    // Restaurants 1 to 3 take "ProgressMap.pers_left" and every higher number takes
    // "ProgressMap.pers_right"; PlacePerson passes only 1..7.
    return restaurant <= 3 ? "ProgressMap.pers_left" : "ProgressMap.pers_right";
}

void Detach(const GF::TAnimationPtr& object)
{
    // Only an object that is a drawable can be detached; a null or non-drawable pointer is passed
    // over.
    if (GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> drawable{object.Get()})
        drawable->Detach();
}

}  // namespace

GF::THolder<GF::IScreen> CreateMapScreen()
{
    return GF::THolder<GF::IScreen>(new CMapScreen());
}

CMapScreen::CMapScreen() = default;

CMapScreen::~CMapScreen()
{
    // The queued map actions hold the screen's objects, so they are dropped here as well as in
    // OnDestroy.
    m_actions.ClearActions();
}

int CMapScreen::AreaAt(int x, int y)
{
    // Scans the table in order and the first rectangle holding the point wins. Bounds are
    // inclusive, so (260, 200) still lies in area 0 {140, 38, 260, 200}, while (261, 200) lies in
    // none and gives -1.
    for (size_t i = 0; i < kRestaurantAreas.size(); ++i) {
        const GF::TRect<int>& area = kRestaurantAreas[i];
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

void CMapScreen::OnInit()
{
    PlayMusic(kMusic);
    // The map saves on every set-up, before the sequences take the flags.
    GF::GetGameManager()->SaveSettings();
    CMenuScreenAbstract::OnInit();
    // The pointer's position at opening is the reference for PointerMoved; clearing the latch here
    // makes each set-up demand a fresh move before map clicks count.
    m_openPointer = GF::GetMouse()->GetFloatPoint();
    m_pointerMoved = false;
    m_keyListener = GF::CreateDelegate(this, &CMapScreen::OnKeysetEvent);
    GF::GetKeyset()->DownListeners.Add(m_keyListener);
    // Decorations of finished restaurants hang in the "_res_place" child of the seventh
    // restaurant's item. It is looked up before BuildMap uses it and stays empty when the item is
    // missing, in which case the decorations are put in no container.
    if (const GF::TAnimationPtr seventh = PlacedObject(GetRootObject(), "_item_res_7"))
        m_decorationPlace = ContainerPtr(seventh->FindChildByName("_res_place").Get());
    SetupButtons();
    BuildMap();
    // Runs after BuildMap: the level number is recomputed from the record's restaurant and level,
    // so a replay choice stored on an earlier visit does not carry over.
    const GF::THolder<CPlayers> players = GetPlayers();
    PlayerRecord& record = players->GetCurrentPlayer();
    record.levelNumber = GlobalLevelNumber(record.restaurant, record.level);
}

void CMapScreen::SetupButtons()
{
    // All three bindings close the screen with their result: "menu" gives "main_menu", "continue"
    // gives "escape" and "trophy" gives "trofy_screen".
    const unsigned flags = BindClosing;
    AddControlBinding("menu", "main_menu", false, flags);
    AttachButtonSounds(*this, "menu");
    AddControlBinding("continue", "escape", false, flags);
    m_continue = FindControl("continue");
    // These handlers drive the highlight's blink: leaving asks IdleUpdate to restart the blink
    // once the current run has finished, and entering withdraws that request.
    if (m_continue) {
        m_continue->GetOverDelegates().Add(GF::CreateDelegate(this, &CMapScreen::OnContinueOver));
        m_continue->GetLeaveDelegates().Add(GF::CreateDelegate(this, &CMapScreen::OnContinueLeave));
    }
    m_menu = FindControl("menu");
    // The highlight is not named "_item_continue": a button takes the part
    // "_item_" + its name as its own item, so "continue" would bind to the
    // glow and show grey without its label once the glow's timeline ran on.
    m_continueHighlight = PlacedObject(GetRootObject(), "_continue_glow");
    if (m_continueHighlight)
        m_continueHighlight->PlayByName("_blink", 0, false);
    AttachButtonSounds(*this, "continue");
    AddControlBinding("trophy", "trofy_screen", false, flags);
    m_trophy = FindControl("trophy");
    AttachButtonSounds(*this, "trophy");
    m_restaurantButtons.clear();
    // Each of the seven items is played to the end of its "_leave" timeline, so it starts in its
    // resting pose. A missing item still takes a null slot, which keeps index = restaurant - 1 for
    // ShowHint.
    for (int n = 1; n <= 7; ++n) {
        GF::TAnimationPtr button = PlacedObject(GetRootObject(), "_item_res_" + std::to_string(n));
        if (button) {
            button->PlayByName("_leave", 0, false);
            button->PlayTo(button->GetEndTime());
        }
        m_restaurantButtons.push_back(button);
    }
}

void CMapScreen::OnContinueOver(GF::THolder<GF::Eng::CBaseControl>)
{
    m_blinkRequest = false;
}

void CMapScreen::OnContinueLeave(GF::THolder<GF::Eng::CBaseControl>)
{
    m_blinkRequest = true;
}

GF::TAnimationPtr CMapScreen::PlaceOn(const std::string& name, int n)
{
    // Without a scene nothing is made; without a root, the new object is returned where it was
    // created, unplaced.
    if (!m_scene)
        return {};
    GF::TAnimationPtr object = m_scene->CreateAnimationObject(name);
    const GF::TAnimationPtr root = GetRootObject();
    if (!object || !root)
        return object;
    // The root is updated first so that the place child's transform read below is current.
    root->Update(0.0f);
    const ContainerPtr place(root->FindChildByName("_pers_place_" + std::to_string(n)).Get());
    if (place) {
        const CPropertiesTransform& at = place->GetTransform();
        object->SetPosition(at.x, at.y);
        object->SetLayer(at.layer);
    }
    object->Update(0.0f);
    return object;
}

GF::TAnimationPtr CMapScreen::PlacePerson(int n)
{
    if (n < 1 || n > 7)
        return {};
    GF::TAnimationPtr person = PlaceOn(PersonKey(n), n);
    if (!person)
        return person;
    // The figure's layer is above its place's medal.
    person->SetLayer(person->GetLayer() + 2);
    // Recorded so that EnterPerson knows whether this figure belongs to the seventh restaurant,
    // which must be hidden again after "_enter".
    m_personRestaurant = n;
    m_map.Build(n, person);
    if (n == 7)
        HideFigure(person);
    return person;
}

void CMapScreen::HideFigure(const GF::TAnimationPtr& person)
{
    // An object that stops updating leaves its pictures as they were last
    // drawn, and playing shows it again (as the pointer on the next level's
    // icon, whose place the figure is, does): the figure is made transparent
    // first, so that neither hides it half.
    person->SetAlpha(0.0f);
    person->Update(0.0f);
    person->SetVisible(false);
}

void CMapScreen::EnterPerson()
{
    if (!m_person)
        return;
    // Playing shows a hidden figure; at the seventh restaurant the figure
    // has gone in, and its level icons stand free.
    m_person->PlayByName("_enter", 0, false);
    if (m_personRestaurant == 7)
        HideFigure(m_person);
}

GF::TAnimationPtr CMapScreen::PlaceRank(int n)
{
    // Once the game is won the badge is one step higher: PlayGameFinished's PlaceRank(6) then
    // loads "ProgressMap.rank_7".
    if (GetPlayers()->GetCurrentPlayer().gameFinished)
        ++n;
    if (!m_scene)
        return {};
    GF::TAnimationPtr rank = m_scene->CreateAnimationObject("ProgressMap.rank_" + std::to_string(n));
    if (rank && GetRootObject())
        rank->SetContainer(ContainerPtr(GetRootObject()->FindChildByName("_rank_place").Get()), true);
    return rank;
}

GF::TAnimationPtr CMapScreen::CreateMedal(int n)
{
    // Medal n is positioned at "_pers_place_" + n, as that restaurant's figure is, then registered
    // with the progress map under n.
    GF::TAnimationPtr medal = PlaceOn("ProgressMap.medal", n);
    if (medal)
        m_map.Build(n, medal);
    return medal;
}

void CMapScreen::BuildMap()
{
    m_map.Init(m_scene);
    const GF::THolder<CPlayers> players = GetPlayers();
    PlayerRecord& record = players->GetCurrentPlayer();
    if (const GF::TAnimationPtr root = GetRootObject())
        root->SetPartText("_many", u"$" + GF::IntToUtf16(record.totalScore));
    // The number of finished restaurants, clamped to 0..6. A record at restaurant 4 gives 3, one
    // at restaurant 1 or below gives 0, and any value past 7 still gives only 6, the size of
    // kDecorationKeys.
    const int finished = std::min(std::max(record.restaurant - 1, 0), 6);
    // When more decorations exist than are due, all of them and the medals are detached and
    // rebuilt from scratch. Otherwise the loop below appends only the missing ones, starting from
    // the current size.
    if (static_cast<int>(m_decorations.size()) > finished) {
        for (const GF::TAnimationPtr& decoration : m_decorations)
            Detach(decoration);
        for (const GF::TAnimationPtr& medal : m_medals)
            Detach(medal);
        m_decorations.clear();
        m_medals.clear();
    }
    // Decoration i and medal i + 1 are pushed as a pair even when either is null, so both vectors
    // keep one slot per finished restaurant and their sizes stay equal.
    for (int i = static_cast<int>(m_decorations.size()); i < finished && m_scene; ++i) {
        GF::TAnimationPtr decoration = m_scene->CreateAnimationObject(kDecorationKeys[i]);
        if (decoration) {
            if (m_decorationPlace)
                decoration->SetContainer(m_decorationPlace, true);
            decoration->PlayByName("all", 0, false);
        }
        m_decorations.push_back(decoration);
        GF::TAnimationPtr medal = CreateMedal(i + 1);
        if (medal)
            medal->PlayByName("_idle", -1, false);
        m_medals.push_back(medal);
    }
    // A finished restaurant takes precedence: its sequence places the figure and badge itself, so
    // the normal placement and the star below are skipped.
    if (record.restaurantFinished) {
        if (record.gameFinished)
            PlayGameFinished();
        else
            PlayRestaurantFinished();
        return;
    }
    // A pending intro leaves m_person unset here and queues the first-visit sequence; otherwise
    // the figure is placed at the record's restaurant and enters at once.
    if (record.mapIntroPending) {
        PlayFirstVisit();
    } else {
        m_person = PlacePerson(record.restaurant);
        EnterPerson();
    }
    m_rank = PlaceRank(record.restaurant);
    // Opens the level icons of the current restaurant at index restaurant - 1; restaurant 2, for
    // example, opens row 1.
    m_map.ShowRestaurant(record.restaurant - 1);
    // The first visit's sequence takes the level-won flag when it has run;
    // the star grows only on a map without a sequence.
    if (record.levelAdvanced && m_actions.IsQueueEmpty())
        ShowNewStar();
}

void CMapScreen::ShowNewStar()
{
    // Unlike a sequence's flags, the level-won flag is cleared as soon as the star starts, before
    // its animation has run.
    GetPlayers()->GetCurrentPlayer().levelAdvanced = false;
    const GF::TAnimationPtr icon = m_map.GetLatestIcon();
    if (!icon)
        return;
    m_map.SetRevealPasses(2);
    icon->PlayByName("_show", 1, false);
    icon->Update(0.0f);
    // The icon appears after 500 ms; the star particle is placed at the icon's position, one layer
    // beneath it.
    icon->ShowAfter(500.0f, true);
    m_effects.Place("Particle\\star_map.fgp", 0.4f, icon->GetTransform().x, icon->GetTransform().y, icon->GetLayer() - 1,
                    m_scene);
}

void CMapScreen::EnableButtons(bool enabled)
{
    // Only continue and menu are toggled; the trophy button keeps its state during sequences.
    if (m_continue)
        m_continue->SetEnabled(enabled);
    if (m_menu)
        m_menu->SetEnabled(enabled);
}

bool CMapScreen::PointerOnButton() const
{
    // True when any shown bottom button's rectangle holds the pointer's integer position.
    return static_cast<bool>(ButtonAt(GF::GetMouse()->GetPoint()));
}

GF::THolder<GF::Eng::CBaseControl> CMapScreen::ButtonAt(const GF::TPoint<int>& point) const
{
    // Checks continue, menu and trophy in that order, skipping a null or hidden button, and
    // returns the first one whose inclusive rectangle holds the point.
    for (const GF::THolder<GF::Eng::CBaseControl>* button : {&m_continue, &m_menu, &m_trophy}) {
        if (!*button || !(*button)->IsVisible())
            continue;
        const GF::TRect<int>& r = (*button)->GetRect();
        if (r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom)
            return *button;
    }
    return {};
}

CMapScreen::ClickTarget CMapScreen::TargetAt(const GF::TPoint<int>& point) const
{
    ClickTarget target;
    // A button hit returns at once with only its name set, leaving level at -1 and trophyRoom
    // false.
    if (const GF::THolder<GF::Eng::CBaseControl> button = ButtonAt(point)) {
        target.button = button->GetName();
        return target;
    }
    const int icon = m_map.IconAt({static_cast<float>(point.x), static_cast<float>(point.y)});
    // The icon index is used only while a restaurant is open, to read that row's level. Otherwise
    // the point counts for the trophy room only inside area 6, the seventh restaurant.
    if (icon >= 0 && m_map.GetOpenRestaurant() >= 0)
        target.level = m_map.Row(m_map.GetOpenRestaurant())[static_cast<size_t>(icon)].level;
    else
        target.trophyRoom = AreaAt(point.x, point.y) == 6;
    return target;
}

void CMapScreen::PlayFirstVisit()
{
    // The buttons stay disabled until OnSequenceDone, which runs after a 1500 ms wait, the
    // figure's move and a 400 ms wait.
    EnableButtons(false);
    m_actions.AddAction(MakeMapWaitAction(1500.0f));
    m_actions.AddAction(MakeMapMovePersAction(*this));
    m_actions.AddAction(MakeMapWaitAction(400.0f));
    m_actions.AddAction(MakeMapCallAction(GF::CreateDelegate(this, &CMapScreen::OnSequenceDone)));
}

void CMapScreen::PlayRestaurantFinished()
{
    const PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    EnableButtons(false);
    // The figure and badge start at the restaurant just finished, one before the record's:
    // restaurant 3 places them at 2, and a record at 1 still uses 1.
    const int finished = std::max(record.restaurant - 1, 1);
    m_person = PlacePerson(finished);
    if (m_person)
        m_person->PlayByName("_enter", 0, false);
    m_rank = PlaceRank(finished);
    // The newest medal is played to the end of "_hide", so it starts hidden. The newest decoration
    // is made transparent and is handed to the show action after the first wait.
    if (!m_medals.empty() && m_medals.back()) {
        m_medals.back()->PlayByName("_hide", 0, false);
        m_medals.back()->PlayTo(m_medals.back()->GetEndTime());
    }
    GF::TAnimationPtr decoration = m_decorations.empty() ? GF::TAnimationPtr() : m_decorations.back();
    if (decoration)
        decoration->SetAlpha(0.0f);
    // The sequence runs in this order: a 1500 ms wait, the decoration (only if one exists), a 400
    // ms wait, the recommendation card, the figure's move, a 400 ms wait, the badge, then
    // OnSequenceDone.
    m_actions.AddAction(MakeMapWaitAction(1500.0f));
    if (decoration)
        m_actions.AddAction(MakeMapShowAction(*this, decoration));
    m_actions.AddAction(MakeMapWaitAction(400.0f));
    // The card of the restaurant just finished: the actions read the
    // record's restaurant, which names the next one.
    m_actions.AddAction(MakeMapShowRecomendAction(*this));
    m_actions.AddAction(MakeMapMovePersAction(*this));
    m_actions.AddAction(MakeMapWaitAction(400.0f));
    m_actions.AddAction(MakeMapShowRangAction(*this));
    m_actions.AddAction(MakeMapCallAction(GF::CreateDelegate(this, &CMapScreen::OnSequenceDone)));
}

void CMapScreen::PlayGameFinished()
{
    EnableButtons(false);
    // The figure is placed at restaurant 7 and hidden by EnterPerson. The badge action follows a
    // 1500 ms wait, and OnGameFinished comes 4500 ms after it.
    m_person = PlacePerson(7);
    EnterPerson();
    m_rank = PlaceRank(6);
    m_actions.AddAction(MakeMapWaitAction(1500.0f));
    m_actions.AddAction(MakeMapShowRangAction(*this));
    m_actions.AddAction(MakeMapWaitAction(4500.0f));
    m_actions.AddAction(MakeMapCallAction(GF::CreateDelegate(this, &CMapScreen::OnGameFinished)));
    GF::TPoint<float> at{};
    if (m_rank) {
        // The badge is updated so its transform is current. The ring burst then goes 90 px above
        // the badge's origin, so a badge at (400, 300) gives (400, 210); with no badge it goes to
        // (0, 0).
        m_rank->Update(0.0f);
        at = {m_rank->GetTransform().x, m_rank->GetTransform().y - 90.0f};
    }
    m_effects.Place("Particle\\ring.fgp", 5.0f, at.x, at.y, CParticle::kDefaultLayer, m_scene);
}

void CMapScreen::TakeSequenceFlags()
{
    // The flags that chose the sequence are taken only once it has run: the
    // save written when the player quits in the middle keeps them, and the
    // next visit plays the sequence again. A first visit that was never seen
    // is over too once a restaurant's sequence has moved the figure. The
    // game-finished flag stays.
    PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    record.restaurantFinished = false;
    record.levelAdvanced = false;
    record.mapIntroPending = false;
}

void CMapScreen::OnSequenceDone()
{
    // Order matters: the flags are cleared, the buttons come back, then the figure plays "_enter"
    // (and is hidden again at restaurant 7).
    TakeSequenceFlags();
    EnableButtons(true);
    EnterPerson();
}

void CMapScreen::OnGameFinished()
{
    TakeSequenceFlags();
    // No binding closes the screen here; IdleUpdate raises the "final" result through
    // m_finishRequest on its next frame.
    m_result = "final";
    m_finishRequest = true;
}

bool CMapScreen::IdleUpdate(float dtMs)
{
    // A false from the base ends the frame at once, skipping the actions, the effects and the
    // hover.
    if (!CMenuScreenAbstract::IdleUpdate(dtMs))
        return false;
    UpdateAmbience(dtMs);
    m_actions.Update(dtMs);
    m_effects.Update(dtMs);
    UpdateHover();
    // While a sequence runs the icons open and grow but take no hover, nor
    // while the pointer is on a button.
    const bool onButton = PointerOnButton();
    // A hovered icon is dropped as soon as the pointer is on a button. Hover is offered to the map
    // only when no sequence is queued and no button is under the pointer.
    if (onButton && m_map.GetHoveredIcon() >= 0)
        m_map.SetHovered(-1);
    m_map.Update(dtMs, m_actions.IsQueueEmpty() && !onButton);
    // Requests are handled in this order: trophy, then replay, then the finished game. Each sets
    // m_result and m_pendingResult and returns false.
    if (m_trophyRequest) {
        m_trophyRequest = false;
        m_result = "trofy_screen";
        m_pendingResult = m_result;
        return false;
    }
    if (m_replayRequest) {
        m_replayRequest = false;
        PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
        // The hovered icon's level replaces the record's level number only when it is 1 or more
        // and not the level the record would play next. Clicking the current level's icon
        // therefore just continues, since "escape" is the same result as "continue".
        const int level = m_map.GetHoveredLevel();
        if (level >= 1 && level != GlobalLevelNumber(record.restaurant, record.level))
            record.levelNumber = level;
        m_result = "escape";
        m_pendingResult = m_result;
        return false;
    }
    // The highlight restarts its "_blink" only after the pointer has left continue and the
    // previous run has finished, so a run is never cut off midway.
    if (m_blinkRequest && m_continueHighlight && m_continueHighlight->IsFinished()) {
        m_blinkRequest = false;
        m_continueHighlight->PlayByName("_blink", -1, false);
    }
    // The hint delay counts up only while an area is hovered and not yet hinted. At kHintDelayMs
    // the area's row and hint are shown and the delay goes to -1, so this fires once per entry;
    // with 100 ms frames it fires on the third frame.
    if (m_hoveredArea >= 0 && m_hintDelay >= 0.0f) {
        m_hintDelay += dtMs;
        if (m_hintDelay >= kHintDelayMs) {
            m_map.ShowRestaurant(m_hoveredArea);
            ShowHint(m_hoveredArea);
            m_hintDelay = -1.0f;
        }
    }
    if (m_finishRequest) {
        m_result = "final";
        m_pendingResult = m_result;
        return false;
    }
    return true;
}

void CMapScreen::UpdateAmbience(float dtMs)
{
    const GF::CEngineRef engine;
    // The chance per frame is dtMs * 0.05 / 1000, so a 20 ms frame gives 0.001, about one speech
    // every 20 seconds on average. Nothing plays without an engine.
    if (engine && engine->Random_Float(0.0f, 1.0f) < dtMs * 0.05f / 1000.0f)
        PlaySpeech("map_sound");
}

bool CMapScreen::PointerMoved()
{
    if (!m_pointerMoved) {
        // Latches: once the pointer has moved more than kPointerMoveSlack on either axis, the
        // answer stays true. Starting from (100, 100), a pointer at (104, 103) has not yet moved
        // (4 is not more than 4), but one at (105, 100) has.
        const GF::TPoint<float> at = GF::GetMouse()->GetFloatPoint();
        m_pointerMoved = std::fabs(at.x - m_openPointer.x) > kPointerMoveSlack ||
                         std::fabs(at.y - m_openPointer.y) > kPointerMoveSlack;
    }
    return m_pointerMoved;
}

void CMapScreen::UpdateHover()
{
    // Called first so that the move latch advances on every idle frame, even while a sequence
    // blocks hover.
    PointerMoved();
    if (!m_actions.IsQueueEmpty())
        return;
    const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
    const bool onButton = PointerOnButton();
    // The open restaurant's icons and its cook stand on the meadow beside
    // the building, outside its area: on them the row stays open.
    if (!onButton && m_map.InOpenReach(mouse->GetFloatPoint().x, mouse->GetFloatPoint().y))
        return;
    // On a button no area counts, so moving onto a button reads as leaving the hovered area.
    const int area = onButton ? -1 : AreaAt(mouse->GetX(), mouse->GetY());
    // Only a change of area acts; staying in the same area lets the delay keep counting.
    if (area == m_hoveredArea)
        return;
    m_hoveredArea = area;
    if (area < 0) {
        // Leaving every area returns the map to the current player's restaurant row and withdraws
        // the hint; entering one starts the delay that IdleUpdate counts.
        m_map.ShowRestaurant(GetPlayers()->GetCurrentPlayer().restaurant - 1);
        m_hintDelay = -1.0f;
        ShowHint(-1);
    } else {
        m_hintDelay = 0.0f;
    }
}

void CMapScreen::ShowHint(int index)
{
    // A repeated request for the hinted restaurant does nothing. Otherwise the previous
    // restaurant's item goes back to "_leave" before the new one is handled.
    if (index == m_hintedRestaurant)
        return;
    if (m_hintedRestaurant >= 0 && m_hintedRestaurant < static_cast<int>(m_restaurantButtons.size()))
        if (const GF::TAnimationPtr& button = m_restaurantButtons[static_cast<size_t>(m_hintedRestaurant)])
            button->PlayByName("_leave", 0, false);
    m_hintedRestaurant = index;
    if (m_hint) {
        // A hint whose show has finished is sent off with "_hide", and one still showing is
        // detached at once; either way the screen drops its pointer.
        if (m_hint->IsFinished())
            m_hint->PlayByName("_hide", 1, true);
        else
            Detach(m_hint);
        m_hint.Reset();
    }
    // Index -1 only clears. A new hint takes its text from the table key for restaurant index + 1
    // (empty when the key is absent) and goes into "_hint_" + (index + 1); index 2, for example,
    // uses "_hint_3".
    if (index < 0 || !m_scene)
        return;
    if (index < static_cast<int>(m_restaurantButtons.size()))
        if (const GF::TAnimationPtr& button = m_restaurantButtons[static_cast<size_t>(index)])
            button->PlayByName("_over", 0, false);
    PlayInterfaceSound("action_roll");
    m_hint = m_scene->CreateAnimationObject("ProgressMap.hint");
    if (!m_hint)
        return;
    const std::string key = CookingBook::kPlaceHintKeys(index + 1);
    const char16_t* text = ::GetText(key);
    m_hint->SetPartText("_text", text != nullptr ? std::u16string(text) : std::u16string());
    m_hint->PlayByName("_show", 0, false);
    if (const GF::TAnimationPtr root = GetRootObject())
        m_hint->SetContainer(ContainerPtr(root->FindChildByName("_hint_" + std::to_string(index + 1)).Get()), true);
}

void CMapScreen::OnKeysetEvent(int key)
{
    // Only the left button is handled, and the click only raises a request that IdleUpdate acts on
    // in its next frame.
    if (key != GF::CKeyset::KEY_LBUTTON)
        return;
    // While a sequence runs the map takes no clicks: a click may only move
    // the recommendation card on.
    if (!m_actions.IsQueueEmpty() || !IsIdle() || PointerOnButton() || !PointerMoved())
        return;
    // A hovered level icon wins over the seventh restaurant's area beneath it.
    if (m_map.GetHoveredIcon() >= 0)
        m_replayRequest = true;
    else if (m_hoveredArea == 6)
        m_trophyRequest = true;
}

void CMapScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    // Past the third level of a restaurant the map's own hint is due once.
    if (GetPlayers()->GetCurrentPlayer().level > kMapHintAfterLevel)
        ShowHintIfPending(*GetHintTable(), kMapHintIndex, m_scene, GF::TRect<int>{0, 0, 0, 0});
}

void CMapScreen::OnClose()
{
    // Closing while a sequence is still queued leaves an empty result.
    if (!m_actions.IsQueueEmpty())
        m_result.clear();
    CMenuScreenAbstract::OnClose();
}

void CMapScreen::OnDestroy()
{
    // The speech, the key listener, the actions and the effects are all stopped before the base's
    // own teardown runs.
    StopSpeech("map_sound");
    if (m_keyListener)
        GF::GetKeyset()->DownListeners.Remove(m_keyListener);
    m_actions.ClearActions();
    m_effects.Clear();
    CMenuScreenAbstract::OnDestroy();
}
