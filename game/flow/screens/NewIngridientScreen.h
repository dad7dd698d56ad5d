// CNewIngridientScreen ("NewIngridientScreen", layouts
// "main_menu.ingredients_screen_1" .. "_3"): the page, over a level played
// for the first time, that shows each ingredient the level brings: an
// element ("main_menu.element_ingr") with the ingredient's picture (its
// resource, no taller than 44 px, standing on the name) and its display
// name broken at the first space. The elements stand three to a line (four
// when more than four lines would be needed), centred on the layout's
// "_place", 105 px apart and lines 80 px apart, and come in one after the
// other, 300 ms apart. An ingredient without a kitchen object description
// is left out with a log line. "ok" ends it with "back".
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CNewIngridientScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr float kSpacingX = 105.0f;
    static constexpr float kSpacingY = 80.0f;
    static constexpr float kStaggerMs = 300.0f;
    static constexpr float kMaxPictureHeight = 44.0f;
    // A name wider than this breaks into two lines; rows keep this much
    // room between an element's name and the picture below it.
    static constexpr float kMaxTextWidth = kSpacingX - 8.0f;
    static constexpr float kRowGap = 6.0f;

    ~CNewIngridientScreen() override;

    void OnInit() override;
    void OnClose() override;
    void OnDestroy() override;
    bool Update(float dtMs) override;

    const std::vector<GF::TAnimationPtr>& GetElements() const { return m_elements; }
    // The time each element still waits before its "_show" starts.
    const std::vector<float>& GetDelays() const { return m_delays; }

private:
    void FillPage(const std::vector<std::string>& keys);
    GF::TAnimationPtr CreateElement(const std::string& key);

    std::vector<GF::TAnimationPtr> m_elements;
    std::vector<float> m_delays;
};

GF::THolder<GF::IScreen> CreateNewIngridientScreen();
