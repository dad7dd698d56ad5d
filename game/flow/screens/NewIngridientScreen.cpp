/*
 * Shows the ingredients that are new at the current level. OnInit fills a page from
 * IngredientsOfLevel, and FillPage lays the elements out in centred rows and hides them. Update
 * then reveals them one by one as their delays run out. CreateElement builds each element from the
 * ingredient's object description, with its name and a picture scaled to fit above it. OnDestroy
 * removes the elements from the scene.
 */
#include "game/flow/screens/NewIngridientScreen.h"

#include <algorithm>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/EngineLog.h"
#include "game/common/files/ObjectDescript.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/flow/tables/IngredientTable.h"

namespace {

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

}  // namespace

GF::THolder<GF::IScreen> CreateNewIngridientScreen()
{
    return GF::THolder<GF::IScreen>(new CNewIngridientScreen());
}

CNewIngridientScreen::~CNewIngridientScreen()
{
    m_elements.clear();
}

void CNewIngridientScreen::OnInit()
{
    // The ingredient table is built before anything reads IngredientsOfLevel.
    BuildIngredientTable();
    CMenuScreenAbstract::OnInit();
    AddControlBinding("ok", "back", false, BindClosing);
    AttachControlSounds(*this, "ok");
    const int level = GetPlayers()->GetCurrentPlayer().levelNumber;
    if (m_rootObject)
        m_rootObject->SetPartVisible(level == 1 ? "caption_2" : "caption_1", false);
    FillPage(IngredientsOfLevel(level));
}

void CNewIngridientScreen::FillPage(const std::vector<std::string>& keys)
{
    const ContainerPtr place(m_rootObject ? m_rootObject->FindChildByName("_place").Get() : nullptr);
    // Only the ingredients that can be shown take a place on the page.
    std::vector<GF::TAnimationPtr> elements;
    for (const std::string& key : keys) {
        if (GF::TAnimationPtr element = CreateElement(key))
            elements.push_back(element);
    }
    const int n = static_cast<int>(elements.size());
    // Three per line unless that needs more than four lines. Seven elements make lines of 3, 3 and
    // 1; fourteen would need 5 lines, so they go 4 per line in lines of 4, 4, 4 and 2.
    int perLine = 3;
    int lines = (n + 2) / 3;
    if (lines > 4) {
        perLine = 4;
        lines = (n + 3) / 4;
    }
    // Rows are centred on the place. The first row starts half the spacing times (lines - 1) above
    // it, and each row's first element starts half the spacing times (count - 1) to the left, so a
    // row of 3 sits at -kSpacingX, 0 and +kSpacingX.
    float y = -kSpacingY / 2.0f * static_cast<float>(lines - 1);
    for (int first = 0; first < n; first += perLine) {
        const int count = std::min(perLine, n - first);
        float x = -kSpacingX / 2.0f * static_cast<float>(count - 1);
        for (int i = first; i < first + count; ++i) {
            const GF::TAnimationPtr& element = elements[static_cast<size_t>(i)];
            element->SetPosition(x, y);
            element->Update(0.0f);
            element->SetContainer(place, true);
            x += kSpacingX;
            // Each element comes in 300 ms after the one before it.
            element->PlayByName("_show", 0, false);
            // Each element starts hidden, with a delay of kStaggerMs times (its index + 1), so
            // even the first one waits one step before Update shows it and replays "_show".
            element->SetVisible(false);
            m_elements.push_back(element);
            m_delays.push_back(kStaggerMs * static_cast<float>(i + 1));
        }
        y += kSpacingY;
    }
}

GF::TAnimationPtr CNewIngridientScreen::CreateElement(const std::string& key)
{
    const GF::THolder<CObjectDescript> descript = GetObjectDescript(key);
    if (!descript) {
        // An ingredient without a description is logged and left off the page.
        GF::EngineLog("New ingredients: no kitchen object \"%s\"; left out", key.c_str());
        return {};
    }
    if (!m_scene)
        return {};
    GF::TAnimationPtr element = m_scene->CreateAnimationObject("main_menu.element_ingr");
    if (!element)
        return {};
    // The name takes one line when it fits the element's width, else it
    // breaks at its first space; the picture shrinks to leave room for a
    // second line inside the element's row.
    GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> text(element->FindChildByName("_text").Get());
    element->SetPartText("_text", descript->displayName);
    element->Update(0.0f);
    if (text) {
        const GF::TRect<int> line = text->GetBoundingRect();
        // The width is measured after an Update, so the bounding rectangle reflects the new text.
        if (static_cast<float>(line.right - line.left) > kMaxTextWidth)
            element->SetPartText("_text", BreakAtFirstSpace(descript->displayName));
        element->Update(0.0f);
    }
    float maxPictureHeight = kMaxPictureHeight;
    if (text) {
        const GF::TRect<int> name = text->GetBoundingRect();
        // The picture gets whatever the row height leaves after the gap and the name, never more
        // than kMaxPictureHeight.
        maxPictureHeight = std::min(maxPictureHeight, kSpacingY - kRowGap - static_cast<float>(name.bottom - name.top));
    }
    const ContainerPtr place(element->FindChildByName("_place").Get());
    if (!place)
        return element;
    const GF::TAnimationPtr picture(place->CreateSubstAnimation(key).Get());
    if (!picture)
        return element;
    picture->SetContainer(place, true);
    picture->PlayByName("all", 0, false);
    picture->Update(0.0f);
    GF::TRect<int> rect = picture->GetBoundingRect();
    const int height = rect.bottom - rect.top;
    // A taller picture is scaled uniformly down to the limit (120 px high with 80 allowed gives
    // about 0.667), and its rectangle is measured again after both updates.
    if (static_cast<float>(height) > maxPictureHeight) {
        const float scale = maxPictureHeight / static_cast<float>(height);
        picture->SetScale(scale, scale);
        element->Update(0.0f);
        picture->Update(0.0f);
        rect = picture->GetBoundingRect();
    }
    // The picture stands on the name: its bottom on the top of the name's
    // text, whether the name takes one line or two.
    if (text) {
        const float textY = static_cast<float>(text->GetBoundingRect().top);
        const CPropertiesTransform& at = picture->GetTransform();
        // A picture whose bottom is at 40, with the text's top at 30, moves up by 10.
        picture->SetY(at.y + (textY - static_cast<float>(rect.bottom)));
    }
    return element;
}

bool CNewIngridientScreen::Update(float dtMs)
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        // Elements already shown have a delay at or below zero and are skipped; an element whose
        // delay crosses zero this frame is shown exactly once.
        if (m_delays[i] <= 0.0f)
            continue;
        m_delays[i] -= dtMs;
        if (m_delays[i] <= 0.0f) {
            m_elements[i]->SetVisible(true);
            m_elements[i]->PlayByName("_show", 0, false);
        }
    }
    // The base update runs after the reveals.
    return CMenuScreenAbstract::Update(dtMs);
}

void CNewIngridientScreen::OnClose()
{
    // The notice answers only the flow's common "back".
}

void CNewIngridientScreen::OnDestroy()
{
    // After the base teardown, each element is removed from the scene, if there is one.
    CMenuScreenAbstract::OnDestroy();
    for (const GF::TAnimationPtr& element : m_elements) {
        if (m_scene)
            m_scene->RemoveAnimation(GF::THolder<GF::IAnimation>(element.Get()));
    }
}
