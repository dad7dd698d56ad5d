/*
 * OnInit binds the two buttons with their sounds. From the current player's record, it places the
 * cook of the played level in "_man_place", playing "_idle", and fills "_text" from the lose key
 * of the player's restaurant with a random variant.
 */
#include "game/flow/screens/LoseScreen.h"

#include <string>

#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/EngineRef.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"

namespace {

// A line for each restaurant, in two variants.
const GF::CTextKey kLoseKeys("lose_{}_{}", {{1, 7}, {1, 2}});

}  // namespace

GF::THolder<GF::IScreen> CreateLoseScreen()
{
    return GF::THolder<GF::IScreen>(new CLoseScreen());
}

CLoseScreen::~CLoseScreen()
{
    m_cook.Reset();
}

void CLoseScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    // Only the two buttons are bound; no key binding is added, so escape ends nothing.
    const unsigned flags = BindClosing;
    AddControlBinding("main_menu", "main_menu", false, flags);
    AddControlBinding("replay", "replay", false, flags);
    AttachControlSounds(*this, "main_menu");
    AttachControlSounds(*this, "replay");

    const GF::THolder<CPlayers> players = GetPlayers();
    const PlayerRecord& record = players->GetCurrentPlayer();
    // The cook of the level played, which may be a replay of an earlier
    // restaurant's; the text of the restaurant the player has reached.
    const GF::TAnimationPtr root = GetRootObject();
    if (m_scene) {
        // The number in the animation name comes from CookOfLevel of the level number, not from
        // record.restaurant, so a replayed earlier level shows that level's cook.
        m_cook = m_scene->CreateAnimationObject("main_menu.man_" + std::to_string(CookOfLevel(record.levelNumber)));
        // The cook is only placed when both it and the "_man_place" part exist; otherwise the text
        // is still set.
        if (m_cook && root && root->FindChildByName("_man_place")) {
            m_cook->SetContainer(GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>(
                                     root->FindChildByName("_man_place").Get()),
                                 true);
            m_cook->PlayByName("_idle", 0, false);
        }
    }
    const GF::CEngineRef engine;
    // Random_Int(0, 1) plus 1 gives variant 1 or 2, and always 1 without an engine; restaurant 3
    // with a roll of 1 gives "lose_3_2".
    const int variant = (engine ? engine->Random_Int(0, 1) : 0) + 1;
    const std::string key = kLoseKeys(record.restaurant, variant);
    if (root)
        root->SetPartText("_text", ::GetNeededText(key));
}
