// The recorded speech: its WAV files, and the content build that takes a
// recording only while it matches the words and voice of its source.
#include "tools/contentgen/JsonSource.h"
#include "tools/contentgen/NamedSoundBuilder.h"
#include "tools/contentgen/SoundSynth.h"
#include "tools/contentgen/WavFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Everything is encoded and decoded at the builder's rate, because Decode is given the rate it
// expects and the "another rate" case shows it refuses others.
constexpr int kRate = SoundSynth::kRate;

// The default five samples span silence, half scale and both full-scale ends; RecordedSpeech
// checks the decoded second sample, 0.5.
std::vector<uint8_t> Wav(std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f})
{
    return WavFile::Encode(samples, kRate);
}

TEST(WavFile, KeepsSamplesToSixteenBits)
{
    const std::vector<float> samples{0.0f, 0.25f, -0.75f, 1.0f, -1.0f, 2.0f};
    std::vector<float> back;
    std::string error;
    // The round trip passes through 16-bit PCM, so 2.0 comes back clamped to 1.0 and every value
    // may move by at most one 16-bit step, 1/32767.
    ASSERT_TRUE(WavFile::Decode(WavFile::Encode(samples, kRate), kRate, back, error)) << error;
    ASSERT_EQ(back.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(back[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 32767) << i;
}

TEST(WavFile, RefusesOtherLayoutsAndCutFiles)
{
    // Returns a fresh valid WAV with the given bytes copied over it at offset at, so each case
    // breaks exactly one header field.
    const auto patched = [](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> wav = Wav();
        std::copy(bytes.begin(), bytes.end(), wav.begin() + static_cast<long>(at));
        return wav;
    };
    std::vector<uint8_t> cut = Wav();
    // Cut to 30 bytes, so the file ends before its later format fields, such as the one at offset
    // 34, are present.
    cut.resize(30);
    std::vector<uint8_t> shortData = Wav();
    // Dropping three bytes leaves the data chunk claiming more bytes than remain.
    shortData.resize(shortData.size() - 3);
    // The patched offsets are fields of the standard RIFF WAVE header: 16 format chunk size, 20
    // format code, 22 channel count, 24 sample rate, 34 bits per sample.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"cut in the format", cut},
        {"data runs past the end", shortData},
        {"stereo", patched(22, {2, 0})},
        {"8-bit", patched(34, {8, 0})},
        {"not PCM", patched(20, {3, 0})},
        {"another rate", patched(24, {0x44, 0xAC, 0, 0})},
        {"format chunk past the end", patched(16, {0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& c : cases) {
        std::vector<float> samples;
        std::string error;
        EXPECT_FALSE(WavFile::Decode(c.bytes, kRate, samples, error)) << c.name;
        // Every refusal must also explain itself through error.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The folder holds a source, two recordings and takes.json; only L_Speech_hi is a phrase of the
// source, and its take matches voice cook exactly: en+f2, pitch 60, rate 160, "Hello!".
class RecordedSpeech : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test binaries running at the same time apart;
        // remove_all clears anything an earlier aborted run left behind.
        dir = fs::temp_directory_path() / ("ppp_speech_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "speech");
        WriteSource("Hello!", 60);
        Write(dir / "speech" / "L_Speech_hi.wav", Wav());
        Write(dir / "speech" / "L_Speech_gone.wav", Wav());
        // Takes record the voice, pitch, rate and text each recording was made with; L_Speech_gone
        // has a take and a WAV but no phrase in sounds.json.
        std::ofstream(dir / "speech" / "takes.json")
            << R"({"L_Speech_hi": {"voice": "en+f2", "pitch": 60, "rate": 160, "text": "Hello!"},
                   "L_Speech_gone": {"voice": "en+f2", "pitch": 60, "rate": 160, "text": "Bye!"}})";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Rewrites sounds.json with one voice, cook, and one phrase that uses it, so a case can change
    // only the words or the pitch.
    void WriteSource(const std::string& text, int pitch)
    {
        std::ofstream(dir / "sounds.json") << R"({"voices": {"cook": {"voice": "en+f2", "pitch": )" << pitch
                                           << R"(, "rate": 160}},
            "speech": {"L_Speech_hi": {"voice": "cook", "text": ")"
                                           << text << R"("}}})";
    }
    static void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    bool Build(std::vector<NamedSoundBuilder::Sound>& sounds, std::string& error)
    {
        JsonSource source;
        // The source is loaded first; if loading fails, build is never called and error holds the
        // load failure.
        return source.load((dir / "sounds.json").string(), error) && NamedSoundBuilder::build(source, sounds, error);
    }

    fs::path dir;
};

TEST_F(RecordedSpeech, BuildTakesTheRecordingOfTheCurrentWords)
{
    std::vector<NamedSoundBuilder::Sound> sounds;
    std::string error;
    ASSERT_TRUE(Build(sounds, error)) << error;
    // Only phrases of the source become sounds, so the leftover L_Speech_gone recording is not
    // built.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "L_Speech_hi");
    // The five samples written by Wav() come back, 0.5 within 16-bit rounding.
    EXPECT_EQ(sounds[0].samples.size(), 5u);
    EXPECT_NEAR(sounds[0].samples[1], 0.5f, 1e-4);
}

TEST_F(RecordedSpeech, BuildRefusesARecordingOfOtherWordsOrVoiceOrNone)
{
    const struct {
        const char* name;
        std::string text;
        int pitch;
        bool removeWav;
        const char* says;
    } cases[] = {
        {"other words", "Hello there!", 60, false, "record-speech"},
        {"other pitch", "Hello!", 61, false, "record-speech"},
        {"no recording", "Hello!", 60, true, "cannot read the recording"},
    };
    for (const auto& c : cases) {
        // SetUp runs again for each case to restore both WAVs and takes.json, because the "no
        // recording" case deletes a file and TearDown runs only once, after the whole test.
        SetUp();
        WriteSource(c.text, c.pitch);
        if (c.removeWav)
            fs::remove(dir / "speech" / "L_Speech_hi.wav");
        std::vector<NamedSoundBuilder::Sound> sounds;
        std::string error;
        // Each error must name the phrase and contain the expected hint; a changed pitch is
        // refused even though the voice name cook stays the same.
        EXPECT_FALSE(Build(sounds, error)) << c.name;
        EXPECT_NE(error.find("L_Speech_hi"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(RecordedSpeech, RecordingKeepsCurrentTakesAndDropsTheOnesNoPhraseHas)
{
    // Read before recording, so an unchanged write time afterwards shows the matching take was not
    // recorded again.
    const auto before = fs::last_write_time(dir / "speech" / "L_Speech_hi.wav");
    JsonSource source;
    std::string report, error;
    ASSERT_TRUE(source.load((dir / "sounds.json").string(), error)) << error;
    ASSERT_TRUE(NamedSoundBuilder::recordSpeech(source, report, error)) << error;
    // The take already matches, so the report must not mention recording anything.
    EXPECT_EQ(report.find("recorded"), std::string::npos) << report;
    EXPECT_EQ(fs::last_write_time(dir / "speech" / "L_Speech_hi.wav"), before);
    // The recording with no phrase is deleted, and the folder that remains still builds.
    EXPECT_FALSE(fs::exists(dir / "speech" / "L_Speech_gone.wav"));
    std::vector<NamedSoundBuilder::Sound> sounds;
    EXPECT_TRUE(Build(sounds, error)) << error;
}

// Building and recording must both refuse a phrase name that contains a path component, with an
// error containing "plain file name".
TEST_F(RecordedSpeech, PhraseNamesThatLeadOutOfTheSpeechFolderAreRefused)
{
    // A recording and its take beside the source, one folder above the
    // recordings: "../outside" would name it.
    Write(dir / "outside.wav", Wav());
    std::ofstream(dir / "speech" / "takes.json")
        << R"({"../outside": {"voice": "en+f2", "pitch": 60, "rate": 160, "text": "Hello!"}})";
    std::ofstream(dir / "sounds.json") << R"({"voices": {"cook": {"voice": "en+f2", "pitch": 60, "rate": 160}},
        "speech": {"../outside": {"voice": "cook", "text": "Hello!"}}})";
    std::vector<NamedSoundBuilder::Sound> sounds;
    std::string error;
    EXPECT_FALSE(Build(sounds, error));
    EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
    JsonSource source;
    std::string report;
    ASSERT_TRUE(source.load((dir / "sounds.json").string(), error)) << error;
    // Cleared so the check below sees only the error from recordSpeech.
    error.clear();
    EXPECT_FALSE(NamedSoundBuilder::recordSpeech(source, report, error));
    EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
    // The file above the speech folder that the name would reach is left in place.
    EXPECT_TRUE(fs::exists(dir / "outside.wav"));
}

}  // namespace
