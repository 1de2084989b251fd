/*
 * Plays named clips on numbered tracks. SetAnimation puts a TrackEntry into _tracks, AnimatorPhase
 * advances its time and fires its completions, and TrackStates turns the same map into what is
 * drawn. Callers may hold an entry long after it left its track, so whoever replaces or clears it
 * must reset its _current flag, which is also what stops a completion loop in progress.
 */
#include "platform/scene/skeletal.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace bb {

namespace {
// Summed float deltas can land just short of a cycle end: with duration 1 and time 0.999995, the
// slack still makes it one completed cycle.
constexpr float kTimeEpsilon = 1e-5f;

// Maps the unwrapped track time to a position in the clip. With duration 1.5 and time 4, a loop
// gives 1.0 and a single play stays at 1.5. A zero duration must leave early, since fmod by zero
// yields NaN.
float CycleTime(const TrackEntry& e) {
    if (e.Duration() <= 0) {
        return 0;
    }
    if (e.Loop()) {
        return std::fmod(e.TrackTime(), e.Duration());
    }
    return std::min(e.TrackTime(), e.Duration());
}
}  // namespace

Skeletal::Skeletal() {
    _wantsAnimatorPhase = true;
}

// Tracks are not copied: a clone starts with nothing playing and shares no TrackEntry with the
// source.
Skeletal::Skeletal(const Skeletal& other)
    : Behaviour(other), _clips(other._clips), _sprite(other._sprite), _color(other._color) {
    _wantsAnimatorPhase = true;
}

void Skeletal::AddClip(SkeletalClip clip) {
    _clips.push_back(std::move(clip));
}

// The first match wins, so a later clip with a duplicate name is never found. The pointer leads
// into _clips, and AddClip may invalidate it.
const SkeletalClip* Skeletal::FindClip(std::string_view name) const {
    for (const auto& c : _clips) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

void Skeletal::SetSprite(std::shared_ptr<const Sprite> sprite) {
    _sprite = std::move(sprite);
    MarkChanged();
}

void Skeletal::SetColor(Color color) {
    _color = color;
    MarkChanged();
}

std::shared_ptr<TrackEntry> Skeletal::SetAnimation(int track, std::string_view name, bool loop) {
    const SkeletalClip* clip = FindClip(name);
    if (!clip) {
        log::Error("Skeletal on '{}': no animation '{}'", GetNode() ? GetNode()->Name() : "", name);
        return nullptr;
    }
    // Creates the track on first use. The clip was looked up before this, so an unknown name
    // leaves no empty track behind.
    Track& t = _tracks[track];
    if (t.entry) {
        t.entry->_current = false;
    }
    t.entry = std::make_shared<TrackEntry>(clip->name, clip->duration, loop, track);
    // A new entry cuts off any fade still running on the track.
    t.mixRemaining = 0;
    t.fadingAnimation.clear();
    MarkChanged();
    return t.entry;
}

void Skeletal::ClearTrack(int track, float mixSeconds) {
    auto it = _tracks.find(track);
    if (it == _tracks.end()) {
        return;
    }
    Track& t = it->second;
    if (t.entry) {
        t.entry->_current = false;
        if (mixSeconds > 0) {
            t.fadingAnimation = t.entry->Animation();
            // Frozen out of the entry before it is released, as the fade goes on without it.
            t.fadingTime = CycleTime(*t.entry);
            t.mixRemaining = mixSeconds;
            t.mixTotal = mixSeconds;
        }
        t.entry.reset();
    }
    // Clearing a track that is already fading finds no entry and lets the fade run on, even with
    // mixSeconds 0.
    if (!t.entry && t.mixRemaining <= 0) {
        _tracks.erase(it);
    }
    MarkChanged();
}

void Skeletal::ClearTracks() {
    for (auto& [index, t] : _tracks) {
        if (t.entry) {
            t.entry->_current = false;
        }
    }
    _tracks.clear();
    MarkChanged();
}

std::shared_ptr<TrackEntry> Skeletal::Current(int track) const {
    auto it = _tracks.find(track);
    return it != _tracks.end() ? it->second.entry : nullptr;
}

std::string Skeletal::CurrentAnimation(int track) const {
    auto entry = Current(track);
    return entry ? entry->Animation() : std::string();
}

float Skeletal::CurrentTime(int track) const {
    auto entry = Current(track);
    return entry ? CycleTime(*entry) : 0.0f;
}

std::vector<SkeletalTrackState> Skeletal::TrackStates() const {
    std::vector<SkeletalTrackState> states;
    for (const auto& [index, t] : _tracks) {
        if (t.entry) {
            states.push_back({t.entry->Animation(), CycleTime(*t.entry), t.entry->Loop(), 1.0f});
        } else if (t.mixRemaining > 0 && t.mixTotal > 0) {
            // Alpha falls linearly: with 0.2 s left of a 0.5 s mix it is 0.4.
            states.push_back({t.fadingAnimation, t.fadingTime, false, t.mixRemaining / t.mixTotal});
        }
    }
    return states;
}

void Skeletal::AnimatorPhase(float deltaSeconds) {
    if (_tracks.empty()) {
        return;
    }
    Scene::ReleaseGuard guard;
    // A completion callback may drop the last outside reference to this object; this one keeps it
    // alive until the return.
    auto keep = shared_from_this();
    const float delta = std::max(deltaSeconds, 0.0f);
    // Callbacks can add or erase tracks, which would upset a direct walk over the map, so the
    // indices are copied and each is looked up again.
    std::vector<int> indices;
    for (const auto& [index, t] : _tracks) {
        indices.push_back(index);
    }
    bool moving = false;  // something on screen changes this tick
    for (int index : indices) {
        auto it = _tracks.find(index);
        if (it == _tracks.end()) {
            continue;
        }
        Track& t = it->second;
        if (t.mixRemaining > 0) {
            t.mixRemaining -= delta;
            t.fadingTime += delta;
            moving = true;
        }
        std::shared_ptr<TrackEntry> entry = t.entry;
        if (!entry && t.mixRemaining <= 0) {
            _tracks.erase(it);
            continue;
        }
        if (!entry) {
            continue;
        }
        // A finished single play holds its last pose, so on its own it no longer marks a change,
        // though its time keeps growing.
        const bool held = !entry->_loop && entry->_completions > 0;
        entry->_time += delta;
        moving = moving || (!held && delta > 0);
        int due;
        if (entry->_duration <= 0) {
            // Without a length to divide by, a loop completes once per tick and a single play on
            // its first tick.
            due = entry->_loop ? entry->_completions + 1 : 1;
        } else {
            // Total completions owed by now, not just this tick's. With duration 0.5, a step from
            // 0.4 to 1.6 makes it 3, so a loop that had completed none calls back three times.
            due = static_cast<int>(std::floor((entry->_time + kTimeEpsilon) / entry->_duration));
            if (!entry->_loop) {
                due = std::min(due, 1);
            }
        }
        // The map may change under the callbacks: only the entry is touched from here on.
        while (entry->_completions < due && entry->_current) {
            ++entry->_completions;
            // Called through a copy, so the listener can replace itself with SetOnComplete without
            // destroying the function being run.
            if (auto callback = entry->_onComplete) {
                callback(*entry);
            }
            if (!IsRunning()) {
                return;
            }
        }
    }
    if (moving) {
        MarkChanged();
    }
}

void Skeletal::Teardown() {
    Behaviour::Teardown();
    ClearTracks();
}

}  // namespace bb
