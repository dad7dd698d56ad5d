/*
 * Turns the sounds source into named sample buffers and keeps the spoken phrases' recordings in
 * step with it. Both public entry points first read the voices and phrases through ReadPhrases. A
 * "takes" record kept beside the recordings stores the words and voice each WAV was spoken from.
 * build accepts a recording only when its stored take equals the phrase's current one, then
 * appends the synthesised sounds after the phrases. recordSpeech re-speaks only the phrases whose
 * take differs or whose WAV is missing, removes recordings no phrase still has, and rewrites the
 * takes record last.
 */
#include "tools/contentgen/NamedSoundBuilder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tools/contentgen/SoundSynth.h"
#include "tools/contentgen/SpeechSynth.h"
#include "tools/contentgen/WavFile.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Beside the recordings: what each was spoken from.
constexpr const char* kTakesFile = "takes.json";
// A phrase is a few seconds; anything far larger is not a recording of one.
constexpr uintmax_t kMaxRecordingBytes = 4u << 20;

// Fills `voices` from the source's "voices" object, one Voice per key. The first bad entry sets
// `error` and stops the read, leaving the voices read so far in the map.
bool ReadVoices(const JsonSource& source, std::map<std::string, SpeechSynth::Voice>& voices, std::string& error)
{
    const json& root = source.root();
    if (!root.contains("voices") || !root["voices"].is_object()) {
        error = source.fault("voices", "the source needs a \"voices\" object");
        return false;
    }
    for (const auto& [name, value] : root["voices"].items()) {
        SpeechSynth::Voice voice;
        if (!value.is_object() || !value.contains("voice") || !value["voice"].is_string()) {
            error = source.fault("voices." + name + ".voice", "must name an espeak-ng voice");
            return false;
        }
        voice.name = value["voice"].get<std::string>();
        // Checks pitch (0 to 100) and rate (80 to 450) the same way. An absent field keeps the
        // Voice's own default. A present one must be an integer in range, so 120.0 or a rate of
        // 500 fails with "must be a whole number from 80 to 450".
        for (const auto& [field, target, low, high] :
             {std::tuple<const char*, int*, int, int>{"pitch", &voice.pitch, 0, 100},
              std::tuple<const char*, int*, int, int>{"rate", &voice.rate, 80, 450}}) {
            if (!value.contains(field))
                continue;
            const json& number = value[field];
            if (!number.is_number_integer() || number.get<int>() < low || number.get<int>() > high) {
                error = source.fault("voices." + name + "." + field,
                                     "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
                return false;
            }
            *target = number.get<int>();
        }
        voices[name] = voice;
    }
    return true;
}

// One spoken phrase of the source: its name, words and resolved voice.
struct Phrase {
    std::string name;
    std::string text;
    SpeechSynth::Voice voice;
};

// Reads the voices before anything else, so a source without a "voices" object fails even when it
// has no "speech". A missing "speech" gives an empty list and success.
bool ReadPhrases(const JsonSource& source, std::vector<Phrase>& phrases, std::string& error)
{
    std::map<std::string, SpeechSynth::Voice> voices;
    if (!ReadVoices(source, voices, error))
        return false;
    const json& root = source.root();
    phrases.clear();
    if (!root.contains("speech"))
        return true;
    if (!root["speech"].is_object()) {
        error = source.fault("speech", "must be an object of sound names");
        return false;
    }
    for (const auto& [name, value] : root["speech"].items()) {
        const std::string field = "speech." + name;
        // The name is the recording's file name in the speech folder: it
        // may not lead out of that folder.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
            // The three-character search set also catches an embedded NUL, which a json key can
            // hold.
            error = source.fault(field, "must be a plain file name (no folder separators)");
            return false;
        }
        if (!value.is_object() || !value.contains("text") || !value["text"].is_string() ||
            value["text"].get<std::string>().empty()) {
            error = source.fault(field + ".text", "must be the words to speak");
            return false;
        }
        const std::string voiceName =
            value.contains("voice") && value["voice"].is_string() ? value["voice"].get<std::string>() : std::string();
        // The voice must be a key of "voices". Each phrase gets its own copy of the resolved
        // Voice.
        const auto voice = voices.find(voiceName);
        if (voice == voices.end()) {
            error = source.fault(field + ".voice", "must name one of the voices");
            return false;
        }
        // Phrases come out in key order, because nlohmann::json's default object keeps its keys
        // sorted.
        phrases.push_back({name, value["text"].get<std::string>(), voice->second});
    }
    return true;
}

// What a recording was spoken from, as kept beside it: re-recorded only when
// this changes.
json Take(const Phrase& phrase)
{
    // Equality of two takes is json equality, so changing any one of the text, voice name, pitch
    // or rate makes the stored take differ and calls for a new recording.
    return json{{"voice", phrase.voice.name}, {"pitch", phrase.voice.pitch}, {"rate", phrase.voice.rate},
                {"text", phrase.text}};
}

fs::path RecordingsDir(const JsonSource& source) { return fs::path(source.path()).parent_path() / "speech"; }

bool ReadTakes(const fs::path& dir, json& takes, std::string& error)
{
    // With no takes file the result is an empty object, so every phrase counts as unrecorded.
    takes = json::object();
    const fs::path path = dir / kTakesFile;
    if (!fs::exists(path))
        return true;
    JsonSource file;
    if (!file.load(path.string(), error))
        return false;
    if (!file.root().is_object()) {
        error = path.string() + ": must be an object of sound names";
        return false;
    }
    takes = file.root();
    return true;
}

// Reads the whole file in 64 KiB chunks. gcount gives the bytes of the final, short read.
bool ReadBytes(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.clear();
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        out.insert(out.end(), buffer, buffer + in.gcount());
    }
    // Reaching end of file sets failbit, which ends the loop and is expected. Only badbit, a real
    // read failure, counts as failure.
    return !in.bad();
}

bool LoadRecording(const JsonSource& source, const json& takes, const Phrase& phrase, std::vector<float>& samples,
                   std::string& error)
{
    const fs::path dir = RecordingsDir(source);
    const fs::path path = dir / (phrase.name + ".wav");
    const std::string field = "speech." + phrase.name;
    // The take is checked before the file is opened. A stale or missing take fails with advice to
    // record, even when a WAV exists.
    if (!takes.contains(phrase.name) || takes[phrase.name] != Take(phrase)) {
        error = source.fault(field, "has no recording of its current words and voice in " + dir.string() +
                                        " (record it with scripts/record-speech)");
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string reason;
    // The size cap is 4u << 20 = 4,194,304 bytes. Decode receives SoundSynth::kRate, so samples
    // come out at the rate build's callers expect.
    if (!ReadBytes(path, bytes) || bytes.size() > kMaxRecordingBytes ||
        !WavFile::Decode(bytes, SoundSynth::kRate, samples, reason)) {
        error = source.fault(field, "cannot read the recording " + path.string() +
                                        (reason.empty() ? std::string() : ": " + reason));
        return false;
    }
    return true;
}

}  // namespace

// Produces the recorded phrases first, in phrase order, then the "synthesised" entries in list
// order. Any failure leaves `out` partly filled.
bool NamedSoundBuilder::build(const JsonSource& source, std::vector<Sound>& out, std::string& error)
{
    std::vector<Phrase> phrases;
    if (!ReadPhrases(source, phrases, error))
        return false;
    json takes;
    // A source with no phrases never reads the takes file, so it needs no speech folder.
    if (!phrases.empty() && !ReadTakes(RecordingsDir(source), takes, error))
        return false;
    const json& root = source.root();
    out.clear();
    for (const Phrase& phrase : phrases) {
        Sound sound{phrase.name, {}};
        if (!LoadRecording(source, takes, phrase, sound.samples, error))
            return false;
        out.push_back(std::move(sound));
    }
    if (root.contains("synthesised")) {
        const json& list = root["synthesised"];
        if (!list.is_array()) {
            error = source.fault("synthesised", "must be a list of sound names");
            return false;
        }
        // A name with no recipe in SoundSynth is an error rather than a silent skip.
        for (const json& entry : list) {
            Sound sound{entry.is_string() ? entry.get<std::string>() : std::string(), {}};
            if (!SoundSynth::synthesise(sound.name, sound.samples)) {
                error = source.fault("synthesised", "no recipe for the sound \"" + sound.name + "\"");
                return false;
            }
            out.push_back(std::move(sound));
        }
    }
    return true;
}

// Needs the takes file only if it exists. The folder is created before the first WAV is written.
bool NamedSoundBuilder::recordSpeech(const JsonSource& source, std::string& report, std::string& error)
{
    std::vector<Phrase> phrases;
    if (!ReadPhrases(source, phrases, error))
        return false;
    const fs::path dir = RecordingsDir(source);
    json takes;
    if (!ReadTakes(dir, takes, error))
        return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    json kept = json::object();
    for (const Phrase& phrase : phrases) {
        const fs::path path = dir / (phrase.name + ".wav");
        // A phrase is reused only when its take matches and its WAV is still on disk. Deleting a
        // WAV by hand therefore forces it to be spoken again.
        if (takes.contains(phrase.name) && takes[phrase.name] == Take(phrase) && fs::exists(path)) {
            kept[phrase.name] = takes[phrase.name];
            continue;
        }
        std::vector<float> samples;
        std::string reason;
        if (!SpeechSynth::speak(phrase.text, phrase.voice, samples, reason)) {
            error = source.fault("speech." + phrase.name, reason);
            return false;
        }
        const std::vector<uint8_t> wav = WavFile::Encode(samples, SoundSynth::kRate);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                    static_cast<std::streamsize>(wav.size()));
        // The written file is confirmed by checking that its size on disk equals the encoded size.
        if (!fs::exists(path) || fs::file_size(path) != wav.size()) {
            error = "cannot write " + path.string();
            return false;
        }
        kept[phrase.name] = Take(phrase);
        report += "recorded " + path.string() + "\n";
    }
    // Recordings of phrases the source no longer has.
    for (const auto& [name, take] : takes.items())
        if (!kept.contains(name) && fs::remove(dir / (name + ".wav"), ec))
            report += "removed " + (dir / (name + ".wav")).string() + "\n";
    // The takes record is written only after every phrase succeeded. An earlier failure leaves the
    // old record, so phrases spoken in that run count as unrecorded next time and are spoken
    // again.
    std::ofstream(dir / kTakesFile) << kept.dump(2) << "\n";
    return true;
}
