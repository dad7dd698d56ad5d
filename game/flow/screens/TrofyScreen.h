// CTrofyScreen ("TrofyScreen"): the trophy room. The player spends the money
// earned in levels on the furnishings of a room of their own: a shelf of the
// 19 buyable trophies (seven places visible, scrolled with "prev" and
// "next"), "buy", the money display "_many" and the tool-tip "_tooltips";
// the room's decorations follow the trophies owned, a selected trophy is
// previewed in the room, and special trophies awarded since the last visit
// are announced one by one through "NewArtefactScreen". Ends with "escape"
// (escape, "exit") or "cooking_book" ("book"). Depends on the trophy-room
// items, the players table and the tutorial table.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/core/Keyset.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/effects/Particle.h"
#include "game/flow/tables/TrophyCatalogue.h"
#include "game/flow/trophies/TrofyRoom.h"

struct PlayerRecord;

class CTrofyScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr int kShelfFirst = 1;
    static constexpr int kShelfLast = 19;
    static constexpr int kMaxTarget = 14;
    static constexpr float kPlaceSpacing = 80.0f;
    static constexpr float kScrollMs = 200.0f;
    static constexpr float kCountMs = 1000.0f;
    static constexpr int kHintIndex = Hints::kTrophyRoom;
    static constexpr int kDevKey = GF::CKeyset::KEY_0 + 1;  // the digit 1
    static constexpr int kDevMoneyCap = 1000000;
    static constexpr int kNoOffer = 10000000;
    static constexpr const char* kMusic = "music_game_menu";
    static constexpr const char* kFountain = "trofyroom.fontain";
    static constexpr const char* kClock = "trofyroom.clock";
    static constexpr const char* kFountainEffect = "Particle\\fontan3.fgp";
    // The trophy-room hint points this far above a shelf icon's middle: at
    // its price, above the shelf.
    static constexpr int kHintAbovePrice = 46;

    ~CTrofyScreen() override;

    void OnInit() override;
    void OnActivate() override;
    void OnDestroy() override;
    bool IdleUpdate(float dtMs) override;
    virtual void OnKeysetEvent(int key);

    void OnNext(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnPrev(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnBuy(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);

    // The steps the handlers run; public for the tests.
    void SelectTrophy(int index);
    // Buys the selected trophy when it is buyable now; false otherwise.
    bool BuySelected();
    void ScrollShelf(int delta);
    void RefreshOffers();
    // The shelf trophy under (x, y) among the five middle places, or -1.
    int TrophyAt(int x, int y);
    // The developer key's money: times ten (1 for none), at most the cap,
    // never less than before.
    static int32_t DevKeyMoney(int32_t money);

    int GetSelected() const { return m_selected; }
    float GetShownMoney() const { return m_shownMoney; }
    bool IsHintLocked() const { return m_hintLock; }
    const GF::THolder<GF::Eng::CBaseControl>& GetBuyButton() const { return m_buy; }
    const std::vector<TrofyRoomItem>& GetRoom() const { return m_room; }
    const RoomAnimations& GetRoomAnimations() const { return m_roomAnimations; }

private:
    enum class State { Browsing, Scrolling, Frozen };

    static PlayerRecord& Player();
    void RebuildDecorations();
    void PlaceShelf(float position);
    void ShowTooltip(int index);
    void ShowMoney();
    void ShowAwardedTrophies();
    void PlaceFountainAndClock();
    void ReleaseFountainSpray();
    // Opens the trophy-room hint over the chosen trophy; false when it did
    // not open.
    bool OpenHint();
    void CloseHintWithBuy();
    void UpdateBrowsing();
    void UpdateScrolling(float dtMs);
    void UpdatePending();
    // One frame of the room's scene (dt in milliseconds).
    void OnSceneFrame(float dtMs);
    GF::TAnimationPtr Icon(int index) const;

    State m_state = State::Browsing;
    int m_selected = 0;
    float m_shelfPosition = 0.0f;
    int m_shelfTarget = 0;
    float m_scrollTime = 0.0f;
    float m_shownMoney = 0.0f;
    float m_countTime = 0.0f;
    DecorationMap m_pending;
    RoomAnimations m_roomAnimations;
    GF::TAnimationPtr m_highlight;
    std::vector<TrofyRoomItem> m_room;
    GF::THolder<GF::Eng::CBaseControl> m_buy;
    GF::THolder<GF::Eng::CBaseControl> m_prev;
    GF::THolder<GF::Eng::CBaseControl> m_next;
    bool m_fountainPlaced = false;
    // The fountain's spray follows the fountain, which keeps it as a child:
    // the two hold each other until the spray lets go when the room closes.
    GF::THolder<CParticle> m_fountainSpray;
    // A lit trophy chosen while the trophy-room hint is pending: bought
    // when the hint closes.
    bool m_hintLock = false;
    bool m_hintShown = false;
    bool m_awardsPending = false;
    // The sparkles of purchases, updated with every frame of the room's
    // scene until they have faded.
    CFieldEffects m_sparkles;
    GF::IScene::FrameListeners::CConnection m_sceneFrame;
    GF::THolder<GF::IDelegate1<void, int>> m_keyListener;
};

GF::THolder<GF::IScreen> CreateTrofyScreen();
