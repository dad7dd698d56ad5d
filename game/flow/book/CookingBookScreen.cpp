/*
 * Shows the player's cooking book as turning pages and handles its navigation. Three page-turn
 * sheets draw the book. m_left and m_right each hold one leaf, the right page of one spread on one
 * side and the left page of the next spread on the other, and m_turning animates a leaf between
 * them. Pages are made in a separate capture scene, and the sheets keep them only as textures.
 * NextSpread, PrevSpread and JumpToChapter start a turn, IdleUpdate runs it and swaps the sheets
 * at its end, and a nonzero m_direction blocks new turns while one runs. If a capture fails,
 * m_fallback is set and never cleared, and the current spread's pages are shown directly in
 * m_scene from then on.
 */
#include "game/flow/book/CookingBookScreen.h"

#include <algorithm>
#include <utility>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/core/Keyset.h"
#include "framework/media/CustomCursor.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/flow/players/PlayerSettings.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/flow/tables/ReceptTable.h"

namespace {

constexpr const char* kTurnSound = "Book_pages";
constexpr const char* kEnterSound = "Book_enter";
// The hint bubbles sit above the book and its sheets.
constexpr int kHintLayer = 40;
constexpr float kHintOffsetX = -135.0f;
constexpr float kHintOffsetY = -12.0f;

// Disposes the animation and drops the handle, so a second call on the same handle does nothing.
void Dispose(GF::TAnimationPtr& animation)
{
    if (animation) {
        animation->Dispose();
        animation.Reset();
    }
}

}  // namespace

GF::THolder<GF::IScreen> CreateCookingBookScreen()
{
    return GF::THolder<GF::IScreen>(new CCookingBookScreen());
}

CCookingBookScreen::~CCookingBookScreen()
{
    m_tabs.clear();
    m_hint.Reset();
    m_leftPlain.Reset();
    m_rightPlain.Reset();
}

// Looks the named image up among the loaded images and returns its texture index, or -1 (logged)
// when no image has that name. The two masks give the sheets their page outlines in
// CaptureTextures.
int CCookingBookScreen::MaskTexture(const char* name)
{
    for (const GF::THolder<GF::Eng::CEngSpriteInfo>& image : GF::Eng::CResource::Instance()->Images()) {
        if (image && image->name == name)
            return image->textureIndex;
    }
    GF::EngineLog("Cooking book: no page outline \"%s\"", name);
    return -1;
}

void CCookingBookScreen::OnInit()
{
    // The book's hint has been seen once the book is open.
    GetHintTable()->UseUp(kHintIndex);
    if (GF::GetGameProperties()->GetInt("CustomCursor") != 0)
        GF::Eng::CCustomCursor::Instance()->SetCursor(CPlayerSettings::kCursorAnimation);
    // The object descriptions are loaded before BuildPlan, which reads their ingredient stores and
    // device captions.
    LoadObjectDescripts();
    CMenuScreenAbstract::OnInit();

    // Pages for capture are made in a scene of their own, apart from m_scene, where the sheets are
    // shown.
    m_builder = {false, GF::THolder<GF::IScene>(new GF::Eng::CScene())};
    m_plan = CookingBook::BuildPlan(GetReceptTable(), GetPlayers()->GetCurrentPlayer().receptCount,
                                    GetObjectDescripts());
    m_rightMask = MaskTexture(kRightMask);
    m_leftMask = MaskTexture(kLeftMask);
    // All three sheets share one fold and rectangle; which one is left, right or turning changes
    // as they are swapped.
    for (GF::THolder<CPaperEffect>* sheet : {&m_left, &m_right, &m_turning}) {
        *sheet = CPaperEffect::Create(kSheetAngle, kFoldFrom, kFoldTo, kSheetRect);
        (*sheet)->SetScene(m_scene);
    }
    LoadRecepts();

    const unsigned flags = BindClosing;
    AddControlBinding("back", "main_menu", false, flags);
    AttachButtonSounds(*this, "back");
    AddBinding(GF::CKeyset::KEY_ESCAPE, "main_menu", false, flags);
    m_next = CreateButton("next");
    if (m_next) {
        m_next->SetVisible(true);
        m_next->GetClickDelegates().Add(GF::CreateDelegate(this, &CCookingBookScreen::OnNextClick));
        AttachButtonSounds(*this, "next");
    }
    // Only "next" shows at first, because the first sheets hold spreads 1 and 2.
    m_prev = CreateButton("prev");
    if (m_prev) {
        m_prev->SetVisible(false);
        m_prev->GetClickDelegates().Add(GF::CreateDelegate(this, &CCookingBookScreen::OnPrevClick));
        AttachButtonSounds(*this, "prev");
    }
    for (int n = 1; n <= kTabCount; ++n) {
        const std::string number = std::to_string(n);
        // Each tab button carries its number as its tag, and the handlers use tag - 1 as the index
        // into m_tabs.
        if (const GF::THolder<GF::Eng::CBaseControl> tab = CreateButton("but" + number)) {
            tab->SetTag(n);
            tab->GetLeaveDelegates().Add(GF::CreateDelegate(this, &CCookingBookScreen::OnTabLeave));
            tab->GetClickDelegates().Add(GF::CreateDelegate(this, &CCookingBookScreen::OnTabClick));
            tab->GetOverDelegates().Add(GF::CreateDelegate(this, &CCookingBookScreen::OnTabOver));
        }
        GF::TAnimationPtr picture = PlacedObject(GetRootObject(), "_zakladka_" + number);
        if (picture)
            picture->PlayByName("_leave", 0, false);
        // Pushed even when empty, so m_tabs[n - 1] is always tab n's picture.
        m_tabs.push_back(picture);
    }

    // m_left gets spread 1's left page; m_right gets spread 2's left page and spread 1's right
    // page. Spread 0 builds nothing.
    ShowSpread(m_left, 1, 0);
    ShowSpread(m_right, 2, 1);
    if (!m_fallback) {
        // Rendered at 1, m_left lies turned over and shows its left side; m_right at 0 shows
        // spread 1's right page.
        m_left->Render(1.0f);
        m_right->Render(0.0f);
        m_turning->SetVisible(false);
    }
    PlayInterfaceSound(kEnterSound);
}

void CCookingBookScreen::OnDestroy()
{
    Dispose(m_leftPlain);
    Dispose(m_rightPlain);
    Dispose(m_hint);
    for (GF::THolder<CPaperEffect>* sheet : {&m_left, &m_right, &m_turning}) {
        if (*sheet)
            (*sheet)->SetScene({});
    }
    // In plain mode the builder's scene is m_scene itself, so only the separate capture scene is
    // reset here.
    if (m_builder.scene && !m_builder.plain)
        m_builder.scene->Reset();
    CMenuScreenAbstract::OnDestroy();
}

GF::TAnimationPtr CCookingBookScreen::Tab(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_tabs.size())
        return {};
    return m_tabs[static_cast<size_t>(index)];
}

bool CCookingBookScreen::IsNextShown() const
{
    return m_next && m_next->IsVisible();
}

bool CCookingBookScreen::IsPrevShown() const
{
    return m_prev && m_prev->IsVisible();
}

void CCookingBookScreen::ShowButtons()
{
    // Every spread up to the last one can be reached with "next".
    if (m_next)
        m_next->SetVisible(m_current < m_plan.SpreadCount());
    if (m_prev)
        m_prev->SetVisible(m_current > 1);
}

void CCookingBookScreen::HideButtons()
{
    if (m_next)
        m_next->SetVisible(false);
    if (m_prev)
        m_prev->SetVisible(false);
}

void CCookingBookScreen::ShowSpread(const GF::THolder<CPaperEffect>& sheet, int left, int right)
{
    // Once in fallback the sheets are no longer used, so the call does nothing.
    if (m_fallback || !sheet)
        return;
    GF::TAnimationPtr leftPage = CookingBook::BuildLeftPage(m_builder, m_plan, left);
    GF::TAnimationPtr rightPage = CookingBook::BuildRightPage(m_builder, m_plan, right);
    bool captured = true;
    // With no page to draw the sheet keeps both of its sides.
    if (leftPage || rightPage)
        captured = sheet->CaptureTextures(rightPage, leftPage, m_rightMask, m_leftMask);
    // Only the sheet's textures keep the pages.
    Dispose(leftPage);
    Dispose(rightPage);
    if (captured)
        return;
    GF::EngineLog("Cooking book: pages are shown without turning");
    m_fallback = true;
    for (GF::THolder<CPaperEffect>* other : {&m_left, &m_right, &m_turning}) {
        if (*other)
            (*other)->SetVisible(false);
    }
    // The capture scene is cleared and the builder switches to plain pages in m_scene. Any turn in
    // progress stops, and the current spread is shown directly.
    m_builder.scene->Reset();
    m_builder = {true, m_scene};
    m_direction = 0.0f;
    ShowPlain();
}

void CCookingBookScreen::ShowPlain()
{
    Dispose(m_leftPlain);
    Dispose(m_rightPlain);
    m_leftPlain = CookingBook::BuildLeftPage(m_builder, m_plan, m_current);
    m_rightPlain = CookingBook::BuildRightPage(m_builder, m_plan, m_current);
}

void CCookingBookScreen::NextSpread()
{
    HideButtons();
    // A turn already running swallows the click. The buttons stay hidden until IdleUpdate ends the
    // turn and shows them again.
    if (m_direction == 0.0f && m_current < m_plan.SpreadCount()) {
        PlayInterfaceSound(kTurnSound);
        ++m_current;
        if (m_fallback) {
            ShowPlain();
        } else {
            // The old right leaf holds the old spread's right page and the new spread's left page,
            // so it becomes the sheet that turns. The spare sheet is refilled as the new right
            // leaf.
            std::swap(m_right, m_turning);
            m_right->SetVisible(true);
            // A failed capture shows the new spread directly.
            ShowSpread(m_right, m_current + 1, m_current);
            if (!m_fallback) {
                m_right->Render(0.0f);
                m_right->SetLayer(kSheetLayer);
                m_turning->SetLayer(kTurningLayer);
                m_scene->RequestSort();
                // With direction 1, IdleUpdate renders the turning sheet at t = m_turnTime /
                // kTurnMs, rising to 1, and lays the leaf over onto the left.
                m_direction = 1.0f;
                m_turnTime = kForwardStartMs;
            }
        }
    }
    UpdateTabs();
}

void CCookingBookScreen::PrevSpread()
{
    HideButtons();
    if (m_direction == 0.0f && m_current > 1) {
        PlayInterfaceSound(kTurnSound);
        --m_current;
        if (m_fallback) {
            ShowPlain();
        } else {
            // Backward, the old left leaf turns back. The spare sheet becomes the new left leaf,
            // with the new spread's left page and the right page of the spread before it.
            std::swap(m_left, m_turning);
            m_left->SetVisible(true);
            ShowSpread(m_left, m_current, m_current - 1);
            if (!m_fallback) {
                m_left->Render(1.0f);
                m_left->SetLayer(kSheetLayer);
                m_turning->SetLayer(kTurningLayer);
                m_scene->RequestSort();
                // IdleUpdate renders this sheet at 1 - t, so the leaf falls back to the right.
                m_direction = -1.0f;
                m_turnTime = 0.0f;
            }
        }
    }
    UpdateTabs();
}

void CCookingBookScreen::JumpToChapter(int tab)
{
    if (m_direction != 0.0f || tab < 1 || tab > kTabCount)
        return;
    // The last tab leads to the items section; every other tab leads to its chapter's title
    // spread.
    const int target =
        tab == kTabCount ? m_plan.itemsStart : m_plan.chapterStarts[static_cast<size_t>(tab - 1)];
    if (target == m_current)
        return;
    // Whichever way the chapter lies, the book turns forward onto it.
    m_jump = true;
    // Standing one spread before the target lets NextSpread do the turn. m_right is first filled
    // with only the target's left page, so the leaf that turns shows it, and NextSpread then
    // raises m_current to the target.
    m_current = target - 1;
    if (!m_fallback) {
        ShowSpread(m_right, target, 0);
        if (!m_fallback) {
            m_right->Render(0.0f);
            m_right->SetLayer(kSheetLayer);
        }
    }
    NextSpread();
}

void CCookingBookScreen::OnNextClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    NextSpread();
}

void CCookingBookScreen::OnPrevClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    PrevSpread();
}

void CCookingBookScreen::OnTabClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>&, int)
{
    // A click cancels a pending hint and hides a shown one before the jump.
    m_hintDelay = 0.0f;
    ShowHint(-1);
    PlayInterfaceSound(kClickSound);
    if (control)
        JumpToChapter(control->GetTag());
}

void CCookingBookScreen::OnTabOver(GF::THolder<GF::Eng::CBaseControl> control)
{
    if (!control)
        return;
    // Tags run from 1 and tab indices from 0.
    const int index = control->GetTag() - 1;
    m_hintDelay = kHintDelayMs;
    m_pendingHint = index;
    // The current tab keeps its pressed look; only the other tabs react to hovering.
    if (index != m_currentTab) {
        PlayInterfaceSound(kMouseOverSound);
        if (const GF::TAnimationPtr tab = Tab(index))
            tab->PlayByName("_over", 0, false);
    }
}

void CCookingBookScreen::OnTabLeave(GF::THolder<GF::Eng::CBaseControl> control)
{
    m_hintDelay = 0.0f;
    ShowHint(-1);
    if (!control)
        return;
    const int index = control->GetTag() - 1;
    if (index != m_currentTab) {
        if (const GF::TAnimationPtr tab = Tab(index))
            tab->PlayByName("_leave", 0, false);
    }
}

void CCookingBookScreen::UpdateTabs()
{
    // The current tab is the last one whose start is at or before m_current. With chapters
    // starting at 1 and 6, spread 7 selects index 1.
    int found = -1;
    for (int i = 0; i < kTabCount; ++i) {
        const int start =
            i == kTabCount - 1 ? m_plan.itemsStart : m_plan.chapterStarts[static_cast<size_t>(i)];
        if (start <= m_current)
            found = i;
    }
    // Nothing changes while the spread stays in the same chapter.
    if (found == m_currentTab)
        return;
    if (const GF::TAnimationPtr old = Tab(m_currentTab))
        old->PlayByName("_up", 0, false);
    m_currentTab = found;
    if (const GF::TAnimationPtr now = Tab(m_currentTab))
        now->PlayByName("_down", 0, false);
}

void CCookingBookScreen::ShowHint(int tab)
{
    // A hint whose animation has finished plays "_hide" and its handle is dropped; a hint still
    // playing is disposed at once.
    if (m_hint) {
        if (m_hint->IsFinished()) {
            m_hint->PlayByName("_hide", 1, true);
            m_hint.Reset();
        } else {
            Dispose(m_hint);
        }
    }
    // A negative tab only hides the hint.
    if (tab < 0 || !m_scene)
        return;
    // The last tab's hint uses a second hint layout.
    m_hint = m_scene->CreateAnimationObject(tab == kTabCount - 1 ? "ProgressMap.hint_2" : "ProgressMap.hint");
    if (!m_hint)
        return;
    if (const GF::TAnimationPtr picture = Tab(tab)) {
        // Beside the tab, on the book, so that neither the tab nor the edge
        // of the screen cuts it.
        const CPropertiesTransform& at = picture->GetTransform();
        m_hint->SetPosition(at.x + kHintOffsetX, at.y + kHintOffsetY);
    }
    m_hint->SetLayer(kHintLayer);
    // Tab index i shows text ChapterHintNumber(i), so index 6 shows hint number 9.
    const char16_t* text = ::GetText(CookingBook::kPlaceHintKeys(CookingBook::ChapterHintNumber(tab)));
    m_hint->SetPartText("_text", text != nullptr ? std::u16string(text) : std::u16string());
    m_hint->PlayByName("_show", 0, false);
}

bool CCookingBookScreen::IdleUpdate(float dtMs)
{
    // A hover hint appears only after kHintDelayMs of hovering, counted down here in milliseconds.
    // Leaving or clicking the tab zeroes the delay and cancels the hint.
    if (m_hintDelay > 0.0f) {
        m_hintDelay -= dtMs;
        if (m_hintDelay <= 0.0f) {
            m_hintDelay = 0.0f;
            ShowHint(m_pendingHint);
            m_pendingHint = -1;
        }
    }
    // In fallback there is no turn to end, so the buttons come back once the plain left page's
    // "_show" has finished.
    if (m_leftPlain && m_rightPlain && m_leftPlain->IsFinished() && m_direction == 0.0f)
        ShowButtons();
    if (m_direction != 0.0f) {
        m_turnTime += dtMs;
        float t = m_turnTime / kTurnMs;
        // At the end of a turn the buttons return and the sheets are swapped, so m_turning is
        // again the spare, hidden sheet.
        if (t > 1.0f) {
            t = 1.0f;
            ShowButtons();
            if (!m_fallback) {
                m_turning->SetLayer(kSheetLayer);
                // After a jump, the leaf that turned was filled without the right page of the
                // spread before the target. It gets that page now, before it becomes m_left.
                if (m_jump) {
                    ShowSpread(m_turning, 0, m_current - 1);
                    m_jump = false;
                }
            }
            if (!m_fallback) {
                // Forward, the leaf ends fully turned and becomes the left leaf; backward, it ends
                // flat and becomes the right leaf.
                if (m_direction > 0.0f) {
                    m_turning->Render(1.0f);
                    std::swap(m_turning, m_left);
                } else {
                    m_turning->Render(0.0f);
                    std::swap(m_turning, m_right);
                }
                m_turning->SetVisible(false);
                m_scene->RequestSort();
            }
            m_direction = 0.0f;
        }
        if (!m_fallback)
            m_turning->Render(m_direction > 0.0f ? t : 1.0f - t);
    }
    return CMenuScreenAbstract::IdleUpdate(dtMs);
}
