#include "tools/contentgen/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "tools/contentgen/SoundSynth.h"

namespace {

std::vector<short>* g_target = nullptr;

int Collect(short* wav, int count, espeak_EVENT*)
{
    if (wav != nullptr && count > 0 && g_target != nullptr)
        g_target->insert(g_target->end(), wav, wav + count);
    return 0;
}

// espeak-ng is started once per builder run and left to the process's end.
bool Start(std::string& error)
{
    static int rate = 0;
    if (rate == 0) {
        rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate <= 0) {
            error = "espeak-ng cannot be started (is espeak-ng-data installed?)";
            rate = 0;
            return false;
        }
        espeak_SetSynthCallback(Collect);
    }
    if (rate != SoundSynth::kRate) {
        error = "espeak-ng speaks at " + std::to_string(rate) + " Hz, the content's sounds are " +
                std::to_string(SoundSynth::kRate) + " Hz";
        return false;
    }
    return true;
}

}  // namespace

bool SpeechSynth::speak(const std::string& text, const Voice& voice, std::vector<float>& samples, std::string& error)
{
    // espeak-ng carries a little state from one phrase into the next, so the
    // same phrase can come out slightly different later in a run: each phrase
    // is spoken once per process. Its output is not the same on every machine
    // either, which is why the content keeps recordings instead of speaking
    // at build time.
    static std::map<std::tuple<std::string, int, int, std::string>, std::vector<float>> spoken;
    const auto key = std::make_tuple(voice.name, voice.pitch, voice.rate, text);
    if (const auto it = spoken.find(key); it != spoken.end()) {
        samples = it->second;
        return true;
    }
    if (!Start(error))
        return false;
    if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK) {
        error = "espeak-ng has no voice \"" + voice.name + "\"";
        return false;
    }
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    std::vector<short> pcm;
    g_target = &pcm;
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_target = nullptr;
    if (result != EE_OK || pcm.empty()) {
        error = "espeak-ng said nothing for \"" + text + "\"";
        return false;
    }

    constexpr int kSilence = 200;
    const auto loud = [](short s) { return std::abs(static_cast<int>(s)) > kSilence; };
    const auto first = std::find_if(pcm.begin(), pcm.end(), loud);
    const auto last = std::find_if(pcm.rbegin(), pcm.rend(), loud).base();
    if (first >= last) {
        error = "espeak-ng gave only silence for \"" + text + "\"";
        return false;
    }
    int peak = 1;
    for (auto it = first; it != last; ++it)
        peak = std::max(peak, std::abs(static_cast<int>(*it)));
    const float gain = 0.8f / static_cast<float>(peak);
    samples.clear();
    samples.reserve(static_cast<size_t>(last - first) + SoundSynth::kRate / 20);
    for (auto it = first; it != last; ++it)
        samples.push_back(static_cast<float>(*it) * gain);
    // A short tail of silence so the last syllable is not clipped by the decoder.
    samples.resize(samples.size() + SoundSynth::kRate / 20, 0.0f);
    spoken[key] = samples;
    return true;
}
