/*
 * Plays one clip at a time by running a clock and handing interpolated curve values to bound
 * setters. play() finds a clip by name, resets the clock and samples at once; update() then adds
 * the frame time, samples again and ends a clip that plays once. sample() folds the clock into the
 * clip's length by wrap mode and calls the setter bound to each curve's property. Setters run
 * inside sample() and may call back into the component.
 */
#include "platform/engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Absorbs the rounding of summed frame times (fifteen frames of 1/60 s are not exactly 0.25 s).
constexpr double kTimeTolerance = 1e-9;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Clips

std::shared_ptr<AnimationClip> AnimationClip::create(std::string name, double length, WrapMode wrap) {
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    clip->name_ = std::move(name);
    clip->length_ = std::isfinite(length) && length > 0.0 ? length : 0.0;
    clip->wrap_ = wrap;
    return clip;
}

AnimationClip& AnimationClip::addCurve(std::string property, std::vector<Keyframe> keys) {
    // The stable sort keeps keys of equal time in the order given, so two keys at the same time
    // make a jump from the first value to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (auto& c : curves_)
        if (c.property == property) {
            c.keys = std::move(keys);
            return *this;
        }
    curves_.push_back(Curve{std::move(property), std::move(keys)});
    return *this;
}

float AnimationClip::evaluate(const std::vector<Keyframe>& keys, double time) {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // For a time strictly between the first and last keys both neighbours exist. With keys 0.8 at
    // 0 s and 1.0 at 0.25 s, time 0.125 gives f = 0.5 and the value 0.9.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    auto prev = next - 1;
    const double span = next->time - prev->time;
    const double f = span > 0.0 ? (time - prev->time) / span : 1.0;
    return static_cast<float>(prev->value + (next->value - prev->value) * f);
}

// ---------------------------------------------------------------------------------------------
// The component

void Animation::addClip(AnimationClipPtr clip, std::string name) {
    if (!clip || name.empty()) {
        Log::error("Animation on '" + gameObject().name() + "': " +
                   (clip ? std::string("a clip needs a name") : "no clip to add under '" + name + "'"));
        return;
    }
    // `playing_` holds the clip itself, so without this stop the replaced clip would play on under
    // a name that now means another.
    if (playing_ && playingName_ == name) stop();
    clips_[std::move(name)] = std::move(clip);
}

void Animation::addClip(AnimationClipPtr clip) {
    std::string name = clip ? clip->name() : std::string();
    addClip(std::move(clip), std::move(name));
}

void Animation::removeClip(std::string_view name) {
    // Found before stop() clears playingName_, since `name` may be a view of that very string.
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    if (playing_ && playingName_ == name) stop();
    clips_.erase(it);
}

AnimationClipPtr Animation::getClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

bool Animation::play(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::error("The animation state '" + std::string(name) + "' could not be played on '" + gameObject().name() +
                   "' because it does not exist");
        return false;
    }
    playing_ = it->second;
    playingName_ = it->first;
    time_ = 0.0;
    // Lets update() skip the frame in which play() was called, so that frame's time is not added
    // to the new clip.
    startedFrame_ = Engine::current() ? Time::frameCount() : -1;
    sample();
    return true;
}

bool Animation::play() {
    if (!defaultClip_) {
        Log::error("Animation on '" + gameObject().name() + "' has no default clip to play");
        return false;
    }
    // The search is by clip, not by name, so a default clip kept under another name plays under
    // that one. A default clip not yet kept is stored under its own name, replacing any clip
    // there.
    for (const auto& [name, clip] : clips_)
        if (clip == defaultClip_) return play(name);
    clips_[defaultClip_->name()] = defaultClip_;
    return play(defaultClip_->name());
}

// Writes nothing to the bound properties; they keep the values of the last sample.
void Animation::stop() {
    playing_ = nullptr;
    playingName_.clear();
    time_ = 0.0;
}

void Animation::stop(std::string_view name) {
    if (playing_ && playingName_ == name) stop();
}

void Animation::bindProperty(std::string property, std::function<void(float)> setter) {
    bindings_[std::move(property)] = std::move(setter);
}

void Animation::sample() {
    if (!playing_) return;
    const double length = playing_->length();
    double t = time_;
    switch (playing_->wrapMode()) {
        case WrapMode::Once:
        case WrapMode::ClampForever: t = std::min(t, length); break;
        case WrapMode::Loop: t = length > 0.0 ? std::fmod(t, length) : 0.0; break;
        case WrapMode::PingPong:
            if (length > 0.0) {
                // With a length of 0.25 s and the clock at 0.4 s, the cycle position is 0.4, which
                // folds back to 0.1.
                const double cycle = std::fmod(t, 2.0 * length);
                t = cycle <= length ? cycle : 2.0 * length - cycle;
            } else {
                t = 0.0;
            }
            break;
    }
    const AnimationClipPtr clip = playing_;  // a setter may stop or replace the clip
    for (const auto& curve : clip->curves()) {
        auto it = bindings_.find(curve.property);
        if (it != bindings_.end() && it->second) it->second(AnimationClip::evaluate(curve.keys, t));
    }
}

void Animation::update() {
    if (!playing_ || Time::frameCount() == startedFrame_) return;
    time_ += Time::deltaTime();
    sample();
    // The stop follows the sampling so that the end values are written first; `playing_` is tested
    // again because a setter may have stopped the clip.
    if (playing_ && playing_->wrapMode() == WrapMode::Once && time_ + kTimeTolerance >= playing_->length()) stop();
}

}  // namespace engine
