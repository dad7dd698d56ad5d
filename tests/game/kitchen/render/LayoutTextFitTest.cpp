// Every dialog of the sample content, laid out on the real engine with the
// content's fonts and texts: each text that the layout shows stands inside
// its panel, clear of the rule under a large dialog's title (but the title
// itself) and of the buttons placed on the panel. A text that runs under a
// button or out of its panel, as a long credits text or a list row on the
// title rule would, fails here by its layout's and its part's names.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "framework/animation/ObjectAnimation.h"
#include "framework/animation/TextSprite.h"
#include "framework/resources/Resource.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

using ContainerPtr = TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER>;

struct Part {
    std::string name;
    TRect<int> rect;
};

bool Overlap(const TRect<int>& a, const TRect<int>& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const TRect<int>& r)
{
    std::ostringstream out;
    out << "[" << r.left << "," << r.top << " - " << r.right << "," << r.bottom << "]";
    return out.str();
}

std::string NameOf(const TSmartIPtr<IDrawable, IID_DRAWABLE>& child)
{
    const TSmartIPtr<IObjectAnimation, IID_OBJECT_ANIMATION> object(child.Get());
    return object ? object->GetName() : std::string();
}

// The shown texts of an animation and of the animations placed in its
// containers (a list's rows, say), with their screen rectangles.
void CollectTexts(const TAnimationPtr& animation, const std::string& path, std::vector<Part>& texts)
{
    for (int i = 0; i < animation->ChildCount(); ++i) {
        const TSmartIPtr<IDrawable, IID_DRAWABLE> child = animation->ChildByIndex(i);
        if (!child || !child->IsVisible())
            continue;
        const std::string name = path + NameOf(child);
        if (const TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> text(child.Get()); text) {
            // A part that the screen fills (a row, a name) holds a short
            // line of the tallest letters here.
            if (text->GetText().find_first_not_of(u' ') == std::u16string::npos)
                text->SetText(u"Mg");
            texts.push_back({name, child->GetBoundingRect()});
        } else if (const ContainerPtr place(child.Get()); place) {
            // Buttons bring their own texts; those are the buttons' business.
            if (name.find("_item_") != std::string::npos)
                continue;
            for (int k = 0;; ++k) {
                const TAnimationPtr placed(place->GetSubstAnimation(k).Get());
                if (!placed)
                    break;
                CollectTexts(placed, name + "/", texts);
            }
        }
    }
}

TEST_F(KitchenRenderTest, EveryDialogsTextsStandInsideItsPanelClearOfTheTitleRuleAndTheButtons)
{
    const THolder<Eng::CResource> resources = Eng::CResource::Instance();
    int dialogs = 0;
    for (int m = 0; m < resources->GetModuleCount(); ++m) {
        const std::string module = resources->GetModuleName(m);
        // The framework's media demonstration is no screen of the game.
        if (module == "media_demo")
            continue;
        for (int a = 0; a < resources->GetAnimationCount(module); ++a) {
            const std::string name = module + "." + resources->GetAnimationName(module, a);
            TAnimationPtr layout = m_scene->CreateAnimationObject(name);
            if (!layout)
                continue;
            const TSmartIPtr<IDrawable, IID_DRAWABLE> panel = layout->FindChildByName("_panel");
            // Disposed rather than only taken out of the scene: a layout and
            // its parts hold each other.
            if (!panel) {
                layout->Dispose();
                continue;
            }
            SCOPED_TRACE(name);
            ++dialogs;
            layout->SetPosition(400.0f, 300.0f);
            if (!layout->PlayByName("_idle", 0, false))
                layout->PlayByName("all", 0, false);
            for (int f = 0; f < 5; ++f)
                m_scene->Update(20.0f);

            const TRect<int> box = panel->GetBoundingRect();
            std::vector<Part> texts;
            CollectTexts(layout, "", texts);
            std::vector<Part> buttons;
            for (int i = 0; i < layout->ChildCount(); ++i) {
                const TSmartIPtr<IDrawable, IID_DRAWABLE> child = layout->ChildByIndex(i);
                const std::string part = NameOf(child);
                if (child && child->IsVisible() && part.rfind("_item_", 0) == 0) {
                    const ContainerPtr place(child.Get());
                    const TAnimationPtr button = place ? TAnimationPtr(place->GetSubstAnimation(0).Get()) : TAnimationPtr();
                    if (button)
                        buttons.push_back({part, button->GetBoundingRect()});
                }
            }
            // The large dialog's rule: 3 pixels, 90 below its top (of 464).
            const int height = box.bottom - box.top;
            const bool large = height > 400;
            const TRect<int> rule{box.left, box.top + height * 90 / 464, box.right, box.top + height * 93 / 464};
            for (const Part& text : texts) {
                const TRect<int>& r = text.rect;
                EXPECT_TRUE(r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom)
                    << text.name << " " << Describe(r) << " runs out of the panel " << Describe(box);
                if (large && text.name.find("_title") == std::string::npos &&
                    text.name.find("caption") == std::string::npos) {
                    EXPECT_FALSE(Overlap(r, rule)) << text.name << " " << Describe(r) << " on the title rule";
                }
                for (const Part& button : buttons) {
                    EXPECT_FALSE(Overlap(r, button.rect))
                        << text.name << " " << Describe(r) << " under " << button.name << " " << Describe(button.rect);
                }
            }
            layout->Dispose();
        }
    }
    EXPECT_GT(dialogs, 10) << "the dialogs of the content";
}

}  // namespace
