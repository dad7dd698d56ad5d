// CDialogScreen ("DialogScreen", layout "dialog.dialog_screen"): plays one
// story of the story table: backdrops (the whole screen, or split into a
// left and a right half, CClipedBack), two persons standing left (side 1)
// and right (side 0), their lines typed letter by letter into "_text", the
// telephone and the blender. "next" plays the next line, "ok" ends the
// story after its last line, "skip" and Escape end it at once (result
// "escape"). The story to play comes from the current player's record
// (the before-level or, with the flow's stageStory, the stage table) and
// is cleared there, so that it plays once. Depends on the screen base, the
// story table, the players table, the trophy catalogue and the text table.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/flow/screens/ClipedBack.h"
#include "game/flow/tables/StoryTable.h"

class CDialogScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr const char* kMusic = "music_game_menu";
    // Loops while a line is typed.
    static constexpr const char* kTypeSound = "story_type";
    static constexpr float kPhoneMs = 4000.0f;
    static constexpr float kBlenderMs = 400.0f;
    static constexpr float kLetterMs = 10.0f;
    // The backdrop of Lili's own room, furnished with the player's trophies.
    static constexpr const char* kTrophyBackdrop = "trofyroom.trofy_dialog";

    void OnInit() override;
    void OnClose() override;
    void OnDestroy() override;
    bool Update(float dtMs) override;

    // Plays the item at the play position; false when the story is over.
    bool PlayNextItem();

    // Inspection.
    int GetStoryId() const { return m_storyId; }
    size_t GetPosition() const { return m_position; }
    const std::u16string& GetLine() const { return m_line; }
    const std::u16string& GetShown() const { return m_shown; }
    // The backdrop of the whole screen, or of its left half once split.
    GF::TAnimationPtr GetBackdrop() const { return m_back ? m_back->GetMainBackground() : GF::TAnimationPtr(); }
    const GF::THolder<CClipedBack>& GetBack() const { return m_back; }
    const GF::TAnimationPtr& GetPerson(bool side) const { return side ? m_leftPerson : m_rightPerson; }
    float GetTimer() const { return m_timer; }

    // The story id the record names for its level, cleared there; -1 for a
    // bad level number or an id the table does not know.
    static int TakeStoryId(bool stage);

private:
    void ShowBackground(const std::string& key, bool side);
    void ShowText(const std::string& key, bool side);
    void ShowPhone(bool side);
    void ShowPerson(const std::string& key, bool side);
    void ShowBlender();
    // Plays "_show" or "_hide" on a side's mark of silence and on the shade
    // of the person who stands there (side true: the left).
    void Shade(bool side, const char* part);
    void FillTrophyBackdrop(const GF::TAnimationPtr& backdrop);
    void TypeNextLetter();
    void Enable(const GF::THolder<GF::Eng::CBaseControl>& control, bool enabled);
    GF::TAnimationPtr Part(const std::string& name) const;

    CStoryTable m_table;
    int m_storyId = -1;
    size_t m_position = 0;
    GF::THolder<CClipedBack> m_back;
    std::string m_backdropName;
    bool m_leftBlenderShown = false;
    bool m_rightBlenderShown = false;
    GF::TAnimationPtr m_leftPerson;
    GF::TAnimationPtr m_rightPerson;
    GF::THolder<GF::Eng::CBaseControl> m_next;
    GF::THolder<GF::Eng::CBaseControl> m_skip;
    GF::THolder<GF::Eng::CBaseControl> m_ok;
    std::u16string m_line;
    std::u16string m_shown;
    float m_typing = 0.0f;
    bool m_lineComplete = false;
    float m_timer = 0.0f;
    float m_blink = 6000.0f;
    bool m_lastItem = false;
};

GF::THolder<GF::IScreen> CreateDialogScreen();
