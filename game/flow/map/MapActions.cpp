/*
 * Implements the map actions as small classes, each built by one maker function and returned as a
 * TActionPtr. The action worker calls Start once, then Update with each frame's time until
 * m_finished is set. The timed actions share kFadeMs as their span and take t as elapsed time over
 * it. Several read the current player's restaurant at Start, so that record must hold the new
 * restaurant by then. Particle effects are placed through the map's effects via AddEffect.
 */
#include "game/flow/map/MapActions.h"

#include <string>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/Particle.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/MapScreen.h"
#include "game/flow/screens/ScreenSounds.h"

namespace {

// The card of a restaurant completed: its line and the word to go on.
const GF::CTextKey kRestaurantDoneKeys("map_rec_{}", {{0, 6}});
const GF::CTextKey kGoOnKey("map_rec_click");

// The span of every fade and of the figure's flight: a 16 ms frame advances t by 0.016.
constexpr float kFadeMs = 1000.0f;

// Adds a one-second effect at (x, y) to `scene`, run by the map.
GF::THolder<CParticle> AddEffect(CMapScreen& map, const char* file, float x, float y,
                                 const GF::THolder<GF::IScene>& scene)
{
    // The holder is returned so a caller may keep the effect and move it, as the move action does;
    // the others drop it.
    return map.GetEffects().Place(file, 1.0f, x, y, CParticle::kDefaultLayer, scene);
}

void DetachObject(const GF::TAnimationPtr& object)
{
    // Only objects that expose the drawable interface are detached; any other object is left as it
    // is.
    if (GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> drawable{object.Get()})
        drawable->Detach();
}

// The text-table entry `key`; empty when the table lacks it.
std::u16string TextOf(const std::string& key)
{
    const char16_t* text = ::GetText(key);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

GF::TPoint<float> CentreOf(const GF::TAnimationPtr& object)
{
    const GF::TRect<int> r = object->GetBoundingRect();
    // The halves are taken in integer arithmetic before the cast, so a rect from 10 to 15 gives
    // 12, not 12.5.
    return {static_cast<float>((r.left + r.right) / 2), static_cast<float>((r.top + r.bottom) / 2)};
}

class CMapWaitAction final : public CMapAction {
public:
    // Milliseconds are truncated for the name: 1500.7 reads as "wait 1500".
    std::string Describe() const override { return "wait " + std::to_string(static_cast<int>(m_ms)); }
    explicit CMapWaitAction(float ms) : m_ms(ms), m_remaining(ms) {}
    void Start() override {}
    void Update(const float& dt) override
    {
        m_remaining -= dt;
        // With ms of 0 or less the first Update finishes; with 1500 and 16 ms frames it takes 94
        // updates (93 × 16 = 1488, 94 × 16 = 1504).
        if (m_remaining <= 0.0f)
            m_finished = true;
    }

private:
    float m_ms;
    float m_remaining;
};

class CMapShowAction final : public CMapAction {
public:
    std::string Describe() const override { return "show"; }
    CMapShowAction(CMapScreen& map, const GF::TAnimationPtr& object) : m_map(map), m_object(object) {}
    void Start() override
    {
        PlayInterfaceSound("map_upgrade");
        // Resetting here lets a restarted action fade from the beginning.
        m_elapsed = 0.0f;
        if (!m_object) {
            m_finished = true;
            return;
        }
        // A zero-time update comes before the bounding rect is read for the effect's centre.
        m_object->Update(0.0f);
        const GF::TPoint<float> centre = CentreOf(m_object);
        AddEffect(m_map, "Particle\\show_build.fgp", centre.x, centre.y, m_object->GetScene());
    }
    void Update(const float& dt) override
    {
        m_elapsed += dt;
        float t = m_elapsed / kFadeMs;
        // t is clamped on the finishing frame so the object ends fully opaque: 1016 ms gives
        // 1.016, set to 1.
        if (t > 1.0f) {
            t = 1.0f;
            m_finished = true;
        }
        // A missing or finished object ends the action without touching its alpha.
        if (!m_object || m_object->IsDone()) {
            m_finished = true;
            return;
        }
        m_object->SetAlpha(t);
    }

private:
    CMapScreen& m_map;
    GF::TAnimationPtr m_object;
    float m_elapsed = 0.0f;
};

class CMapMovePersAction final : public CMapAction {
public:
    std::string Describe() const override { return "move"; }
    explicit CMapMovePersAction(CMapScreen& map) : m_map(map) {}
    void Start() override
    {
        PlayInterfaceSound("map_teleport");
        m_elapsed = 0.0f;
        // With no earlier figure the effect starts from here, off the screen's top-left corner.
        m_start = {-50.0f, -50.0f};
        if (const GF::TAnimationPtr& old = m_map.GetPerson()) {
            // The old figure hides, and its position after a zero-time update becomes the flight's
            // start.
            old->PlayByName("_hide", 0, true);
            old->Update(0.0f);
            m_start = {old->GetTransform().x, old->GetTransform().y};
        }
        m_person = m_map.PlacePerson(GetPlayers()->GetCurrentPlayer().restaurant);
        m_map.SetPerson(m_person);
        // Without a new figure m_end keeps its last value, (0, 0) on a first start, and the effect
        // flies there.
        if (m_person) {
            m_person->Update(0.0f);
            m_end = {m_person->GetTransform().x, m_person->GetTransform().y};
            // The figure shows when it has arrived.
            m_person->SetAlpha(0.0f);
        }
        m_effect = AddEffect(m_map, "Particle\\pers_move.fgp", m_start.x, m_start.y, m_map.GetScene());
    }
    void Update(const float& dt) override
    {
        m_elapsed += dt;
        const float t = m_elapsed / kFadeMs;
        // Arrival: the newest decoration and medal play, the figure appears, and the progress map
        // opens the current restaurant, its 1-based number turned into the 0-based index
        // ShowRestaurant takes.
        if (t > 1.0f) {
            if (!m_map.GetDecorations().empty())
                m_map.GetDecorations().back()->PlayByName("_show", 0, false);
            if (!m_map.GetMedals().empty())
                m_map.GetMedals().back()->PlayByName("_idle", -1, false);
            if (m_person) {
                m_person->SetAlpha(1.0f);
                m_person->PlayByName("_show", 0, false);
            }
            m_finished = true;
            m_map.GetProgressMap().ShowRestaurant(GetPlayers()->GetCurrentPlayer().restaurant - 1);
        }
        // Linear flight: at 500 of 1000 ms the effect is halfway from m_start to m_end.
        if (m_effect)
            m_effect->SetPosition(m_start.x + (m_end.x - m_start.x) * t, m_start.y + (m_end.y - m_start.y) * t);
    }

private:
    CMapScreen& m_map;
    GF::TPoint<float> m_start{};
    GF::TPoint<float> m_end{};
    GF::THolder<CParticle> m_effect;
    GF::TAnimationPtr m_person;
    float m_elapsed = 0.0f;
};

class CMapShowRangAction final : public CMapAction {
public:
    std::string Describe() const override { return "rank"; }
    explicit CMapShowRangAction(CMapScreen& map) : m_map(map) {}
    void Start() override
    {
        PlayInterfaceSound("map_rank");
        m_elapsed = 0.0f;
        // The old badge is kept before SetRank replaces it, so it can fade out while the new one,
        // placed at alpha 0, fades in.
        m_previous = m_map.GetRank();
        const GF::TAnimationPtr rank = m_map.PlaceRank(GetPlayers()->GetCurrentPlayer().restaurant);
        if (rank)
            rank->SetAlpha(0.0f);
        m_map.SetRank(rank);
        if (m_previous) {
            m_previous->Update(0.0f);
            const GF::TPoint<float> centre = CentreOf(m_previous);
            AddEffect(m_map, "Particle\\show_rang.fgp", centre.x, centre.y, m_previous->GetScene());
        }
    }
    void Update(const float& dt) override
    {
        m_elapsed += dt;
        float t = m_elapsed / kFadeMs;
        if (t > 1.0f) {
            t = 1.0f;
            m_finished = true;
            // The old badge is detached on the frame that crosses 1000 ms; the alpha lines below
            // still run on that frame with t = 1.
            if (m_previous)
                DetachObject(m_previous);
        }
        // Cross-fade: at 250 ms the new badge is at 0.25 and the old at 0.75.
        if (m_map.GetRank())
            m_map.GetRank()->SetAlpha(t);
        if (m_previous)
            m_previous->SetAlpha(1.0f - t);
    }

private:
    CMapScreen& m_map;
    GF::TAnimationPtr m_previous;
    float m_elapsed = 0.0f;
};

class CMapShowRecomendAction final : public CMapAction {
public:
    std::string Describe() const override { return "recommend"; }
    GF::TAnimationPtr ShownCard() const override { return m_card; }
    explicit CMapShowRecomendAction(CMapScreen& map) : m_map(map) {}
    void Start() override
    {
        m_hiding = false;
        const GF::THolder<GF::IScene> scene = m_map.GetScene();
        if (scene)
            m_card = scene->CreateAnimationObject("ProgressMap.rec_" +
                                                  std::to_string(GetPlayers()->GetCurrentPlayer().restaurant - 1));
        // Without a scene or a card the action ends at once, so the sequence goes on.
        if (!m_card) {
            m_finished = true;
            return;
        }
        m_card->SetPosition(400.0f, 300.0f);
        // The card says what it stands for and how to go on: the map waits
        // for the click.
        m_card->SetPartText("_text", TextOf(kRestaurantDoneKeys(GetPlayers()->GetCurrentPlayer().restaurant - 1)));
        m_card->SetPartText("_click", TextOf(kGoOnKey.Key()));
        m_card->PlayByName("_show", 1, false);
    }
    void Update(const float&) override
    {
        // Nothing happens while the show or hide animation is still playing, so clicks during it
        // are not taken here.
        if (!m_card || !m_card->IsFinished())
            return;
        if (!m_hiding) {
            // The hide starts only when a left-button state is taken from the keyset after the
            // card has shown.
            if (GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON)) {
                m_hiding = true;
                m_card->PlayByName("_hide", 1, false);
            }
        } else {
            // The second animation to finish is the hide; the card is then detached and the action
            // ends.
            DetachObject(m_card);
            m_finished = true;
        }
    }

private:
    CMapScreen& m_map;
    bool m_hiding = false;
    GF::TAnimationPtr m_card;
};

class CMapCallAction final : public CMapAction {
public:
    std::string Describe() const override { return "call"; }
    explicit CMapCallAction(const GF::THolder<GF::IDelegate0<void>>& call) : m_call(call) {}
    void Start() override {}
    void Update(const float&) override
    {
        // Finishes on its first Update, with or without a delegate; the delegate runs once there.
        m_finished = true;
        if (m_call)
            m_call->Invoke();
    }

private:
    GF::THolder<GF::IDelegate0<void>> m_call;
};

}  // namespace

TActionPtr MakeMapWaitAction(float ms)
{
    return TActionPtr(new CMapWaitAction(ms));
}

// The action keeps a reference to `map`, so the screen must outlive it; the same holds for each
// maker taking the map.
TActionPtr MakeMapMovePersAction(CMapScreen& map)
{
    return TActionPtr(new CMapMovePersAction(map));
}

TActionPtr MakeMapShowAction(CMapScreen& map, const GF::TAnimationPtr& object)
{
    return TActionPtr(new CMapShowAction(map, object));
}

TActionPtr MakeMapShowRangAction(CMapScreen& map)
{
    return TActionPtr(new CMapShowRangAction(map));
}

TActionPtr MakeMapShowRecomendAction(CMapScreen& map)
{
    return TActionPtr(new CMapShowRecomendAction(map));
}

TActionPtr MakeMapCallAction(const GF::THolder<GF::IDelegate0<void>>& call)
{
    return TActionPtr(new CMapCallAction(call));
}
