/*
 * Shows the recipe notice. On init it plays the trophy sound and binds "ok" to close with "back2".
 * It then clears the player's pending recipe notice and writes the text of "new", the count, and
 * the text of "recipe" or "recipes" into the layout's "_text".
 */
#include "game/flow/screens/NewReceptScreen.h"

#include "framework/resources/TextKeys.h"

#include <string>

#include "framework/resources/TextTable.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/flow/tables/ReceptTable.h"

namespace {

const GF::CTextKey kLearnedKey("new");
const GF::CTextKey kOneRecipeKey("recipe");
const GF::CTextKey kRecipesKey("recipes");

}  // namespace

GF::THolder<GF::IScreen> CreateNewReceptScreen()
{
    return GF::THolder<GF::IScreen>(new CNewReceptScreen());
}

void CNewReceptScreen::OnInit()
{
    PlayInterfaceSound("trophy_bonusitem");
    CMenuScreenAbstract::OnInit();
    AddControlBinding("ok", "back2", false, BindClosing);
    AttachControlSounds(*this, "ok");
    const size_t count = NewReceptCount();
    // Seen: the next visit to the map does not offer it again.
    GetPlayers()->GetCurrentPlayer().receptNoticePending = false;
    const std::string number = std::to_string(count);
    std::u16string text = ::GetText(kLearnedKey.Key());
    text += u' ';
    // The count's digits are plain ASCII, so each char widens directly to a char16_t as it is
    // appended.
    text.append(number.begin(), number.end());
    text += u' ';
    // Only a count above 1 takes the plural key, so 0 and 1 both use "recipe"; a count of 3 gives
    // "new", "3", then the "recipes" text.
    text += ::GetText(count > 1 ? kRecipesKey.Key() : kOneRecipeKey.Key());
    if (m_rootObject)
        m_rootObject->SetPartText("_text", text);
}
