#pragma once
// The game's sound clips, synthesised: UI clicks, chimes, pops, fireworks and a short looping
// tune. Deterministic (a fixed-seed noise source, no clock), so the committed clips can be
// checked against a fresh run. All clips are 22050 Hz mono.
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bb::soundgen {

constexpr int kSampleRate = 22050;

// Every clip, named as the sound map expects ("ui_button_click", "fx_merge", "bgm", ...).
std::vector<AudioClip> SynthesiseAll();

}  // namespace bb::soundgen
