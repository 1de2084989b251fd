#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace bb::soundgen {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// A mono signal being mixed, in seconds and linear amplitude.
class Track {
  public:
    explicit Track(double seconds) : _s(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

    std::size_t Size() const { return _s.size(); }
    double& operator[](std::size_t i) { return _s[i]; }

    // Adds voice(t) for t in [0, length) starting at `at` seconds; wraps past the end when
    // `wrap` (so a loop's last notes ring into its start).
    template <class Voice>
    void Add(double at, double length, Voice voice, bool wrap = false) {
        const auto start = static_cast<std::size_t>(at * kSampleRate);
        const auto count = static_cast<std::size_t>(length * kSampleRate);
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t k = start + i;
            if (k >= _s.size()) {
                if (!wrap)
                    break;
                k %= _s.size();
            }
            _s[k] += voice(static_cast<double>(i) / kSampleRate);
        }
    }

    // Scales to `peak`, fades the last `fadeOut` seconds, and converts to 16-bit.
    AudioClip Finish(std::string name, double peak, double fadeOut = 0.004) {
        double max = 1e-9;
        for (double v : _s)
            max = std::max(max, std::abs(v));
        const auto fade = static_cast<std::size_t>(fadeOut * kSampleRate);
        AudioClip clip;
        clip.name = std::move(name);
        clip.sampleRate = kSampleRate;
        clip.channels = 1;
        clip.samples.resize(_s.size());
        for (std::size_t i = 0; i < _s.size(); ++i) {
            double v = _s[i] * peak / max;
            const std::size_t left = _s.size() - i;
            if (left < fade)
                v *= static_cast<double>(left) / fade;
            clip.samples[i] =
                static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
        return clip;
    }

  private:
    std::vector<double> _s;
};

// Fixed-seed white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    double Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<double>(_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

  private:
    std::uint32_t _state;
};

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A short linear attack, so nothing starts with a click.
double Attack(double t, double seconds = 0.004) {
    return t < seconds ? t / seconds : 1.0;
}

// A bell: inharmonic partials that die faster the higher they are.
auto Bell(double hz, double decay) {
    return [hz, decay](double t) {
        constexpr double partials[][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.01, 0.22}, {4.17, 0.12}};
        double v = 0;
        for (const auto& p : partials) {
            v += p[1] * std::sin(kTau * hz * p[0] * t) * std::exp(-t * decay * p[0]);
        }
        return v * Attack(t);
    };
}

// A soft mallet for the tune's melody.
auto Mallet(double hz, double decay) {
    return [hz, decay](double t) {
        const double body = std::sin(kTau * hz * t) + 0.25 * std::sin(kTau * 2 * hz * t);
        const double knock = 0.3 * std::sin(kTau * 4 * hz * t) * std::exp(-t * 40);
        return (body * std::exp(-t * decay) + knock) * Attack(t, 0.006);
    };
}

// A rounded bass note.
auto Bass(double hz, double length) {
    return [hz, length](double t) {
        const double release = std::clamp((length - t) / 0.05, 0.0, 1.0);
        return (std::sin(kTau * hz * t) + 0.15 * std::sin(kTau * 3 * hz * t)) * std::exp(-t * 2.5) *
               Attack(t, 0.01) * release;
    };
}

// A pop: a sine whose pitch glides from `from` to `to` while it dies away.
auto Pop(double from, double to, double length, double decay) {
    return [=](double t) {
        const double k = std::log(to / from) / length;
        const double phase = kTau * from * (std::exp(k * t) - 1) / k;  // integral of the glide
        return std::sin(phase) * std::exp(-t * decay) * Attack(t, 0.002);
    };
}

AudioClip ButtonClick() {
    Track track(0.09);
    track.Add(0, 0.09, Pop(1400, 700, 0.09, 55));
    track.Add(0, 0.09, Pop(2800, 1400, 0.09, 90));
    return track.Finish("ui_button_click", 0.6);
}

AudioClip WindowClose() {
    Track track(0.26);
    track.Add(0, 0.26, Pop(900, 420, 0.26, 14));
    Noise noise(7);
    double low = 0;
    track.Add(0, 0.26, [&](double t) {
        low += 0.08 * (noise.Next() - low);  // a one-pole low pass: a soft swish
        return 0.6 * low * std::sin(std::numbers::pi * t / 0.26);
    });
    return track.Finish("ui_window_close", 0.5);
}

AudioClip Start() {
    Track track(1.1);
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        track.Add(i * 0.09, 1.1 - i * 0.09, Bell(Note(notes[i]), 4.0));
    }
    return track.Finish("fx_start", 0.7);
}

AudioClip Merge() {
    Track track(0.16);
    track.Add(0, 0.16, Pop(520, 1040, 0.16, 26));
    track.Add(0.004, 0.15, Pop(1560, 2080, 0.15, 45));
    return track.Finish("fx_merge", 0.6);
}

// Chimes of rising praise: more notes and more shimmer for the higher words.
AudioClip Praise(std::string name, std::initializer_list<int> notes, double shimmer) {
    const double length = 0.55 + 0.12 * notes.size();
    Track track(length);
    double at = 0;
    for (int n : notes) {
        track.Add(at, length - at, Bell(Note(n), 5.0));
        at += 0.07;
    }
    if (shimmer > 0) {
        const int top = *(notes.end() - 1);
        for (int i = 0; i < 6; ++i) {
            track.Add(at + i * 0.045, 0.3, [&, i](double t) {
                return shimmer * Bell(Note(top + 12 + (i % 3) * 4), 12.0)(t);
            });
        }
    }
    return track.Finish(std::move(name), 0.7);
}

AudioClip Fireworks() {
    Track track(2.2);
    Noise noise(2024);
    // The launch: a rising whistle over a hiss.
    track.Add(0, 0.45, [&](double t) {
        const double phase = kTau * (700 * t + 1400 * t * t / (2 * 0.45));  // 700 -> 2100 Hz
        return (0.35 * std::sin(phase) + 0.15 * noise.Next()) * (t / 0.45);
    });
    // Three bursts: a low thump, a noise bloom, then crackles that thin out.
    const double bursts[] = {0.45, 0.85, 1.2};
    for (int b = 0; b < 3; ++b) {
        const double at = bursts[b];
        track.Add(at, 0.5, Pop(140, 60, 0.5, 9));
        double low = 0;
        track.Add(at, 0.9, [&](double t) {
            low += 0.25 * (noise.Next() - low);
            return 0.9 * low * std::exp(-t * 5.5) * Attack(t, 0.003);
        });
        for (int c = 0; c < 14; ++c) {
            const double when = at + 0.08 + 0.9 * std::pow(c / 14.0, 1.5) + 0.01 * noise.Next();
            const double gain = 0.5 * std::exp(-c * 0.12);
            track.Add(when, 0.02,
                      [&, gain](double t) { return gain * noise.Next() * std::exp(-t * 300); });
        }
    }
    return track.Finish("fx_fireworks", 0.75, 0.05);
}

// A gentle loop of 4 bars at 112 bpm in C major pentatonic; notes ringing past the end wrap to
// the start, so the loop has no seam.
AudioClip Bgm() {
    constexpr double beat = 60.0 / 112.0;
    constexpr int bars = 4;
    const double length = bars * 4 * beat;
    Track track(length);
    // Melody in eighth notes, semitones from A4; 99 is a rest.
    const int melody[] = {3,  7,  10, 12, 10, 7, 5, 7, 3, 5, 7, 10, 12, 15, 12, 99,
                          10, 12, 15, 12, 10, 7, 5, 3, 5, 7, 5, 3,  0,  3,  99, 99};
    for (int i = 0; i < 32; ++i) {
        if (melody[i] != 99) {
            track.Add(i * beat / 2, beat * 1.5, Mallet(Note(melody[i]), 5.0), true);
        }
    }
    // Bass roots per bar: C, A, F, G.
    const int roots[] = {-21, -24, -28, -26};
    for (int bar = 0; bar < bars; ++bar) {
        for (int q = 0; q < 4; q += 2) {
            track.Add((bar * 4 + q) * beat, beat * 1.9, Bass(Note(roots[bar]), beat * 1.9), true);
        }
    }
    // A soft pad of the chord's third and fifth on each bar.
    const int thirds[][2] = {{-17, -14}, {-21, -17}, {-24, -21}, {-22, -19}};
    for (int bar = 0; bar < bars; ++bar) {
        for (int n : thirds[bar]) {
            const double hz = Note(n + 12);
            const double len = 4 * beat;
            track.Add(bar * len, len, [hz, len](double t) {
                return 0.12 * std::sin(kTau * hz * t) * std::sin(std::numbers::pi * t / len);
            });
        }
    }
    return track.Finish("bgm", 0.6, 0.0);
}

}  // namespace

std::vector<AudioClip> SynthesiseAll() {
    std::vector<AudioClip> clips;
    clips.push_back(ButtonClick());
    clips.push_back(WindowClose());
    clips.push_back(Start());
    clips.push_back(Merge());
    clips.push_back(Praise("fx_cool", {10, 15}, 0.0));
    clips.push_back(Praise("fx_great", {7, 10, 15}, 0.25));
    clips.push_back(Praise("fx_excellent", {3, 7, 10, 15}, 0.4));
    clips.push_back(Fireworks());
    clips.push_back(Bgm());
    return clips;
}

}  // namespace bb::soundgen
