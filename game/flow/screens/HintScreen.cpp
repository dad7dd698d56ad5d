#include "game/flow/screens/HintScreen.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/Drawable.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/GameProperties.h"
#include "framework/core/Keyset.h"
#include "framework/core/Mouse.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/Button.h"
#include "framework/ui/GameManager.h"
#include "game/flow/screens/GameScreen.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/GameFieldBase.h"

namespace {

// A page's title and text, named after the page ("<page>_title",
// "<page>_text"); its button's label.
const GF::CTextKey kPageKeys("{}", {}, GF::ETextNeed::ContentNamed);
const GF::CTextKey kButtonTextKey("hint_page_ok");

bool Contains(const GF::TRect<int>& rect, const GF::TPoint<int>& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

bool IsEmpty(const GF::TRect<int>& rect)
{
    return rect == GF::TRect<int>{0, 0, 0, 0};
}

}  // namespace

GF::THolder<GF::IScreen> CreateHintScreen()
{
    return GF::THolder<GF::IScreen>(new CHintScreen());
}

bool CHintScreenPage::IsOpen() const
{
    return GF::HasGameManager() && static_cast<bool>(GF::GetGameManager()->FindScreen(CHintScreen::kType));
}

void CHintScreenPage::Open(const std::string& layout, GF::IScene* scene)
{
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    // Asked without a scene: the page shares the scene of the screen it
    // covers.
    GF::THolder<GF::IScene> shared(scene);
    if (!shared)
        if (auto* top = dynamic_cast<GF::Eng::CScreenAbstract*>(manager->GetTopScreen().Get()))
            shared = top->GetScene();
    manager->ShowScreen(CHintScreen::kType, layout, shared.Get(), nullptr);
}

CHintScreenPage& HintScreenPage()
{
    static CHintScreenPage page;
    return page;
}

CHintScreen::~CHintScreen()
{
    m_glowingSprites.clear();
}

void CHintScreen::Init(const std::string& layoutName, GF::IScene* scene, const char* text)
{
    const size_t dot = layoutName.find('.');
    m_page = dot == std::string::npos ? layoutName : layoutName.substr(dot + 1);
    CMenuScreenAbstract::Init(layoutName, scene, text);
}

void CHintScreen::FillTexts()
{
    if (!m_rootObject)
        return;
    for (const char* part : {"_title", "_text"}) {
        const char16_t* line = ::GetNeededText(kPageKeys(m_page + part));
        m_rootObject->SetPartText(part, line != nullptr ? std::u16string(line) : std::u16string());
    }
    const GF::THolder<GF::Eng::CBaseControl> back = FindControl("back");
    if (auto* button = dynamic_cast<GF::Eng::CButtonControl*>(back.Get()))
        if (const char16_t* label = ::GetText(kButtonTextKey.Key()))
            button->SetText(label);
}

void CHintScreen::OnInit()
{
    // The level beneath stands still while the page is open; the page
    // keeps its field's idle frame running.
    if (GF::HasGameManager()) {
        const GF::THolder<GF::IScreen> below = GF::GetGameManager()->GetTopScreen();
        if (below && below->GetTypeName() == kLevelScreenType) {
            below->Close();
            m_level = GF::THolder<CGameScreen>(dynamic_cast<CGameScreen*>(below.Get()));
        }
    }
    CMenuScreenAbstract::OnInit();
    m_keyListener = GF::CreateDelegate(this, &CHintScreen::OnKeysetEvent);
    GF::GetKeyset()->DownListeners.Add(m_keyListener);

    // The hint's flags as the page reads them: a hint with a page stands on
    // its place, a device's hint closes on a click on the device, and a hint
    // that may point makes its target animation glow.
    const GF::THolder<HintPopup> popup = GetHintPopup();
    m_centre = popup->GetScreenFlag();
    m_clickCloses = popup->GetDeviceFlag();
    m_targetA = popup->GetTarget();
    m_targetB = popup->GetSecondTarget();
    m_targetObject = popup->GetTargetObject();
    m_rect = popup->GetRect();
    m_glow = popup->GetPointFlag() && static_cast<bool>(m_targetA);
    if (IsEmpty(m_rect) && m_targetA)
        m_rect = m_targetA->GetBoundingRect();

    AddControlBinding("back", "escape", false, BindClosing);
    FillTexts();
    PlacePage();
    if (m_glow)
        CollectSprites();
}

void CHintScreen::PlacePage()
{
    if (!m_rootObject)
        return;
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    const int width = properties->virtualWidth;
    const int height = properties->virtualHeight;
    // A page with a place to point at stands on it; one without (the
    // rectangle all 0) has its card in the middle of the screen and shows
    // no pointer.
    const bool placed = m_centre && !IsEmpty(m_rect);
    m_rootObject->SetPartVisible("_arrow", placed);
    float x = static_cast<float>(width) * 0.5f;
    float y = static_cast<float>(height) * 0.5f;
    if (placed) {
        x = static_cast<float>((m_rect.left + m_rect.right) / 2);
        y = static_cast<float>((m_rect.top + m_rect.bottom) / 2);
    }
    m_rootObject->SetPosition(x, y);
    m_rootObject->UpdateTransform();
    const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> panel = m_rootObject->FindChildByName("_panel");
    if (!panel)
        return;
    m_rootObject->Update(0.0f);
    const GF::TRect<int> box = panel->GetBoundingRect();
    if (!placed) {
        x += static_cast<float>(width / 2 - (box.left + box.right) / 2);
        y += static_cast<float>(height / 2 - (box.top + box.bottom) / 2);
    } else {
        // The card stays on the screen, also for a place at its edge.
        if (box.left < kScreenMargin)
            x += static_cast<float>(kScreenMargin - box.left);
        else if (box.right > width - kScreenMargin)
            x -= static_cast<float>(box.right - (width - kScreenMargin));
        if (box.top < kScreenMargin)
            y += static_cast<float>(kScreenMargin - box.top);
        else if (box.bottom > height - kScreenMargin)
            y -= static_cast<float>(box.bottom - (height - kScreenMargin));
    }
    m_rootObject->SetPosition(x, y);
    m_rootObject->UpdateTransform();
}

void CHintScreen::OnActivate()
{
    // Nothing of the base: the page fires no activation delegates.
}

void CHintScreen::CollectSprites()
{
    const int count = m_targetA->ChildCount();
    for (int i = 0; i < count; ++i) {
        SpritePtr sprite(m_targetA->ChildByIndex(i).Get());
        if (sprite)
            m_glowingSprites.push_back(sprite);
    }
}

uint32_t CHintScreen::GlowColor(float glowTimeMs)
{
    const float v = (std::sin(glowTimeMs * kGlowRate) + 1.0f) * 0.5f;
    const auto channel = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    return (channel(1.0f) << 24) | (channel(0.8f * v) << 16) | (channel(0.3f * v) << 8) | channel(0.3f * v);
}

void CHintScreen::ApplyGlow(uint32_t argb)
{
    for (const SpritePtr& sprite : m_glowingSprites)
        sprite->SetColor(argb);
}

void CHintScreen::RestoreSprites()
{
    ApplyGlow(kNoGlow);
    m_glowingSprites.clear();
}

bool CHintScreen::Update(float dtMs)
{
    if (!m_scene)
        return true;
    // Asked every frame: a level screen that has gone has let its field go.
    if (m_level)
        if (const GF::THolder<CGameFieldBase> field = m_level->GetField())
            field->UpdateIdle(dtMs);
    m_glowTime += dtMs;
    if (m_glow)
        ApplyGlow(GlowColor(m_glowTime));
    return CMenuScreenAbstract::Update(dtMs);
}

bool CHintScreen::HitsTarget(const GF::TPoint<int>& point) const
{
    if (m_targetObject)
        return m_targetObject->HitTest(point);
    if (m_targetA && Contains(m_targetA->GetBoundingRect(), point))
        return true;
    if (m_targetB && Contains(m_targetB->GetBoundingRect(), point))
        return true;
    if (!m_targetA && !m_targetB)
        return Contains(m_rect, point);
    return false;
}

void CHintScreen::OnKeysetEvent(int key)
{
    // A click after "back", while the page fades out: the level takes it
    // once it runs again, though the button is up by then.
    if (key == GF::CKeyset::KEY_LBUTTON && m_inputDropped) {
        m_clickForLevel = true;
        return;
    }
    if (key != GF::CKeyset::KEY_LBUTTON || !m_clickCloses)
        return;
    const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
    if (HitsTarget({mouse->GetX(), mouse->GetY()}))
        CloseHint();
}

void CHintScreen::CloseHint()
{
    // Destroying drops the manager's reference; keep this alive to the end.
    const GF::THolder<CHintScreen> self(this);
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    manager->DestroyScreen(GetTypeName());
    if (const GF::THolder<GF::IScreen> top = manager->GetTopScreen())
        top->Activate();
}

void CHintScreen::OnDestroy()
{
    if (m_glow)
        RestoreSprites();
    // The level's animations the page pointed at are the level's again.
    m_targetA = nullptr;
    m_targetB = nullptr;
    m_targetObject = nullptr;
    m_level.Reset();
    GetHintPopup()->Reset();
    if (m_keyListener)
        GF::GetKeyset()->DownListeners.Remove(m_keyListener);
    // What was pressed while the page was open (the click that closed it
    // too) is not taken by the screen beneath once it runs again.
    if (!m_inputDropped)
        GF::GetKeyset()->ClearAll();
    if (m_clickForLevel)
        GF::GetKeyset()->SetState(GF::CKeyset::KEY_LBUTTON, 1);
    CMenuScreenAbstract::OnDestroy();
}

void CHintScreen::Hide()
{
    // The player has closed the page: clicks from now on, while it fades,
    // are meant for the level. The button closes the page as it is let go,
    // so a press held now came after it (in the same frame or the next):
    // it is the level's too.
    const GF::THolder<GF::CKeyset> keyset = GF::GetKeyset();
    if (keyset->GetState(GF::CKeyset::KEY_LBUTTON) != 0)
        m_clickForLevel = true;
    keyset->ClearAll();
    m_inputDropped = true;
    CMenuScreenAbstract::Hide();
}
