// CMapScreen ("MapScreen", layout "ProgressMap.map"): the progress map
// between levels. It shows the current player's money, rank badge, the
// figure at the current restaurant, a medal and a decoration for every
// finished restaurant and the level icons of one restaurant at a time
// (ProgressMap). From it the player starts the next level ("continue",
// result "escape"), replays a level by clicking its icon, opens the trophy
// room (the seventh restaurant or "trophy", result "trofy_screen") or goes
// to the menu ("main_menu"). After a won level it queues one progress
// sequence of map actions in its own action worker (a new star, a finished
// restaurant, the finished game, a first visit); while a sequence runs
// hovers and clicks on the map are ignored and the buttons are disabled,
// and the record's flags that chose it are cleared only once it has run.
// Depends on the screen base, the action worker, the players table, the
// map content and actions, speech and music.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/Delegate.h"
#include "framework/core/Rect.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/common/actions/ActionWorker.h"
#include "game/common/effects/HintTable.h"
#include "game/flow/map/ProgressMap.h"
#include "game/kitchen/field/FieldEffects.h"

class CMapScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr const char* kMusic = "music_game_menu";
    static constexpr float kHintDelayMs = 300.0f;
    // The map's in-game hint, due once the player is past this level of a
    // restaurant.
    static constexpr int kMapHintIndex = Hints::kPlayAgain;
    static constexpr int kMapHintAfterLevel = 3;
    // How far the pointer must move from where it was when the map opened
    // before a click on the map itself (a level icon, the seventh
    // restaurant) counts: the click that opened the map from the menu's
    // "Play", clicked again, is not a choice on the map.
    static constexpr float kPointerMoveSlack = 4.0f;
    // The restaurants' areas on the map, bounds inclusive, index = restaurant - 1.
    static constexpr std::array<GF::TRect<int>, 7> kRestaurantAreas = {{
        {140, 38, 260, 200},
        {20, 217, 170, 360},
        {483, 410, 680, 585},
        {520, 50, 710, 170},
        {80, 372, 260, 537},
        {616, 188, 775, 376},
        {297, 208, 490, 353},
    }};
    static constexpr const char* kDecorationKeys[6] = {"ProgressMap.houseColor", "ProgressMap.house",
                                                        "ProgressMap.gazon",      "ProgressMap.klumba",
                                                        "ProgressMap.fontain",    "ProgressMap.baloons"};

    CMapScreen();
    ~CMapScreen() override;

    void OnInit() override;
    void OnActivate() override;
    void OnClose() override;
    void OnDestroy() override;
    bool IdleUpdate(float dtMs) override;
    void OnKeysetEvent(int key);

    // The area (0..6) holding the point; -1 for none.
    static int AreaAt(int x, int y);

    // What a left click at a point would do now, as the map decides it: a
    // bottom button's (its name; a button wins over what lies beneath it),
    // else a level icon's (the level it replays or plays), else the seventh
    // restaurant's (the trophy room); nothing otherwise.
    struct ClickTarget {
        std::string button;
        int level = -1;
        bool trophyRoom = false;
    };
    ClickTarget TargetAt(const GF::TPoint<int>& point) const;

    // The figure of restaurant n at "_pers_place_" + n (invisible at 7).
    GF::TAnimationPtr PlacePerson(int n);
    // The rank badge "ProgressMap.rank_" + n (n + 1 once the game is won).
    GF::TAnimationPtr PlaceRank(int n);
    GF::TAnimationPtr CreateMedal(int n);
    void BuildMap();

    // Used by the map actions.
    const GF::TAnimationPtr& GetPerson() const { return m_person; }
    void SetPerson(const GF::TAnimationPtr& person) { m_person = person; }
    const GF::TAnimationPtr& GetRank() const { return m_rank; }
    void SetRank(const GF::TAnimationPtr& rank) { m_rank = rank; }
    const std::vector<GF::TAnimationPtr>& GetDecorations() const { return m_decorations; }
    const std::vector<GF::TAnimationPtr>& GetMedals() const { return m_medals; }
    ProgressMap& GetProgressMap() { return m_map; }
    // The progress sequence's map actions, queued after a won level (empty
    // when none runs).
    const CActionWorker& Actions() const { return m_actions; }
    // The map's particle effects (the new star, the ring of the finished
    // game, the actions' bursts): the map runs them each frame, as no
    // animation does.
    CFieldEffects& GetEffects() { return m_effects; }

    // The last steps of the sequences; each takes the record's flags that
    // chose its sequence (TakeSequenceFlags).
    void OnSequenceDone();
    void OnGameFinished();

private:
    void SetupButtons();
    void ShowHint(int index);
    void UpdateHover();
    void UpdateAmbience(float dtMs);
    void OnContinueOver(GF::THolder<GF::Eng::CBaseControl> control);
    void OnContinueLeave(GF::THolder<GF::Eng::CBaseControl> control);
    void ShowNewStar();
    void PlayFirstVisit();
    void PlayRestaurantFinished();
    void PlayGameFinished();
    void EnableButtons(bool enabled);
    // Clears the restaurant-finished, level-won and first-visit flags.
    void TakeSequenceFlags();
    // Whether the pointer is on one of the buttons: a button wins over a
    // restaurant's place and its level icons beneath it.
    bool PointerOnButton() const;
    // Whether the pointer has moved since the map opened (kPointerMoveSlack).
    bool PointerMoved();
    // The shown bottom button whose rectangle holds the point, or empty.
    GF::THolder<GF::Eng::CBaseControl> ButtonAt(const GF::TPoint<int>& point) const;
    // Plays the figure's "_enter"; at the seventh restaurant the figure is
    // hidden after it all the same.
    void EnterPerson();
    // The figure at the seventh restaurant: transparent and hidden.
    static void HideFigure(const GF::TAnimationPtr& person);
    GF::TAnimationPtr PlaceOn(const std::string& name, int n);

    // Declared first, so that it goes after every other field: the map
    // actions hold the screen's objects.
    CActionWorker m_actions;
    ProgressMap m_map;
    bool m_blinkRequest = false;
    bool m_trophyRequest = false;
    bool m_replayRequest = false;
    float m_hintDelay = -1.0f;
    GF::TPoint<float> m_openPointer{};
    bool m_pointerMoved = false;
    int m_hoveredArea = -1;
    int m_hintedRestaurant = -1;
    GF::TAnimationPtr m_hint;
    std::vector<GF::TAnimationPtr> m_medals;
    GF::TAnimationPtr m_person;
    // The restaurant of the figure placed last.
    int m_personRestaurant = 0;
    GF::TAnimationPtr m_rank;
    GF::TAnimationPtr m_continueHighlight;
    std::vector<GF::TAnimationPtr> m_decorations;
    std::vector<GF::TAnimationPtr> m_restaurantButtons;
    GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER> m_decorationPlace;
    GF::THolder<GF::Eng::CBaseControl> m_continue;
    GF::THolder<GF::Eng::CBaseControl> m_menu;
    GF::THolder<GF::Eng::CBaseControl> m_trophy;
    bool m_finishRequest = false;
    CFieldEffects m_effects;
    GF::THolder<GF::IDelegate1<void, int>> m_keyListener;
};

GF::THolder<GF::IScreen> CreateMapScreen();
