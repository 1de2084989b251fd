#pragma once
// Synthetic clips and signal measurements shared by the audio tests.
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bb::audio_test {

inline AudioClipPtr SineClip(double hz, double seconds, int rate = 22050, double amplitude = 0.5) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->sampleRate = rate;
    clip->channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    clip->samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        clip->samples[i] = static_cast<std::int16_t>(
            std::lround(32767 * amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    }
    return clip;
}

// Root mean square of every `stride`-th sample in [begin, end).
inline double Rms(std::span<const float> s, std::size_t begin, std::size_t end, int stride = 1) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = begin; i < end && i < s.size(); i += stride, ++n) {
        sum += double(s[i]) * s[i];
    }
    return n ? std::sqrt(sum / n) : 0.0;
}

// Frequency from upward zero crossings of channel 0 of an interleaved signal.
inline double DominantHz(std::span<const float> s, int channels, int rate) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = channels; i < s.size(); i += channels) {
        if (s[i - channels] < 0 && s[i] >= 0) {
            if (crossings == 0)
                first = i / channels;
            last = i / channels;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    return (crossings - 1) * double(rate) / double(last - first);
}

}  // namespace bb::audio_test
