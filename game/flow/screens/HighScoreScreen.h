// CHighScoreScreen ("HighScoreScreen", layout "main_menu.hightscore"): the
// high-score table over the splash screen: the names and scores of the
// players table's list, one per row of the layout (the text parts "_text_N"
// and "_num_N" of the object placed in "_text", N from 1 while both exist),
// with a strip ("main_menu.poloska") under the entry just added (the
// properties "NewHighScoreName" and "NewHighScore", reset once read).
// "back" and escape finish with "splash".
#pragma once

#include <utility>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/TextSprite.h"
#include "framework/ui/IScreen.h"
#include "game/flow/screens/FadeSoundMenuScreen.h"

class CHighScoreScreen : public CFadeSoundMenuScreen {
public:
    using TextPtr = GF::TSmartIPtr<GF::ITextSprite, GF::IID_TEXT_SPRITE>;

    ~CHighScoreScreen() override;

    void OnInit() override;
    void OnDestroy() override;

    const std::vector<std::pair<TextPtr, TextPtr>>& GetRows() const { return m_rows; }
    const GF::TAnimationPtr& GetStrip() const { return m_strip; }
    // The row the strip marks; -1 for none.
    int GetStripRow() const { return m_stripRow; }

private:
    void CollectRows(const GF::TAnimationPtr& table);
    void Highlight(int row);

    std::vector<std::pair<TextPtr, TextPtr>> m_rows;
    GF::TAnimationPtr m_strip;
    int m_stripRow = -1;
};

GF::THolder<GF::IScreen> CreateHighScoreScreen();
