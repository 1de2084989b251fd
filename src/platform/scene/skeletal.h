#pragma once
// A skeletal-animation player standing in for a runtime such as Spine: named clips with
// durations, played on numbered tracks, once or looping, with completion notices. No bones:
// the renderer draws the sprite and may use the current clip and time for a simple effect.
//
// Timing: a track's time advances in the Animator phase by the scaled delta while the
// behaviour is running (an inactive node pauses it; re-activation resumes). An entry
// completes each time its time reaches a multiple of the duration: once for a single play
// (which then holds its last pose), at every cycle end for a looping one.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/sprite.h"

namespace bb {

struct SkeletalClip {
    std::string name;
    float duration = 1;  // seconds
};

class TrackEntry {
  public:
    TrackEntry(std::string animation, float duration, bool loop, int track)
        : _animation(std::move(animation)), _duration(duration), _loop(loop), _track(track) {}

    const std::string& Animation() const { return _animation; }
    float Duration() const { return _duration; }
    bool Loop() const { return _loop; }
    int Track() const { return _track; }
    // Seconds since the entry started (not wrapped).
    float TrackTime() const { return _time; }
    int CompletedCycles() const { return _completions; }
    // Still the entry playing on its track (not replaced, cleared or destroyed).
    bool IsCurrent() const { return _current; }

    // Called at every completion (see above); may replace or clear itself, also from inside.
    void SetOnComplete(std::function<void(TrackEntry&)> listener) {
        _onComplete = std::move(listener);
    }

  private:
    friend class Skeletal;
    std::string _animation;
    float _duration;
    bool _loop;
    int _track;
    float _time = 0;
    int _completions = 0;
    bool _current = true;
    std::function<void(TrackEntry&)> _onComplete;
};

// What a track shows now, for drawing.
struct SkeletalTrackState {
    std::string animation;
    float time = 0;  // within the current cycle
    bool loop = false;
    float alpha = 1;  // below 1 while mixing out after ClearTrack
};

class Skeletal final : public Behaviour {
  public:
    Skeletal();
    Skeletal(const Skeletal& other);
    const char* TypeName() const override { return "Skeletal"; }
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Skeletal>(*this); }

    // ---- set-up (the template's data)
    void AddClip(SkeletalClip clip);
    const std::vector<SkeletalClip>& Clips() const { return _clips; }
    const SkeletalClip* FindClip(std::string_view name) const;
    // The picture drawn for the skeleton (null: nothing drawn).
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    Color GetColor() const { return _color; }
    void SetColor(Color color);

    // ---- playback
    // Replaces what the track plays (the old entry never completes). Unknown clip: one error
    // line, the track is unchanged, null.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Ends the track's entry (no completion) and fades it out over mixSeconds.
    void ClearTrack(int track, float mixSeconds = 0);
    void ClearTracks();
    // Null when the track plays nothing.
    std::shared_ptr<TrackEntry> Current(int track = 0) const;
    // "" when nothing plays on the track.
    std::string CurrentAnimation(int track = 0) const;
    float CurrentTime(int track = 0) const;
    // Tracks with something to draw, in track order.
    std::vector<SkeletalTrackState> TrackStates() const;

  protected:
    void AnimatorPhase(float deltaSeconds) override;
    void Teardown() override;

  private:
    struct Track {
        std::shared_ptr<TrackEntry> entry;
        std::string fadingAnimation;  // cleared clip mixing out
        float fadingTime = 0;
        float mixRemaining = 0;
        float mixTotal = 0;
    };
    std::vector<SkeletalClip> _clips;
    std::shared_ptr<const Sprite> _sprite;
    Color _color = Color::White();
    std::map<int, Track> _tracks;
};

}  // namespace bb
