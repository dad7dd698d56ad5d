/*
 * Plays one story of the story table as a run of items. OnInit resets the layout's parts, takes
 * the story id from the current player's record and finds its first item; PlayNextItem then hands
 * each item to a Show method. Backdrops, persons and the phone's hiding chain straight into the
 * next item. Text lines, the phone's showing and the blender stop the chain, which resumes on
 * Update's timer or on a "continue" click through OnClose. Update also types the line letter by
 * letter and makes the left person blink at random.
 */
#include "game/flow/screens/DialogScreen.h"

#include "framework/animation/Drawable.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/media/GameSound.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/flow/FlowState.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/flow/tables/TrophyCatalogue.h"
#include "platform/GameRand.h"

namespace {

// The story's lines, named by the story tables.
const GF::CTextKey kStoryLineKeys("{}", {}, GF::ETextNeed::ContentNamed);

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

}  // namespace

GF::THolder<GF::IScreen> CreateDialogScreen()
{
    return GF::THolder<GF::IScreen>(new CDialogScreen());
}

// Reads and clears the entry in one step, so the story plays once, and the entry is cleared even
// when its id is out of range. Example: level number 3 reads storyAfter[3] with stage and
// storyBefore[2] without it; level number 0 without stage gives index -1 and kNoStory.
int CDialogScreen::TakeStoryId(bool stage)
{
    PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    // The stage table is kept by level number, the before-level one by
    // level number - 1; a number outside the tables names no story.
    const int index = stage ? record.levelNumber : record.levelNumber - 1;
    if (index < 0 || index >= PlayerRecord::kStoryCount)
        return PlayerRecord::kNoStory;
    int32_t& entry = stage ? record.storyAfter[static_cast<size_t>(index)] : record.storyBefore[static_cast<size_t>(index)];
    const int id = entry;
    entry = PlayerRecord::kNoStory;
    return id >= 0 && id <= PlayerRecord::kMaxStoryId ? id : PlayerRecord::kNoStory;
}

// Empty when the layout has no root object, so every caller checks the result.
GF::TAnimationPtr CDialogScreen::Part(const std::string& name) const
{
    if (!m_rootObject)
        return {};
    return PlacedObject(m_rootObject, name);
}

void CDialogScreen::Enable(const GF::THolder<GF::Eng::CBaseControl>& control, bool enabled)
{
    // Null controls are skipped, since FindControl's results are stored unchecked.
    if (control)
        control->SetEnabled(enabled);
}

void CDialogScreen::OnInit()
{
    PlayMusic(kMusic);
    m_lastItem = false;
    CMenuScreenAbstract::OnInit();
    m_back = CreateClipedBack();
    // The clipped back is registered as a drawable of the scene.
    if (m_scene)
        m_scene->RegisterDrawable(GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>(static_cast<GF::IDrawable*>(m_back.Get())));
    const unsigned flags = BindClosing;
    AddControlBinding("ok", "continue", false, flags);
    AddControlBinding("skip", "escape", false, flags);
    AddControlBinding("next", "continue", false, flags);
    for (const char* name : {"ok", "skip", "next"})
        AttachControlSounds(*this, name);
    m_next = FindControl("next");
    m_ok = FindControl("ok");
    m_skip = FindControl("skip");
    // ok stays disabled until the story's last item is reached.
    Enable(m_ok, false);
    AddBinding(GF::CKeyset::KEY_ESCAPE, "escape", false, flags);
    m_table.BuildStoryTable();
    // Playing "_hide" and jumping to its end time puts the phone (and, below, the blenders)
    // straight into the hidden end state.
    if (const GF::TAnimationPtr phone = Part("_phone")) {
        phone->PlayByName("_hide", 0, false);
        phone->PlayTo(phone->GetEndTime());
    }
    if (const GF::TAnimationPtr border = Part("_border")) {
        border->PlayByName("_hide", 0, false);
        border->SetVisible(false);
    }
    for (const char* name : {"_left_blender", "_right_blender"})
        if (const GF::TAnimationPtr blender = Part(name)) {
            blender->PlayByName("_hide", 0, false);
            blender->PlayTo(blender->GetEndTime());
        }
    if (m_rootObject)
        m_rootObject->SetPartText("_text", u" ");
    m_storyId = TakeStoryId(GetFlowState()->stageStory);
    // If the position is past the items or holds another story's item, PlayNextItem returns false
    // and nothing is shown.
    m_position = m_table.Find(m_storyId);
    PlayNextItem();
}

bool CDialogScreen::PlayNextItem()
{
    // The phone's current animation is completed before any item plays.
    if (const GF::TAnimationPtr phone = Part("_phone"))
        phone->PlayTo(phone->GetEndTime());
    const std::vector<StoryItem>& items = m_table.Items();
    if (m_position >= items.size())
        return false;
    // m_position advances before the item is shown, so a Show method that chains into PlayNextItem
    // reads the following item.
    const StoryItem item = items[m_position++];
    if (item.storyId != m_storyId)
        return false;
    // When the next item is missing or belongs to another story, this is the last item: only ok
    // stays usable, and only if all three buttons exist.
    if (m_position >= items.size() || items[m_position].storyId != item.storyId) {
        if (m_next && m_ok && m_skip) {
            m_lastItem = true;
            Enable(m_ok, true);
            Enable(m_next, false);
            Enable(m_skip, false);
        }
    }
    switch (item.kind) {
    case StoryItem::Background: ShowBackground(item.key, item.side); break;
    case StoryItem::Text: ShowText(item.key, item.side); break;
    case StoryItem::Phone: ShowPhone(item.side); break;
    case StoryItem::Person: ShowPerson(item.key, item.side); break;
    case StoryItem::Blender: ShowBlender(); break;
    default: break;
    }
    return true;
}

void CDialogScreen::ShowBackground(const std::string& key, bool side)
{
    // side true sets the whole-screen (or left) backdrop and remembers its name. side false sets
    // the right half and shows the border, but hides it when the key equals the remembered main
    // backdrop.
    if (side) {
        if (m_back) {
            m_back->SetMainBackground(key);
            if (key == kTrophyBackdrop)
                FillTrophyBackdrop(m_back->GetMainBackground());
        }
        m_backdropName = key;
    } else {
        if (const GF::TAnimationPtr border = Part("_border")) {
            if (key == m_backdropName) {
                border->PlayByName("_hide", 0, false);
            } else {
                border->SetVisible(true);
                border->PlayByName("_show", 0, false);
            }
        }
        if (m_back) {
            m_back->SetRightBackground(key);
            if (key == kTrophyBackdrop)
                FillTrophyBackdrop(m_back->GetRightBackground());
        }
    }
    // Backdrops never wait; the next item follows at once.
    PlayNextItem();
}

void CDialogScreen::FillTrophyBackdrop(const GF::TAnimationPtr& backdrop)
{
    // Each decoration key is created as a substituted animation inside its named container;
    // containers the backdrop lacks are skipped.
    if (!backdrop)
        return;
    // Lili's room as the player has furnished it: the decorations of the
    // trophies owned, each in its container of the room.
    const DecorationMap decorations = OwnedRoomDecorations(GetPlayers()->GetCurrentPlayer().trophyState);
    for (const auto& [key, container] : decorations) {
        const ContainerPtr place(backdrop->FindChildByName(container).Get());
        if (!place)
            continue;
        if (const GF::THolder<GF::IAnimation> decoration = place->CreateSubstAnimation(key))
            decoration->PlayByName("_idle", 0, false);
    }
}

void CDialogScreen::ShowText(const std::string& key, bool side)
{
    // All three buttons stay disabled until TypeNextLetter has written the whole line.
    Enable(m_next, false);
    Enable(m_skip, false);
    Enable(m_ok, false);
    const char16_t* text = ::GetNeededText(kStoryLineKeys(key));
    // A missing text gives an empty line, so the pen sound is stopped and not restarted.
    m_line = text != nullptr ? std::u16string(text) : std::u16string();
    m_shown.clear();
    m_lineComplete = false;
    // A pen scratches while the line is written out.
    const GF::THolder<GF::Eng::CGameSound> sound = GF::Eng::CGameSound::Instance();
    sound->Stop(kTypeSound);
    if (!m_line.empty())
        sound->Play(kTypeSound, -1, 0.0f, 0.0f);
    // Only with both persons standing: the speaking side's shade hides and the other side's shows.
    // Each flag is acted on only when it changes, so a shade is not replayed.
    if (m_leftPerson && m_rightPerson) {
        bool& hideShown = side ? m_leftBlenderShown : m_rightBlenderShown;
        bool& showShown = side ? m_rightBlenderShown : m_leftBlenderShown;
        if (hideShown)
            Shade(side, "_hide");
        hideShown = false;
        if (!showShown)
            Shade(!side, "_show");
        showShown = true;
    }
}

void CDialogScreen::Shade(bool side, const char* part)
{
    if (const GF::TAnimationPtr blender = Part(side ? "_left_blender" : "_right_blender"))
        blender->PlayByName(part, 0, false);
    // The person darkens under its own shade, its picture in black.
    if (const GF::TAnimationPtr& person = side ? m_leftPerson : m_rightPerson)
        if (const GF::TAnimationPtr dim = PlacedObject(person, "_dim"))
            dim->PlayByName(part, 0, false);
}

void CDialogScreen::ShowPhone(bool side)
{
    // side true rings, shows the phone and leaves the next item to Update's timer after kPhoneMs
    // (4000 ms); side false hides it and moves on at once.
    const GF::TAnimationPtr phone = Part("_phone");
    if (side) {
        Enable(m_next, false);
        Enable(m_skip, false);
        PlaySound("story_phone");
        if (phone)
            phone->PlayByName("_show", 0, false);
        m_timer = kPhoneMs;
    } else {
        if (phone)
            phone->PlayByName("_hide", 0, false);
        PlayNextItem();
    }
}

void CDialogScreen::ShowPerson(const std::string& key, bool side)
{
    GF::TAnimationPtr person;
    // A non-empty key creates the person; an empty key empties the side and hides both shades with
    // their flags.
    if (!key.empty()) {
        PlayInterfaceSound("story_fadein");
        if (m_scene)
            person = m_scene->CreateAnimationObject(key);
    } else {
        PlayInterfaceSound("story_fadeout");
        if (m_leftBlenderShown)
            Shade(true, "_hide");
        if (m_rightBlenderShown)
            Shade(false, "_hide");
        m_leftBlenderShown = false;
        m_rightBlenderShown = false;
    }
    GF::TAnimationPtr& slot = side ? m_leftPerson : m_rightPerson;
    // The person standing on that side plays "_hide" before the slot takes the newcomer, or
    // nothing when the key was empty.
    if (slot)
        slot->PlayByName("_hide", 0, true);
    slot = person;
    if (person) {
        person->PlayByName("_show", 0, false);
        // A person who comes in while that side is silent stands in its
        // shade at once; otherwise the shade starts clear.
        if (const GF::TAnimationPtr dim = PlacedObject(person, "_dim")) {
            // The newcomer's shade matches the flag of its side and jumps to the end of that
            // animation.
            dim->PlayByName((side ? m_leftBlenderShown : m_rightBlenderShown) ? "_show" : "_hide", 0, false);
            dim->PlayTo(dim->GetEndTime());
        }
        if (m_rootObject)
            person->SetContainer(ContainerPtr(m_rootObject->FindChildByName(side ? "_pers_place_left" : "_pers_place_right").Get()),
                                 true);
    }
    PlayNextItem();
}

void CDialogScreen::ShowBlender()
{
    // Created anew at the screen centre (400, 300). Without the animation no timer is set, so only
    // a "continue" click moves on.
    GF::TAnimationPtr blender = m_scene ? m_scene->CreateAnimationObject("dialog.blender_2") : GF::TAnimationPtr();
    if (!blender)
        return;
    blender->SetPosition(400.0f, 300.0f);
    blender->PlayByName("all", 1, true);
    m_timer = kBlenderMs;
}

void CDialogScreen::TypeNextLetter()
{
    // One code unit is added per call, and the text part is refreshed with the growing string.
    if (m_shown != m_line) {
        m_shown.push_back(m_line[m_shown.size()]);
        if (m_rootObject)
            m_rootObject->SetPartText("_text", m_shown);
        m_lineComplete = false;
        return;
    }
    // The buttons are enabled only on the first call after the line is complete, while ok is
    // disabled and no timer runs: ok for the last item, otherwise next and skip.
    if (m_ok && !m_ok->IsEnabled() && !m_lineComplete && m_timer == 0.0f) {
        if (m_lastItem) {
            Enable(m_ok, true);
        } else {
            Enable(m_next, true);
            Enable(m_skip, true);
        }
    }
    // The pen falls silent once the line stands, whatever the buttons do.
    if (!m_lineComplete)
        GF::Eng::CGameSound::Instance()->Stop(kTypeSound);
    m_lineComplete = true;
}

bool CDialogScreen::Update(float dtMs)
{
    m_blink -= dtMs;
    if (m_blink <= 0.0f) {
        // The next blink comes 6000 to 8999 ms later. The left person blinks only once its current
        // animation has finished, with 1 or 2 as the play call's second argument.
        m_blink = 6000.0f + static_cast<float>(GameRand() % 3000);
        if (m_leftPerson && m_leftPerson->IsFinished())
            m_leftPerson->PlayByName("_blink", 1 + GameRand() % 2, false);
    }
    if (m_timer > 0.0f) {
        m_timer -= dtMs;
        if (m_timer <= 0.0f) {
            // The timer is clamped to exactly 0, which TypeNextLetter's m_timer == 0.0f check
            // needs.
            m_timer = 0.0f;
            PlayNextItem();
        }
    }
    m_typing += dtMs;
    if (m_typing > kLetterMs) {
        // Resetting to 0 rather than subtracting types at most one letter per frame, however long
        // the frame.
        m_typing = 0.0f;
        TypeNextLetter();
    }
    return CMenuScreenAbstract::Update(dtMs);
}

void CDialogScreen::OnClose()
{
    const GF::THolder<CScreenAbstract> self = Self();
    CMenuScreenAbstract::OnClose();
    if (m_result != "continue")
        return;
    // One item per click: a click that came while the blender's timer runs
    // plays the next item, and the timer is dropped so that it does not
    // play another one behind it.
    m_timer = 0.0f;
    // With no item left, the result becomes "escape" and the screen closes again, ending the
    // story.
    if (!PlayNextItem()) {
        m_result = "escape";
        m_pendingResult = m_result;
        Close();
    }
}

void CDialogScreen::OnDestroy()
{
    // Stops every sound, the looping pen sound included.
    GF::Eng::CGameSound::Instance()->StopAll();
    CMenuScreenAbstract::OnDestroy();
}
