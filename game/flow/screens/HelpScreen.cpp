/*
 * Runs the help as page frames built one at a time in the screen's scene. OnInit sets the page
 * count and the steam effects, and each ShowNextPage hides the old frame, builds the next one with
 * its content and texts, and moves the three buttons onto it. The buttons are made once and only
 * moved afterwards, so their click handlers are added a single time. IdleUpdate starts and ends
 * the steam by the content animation's clock, which OnClose stops and OnActivate restarts.
 */
#include "game/flow/screens/HelpScreen.h"

#include <algorithm>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Delegate.h"
#include "framework/core/EngineLog.h"
#include "framework/media/ParticleList.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/flow/FlowState.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"

namespace {

// Each page's title and text; the content has the pages.
const GF::CTextKey kHelpKeys("help_{}_{}", {}, GF::ETextNeed::ContentNamed);

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

// The child named `name` as a substituted container, or an empty pointer when `object` itself is
// empty, so callers need not check the frame first.
ContainerPtr PartOf(const GF::TAnimationPtr& object, const std::string& name)
{
    return object ? ContainerPtr(object->FindChildByName(name).Get()) : ContainerPtr();
}

}  // namespace

GF::THolder<GF::IScreen> CreateHelpScreen()
{
    return GF::THolder<GF::IScreen>(new CHelpScreen());
}

void CHelpScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const GF::THolder<CFlowState> flow = GetFlowState();
    // Five pages before or over a level, six otherwise; m_page starts at 0, so the ShowNextPage
    // below shows page 1.
    m_pageCount = flow->helpBeforeLevel || flow->overLevel ? kInGamePages : kMenuPages;
    // All three effects belong to page 5; the saucepan's steam, for example, runs from 14680 ms to
    // 16680 ms of that page's content animation.
    AddDeviceFog("Particle\\fog1.fgp", "_saucepan", 5, 14680.0f, 2000.0f);
    AddDeviceFog("Particle\\fog1.fgp", "_griddle", 5, 8420.0f, 2500.0f);
    AddDeviceFog("Particle\\fog3.fgp", "_stove", 5, 20700.0f, 2000.0f);
    // Wherever the help was opened, the map need not open it again.
    GetPlayers()->GetCurrentPlayer().helpPending = false;
    ShowNextPage();
}

void CHelpScreen::ShowNextPage()
{
    ++m_page;
    if (m_page > m_pageCount) {
        m_result = "escape";
        m_finished = true;
    } else if (m_page == m_pageCount && m_skip) {
        m_skip->SetEnabled(false);
    }
    if (m_frame) {
        // The old frame plays its hiding and is let go, but the buttons are kept: PlaceButton
        // moves them onto the next frame.
        m_frame->PlayByName("_hide", 1, true);
        m_frame.Reset();
        m_content.Reset();
    }
    if (m_page > m_pageCount || !m_scene)
        return;
    m_frame = m_scene->CreateAnimationObject(kFrame);
    if (!m_frame) {
        GF::EngineLog("Help screen: no page frame \"%s\"", kFrame);
        return;
    }
    m_frame->SetLayer(kFrameLayer);
    // Over a running level the level stays in sight behind the board.
    if (GetFlowState()->overLevel)
        m_frame->SetPartVisible("_backdrop", false);
    if (const ContainerPtr place = PartOf(m_frame, "_help_place"))
        m_content = GF::TAnimationPtr(place->CreateSubstAnimation("help", "help_" + std::to_string(m_page)));
    if (m_content) {
        for (const char* part : {"title", "text"}) {
            // The keys are "help_title_" and "help_text_" plus the page number; a missing text
            // leaves the part empty.
            const char16_t* text = ::GetNeededText(kHelpKeys(part, m_page));
            m_content->SetPartText(std::string("_") + part, text != nullptr ? text : u"");
        }
    }
    m_frame->PlayByName("_show", 0, false);
    m_frame->SetPosition(400.0f, 300.0f);
    // The first page has no way back: its "next" stands where the pair
    // of the later pages would.
    const bool first = m_page == 1;
    m_frame->SetPartVisible(first ? "_item_next" : "_item_next_2", false);
    PlaceButton(m_next, first ? "_item_next_2" : "_item_next", &CHelpScreen::OnNextClick);
    PlaceButton(m_skip, "_item_skip", &CHelpScreen::OnSkipClick);
    PlaceButton(m_prev, "_item_prev", &CHelpScreen::OnPrevClick);
    // Skip works only before the last page, next on every page, and prev from page 2 on. On page 5
    // of 5, for example, only next and prev work, and next then finishes the help.
    m_skip->SetEnabled(false);
    m_next->SetEnabled(false);
    if (m_page < m_pageCount)
        m_skip->SetEnabled(true);
    m_next->SetEnabled(true);
    m_prev->SetEnabled(false);
    if (m_page >= 2)
        m_prev->SetEnabled(true);
}

void CHelpScreen::PlaceButton(GF::THolder<CDeliveryButton>& button, const std::string& part, ClickHandler handler)
{
    const ContainerPtr place = PartOf(m_frame, part);
    const GF::TAnimationPtr item = place ? GF::TAnimationPtr(place->GetSubstAnimation(0)) : GF::TAnimationPtr();
    // A button made for an earlier frame is only given the new items, so its delegates are never
    // added twice.
    if (button) {
        button->SetItems(item);
        return;
    }
    button = CreateDeliveryButton(item);
    button->GetClickDelegates().Add(GF::CreateDelegate(this, handler));
    button->GetClickDelegates().Add(GF::CreateDelegate(&PlayClickSound));
    button->GetOverDelegates().Add(GF::CreateDelegate(&PlayMouseOverSound));
}

void CHelpScreen::OnNextClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    ShowNextPage();
}

void CHelpScreen::OnPrevClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    // Steps back two and lets ShowNextPage step forward one: from page 3 this sets 1 and shows
    // page 2. The max keeps m_page at 0 or above, so at least page 1 shows.
    m_page = std::max(0, m_page - 2);
    ShowNextPage();
}

void CHelpScreen::OnSkipClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    m_result = "escape";
    m_finished = true;
}

void CHelpScreen::AddDeviceFog(const std::string& effect, const std::string& part, int page, float start,
                               float duration)
{
    m_fog.push_back(HelpItem{effect, part, page, start, duration, {}});
}

void CHelpScreen::TakeOutFog(HelpItem& item)
{
    if (!item.object)
        return;
    item.object->Detach();
    item.object->SetScene({});
    item.object.Reset();
}

void CHelpScreen::UpdateDeviceFog()
{
    const float time = m_content ? m_content->GetCurrentTime() : 0.0f;
    for (HelpItem& item : m_fog) {
        // Due means the content exists, shows the item's page, and its clock lies in [start, start
        // + duration).
        const bool due = m_content && item.page == m_page && item.start <= time && time < item.start + item.duration;
        if (item.object) {
            // A running effect is taken out when the page changes, when the content is gone or
            // when its time is past the end. It is not started again in the same pass.
            if (item.page != m_page || time > item.start + item.duration || !m_content)
                TakeOutFog(item);
            continue;
        }
        if (!due)
            continue;
        const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> part = m_content->FindChildByName(item.part);
        const ContainerPtr place(part.Get());
        // A part that is not a substituted container gets no effect, and the item is tried again
        // on the next update.
        if (!place)
            continue;
        item.object = CParticle::Create(item.effect, -1.0f, false);
        const float x = place->GetTransform().x;
        const float y = place->GetTransform().y;
        // The page's scene runs the effect as one of its own, keeping it
        // at the part.
        item.object->SetFollowOffset(x - m_content->GetTransform().x, y - m_content->GetTransform().y);
        item.object->SetPosition(x, y);
        item.object->SetAnimation(m_content);
        item.object->SetScene(m_scene);
        item.object->SetLayer(part->GetLayer() + 10);
    }
}

void CHelpScreen::ClearDeviceFog()
{
    for (HelpItem& item : m_fog)
        TakeOutFog(item);
}

bool CHelpScreen::IdleUpdate(float dtMs)
{
    // The effects are updated before the base's check, so they start and end even on a frame where
    // the base returns false.
    UpdateDeviceFog();
    if (!CMenuScreenAbstract::IdleUpdate(dtMs))
        return false;
    for (const GF::THolder<CDeliveryButton>& button : {m_skip, m_next, m_prev})
        if (button)
            button->Update(dtMs);
    return !m_finished;
}

void CHelpScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    GF::Eng::CParticleList::Instance().SetEnabled(true);
    if (m_content)
        m_content->SetSpeed(1.0f);
}

void CHelpScreen::OnClose()
{
    // Speed 0 freezes the page's animation, and with it the clock UpdateDeviceFog goes by, until
    // OnActivate sets it back to 1.
    if (m_content)
        m_content->SetSpeed(0.0f);
    CMenuScreenAbstract::OnClose();
}

void CHelpScreen::OnDestroy()
{
    ClearDeviceFog();
    if (m_frame)
        m_frame->PlayByName("_hide", 1, true);
    CMenuScreenAbstract::OnDestroy();
}
