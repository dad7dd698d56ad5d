// CStatisticScreen ("StatisticScreen"): the results of a won level over the
// level screen. After a normal level ("main_menu.statistic_screen"): the
// restaurant's cook, a line with the rank and the level number, the rank's
// star, and three counters (money, dishes, the player's hearts) that count
// up one after the other for a second each. After a bonus level
// ("main_menu.statistic_screen_bonus"): that level's money, the time left
// ("bonus_time_left", shown in seconds) and its count ("bonus_procent");
// nothing of the last normal level. Fireworks go off while it stands. "ok"
// or return while the counters run completes them; once they are complete
// the panel fades out (the cook and the star with it) and the screen ends
// with "back". Shows the level result the level screen has just left in the
// flow's state.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Point.h"
#include "framework/ui/IScreen.h"
#include "game/flow/screens/FadeSoundMenuScreen.h"
#include "game/kitchen/session/LevelResult.h"

class CStatisticScreen : public CFadeSoundMenuScreen {
public:
    enum class Step { Waiting, Money, Dishes, Hearts, Done };

    static constexpr float kWaitMs = 1000.0f;
    static constexpr float kCountMs = 1000.0f;
    static constexpr float kFirstFireworkMs = 300.0f;
    // The column of the results' panel (x 158 to 642) widened by a burst's
    // half width (62 px, grown) on each side: a burst centred outside it
    // stays clear of the panel.
    static constexpr int kPanelColumnLeft = 95;
    static constexpr int kPanelColumnRight = 705;
    // Where a firework bursts: `x` from 50 to 749 and `draw` from 0 to 549
    // (0 or 1 over the panel's column; there the draw does not matter).
    static GF::TPoint<float> FireworkPosition(int x, int draw);

    ~CStatisticScreen() override;

    void OnInit() override;
    bool IdleUpdate(float dtMs) override;
    void OnClose() override;
    void OnDestroy() override;

    Step GetStep() const { return m_step; }
    bool IsSkipping() const { return m_skip; }
    bool IsLeaving() const { return m_leaving; }
    const GF::TAnimationPtr& GetCook() const { return m_cook; }
    const GF::TAnimationPtr& GetStar() const { return m_star; }
    const GF::TAnimationPtr& GetPanel() const { return m_panel; }

private:
    void SetUpPanel();
    void SetUpStar();
    void Enter(Step step);
    void RunStep(float dtMs);
    // Counts `value` into the panel's text part `part`; true when complete.
    // Shows from + value * the share of the step's second gone by.
    bool Count(float dtMs, const std::string& part, int value, int from = 0);
    void PlayIcon(const std::string& place);
    void RunFireworks(float dtMs);

    float m_fireworkCountdown = kFirstFireworkMs;
    // Fireworks left: counted down from -1, so they never stop.
    int m_fireworks = -1;
    GF::TAnimationPtr m_cook;
    Step m_step = Step::Done;
    GF::TAnimationPtr m_panel;
    float m_stepTime = 0.0f;
    GF::TAnimationPtr m_star;
    bool m_skip = false;
    // The results shown, as the screen found them.
    LevelResult m_levelResult;
    bool m_bonus = false;
    // The panel fades out after the last "ok"; the end of its fade ends
    // the screen with "back".
    bool m_leaving = false;
};

GF::THolder<GF::IScreen> CreateStatisticScreen();
