// The options through the game's application on the sample content: the
// full-screen box shows what the window really is, not only what was asked
// for (a full screen that never came, for want of a window manager, shows
// as a window), and showing it never changes what was asked for; each
// volume slider opens at its own setting, moves that setting alone and what
// plays at once, and closing the options saves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "framework/core/Keyset.h"
#include "framework/media/GameSound.h"
#include "framework/media/Music.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/SettingsFile.h"
#include "framework/ui/Slider.h"
#include "game/flow/screens/InGameMenuScreen.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/RequireContent.h"

namespace {

class OptionsScreenTest : public SampleAppTest {
protected:
    OptionsScreenTest() { players->AddPlayer(u"Anna"); }

    GF::THolder<GF::Eng::CCheckBoxControl> OpenBox()
    {
        manager->ShowScreen("InGameMenuScreen", "main_menu.options_screen", nullptr, nullptr);
        screen = manager->GetTopScreen();
        auto* options = dynamic_cast<CInGameMenuScreen*>(screen.Get());
        if (!options)
            return {};
        return GF::THolder<GF::Eng::CCheckBoxControl>(
            dynamic_cast<GF::Eng::CCheckBoxControl*>(options->FindControl("full_screen").Get()));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->Update(20.0f);
    }
    GF::THolder<GF::Eng::CSliderControl> Slider(const char* name)
    {
        auto* options = dynamic_cast<CInGameMenuScreen*>(screen.Get());
        return GF::THolder<GF::Eng::CSliderControl>(
            options ? dynamic_cast<GF::Eng::CSliderControl*>(options->FindControl(name).Get()) : nullptr);
    }
    // A click on the slider's track at `fraction` of its way from the start
    // to the end, as the player gives it.
    static void ClickTrack(const GF::THolder<GF::Eng::CSliderControl>& slider, float fraction)
    {
        const GF::TPoint<float> start = slider->GetTrackStart();
        const GF::TPoint<float> end = slider->GetTrackEnd();
        const GF::TPoint<int> at{static_cast<int>(start.x + fraction * (end.x - start.x)),
                                 static_cast<int>(start.y + fraction * (end.y - start.y))};
        slider->OnDown(GF::THolder<GF::Eng::CBaseControl>(slider), at, 1);
    }
    // The settings the save file holds (none without a readable file).
    std::optional<GF::Eng::CSettingsFile::Header> Saved() const
    {
        std::ifstream in(saveDir.path() / GF::Eng::CGameManager::kSettingFileName, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto loaded = GF::Eng::CSettingsFile::Parse(std::move(bytes));
        if (!loaded)
            return std::nullopt;
        return loaded->header;
    }

    GF::THolder<GF::IScreen> screen;
};

TEST_F(OptionsScreenTest, TheFullScreenBoxShowsWhatTheWindowReallyIs)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const struct {
        const char* name;
        bool windowedAsked;
        bool fullScreenShown;
    } cases[] = {
        {"full screen asked and shown", false, true},
        {"full screen asked, the window kept its size", false, false},
        {"a window asked", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.System_SetStateBool(ENG_STATE_WINDOWED, c.windowedAsked);
        engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, c.fullScreenShown);
        const GF::THolder<GF::Eng::CCheckBoxControl> box = OpenBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->IsChecked(), c.fullScreenShown) << "as the screen opens";
        Frames(30);
        EXPECT_EQ(box->IsChecked(), c.fullScreenShown);
        EXPECT_EQ(engine.System_GetStateBool(ENG_STATE_WINDOWED), c.windowedAsked) << "what was asked stays";
        manager->DestroyAllScreens();
        screen.Reset();
    }
}

// A window manager takes a few frames to enlarge the window: the box does
// not flicker back meanwhile, and follows once the window has changed.
TEST_F(OptionsScreenTest, TheFullScreenBoxWaitsForTheWindowToChange)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, false);
    const GF::THolder<GF::Eng::CCheckBoxControl> box = OpenBox();
    ASSERT_TRUE(box);
    Frames(30);
    ASSERT_FALSE(box->IsChecked());
    // The player asks for full screen (as a click on the box does); the
    // window is still a window for a few frames.
    box->SetChecked(true);
    box->OnCheckChanged(GF::THolder<GF::Eng::CBaseControl>(box));
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    Frames(5);
    EXPECT_TRUE(box->IsChecked());
    engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, true);
    Frames(30);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    // Alt+Enter back to a window: the box follows.
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, false);
    Frames(30);
    EXPECT_FALSE(box->IsChecked());
}

// Each volume slider opens at its own setting; moving it changes that
// setting alone and what plays at once (the music playing takes the music's
// volume as the slider moves, the next sound the sound's), and closing the
// options writes both to the save file.
TEST_F(OptionsScreenTest, EachVolumeSliderMovesItsOwnSettingAndClosingSavesBoth)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    engine.AddStream("Sound\\tune.ogg");
    engine.AddStream("Sound\\ding.ogg");
    properties->SetInt("MusicVolume", 30);
    properties->SetInt("SoundVolume", 70);
    const GF::THolder<GF::Eng::CMusic> music = manager->GetMusic();
    ASSERT_TRUE(music);
    music->Play("tune", false);
    ASSERT_NE(music->Find("tune"), nullptr);
    const EngChannel tune = music->Find("tune")->channel;
    ASSERT_EQ(engine.FindChannel(tune)->volume, 30);
    const std::optional<GF::Eng::CSettingsFile::Header> before = Saved();

    ASSERT_TRUE(OpenBox());
    const GF::THolder<GF::Eng::CSliderControl> musicSlider = Slider("slider_musik");
    const GF::THolder<GF::Eng::CSliderControl> soundSlider = Slider("slider_sound");
    ASSERT_TRUE(musicSlider && soundSlider);
    EXPECT_EQ(musicSlider->GetValue(), 30) << "the music slider opens at the music's volume";
    EXPECT_EQ(soundSlider->GetValue(), 70) << "the sound slider opens at the sound's volume";
    Frames(30);
    ASSERT_TRUE(musicSlider->IsLaidOut() && soundSlider->IsLaidOut());

    // The music slider to its start: the music falls silent at once.
    ClickTrack(musicSlider, 0.0f);
    EXPECT_EQ(musicSlider->GetValue(), 0);
    EXPECT_EQ(properties->GetInt("MusicVolume"), 0);
    EXPECT_EQ(properties->GetInt("SoundVolume"), 70);
    EXPECT_EQ(engine.FindChannel(tune)->volume, 0);
    EXPECT_EQ(soundSlider->GetValue(), 70);

    // The sound slider to its end: the next sound plays at full volume; the
    // music stays where it was put.
    ClickTrack(soundSlider, 1.0f);
    EXPECT_EQ(soundSlider->GetValue(), 100);
    EXPECT_EQ(properties->GetInt("SoundVolume"), 100);
    EXPECT_EQ(properties->GetInt("MusicVolume"), 0);
    EXPECT_EQ(engine.FindChannel(tune)->volume, 0);
    EXPECT_EQ(musicSlider->GetValue(), 0);
    GF::Eng::CGameSound::Instance()->Play("ding", 1, 0.0f, 0.0f);
    Frames(1);
    ASSERT_FALSE(engine.PlayOrder().empty());
    const RecordingEngine::Channel* ding = engine.FindChannel(engine.PlayOrder().back());
    ASSERT_NE(ding, nullptr);
    EXPECT_EQ(ding->streamName, "Sound\\ding.ogg");
    EXPECT_EQ(ding->volume, 100);

    // Nothing is written until the options close; then both are.
    std::optional<GF::Eng::CSettingsFile::Header> saved = Saved();
    EXPECT_TRUE(!saved || (before && saved->musicVolume == before->musicVolume &&
                           saved->soundVolume == before->soundVolume));
    // Escape, held down until the screen takes it.
    GF::GetKeyset()->OnKeyDown(GF::CKeyset::KEY_ESCAPE, true);
    for (int i = 0; i < 200 && manager->GetScreenCount() != 0; ++i)
        Frames(1);
    ASSERT_EQ(manager->GetScreenCount(), 0u) << "escape closes the options";
    screen.Reset();
    saved = Saved();
    ASSERT_TRUE(saved) << "closing the options saves them";
    EXPECT_EQ(saved->musicVolume, 0);
    EXPECT_EQ(saved->soundVolume, 100);
}

}  // namespace
