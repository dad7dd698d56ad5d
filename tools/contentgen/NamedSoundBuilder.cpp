#include "tools/contentgen/NamedSoundBuilder.h"

#include <map>

#include "tools/contentgen/SoundSynth.h"
#include "tools/contentgen/SpeechSynth.h"

using nlohmann::json;

namespace {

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

}  // namespace

bool NamedSoundBuilder::build(const JsonSource& source, std::vector<Sound>& out, std::string& error)
{
    std::map<std::string, SpeechSynth::Voice> voices;
    if (!ReadVoices(source, voices, error))
        return false;
    const json& root = source.root();
    out.clear();

    if (root.contains("speech")) {
        if (!root["speech"].is_object()) {
            error = source.fault("speech", "must be an object of sound names");
            return false;
        }
        for (const auto& [name, value] : root["speech"].items()) {
            const std::string field = "speech." + name;
            if (!value.is_object() || !value.contains("text") || !value["text"].is_string() ||
                value["text"].get<std::string>().empty()) {
                error = source.fault(field + ".text", "must be the words to speak");
                return false;
            }
            const std::string voiceName = value.contains("voice") && value["voice"].is_string()
                                              ? value["voice"].get<std::string>()
                                              : std::string();
            const auto voice = voices.find(voiceName);
            if (voice == voices.end()) {
                error = source.fault(field + ".voice", "must name one of the voices");
                return false;
            }
            Sound sound{name, {}};
            std::string reason;
            if (!SpeechSynth::speak(value["text"].get<std::string>(), voice->second, sound.samples, reason)) {
                error = source.fault(field, reason);
                return false;
            }
            out.push_back(std::move(sound));
        }
    }

    if (root.contains("synthesised")) {
        const json& list = root["synthesised"];
        if (!list.is_array()) {
            error = source.fault("synthesised", "must be a list of sound names");
            return false;
        }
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
