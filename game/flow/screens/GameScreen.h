// CGameScreen ("GameScreen", layout "interfaces.interface"): the screen on
// which a level is played. It makes the field of the level's kind (the
// flow's level type: 0 a restaurant level, 1 to 3 a bonus level), gives
// the field its scene, its display and the player's input (PlayerInput.h),
// reads the level's file and hands its record to the field, shows its
// kitchen and plays the restaurant's music, and drives the field every
// frame. When the field
// reports the level over, the screen hands the results to the property
// store and the current player's record and opens the statistics screen
// (or, with no star, the lose screen) over itself; after a won level of the
// seventh restaurant it ends with "dialog" instead.
//
// While another screen covers it (options, help) the field is paused; when
// the window loses the focus the screen leaves a pause picture on it. Its
// buttons: "menu" and Escape end it with "menu", "help" with "help", "hint"
// uses the field's hint. With the developer keys on (PPP_DEV_KEYS=1) the
// digit 9 ends the level at once and the digit 1 wins it.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/core/Delegate.h"
#include "framework/core/Keyset.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/flow/players/LevelResultMerge.h"

struct LevelResult;

class CGameFieldBase;
class CPlayers;

class CGameScreen : public GF::Eng::CMenuScreenAbstract {
public:
    // The developer keys: the digit 9 finishes the level, the digit 1 wins it.
    static constexpr int kFinishKey = GF::CKeyset::KEY_0 + 9;
    static constexpr int kWinKey = GF::CKeyset::KEY_0 + 1;
    static constexpr int kPauseLayer = 10000;
    // The level types (CFlowState::levelType) the screen knows.
    static constexpr int kNormalLevel = 0;
    static constexpr int kLastBonusKind = 3;
    // Money and record totals the winning developer key gives.
    static constexpr int kDevMoney = kDeveloperWinMoney;

    ~CGameScreen() override;

    void OnInit() override;
    void Show() override;
    void OnActivate() override;
    void OnClose() override;
    void OnDestroy() override;
    bool IdleUpdate(float dtMs) override;
    // The screen's frame; in one that moved the scene but not the field (the
    // screen's opening), the field is told (SceneMoved).
    bool Update(float dtMs) override;

    void OnKeysetEvent(int key);
    void OnFocusGain();
    void OnFocusLost();
    void OnHintClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int button);

    // The field of a level type: the restaurant field for 0, the bonus
    // field of that kind for 1 to 3; empty (logged) otherwise.
    static GF::THolder<CGameFieldBase> CreateField(int levelType, const GF::THolder<GF::IScene>& scene);
    // Reads the file of level number `levelNumber` (the tested level while
    // "TestLevelFromLevelEditor" is set) and hands its record to `field`;
    // a bonus field gets the file of bonus level `bonusIndex` (1 to 6)
    // instead. False, the field left reset and the fault logged, when the
    // file cannot be read or a bonus field has no bonus level to play.
    static bool LoadFieldLevel(CGameFieldBase& field, int levelNumber, int bonusIndex);
    // The texture groups (description modules) whose pictures a level of
    // this number and type can draw.
    static std::vector<std::string> LevelTextureGroups(int levelNumber, int levelType);

    const GF::THolder<CGameFieldBase>& GetField() const { return m_field; }
    int GetLevelNumber() const { return m_levelNumber; }
    bool IsReplay() const { return m_replay; }
    bool IsPlaying() const { return m_playing; }

private:
    void UpdatePlaying(float dt);
    // The level's end: its result into the property store, the flow's state
    // and the current player's record (ApplyLevelResult, or
    // ApplyDeveloperWin for the developer keys' win), then the next screen.
    void OnLevelWon(LevelResult result, bool developerWin);
    void OnLevelLost(LevelResult result);
    // Marks the field's result as the screen's level: bonus or not by the
    // level type, and a restaurant level's number.
    void TakeLevelResult(LevelResult& result) const;
    // Writes the save file with the level's result in it.
    void SaveResult();
    // Writes the level's results into the property store.
    void WriteResultProperties(const LevelResult& result);
    // Loads the level into the field and makes its scene, with every
    // picture it can draw (LevelTextureGroups) made before its first frame.
    void StartLevel();
    void LoadLevel(CPlayers& players);
    void ShowOverlay(const char* type, const std::string& layout);

    bool m_newLevel = false;
    bool m_finished = false;
    // Covered by a screen laid over it while it ran (not hidden): it comes
    // back without its show.
    bool m_coveredWhileIdle = false;
    int m_levelNumber = 0;
    bool m_replay = false;
    GF::TAnimationPtr m_pauseOverlay;
    int m_levelType = 0;
    bool m_resultsTaken = false;
    bool m_playing = true;
    // Whether the field ran in this frame.
    bool m_fieldRan = false;
    GF::TAnimationPtr m_background;
    GF::THolder<CGameFieldBase> m_field;
    GF::THolder<GF::IDelegate1<void, int>> m_keyListener;
    GF::THolder<GF::IDelegate0<void>> m_focusGain;
    GF::THolder<GF::IDelegate0<void>> m_focusLost;
    GF::THolder<GF::IDelegate3<void, GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int>> m_hintClick;
};

GF::THolder<GF::IScreen> CreateGameScreen();
