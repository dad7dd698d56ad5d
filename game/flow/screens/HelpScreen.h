// CHelpScreen ("HelpScreen", no layout): the game's help, a short series of
// pages leafed through with "next" and "prev" and left with "skip" (result
// "escape"). Six pages from the start menu, five over a level and before the
// first level. Each page is a frame ("help.help_screen") built in the scene
// with the page's content ("help.help_" + page) in its "_help_place" and the
// three buttons, which move from frame to frame; the content's "_title" and
// "_text" take the texts "help_title_" + page and "help_text_" + page. Over a
// running level the frame's "_backdrop" is hidden, so the level shows
// through. On the
// device page steam rises over the saucepan, the griddle and the stove at set
// times of the page's animation. Opening the help clears the player's
// first-play help flag. Depends on the screen base, the delivery button, the
// particle effects and the players table.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/common/effects/Particle.h"
#include "game/kitchen/orders/DeliveryButton.h"

class CHelpScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr const char* kFrame = "help.help_screen";
    static constexpr int kFrameLayer = 20000;
    static constexpr int kMenuPages = 6;
    static constexpr int kInGamePages = 5;

    // One steam effect of the pages: the effect file, the part of the page
    // content it rises from, the page, and when (ms of the page content's
    // animation) it starts and how long it stays.
    struct HelpItem {
        std::string effect;
        std::string part;
        int page = 0;
        float start = 0.0f;
        float duration = 0.0f;
        GF::THolder<CParticle> object;
    };

    void OnInit() override;
    void OnActivate() override;
    void OnClose() override;
    void OnDestroy() override;
    bool IdleUpdate(float dtMs) override;

    // Moves on one page; past the last page the help is finished.
    void ShowNextPage();
    void OnNextClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnPrevClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnSkipClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);

    void AddDeviceFog(const std::string& effect, const std::string& part, int page, float start, float duration);
    // Starts the effects due at the page content's time and ends the others.
    void UpdateDeviceFog();
    void ClearDeviceFog();

    // Inspection.
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    bool IsFinished() const { return m_finished; }
    const GF::TAnimationPtr& GetFrame() const { return m_frame; }
    const GF::TAnimationPtr& GetContent() const { return m_content; }
    const GF::THolder<CDeliveryButton>& GetNext() const { return m_next; }
    const GF::THolder<CDeliveryButton>& GetPrev() const { return m_prev; }
    const GF::THolder<CDeliveryButton>& GetSkip() const { return m_skip; }
    const std::vector<HelpItem>& GetFog() const { return m_fog; }

private:
    using ClickHandler = void (CHelpScreen::*)(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int);
    // Makes the button on `item` the first time, moves it there later.
    void PlaceButton(GF::THolder<CDeliveryButton>& button, const std::string& part, ClickHandler handler);
    void TakeOutFog(HelpItem& item);

    int m_pageCount = 0;
    int m_page = 0;
    bool m_finished = false;
    GF::TAnimationPtr m_frame;
    GF::TAnimationPtr m_content;
    GF::THolder<CDeliveryButton> m_skip;
    GF::THolder<CDeliveryButton> m_next;
    GF::THolder<CDeliveryButton> m_prev;
    std::vector<HelpItem> m_fog;
};

GF::THolder<GF::IScreen> CreateHelpScreen();
