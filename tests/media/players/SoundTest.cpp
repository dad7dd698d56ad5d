// Sound effects by name (delays, minimum intervals, repeats, loops, pause
// and resume, the volume setting) and the sound player of an animation.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "framework/media/GameSound.h"
#include "framework/media/SoundObject.h"
#include "framework/resources/SoundObjectData.h"
#include "tests/media/players/PlayerFixtures.h"

namespace players {
namespace {

class GameSoundTest : public PlayerTest {
protected:
    GameSoundTest()
    {
        engine.AddStream("Sound\\ding.ogg");
        GetGameProperties()->SetInt("SoundVolume", 40);
    }
    THolder<CGameSound> sound = CGameSound::Instance();
};

TEST_F(GameSoundTest, TwoPlaysInOneFrameStartOneChannelInTwoFramesTwo)
{
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->volume, 40);
}

TEST_F(GameSoundTest, DelayedPlayStartsOnceTheDelayHasPassed)
{
    sound->Play("ding", 1, 500.0f, 0.0f);
    for (int i = 0; i < 24; ++i)
        sound->Update(20.0f);  // 480 ms
    EXPECT_TRUE(engine.PlayOrder().empty());
    sound->Update(20.0f);  // 500 ms: not above 0 yet
    EXPECT_TRUE(engine.PlayOrder().empty());
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
}

TEST_F(GameSoundTest, MinimumIntervalRefusesYoungPlays)
{
    sound->Play("ding", 1, 0.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        sound->Update(20.0f);  // started 200 ms ago
    sound->Play("ding", 1, 0.0f, 300.0f);
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
    for (int i = 0; i < 9; ++i)
        sound->Update(20.0f);  // 400 ms
    sound->Play("ding", 1, 0.0f, 300.0f);
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 2u);
    // Negative values are taken as 0.
    sound->Play("ding", 1, -100.0f, -100.0f);
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 3u);
}

// A play's minimum interval counts from when it will start: a delayed play
// may follow a recent one that an immediate play could not.
TEST_F(GameSoundTest, MinimumIntervalCountsFromTheDelayedStart)
{
    sound->Play("ding", 1, 0.0f, 0.0f);
    for (int i = 0; i < 5; ++i)
        sound->Update(20.0f);  // played 100 ms ago
    sound->Play("ding", 1, 0.0f, 300.0f);
    sound->Play("ding", 1, 250.0f, 300.0f);  // starts 350 ms after the first
    for (int i = 0; i < 14; ++i)
        sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 2u);
    // Negative values are 0 even for two plays of one frame.
    sound->Play("ding", 1, -5.0f, -100.0f);
    sound->Play("ding", 1, -5.0f, -100.0f);
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 3u);
}

// A name stopped and played again before the next update is walked once a
// frame, so its delay takes as long as any other.
TEST_F(GameSoundTest, ANameStoppedAndPlayedAgainWithinAFrameKeepsItsDelay)
{
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    sound->Stop("ding");
    sound->Play("ding", 1, 100.0f, 0.0f);
    for (int i = 0; i < 5; ++i)
        sound->Update(20.0f);  // 100 ms: not above the delay yet
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 2u);
}

TEST_F(GameSoundTest, RepeatsPlayBackToBackThenTheRecordGoes)
{
    sound->Play("ding", 3, 0.0f, 0.0f);
    for (int round = 0; round < 3; ++round) {
        sound->Update(20.0f);
        ASSERT_EQ(engine.PlayOrder().size(), static_cast<size_t>(round + 1));
        sound->Update(20.0f);  // still playing: no new start
        EXPECT_EQ(engine.PlayOrder().size(), static_cast<size_t>(round + 1));
        engine.FinishChannel(engine.PlayOrder().back());
    }
    sound->Update(20.0f);
    EXPECT_EQ(engine.PlayOrder().size(), 3u);
    EXPECT_TRUE(sound->Find("ding")->Get().empty());
    EXPECT_FALSE(engine.FindChannel(engine.PlayOrder()[0])->loop);
}

// The update walks only the names with plays: a name whose plays have all
// gone is left out until it is played again, and names start in their
// order whatever the order of their plays.
TEST_F(GameSoundTest, ANameWhosePlaysWentStartsAgainOnItsNextPlayAndNamesStartInOrder)
{
    engine.AddStream("Sound\\bell.ogg");
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    engine.FinishChannel(engine.PlayOrder().back());
    sound->Update(20.0f);
    ASSERT_TRUE(sound->Find("ding")->Get().empty());
    sound->Update(20.0f);

    // Stopped, then played again within one frame.
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Stop("ding");
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Play("bell", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 3u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->streamName, "Sound\\bell.ogg");
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[2])->streamName, "Sound\\ding.ogg");
}

TEST_F(GameSoundTest, LoopPlaysUntilStoppedAndPausesAndResumes)
{
    sound->Play("ding", -1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    const EngChannel channel = engine.PlayOrder()[0];
    EXPECT_TRUE(engine.FindChannel(channel)->loop);
    sound->PauseAll();
    EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Paused);
    sound->ResumeAll();
    EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Playing);
    sound->Stop("ding");
    EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Stopped);
    EXPECT_TRUE(sound->Find("ding")->Get().empty());
    sound->Stop("never played");
    EXPECT_EQ(sound->Find("never played"), nullptr);
}

TEST_F(GameSoundTest, VolumeChangeReachesOnlyLaterStarts)
{
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    GetGameProperties()->SetInt("SoundVolume", 90);
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->volume, 40);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->volume, 90);
}

TEST_F(GameSoundTest, PlaysOfANameShareOneLoadedSoundAndEachHasItsChannel)
{
    // Three plays of "ding" over time (the second while the first still
    // sounds), then a stop: the sound is loaded once, each play starts its
    // own channel, and the stop ends only the channel still playing.
    engine.ClearRecords();
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    engine.FinishChannel(engine.PlayOrder()[0]);
    sound->Update(20.0f);
    EXPECT_EQ(sound->Find("ding")->Get().size(), 1u);
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 3u);
    EXPECT_EQ(engine.CountCalls("Stream_Load"), 1);
    EXPECT_EQ(engine.CountCalls("Stream_Free"), 0);
    const EngChannel second = engine.PlayOrder()[1];
    const EngChannel third = engine.PlayOrder()[2];
    EXPECT_NE(second, third);
    EXPECT_EQ(engine.FindChannel(second)->state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(engine.FindChannel(third)->state, RecordingEngine::ChannelState::Playing);
    engine.FinishChannel(second);
    sound->Stop("ding");
    EXPECT_EQ(engine.FindChannel(third)->state, RecordingEngine::ChannelState::Stopped);
    EXPECT_TRUE(sound->Find("ding")->Get().empty());
    // Played again after the stop, it still sounds.
    sound->Play("ding", 1, 0.0f, 0.0f);
    sound->Update(20.0f);
    ASSERT_EQ(engine.PlayOrder().size(), 4u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[3])->state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(engine.CountCalls("Stream_Load"), 1);
}

TEST_F(GameSoundTest, KeptSoundsLetTheLeastRecentlyPlayedGoFirst)
{
    // The player keeps the sounds of its last 64 names loaded; a 65th name
    // unloads the one asked for longest ago, and only that one.
    constexpr int kKept = 64;
    auto name = [](int i) { return "s" + std::to_string(i); };
    for (int i = 0; i <= kKept; ++i)
        engine.AddStream("Sound\\" + name(i) + ".ogg");
    for (int i = 0; i < kKept; ++i)
        ASSERT_TRUE(sound->Prepare(name(i)));
    sound->Prepare(name(0));  // asked again: now the most recent
    sound->Prepare(name(kKept));
    engine.ClearRecords();
    for (int i : {0, 2, kKept - 1, kKept, 1})
        sound->Prepare(name(i));
    EXPECT_EQ(engine.StreamLoads(), std::vector<std::string>{"Sound\\s1.ogg"});
}

TEST_F(GameSoundTest, UnknownNameQueuesNothing)
{
    sound->Play("missing", 1, 0.0f, 0.0f);
    ASSERT_NE(sound->Find("missing"), nullptr);
    EXPECT_TRUE(sound->Find("missing")->Get().empty());
}

TEST_F(GameSoundTest, LoopWithoutAStreamIsDroppedInsteadOfRetriedEveryFrame)
{
    CResource::Instance()->AddSoundName("silent");  // "Sound\0" does not exist
    sound->Play("silent", -1, 0.0f, 0.0f);
    ASSERT_EQ(sound->Find("silent")->Get().size(), 1u);
    engine.ClearRecords();
    for (int i = 0; i < 5; ++i)
        sound->Update(20.0f);
    EXPECT_EQ(engine.CountCalls("Stream_Play"), 0);
    EXPECT_TRUE(sound->Find("silent")->Get().empty());
}

class SoundObjectTest : public PlayerTest {
protected:
    SoundObjectTest() { engine.AddStream("Sound\\2"); }

    TAnimationPtr Run(std::vector<ActionSoundKey> actions)
    {
        THolder<CSoundObjectData> data(new CSoundObjectData("_snd"));
        data->m_idResource->Get().push_back({2, 0, 2000.0f});
        data->m_actionSound->Get() = std::move(actions);
        return Play(Describe({THolder<IObjectData>(data)}, 2000.0f));
    }
    static CSoundObject* Player(const TAnimationPtr& animation)
    {
        return PlayerAs<CSoundObject>(animation->FindObjectByName("_snd"));
    }
    static void Advance(const TAnimationPtr& animation, int frames)
    {
        for (int i = 0; i < frames; ++i)
            animation->Update(20.0f);
    }
};

TEST_F(SoundObjectTest, PlaysPausesAndResumesTheSameChannel)
{
    TAnimationPtr animation = Run({{1, 0, 500.0f}, {3, 0, 300.0f}, {1, 0, 1200.0f}});
    Advance(animation, 1);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    const EngChannel channel = engine.PlayOrder()[0];
    EXPECT_EQ(engine.FindChannel(channel)->volume, CSoundObject::kFullVolume);
    Advance(animation, 25);  // 520 ms
    EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Paused);
    Advance(animation, 15);  // 820 ms
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
    EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Playing);
}

TEST_F(SoundObjectTest, LoopCommandRestartsAfterEachEnd)
{
    GetGameProperties()->SetInt("SoundVolume", 10);
    TAnimationPtr animation = Run({{2, 0, 2000.0f}});
    Advance(animation, 1);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    Advance(animation, 1);
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
    engine.FinishChannel(engine.PlayOrder()[0]);
    Advance(animation, 1);
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->volume, 100);
}

TEST_F(SoundObjectTest, EveryActionKeyActsEvenWithTheSameCommand)
{
    TAnimationPtr animation = Run({{1, 0, 100.0f}, {1, 0, 100.0f}, {4, 0, 1800.0f}});
    Advance(animation, 6);  // 120 ms
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    Advance(animation, 5);  // 220 ms: the stop reaches the second channel only
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->state, RecordingEngine::ChannelState::Stopped);
}

TEST_F(SoundObjectTest, NewSoundIdStopsTheOldSoundAndTheNextPlayTakesTheNewOne)
{
    engine.AddStream("Sound\\3");
    THolder<CSoundObjectData> data(new CSoundObjectData("_snd"));
    data->m_idResource->Get() = {{2, 0, 300.0f}, {3, 0, 1700.0f}};
    data->m_actionSound->Get() = {{1, 0, 500.0f}, {1, 0, 1500.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 2000.0f));
    Advance(animation, 1);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->streamName, "Sound\\2");
    Advance(animation, 15);  // 320 ms: the id changes while sound 2 plays
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->state, RecordingEngine::ChannelState::Stopped);
    EXPECT_EQ(engine.PlayOrder().size(), 1u) << "a new id alone plays nothing";
    Advance(animation, 10);  // 520 ms: the next play key
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->streamName, "Sound\\3");
}

// The object stops its old channel itself as the id changes, before it lets
// the old sound go: the channel falls silent whether or not freeing the
// sound would end it too.
TEST_F(SoundObjectTest, ANewSoundIdStopsTheOldChannelBeforeItsSoundIsLetGo)
{
    engine.AddStream("Sound\\3");
    THolder<CSoundObjectData> data(new CSoundObjectData("_snd"));
    data->m_idResource->Get() = {{2, 0, 300.0f}, {3, 0, 1700.0f}};
    data->m_actionSound->Get() = {{1, 0, 2000.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 2000.0f));
    Advance(animation, 14);  // 280 ms: sound 2 plays
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    const EngChannel old = engine.PlayOrder()[0];
    ASSERT_EQ(engine.FindChannel(old)->state, RecordingEngine::ChannelState::Playing);
    const size_t mark = engine.Calls().size();
    Advance(animation, 2);  // 320 ms: the id is 3
    EXPECT_EQ(engine.FindChannel(old)->state, RecordingEngine::ChannelState::Stopped);
    const std::vector<std::string> calls(engine.Calls().begin() + static_cast<std::ptrdiff_t>(mark),
                                         engine.Calls().end());
    // The places of the first stop and the first free among those calls.
    const auto stop = std::find(calls.begin(), calls.end(), "Channel_Stop") - calls.begin();
    const auto freed = std::find(calls.begin(), calls.end(), "Stream_Free") - calls.begin();
    EXPECT_LT(stop, static_cast<std::ptrdiff_t>(calls.size())) << "the object stops the old channel itself";
    EXPECT_LT(stop, freed) << "before the old sound goes";
    EXPECT_EQ(engine.PlayOrder().size(), 1u) << "a new id alone plays nothing";
}

// A new sound id ends the pause of the old sound: the next play starts the
// new sound rather than resuming the old channel.
TEST_F(SoundObjectTest, APausedSoundThatChangesItsIdStartsTheNewOneOnTheNextPlay)
{
    engine.AddStream("Sound\\3");
    THolder<CSoundObjectData> data(new CSoundObjectData("_snd"));
    data->m_idResource->Get() = {{2, 0, 300.0f}, {3, 0, 1700.0f}};
    data->m_actionSound->Get() = {{1, 0, 100.0f}, {3, 0, 400.0f}, {1, 0, 1500.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 2000.0f));
    Advance(animation, 6);  // 120 ms: paused
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->state, RecordingEngine::ChannelState::Paused);
    Advance(animation, 20);  // 520 ms: the id changed at 300, the play key at 500
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->streamName, "Sound\\3");
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[1])->state, RecordingEngine::ChannelState::Playing);
}

TEST_F(SoundObjectTest, InterfacesAndMissingSound)
{
    THolder<CSoundObject> object(new CSoundObject());
    void* out = nullptr;
    EXPECT_TRUE(object->QueryInterface(IID_SOUND, &out));
    static_cast<ISound*>(out)->Release();
    EXPECT_FALSE(object->QueryInterface(IID_DRAWABLE, &out));
    EXPECT_EQ(out, nullptr);
    object->Play();  // no sound: nothing
    EXPECT_TRUE(engine.PlayOrder().empty());
    EXPECT_EQ(object->GetName(), "");
}

}  // namespace
}  // namespace players
