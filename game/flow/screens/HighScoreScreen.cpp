/*
 * Fills the high-score table from the players' list and marks, with a strip, the new entry named
 * in the game properties. OnInit collects the table's rows, writes each list entry into its row
 * and highlights the first row that matches the stored new name and score. It then clears those
 * properties, so the mark shows only once. The strip lives in the screen's scene inside the row's
 * score text, and OnDestroy removes it from the scene. "back" and Escape both end the screen with
 * "splash".
 */
#include "game/flow/screens/HighScoreScreen.h"

#include <string>

#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/core/TextConvert.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"

namespace {

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

}  // namespace

GF::THolder<GF::IScreen> CreateHighScoreScreen()
{
    return GF::THolder<GF::IScreen>(new CHighScoreScreen());
}

CHighScoreScreen::~CHighScoreScreen()
{
    m_strip.Reset();
    m_rows.clear();
}

void CHighScoreScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned flags = BindClosing;
    AddControlBinding("back", "splash", false, flags);
    AttachButtonSounds(*this, "back");
    AddBinding(GF::CKeyset::KEY_ESCAPE, "splash", false, flags);

    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    const std::u16string newName = properties->GetString("NewHighScoreName");
    const int newScore = properties->GetInt("NewHighScore");
    CollectRows(PlacedObject(GetRootObject(), "_text"));

    const CPlayers::HighScoreList& list = GetPlayers()->GetHighScores();
    for (size_t row = 0; row < m_rows.size(); ++row) {
        auto& [name, score] = m_rows[row];
        if (row < list.size()) {
            const HighScoreEntry& entry = list[row];
            name->SetText(entry.name);
            score->SetText(GF::IntToUtf16(entry.score));
            // Only the first matching row is marked, and none is marked when no new name is
            // stored.
            if (m_stripRow < 0 && !newName.empty() && entry.name == newName && entry.score == newScore)
                Highlight(static_cast<int>(row));
        } else {
            name->SetText(u" ");
            score->SetText(u" ");
        }
    }
    // The new entry is marked once.
    properties->SetInt("NewHighScore", 0);
    properties->SetString("NewHighScoreName", u"");
}

void CHighScoreScreen::CollectRows(const GF::TAnimationPtr& table)
{
    if (!table)
        return;
    // Rows are the pairs "_text_i" and "_num_i" from 1 upward, stopping at the first missing one:
    // with "_num_4" absent, only three rows are taken.
    for (int i = 1;; ++i) {
        TextPtr name(table->FindChildByName("_text_" + std::to_string(i)).Get());
        TextPtr score(table->FindChildByName("_num_" + std::to_string(i)).Get());
        if (!name || !score)
            break;
        m_rows.emplace_back(name, score);
    }
}

void CHighScoreScreen::Highlight(int row)
{
    const GF::TAnimationPtr root = GetRootObject();
    if (!root || !m_scene)
        return;
    // Every part at its place at the end of "_show", where the row stands
    // while the table is shown; showing the screen starts "_show" again.
    root->PlayByName("_show", 0, false);
    root->ShowFrame(root->GetEndTime());
    root->Update(0.0f);
    const TextPtr& text = m_rows[static_cast<size_t>(row)].second;
    GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> score(text.Get());
    const ContainerPtr container(text.Get());
    if (!score || !container)
        return;
    // The strip is centered at x 400 on the score's vertical middle: a rect from 200 to 230 puts
    // it at y 215.
    const GF::TRect<int> rect = score->GetBoundingRect();
    m_strip = m_scene->CreateAnimationObject("main_menu.poloska");
    if (!m_strip)
        return;
    m_strip->SetPosition(400.0f, static_cast<float>(rect.top + rect.bottom) / 2.0f);
    // In the layers of this screen: over its panel, under its texts.
    m_strip->SetLayer(root->GetLayer());
    m_strip->Update(0.0f);
    // Inside the row's score, keeping its place: the strip follows the
    // row through the table's showing and hiding.
    m_strip->SetContainer(container, false);
    m_strip->PlayByName("all", 0, false);
    // Set only once the strip exists, so a failed highlight leaves later rows free to match.
    m_stripRow = row;
}

void CHighScoreScreen::OnDestroy()
{
    CMenuScreenAbstract::OnDestroy();
    // The strip was made in the scene, so it is taken out of the scene explicitly before being let
    // go.
    if (m_strip && m_scene)
        m_scene->RemoveAnimation(GF::THolder<GF::IAnimation>(m_strip.Get()));
    m_strip.Reset();
}
