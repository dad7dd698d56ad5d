#include "tools/contentgen/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The sample at time t of a decaying sine tone.
double tone(double freq, double t, double decay)
{
    return std::sin(2.0 * kPi * freq * t) * std::exp(-t * decay);
}

std::vector<float> click()
{
    std::vector<float> s(SoundSynth::kRate * 60 / 1000);
    uint32_t noise = 12345;  // fixed seed: the same click every build
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        noise = noise * 1103515245u + 12345u;
        const double white = ((noise >> 8) & 0xFFFF) / 32768.0 - 1.0;
        s[i] = static_cast<float>(0.5 * white * std::exp(-t * 120.0) + 0.4 * tone(1800.0, t, 80.0));
    }
    return s;
}

std::vector<float> hover()
{
    std::vector<float> s(SoundSynth::kRate * 40 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        s[i] = static_cast<float>(0.3 * tone(1200.0, t, 90.0));
    }
    return s;
}

std::vector<float> ding()
{
    std::vector<float> s(SoundSynth::kRate * 700 / 1000);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        s[i] = static_cast<float>(0.45 * tone(880.0, t, 5.0) + 0.2 * tone(1760.0, t, 8.0) + 0.1 * tone(2640.0, t, 12.0));
    }
    return s;
}

// Two bars of a C major arpeggio over a soft bass; every note fades out
// before the loop point so the loop is seamless.
std::vector<float> music()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    const double melody[8] = {523.25, 659.25, 783.99, 1046.50, 783.99, 659.25, 587.33, 493.88};
    const double bass[2] = {130.81, 98.00};
    const int noteLength = total / 8;
    for (int n = 0; n < 8; ++n)
        for (int i = 0; i < noteLength; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            const double envelope = std::min(1.0, t * 200.0) * std::exp(-t * 6.0) *
                                    std::min(1.0, (noteLength - i) / (0.01 * SoundSynth::kRate));
            s[n * noteLength + i] += static_cast<float>(0.3 * envelope * std::sin(2.0 * kPi * melody[n] * t));
        }
    const int bassLength = total / 2;
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < bassLength; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            const double envelope = std::min(1.0, t * 50.0) * std::min(1.0, (bassLength - i) / (0.02 * SoundSynth::kRate));
            s[n * bassLength + i] += static_cast<float>(0.2 * envelope * std::sin(2.0 * kPi * bass[n] * t));
        }
    return s;
}

// Three quick falling chirps, twice, over a hush of leaves: birds on the map.
std::vector<float> birds()
{
    std::vector<float> s(SoundSynth::kRate * 1800 / 1000, 0.0f);
    uint32_t noise = 777;
    for (size_t i = 0; i < s.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        s[i] = static_cast<float>(0.02 * (((noise >> 8) & 0xFFFF) / 32768.0 - 1.0));
    }
    const double starts[6] = {0.10, 0.22, 0.34, 0.95, 1.07, 1.19};
    for (double start : starts) {
        const int first = static_cast<int>(start * SoundSynth::kRate);
        const int length = SoundSynth::kRate * 90 / 1000;
        double phase = 0.0;
        for (int i = 0; i < length && first + i < static_cast<int>(s.size()); ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            const double freq = 4200.0 - 14000.0 * t;  // a falling whistle
            phase += 2.0 * kPi * freq / SoundSynth::kRate;
            const double envelope = std::sin(kPi * i / length);
            s[first + i] += static_cast<float>(0.35 * envelope * std::sin(phase));
        }
    }
    return s;
}

// A dolphin's rising and falling whistle followed by a burst of clicks.
std::vector<float> dolphin()
{
    std::vector<float> s(SoundSynth::kRate * 1400 / 1000, 0.0f);
    const int whistle = SoundSynth::kRate * 700 / 1000;
    double phase = 0.0;
    for (int i = 0; i < whistle; ++i) {
        const double u = static_cast<double>(i) / whistle;
        const double freq = 6000.0 + 3500.0 * std::sin(kPi * u);
        phase += 2.0 * kPi * freq / SoundSynth::kRate;
        s[i] = static_cast<float>(0.3 * std::sin(kPi * u) * std::sin(phase));
    }
    for (int click = 0; click < 12; ++click) {
        const int first = whistle + SoundSynth::kRate * 40 * click / 1000;
        for (int i = 0; i < SoundSynth::kRate * 4 / 1000 && first + i < static_cast<int>(s.size()); ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            s[first + i] += static_cast<float>(0.4 * tone(3000.0, t, 900.0));
        }
    }
    return s;
}

// A soft breath of filtered noise that swells (in) or fades (out): the
// menus' fade sounds.
std::vector<float> whoosh(bool in)
{
    std::vector<float> s(SoundSynth::kRate * 300 / 1000, 0.0f);
    uint32_t noise = in ? 4242u : 2424u;
    double low = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        noise = noise * 1103515245u + 12345u;
        const double white = ((noise >> 8) & 0xFFFF) / 32768.0 - 1.0;
        low += 0.08 * (white - low);  // a gentle low-pass keeps it soft
        const double envelope = in ? std::sin(kPi * u) * u : std::sin(kPi * u) * (1.0 - u);
        s[i] = static_cast<float>(1.6 * envelope * low + 0.08 * envelope * std::sin(2.0 * kPi * (in ? 660.0 : 440.0) * u * 0.3));
    }
    return s;
}

// Ding-dong: a door bell's two falling tones.
std::vector<float> doorbell()
{
    std::vector<float> s(SoundSynth::kRate * 1400 / 1000, 0.0f);
    const double notes[2] = {659.25, 523.25};
    for (int n = 0; n < 2; ++n) {
        const int first = n * SoundSynth::kRate * 450 / 1000;
        for (size_t i = first; i < s.size(); ++i) {
            const double t = static_cast<double>(i - first) / SoundSynth::kRate;
            s[i] += static_cast<float>(0.4 * tone(notes[n], t, 3.0) + 0.12 * tone(notes[n] * 2.76, t, 7.0));
        }
    }
    return s;
}

// The start menu's tune: an eight-bar waltz on a reedy, accordion-like
// voice over an oom-pah-pah; every note ends before the loop point.
std::vector<float> menuTune()
{
    const int beat = SoundSynth::kRate * 300 / 1000;  // a lively waltz, 300 ms a beat
    const int bars = 8;
    const int total = beat * 3 * bars;
    std::vector<float> s(total, 0.0f);
    // Melody, one note per beat (0 rests), in A minor turning to C major.
    const double melody[24] = {659.25, 783.99, 880.00, 783.99, 659.25, 587.33, 523.25, 587.33, 659.25,
                               587.33, 523.25, 493.88, 523.25, 659.25, 783.99, 880.00, 987.77, 1046.50,
                               987.77, 880.00, 783.99, 659.25, 587.33, 523.25};
    const double roots[8] = {110.00, 146.83, 130.81, 98.00, 110.00, 146.83, 98.00, 130.81};
    auto reed = [](double freq, double t) {
        const double w = 2.0 * kPi * freq * t;
        return std::sin(w) + 0.5 * std::sin(2.0 * w) + 0.3 * std::sin(3.0 * w) + 0.15 * std::sin(5.0 * w);
    };
    for (int n = 0; n < 24; ++n) {
        const int first = n * beat;
        for (int i = 0; i < beat; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            const double envelope = std::min(1.0, t * 60.0) * std::min(1.0, (beat - i) / (0.015 * SoundSynth::kRate));
            const double f = melody[n] * (1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * t));
            s[first + i] += static_cast<float>(0.09 * envelope * reed(f, t));
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        for (int b = 0; b < 3; ++b) {
            const int first = (bar * 3 + b) * beat;
            const double root = roots[bar];
            const int length = beat * 2 / 3;
            for (int i = 0; i < length; ++i) {
                const double t = static_cast<double>(i) / SoundSynth::kRate;
                const double envelope = std::exp(-t * 9.0) * std::min(1.0, (length - i) / (0.01 * SoundSynth::kRate));
                const double v = b == 0 ? 0.25 * std::sin(2.0 * kPi * root * t)
                                        : 0.08 * (reed(root * 2.0, t) + reed(root * 2.52, t));
                s[first + i] += static_cast<float>(envelope * v);
            }
        }
    }
    return s;
}

// Deterministic white noise in -1..1 for the noisy sounds.
struct Noise {
    uint32_t state;
    double Next()
    {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
};

// Notes struck one after another, each a decaying bell-like tone.
std::vector<float> arpeggio(const std::vector<double>& notes, int stepMs, double decay, double level)
{
    const int step = SoundSynth::kRate * stepMs / 1000;
    const int total = step * static_cast<int>(notes.size()) + SoundSynth::kRate * 6 / 10;
    std::vector<float> s(total, 0.0f);
    for (size_t n = 0; n < notes.size(); ++n) {
        const int first = step * static_cast<int>(n);
        for (int i = first; i < total; ++i) {
            const double t = static_cast<double>(i - first) / SoundSynth::kRate;
            s[i] += static_cast<float>(level * (tone(notes[n], t, decay) + 0.3 * tone(notes[n] * 2.0, t, decay * 1.5)));
        }
    }
    return s;
}

// Water falling into a basin: soft noise with a slow swell, loopable (the
// swell completes whole cycles).
std::vector<float> fountain()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    Noise noise{777};
    double low = 0.0;
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        low += 0.25 * (noise.Next() - low);
        const double swell = 0.75 + 0.25 * std::sin(2.0 * kPi * t);
        s[i] = static_cast<float>(0.22 * swell * low);
    }
    return s;
}

// A wall clock: tick and tock a second apart, loopable.
std::vector<float> clockTicks()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    for (int beat = 0; beat < 2; ++beat) {
        const int first = beat * SoundSynth::kRate;
        const double freq = beat == 0 ? 2400.0 : 1900.0;
        for (int i = 0; i < SoundSynth::kRate / 25; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            s[first + i] += static_cast<float>(0.3 * tone(freq, t, 160.0));
        }
    }
    return s;
}

// Fireworks: a few cracks of noise at uneven moments.
std::vector<float> firecracks()
{
    const int total = SoundSynth::kRate * 9 / 10;
    std::vector<float> s(total, 0.0f);
    Noise noise{4242};
    const double starts[] = {0.0, 0.12, 0.21, 0.38, 0.52};
    for (double start : starts) {
        const int first = static_cast<int>(start * SoundSynth::kRate);
        for (int i = first; i < total; ++i) {
            const double t = static_cast<double>(i - first) / SoundSynth::kRate;
            s[i] += static_cast<float>(0.35 * std::exp(-t * 40.0) * noise.Next());
        }
    }
    return s;
}

// A page of a heavy book turning: a papery swish.
std::vector<float> pageTurn(double length, double level)
{
    const int total = static_cast<int>(SoundSynth::kRate * length);
    std::vector<float> s(total, 0.0f);
    Noise noise{9090};
    double low = 0.0;
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / total;
        low += 0.5 * (noise.Next() - low);
        s[i] = static_cast<float>(level * std::sin(kPi * t) * std::sin(kPi * t) * low);
    }
    return s;
}

// The restaurants' tunes: each its own key, metre, pace and voice, an
// eight-bar melody drawn from its scale (the same every build), on a chord
// pattern with its bass; every note ends before the loop point, so the tune
// loops seamlessly.
struct TuneStyle {
    double tonic;          // the key's tonic, Hz
    bool minor;
    int beatsPerBar;       // 3 (waltz), 4 or 6 (barcarolle)
    int beatMs;
    bool mandolin;         // plucked and trembling, else a reed
    uint32_t seed;
    double swing;          // 0 straight, up to 0.3: the off-beat comes late
};

const TuneStyle kTuneStyles[6] = {
    {440.00, false, 3, 320, false, 101, 0.0},   // the trattoria: an accordion waltz in A
    {293.66, true, 6, 230, true, 202, 0.0},     // the harbour: a mandolin barcarolle in D minor
    {349.23, false, 4, 260, false, 303, 0.25},  // the city bistro: a swung musette in F
    {392.00, false, 3, 300, false, 404, 0.0},   // the mountain lodge: a landler in G
    {523.25, false, 4, 240, true, 505, 0.0},    // the garden terrace: a bright mandolin in C
    {466.16, false, 4, 340, false, 606, 0.1},   // the grand hotel: a slow, rich tune in B flat
};

double Reed(double freq, double t)
{
    const double w = 2.0 * kPi * freq * t;
    return std::sin(w) + 0.5 * std::sin(2.0 * w) + 0.3 * std::sin(3.0 * w) + 0.15 * std::sin(5.0 * w);
}

double Pluck(double freq, double t)
{
    const double w = 2.0 * kPi * freq * t;
    return (std::sin(w) + 0.4 * std::sin(2.0 * w) * std::exp(-t * 8.0) + 0.2 * std::sin(3.0 * w) * std::exp(-t * 14.0)) *
           std::exp(-t * 5.0);
}

std::vector<float> restaurantTune(const TuneStyle& style)
{
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = style.minor ? kMinor : kMajor;
    auto pitch = [&](int degree) {  // scale degree, 0 the tonic, may be negative
        const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
        const int step = degree - octave * 7;
        return style.tonic * std::pow(2.0, octave + scale[step] / 12.0);
    };
    const int bars = 8;
    const int beat = SoundSynth::kRate * style.beatMs / 1000;
    const int barLength = beat * style.beatsPerBar;
    const int total = barLength * bars;
    std::vector<float> s(total, 0.0f);
    // Chords by bar, as scale degrees of their roots: I IV V I, I VI IV V-I.
    const int chords[bars] = {0, 3, 4, 0, 0, 5, 3, 4};

    // The melody: one note a beat (two in the quicker metres' second half),
    // a walk over the scale that leans on the chord's notes; the phrase of
    // bars 1-2 comes back in bars 5-6, and the tune comes home at the end.
    Noise noise{style.seed};
    std::vector<std::pair<int, int>> notes;  // (start sample, degree); -100 rests
    int degree = 2;
    std::vector<int> phrase;
    for (int bar = 0; bar < bars; ++bar) {
        for (int b = 0; b < style.beatsPerBar; ++b) {
            const int index = bar * style.beatsPerBar + b;
            int d;
            if (bar >= 4 && bar < 6 && static_cast<size_t>(index - 4 * style.beatsPerBar) < phrase.size()) {
                d = phrase[static_cast<size_t>(index - 4 * style.beatsPerBar)];
            } else if (bar == bars - 1 && b == style.beatsPerBar - 1) {
                d = 7;  // home
            } else {
                const double r = noise.Next();
                const int move = r < -0.5 ? -2 : r < -0.1 ? -1 : r < 0.3 ? 1 : r < 0.7 ? 2 : 0;
                d = std::clamp(degree + move, 0, 11);
                if (b == 0)  // the bar starts on a note of its chord
                    d = chords[bar] + ((d - chords[bar]) / 2) * 2 % 7;
            }
            degree = d;
            if (bar < 2)
                phrase.push_back(d);
            const int offset = (b % 2 == 1) ? static_cast<int>(style.swing * beat) : 0;
            notes.emplace_back(bar * barLength + b * beat + offset, d);
        }
    }
    for (size_t n = 0; n < notes.size(); ++n) {
        const int first = notes[n].first;
        const int end = n + 1 < notes.size() ? notes[n + 1].first : total;
        const double f0 = pitch(notes[n].second);
        for (int i = first; i < end; ++i) {
            const double t = static_cast<double>(i - first) / SoundSynth::kRate;
            const double release = std::min(1.0, (end - i) / (0.015 * SoundSynth::kRate));
            double v;
            if (style.mandolin) {
                // Tremolo: the string is struck again every eighth of a beat.
                const double period = style.beatMs / 1000.0 / 4.0;
                const double tt = std::fmod(t, period);
                v = 0.16 * Pluck(f0, tt) * (t < period ? 1.0 : 0.7);
            } else {
                const double attack = std::min(1.0, t * 60.0);
                const double f = f0 * (1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * t));
                v = 0.08 * attack * Reed(f, t);
            }
            s[static_cast<size_t>(i)] += static_cast<float>(release * v);
        }
    }
    // The accompaniment: the bass on the bar's first beat, the chord after.
    for (int bar = 0; bar < bars; ++bar) {
        const double root = pitch(chords[bar] - 14);
        const double third = pitch(chords[bar] + 2 - 7), fifth = pitch(chords[bar] + 4 - 7);
        for (int b = 0; b < style.beatsPerBar; ++b) {
            const int first = bar * barLength + b * beat;
            const int length = beat * 2 / 3;
            const bool down = b == 0 || (style.beatsPerBar >= 4 && b == style.beatsPerBar / 2);
            for (int i = 0; i < length; ++i) {
                const double t = static_cast<double>(i) / SoundSynth::kRate;
                const double envelope = std::exp(-t * 9.0) * std::min(1.0, (length - i) / (0.01 * SoundSynth::kRate));
                const double v = down ? 0.22 * std::sin(2.0 * kPi * root * t)
                                      : 0.05 * (Reed(third, t) + Reed(fifth, t));
                s[static_cast<size_t>(first + i)] += static_cast<float>(envelope * v);
            }
        }
    }
    return s;
}

// A saucepan: bubbles rising at uneven moments over a low simmer.
std::vector<float> boil()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    Noise noise{3131};
    double low = 0.0;
    for (int i = 0; i < total; ++i) {
        low += 0.05 * (noise.Next() - low);
        s[static_cast<size_t>(i)] = static_cast<float>(0.25 * low);
    }
    for (int b = 0; b < 26; ++b) {
        const int first = static_cast<int>((0.5 + 0.5 * noise.Next()) * (total - SoundSynth::kRate / 10));
        const double freq = 300.0 + 250.0 * (noise.Next() + 1.0);
        for (int i = 0; i < SoundSynth::kRate / 25 && first + i < total; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            s[static_cast<size_t>(first + i)] += static_cast<float>(0.18 * tone(freq * (1.0 + 8.0 * t), t, 90.0));
        }
    }
    return s;
}

// Frying: bright crackling noise; the griddle's sizzle is steadier.
std::vector<float> fry(bool steady)
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    Noise noise{steady ? 5151u : 4141u};
    double prev = 0.0;
    for (int i = 0; i < total; ++i) {
        const double white = noise.Next();
        const double high = white - prev;  // a simple high-pass
        prev = white;
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        const double swell = steady ? 1.0 : 0.8 + 0.2 * std::sin(2.0 * kPi * 1.5 * t);
        s[static_cast<size_t>(i)] = static_cast<float>(0.12 * swell * high);
    }
    if (!steady)
        for (int c = 0; c < 40; ++c) {
            const int first = static_cast<int>((0.5 + 0.5 * noise.Next()) * (total - 200));
            for (int i = 0; i < 120; ++i)
                s[static_cast<size_t>(first + i)] += static_cast<float>(0.3 * std::exp(-i / 20.0) * noise.Next());
        }
    return s;
}

// A mixer: a motor's hum with its whirr rising and falling.
std::vector<float> mixer()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    double phase = 0.0;
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        const double freq = 180.0 + 40.0 * std::sin(2.0 * kPi * t);  // whole cycles: it loops
        phase += 2.0 * kPi * freq / SoundSynth::kRate;
        s[static_cast<size_t>(i)] =
            static_cast<float>(0.12 * (std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.3 * std::sin(3.0 * phase)));
    }
    return s;
}

// A microwave: a steady hum, then its bell.
std::vector<float> microwave()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    const int bell = total - SoundSynth::kRate / 2;
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / SoundSynth::kRate;
        const double hum = i < bell ? 0.1 * (std::sin(2.0 * kPi * 120.0 * t) + 0.4 * std::sin(2.0 * kPi * 240.0 * t)) : 0.0;
        const double tb = static_cast<double>(i - bell) / SoundSynth::kRate;
        const double ding = i >= bell ? 0.35 * tone(1975.5, tb, 7.0) + 0.1 * tone(3951.0, tb, 12.0) : 0.0;
        s[static_cast<size_t>(i)] = static_cast<float>(hum + ding);
    }
    return s;
}

// An oven: a low roar of the flame and the tick of its warming walls.
std::vector<float> bake()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    Noise noise{6161};
    double low = 0.0;
    for (int i = 0; i < total; ++i) {
        low += 0.02 * (noise.Next() - low);
        s[static_cast<size_t>(i)] = static_cast<float>(0.6 * low);
    }
    for (int tick = 0; tick < 4; ++tick) {
        const int first = tick * total / 4 + SoundSynth::kRate / 10;
        for (int i = 0; i < SoundSynth::kRate / 40; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            s[static_cast<size_t>(first + i)] += static_cast<float>(0.15 * tone(2600.0, t, 200.0));
        }
    }
    return s;
}

// The cook's steps on the tiles: two soft thumps, a loop while she walks.
std::vector<float> steps()
{
    std::vector<float> s(SoundSynth::kRate * 360 / 1000, 0.0f);
    uint32_t noise = 4242;
    for (const double start : {0.0, 0.18}) {
        const size_t first = static_cast<size_t>(start * SoundSynth::kRate);
        for (size_t i = first; i < s.size() && i < first + SoundSynth::kRate / 20; ++i) {
            const double t = static_cast<double>(i - first) / SoundSynth::kRate;
            noise = noise * 1103515245u + 12345u;
            const double white = ((noise >> 8) & 0xFFFF) / 32768.0 - 1.0;
            s[i] += static_cast<float>(0.25 * white * std::exp(-t * 90.0) + 0.3 * tone(110.0, t, 60.0));
        }
    }
    return s;
}

// A telephone: two bursts of a trembling two-tone bell.
std::vector<float> telephone()
{
    const int total = SoundSynth::kRate * 2;
    std::vector<float> s(total, 0.0f);
    const int burst = SoundSynth::kRate * 2 / 5;
    for (const int first : {0, SoundSynth::kRate * 3 / 5}) {
        for (int i = 0; i < burst; ++i) {
            const double t = static_cast<double>(i) / SoundSynth::kRate;
            // The clapper strikes twenty times a second.
            const double strike = std::fmod(t, 0.05);
            const double v = 0.16 * (tone(1300.0, strike, 30.0) + tone(1650.0, strike, 30.0));
            s[static_cast<size_t>(first + i)] += static_cast<float>(v);
        }
    }
    return s;
}

// Typing: soft ticks of a pen on paper.
std::vector<float> typing()
{
    const int total = SoundSynth::kRate / 2;
    std::vector<float> s(total, 0.0f);
    Noise noise{7171};
    for (int k = 0; k < 6; ++k) {
        const int first = k * total / 6;
        for (int i = 0; i < SoundSynth::kRate / 100; ++i)
            s[static_cast<size_t>(first + i)] += static_cast<float>(0.12 * std::exp(-i / 40.0) * noise.Next());
    }
    return s;
}

// A short glide from one pitch to another (the figure's jump on the map).
std::vector<float> glide(double from, double to, double seconds, double level)
{
    const int total = static_cast<int>(SoundSynth::kRate * seconds);
    std::vector<float> s(total, 0.0f);
    double phase = 0.0;
    for (int i = 0; i < total; ++i) {
        const double x = static_cast<double>(i) / total;
        phase += 2.0 * kPi * (from + (to - from) * x) / SoundSynth::kRate;
        const double envelope = std::sin(kPi * x);
        s[static_cast<size_t>(i)] = static_cast<float>(level * envelope * std::sin(phase));
    }
    return s;
}

}  // namespace

bool SoundSynth::synthesise(const std::string& name, std::vector<float>& samples)
{
    if (name == "click_menu")
        samples = click();
    else if (name == "mouse_over")
        samples = hover();
    else if (name == "ding")
        samples = ding();
    else if (name == "music_menu")
        samples = music();
    else if (name == "map_birds")
        samples = birds();
    else if (name == "map_dolphin")
        samples = dolphin();
    else if (name == "face_click")
        samples = click();
    else if (name == "face_mouseover")
        samples = hover();
    else if (name == "face_fadein")
        samples = whoosh(true);
    else if (name == "face_fadeout")
        samples = whoosh(false);
    else if (name == "doorbell")
        samples = doorbell();
    else if (name == "music_game_menu")
        samples = menuTune();
    else if (name == "trophy_bonusitem")
        samples = arpeggio({1046.5, 1318.5, 1568.0, 2093.0}, 60, 6.0, 0.18);
    else if (name == "trophy_newitem")
        samples = arpeggio({523.25, 659.25, 783.99}, 90, 4.0, 0.22);
    else if (name == "trophy_piano")
        samples = arpeggio({261.63, 329.63, 392.0, 523.25, 392.0, 523.25}, 180, 2.5, 0.2);
    else if (name == "trophy_fountain")
        samples = fountain();
    else if (name == "trophy_clock")
        samples = clockTicks();
    else if (name == "firecracks")
        samples = firecracks();
    else if (name == "action_money")  // coins jingling into the till
        samples = arpeggio({1568.0, 2093.0, 2637.0, 2093.0}, 45, 9.0, 0.18);
    else if (name == "map_stage")  // a short fanfare for a stage won
        samples = arpeggio({523.25, 659.25, 783.99, 1046.5}, 140, 3.0, 0.22);
    else if (name == "Book_enter")
        samples = pageTurn(0.6, 0.5);
    else if (name == "Book_pages")
        samples = pageTurn(0.35, 0.4);
    else if (name.size() == 7 && name.compare(0, 6, "music_") == 0 && name[6] >= '1' && name[6] <= '6')
        samples = restaurantTune(kTuneStyles[name[6] - '1']);
    else if (name == "boil")
        samples = boil();
    else if (name == "fry")
        samples = fry(false);
    else if (name == "sizzle")
        samples = fry(true);
    else if (name == "mix")
        samples = mixer();
    else if (name == "microwave")
        samples = microwave();
    else if (name == "bake")
        samples = bake();
    // The story dialogs and the map.
    else if (name == "story_phone")
        samples = telephone();
    else if (name == "story_fadein")
        samples = whoosh(true);
    else if (name == "story_fadeout")
        samples = whoosh(false);
    else if (name == "story_type")
        samples = typing();
    else if (name == "map_teleport")
        samples = glide(300.0, 1200.0, 0.6, 0.18);
    else if (name == "map_star")
        samples = arpeggio({1318.5, 1568.0, 2093.0}, 70, 5.0, 0.2);
    else if (name == "map_upgrade")
        samples = arpeggio({523.25, 659.25, 783.99, 1046.5}, 110, 3.5, 0.22);
    else if (name == "map_rank")
        samples = arpeggio({392.0, 523.25, 659.25, 783.99, 1046.5}, 130, 3.0, 0.22);
    // The kitchen: the cook's steps, the stars of a level, the devices and
    // the serving.
    else if (name == "action_move")
        samples = steps();
    else if (name == "goal1")
        samples = arpeggio({523.25, 659.25, 783.99}, 90, 4.0, 0.22);
    else if (name == "goal2")
        samples = arpeggio({523.25, 659.25, 783.99, 1046.5}, 90, 4.0, 0.22);
    else if (name == "goal3")
        samples = arpeggio({523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0}, 80, 3.5, 0.22);
    else if (name == "bell")
        samples = ding();
    else if (name == "action_done")
        samples = arpeggio({783.99, 1046.5}, 70, 6.0, 0.2);
    else if (name == "action_itemway")
        samples = whoosh(true);
    else if (name == "action_roll")
        samples = click();
    else if (name == "action_stand")
        samples = doorbell();
    else if (name == "microwave1")  // the microwave's door and its start beeps
        samples = arpeggio({1760.0, 1760.0}, 140, 14.0, 0.15);
    else
        return false;
    return true;
}

bool SoundSynth::encodeVorbis(const std::vector<float>& samples, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        error = "Vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x50505050);

    auto writePage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0)
        writePage(page);

    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything is written; flush what the stream still holds.
            while (ogg_stream_flush(&os, &page) != 0) {
                writePage(page);
                if (ogg_page_eos(&page))
                    eos = true;
            }
            eos = true;
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !out.empty();
}
