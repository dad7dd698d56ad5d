// CSplashScreen ("SplashScreen", layout "splash.splash_screen"): the first
// screen and start menu. On its first showing in a run an intro logo plays
// over the menu (a click skips to its last tenth); behind the menu nine
// dishes circle on an ellipse and twenty light rays swing. It shows the
// current player's name, lets no choice but "quit" through while there is
// no player (the new-player screen comes first), plays a four-part comic on
// a player's first "play", and hangs the cheat listener on the game
// manager's character input while it exists. Its result words: "menu",
// "help", "change_player", "high_scores", "quit" and "escape" (the game
// starts).
#pragma once

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/core/Delegate.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CSplashScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr const char* kMusic = "music_game_menu";
    static constexpr const char* kNewPlayerType = "new_player_screen";
    static constexpr const char* kNewPlayerLayout = "main_menu.newplayer_1_screen";
    static constexpr int kRayCount = 20;
    static constexpr float kStartClock = 50000.0f;
    // How long each comic part may run before it moves on by itself.
    static constexpr float kPartLimitMs[4] = {3000000.0f, 3000000.0f, 1000000.0f, 1000000.0f};

    ~CSplashScreen() override;

    void OnInit() override;
    void OnActivate() override;
    bool IdleUpdate(float dtMs) override;
    void OnClose() override;
    void OnDestroy() override;

    // Sets whether the intro logo has been started in this run (tests reset
    // it).
    static void SetLogoStarted(bool started);

    // Inspection.
    int GetComicPart() const { return m_comicPart; }
    const std::string& GetHeldResult() const { return m_heldResult; }
    const std::vector<GF::TAnimationPtr>& GetDishes() const { return m_dishes; }

private:
    void CreateRays();
    void CreateDishes();
    void AddSoundCues();
    void CreateMenu();
    void PlaceDishes();
    void TurnRays();
    void StartComic();
    // Whether "quit" asks before it quits (not while the intro logo plays).
    void SetQuitConfirmation(bool confirm);
    bool UpdateComic(float dtMs);
    void PlaySoundCues();
    void ShowPlayerName();
    static float PartLimit(int part);

    GF::TAnimationPtr m_playerItem;
    GF::THolder<GF::Eng::CBaseControl> m_next;
    GF::TAnimationPtr m_logo;
    // The intro logo's designed length, for the start-up log.
    float m_logoMs = 0.0f;
    bool m_waitingForPlayer = false;
    GF::TAnimationPtr m_comic;
    int m_comicPart = 0;
    float m_partTime = 0.0f;
    float m_clock = kStartClock;
    std::vector<float> m_raySpeeds;
    // A choice held back until a player exists.
    std::string m_heldResult;
    std::vector<GF::TAnimationPtr> m_rays;
    std::vector<GF::TAnimationPtr> m_dishes;
    std::list<std::pair<float, std::string>> m_soundCues;
    GF::THolder<GF::IDelegate1<void, char16_t>> m_cheatListener;
};

GF::THolder<GF::IScreen> CreateSplashScreen();
