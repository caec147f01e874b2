/*
 * Keeps the timing of skeleton animations on numbered tracks and turns it into a list of weighted
 * pose layers. setAnimation() replaces a track's current entry at once, while addAnimation()
 * queues one behind it with a delay measured on the track time of the entry before it. update()
 * advances the clocks, hands over to queued entries, rebuilds the pose through apply() and only
 * then runs the completion callbacks. A new entry holds the one it replaces as its fade source
 * until the mix time is over. Entries point into the skeleton data, so changing the data empties
 * the tracks.
 */
#include "platform/engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Absorbs the rounding of summed frame times.
constexpr double kTimeTolerance = 1e-9;

// NaN, infinite and negative values all become 0.
double finiteNonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Data

SkeletonData& SkeletonData::addSkin(std::string name) {
    // A repeated name is ignored. Order matters, because setData() falls back to the first skin
    // added.
    if (!hasSkin(name)) skins_.push_back(std::move(name));
    return *this;
}

SkeletonData& SkeletonData::addAnimation(std::string name, double duration) {
    for (auto& a : animations_)
        if (a.name == name) {
            // Adding a known name again changes its duration in place, so entries already playing
            // it see the new length.
            a.duration = finiteNonNegative(duration);
            return *this;
        }
    animations_.push_back(AnimationInfo{std::move(name), finiteNonNegative(duration)});
    return *this;
}

bool SkeletonData::hasSkin(std::string_view name) const {
    return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

const SkeletonData::AnimationInfo* SkeletonData::findAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

SkeletonData& SkeletonData::setDefaultMix(double seconds) {
    defaultMix_ = finiteNonNegative(seconds);
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Track entries

void TrackEntry::setMixDuration(double seconds) { mixDuration_ = finiteNonNegative(seconds); }

// The weight of this entry against the one it fades from: 0.05 s into a 0.2 s mix gives 0.25. With
// no fade source or no mix duration it has full weight, which also avoids dividing by zero.
float TrackEntry::mixAlpha() const {
    if (!mixingFrom_ || mixDuration_ <= 0.0) return 1.0f;
    return static_cast<float>(std::min(1.0, mixTime_ / mixDuration_));
}

// Track time runs on past the end, and this folds it into the animation. At track time 5 with a
// duration of 2, a loop is at 1 and a single play holds at 2. An entry still waiting out its delay
// has negative track time and stands at 0.
double TrackEntry::animationTime() const {
    const double duration = animation_->duration;
    if (duration <= 0.0) return 0.0;
    const double t = std::max(0.0, trackTime_);
    return loop_ ? std::fmod(t, duration) : std::min(t, duration);
}

// ---------------------------------------------------------------------------------------------
// The component

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { setData(std::move(data)); }

void SkeletonAnimation::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // Entries point into the old data's animations, so none may stay on a track once the data
    // changes.
    tracks_.clear();
    pose_.clear();
    skin_.clear();
    if (data_ && !data_->skins().empty()) skin_ = data_->hasSkin("default") ? "default" : data_->skins().front();
}

bool SkeletonAnimation::setSkin(std::string_view name) {
    if (!data_ || !data_->hasSkin(name)) {
        Log::error("Skin not found: '" + std::string(name) + "' in skeleton '" + (data_ ? data_->name() : "") +
                   "' on '" + gameObject().name() + "'");
        return false;
    }
    skin_ = std::string(name);
    return true;
}

const SkeletonData::AnimationInfo* SkeletonAnimation::lookUp(std::string_view name, int track,
                                                              const char* operation) const {
    // The range check comes before the tracks are resized by the callers, so a bad number can
    // neither wrap around as an index nor grow the list.
    if (track < 0 || track >= kMaxTracks) {
        Log::error(std::string(operation) + ": track " + std::to_string(track) + " on '" + gameObject().name() +
                   "' is out of range (0 to " + std::to_string(kMaxTracks - 1) + ")");
        return nullptr;
    }
    const SkeletonData::AnimationInfo* info = data_ ? data_->findAnimation(name) : nullptr;
    if (!info)
        Log::error("Animation not found: '" + std::string(name) + "' in skeleton '" + (data_ ? data_->name() : "") +
                   "' on '" + gameObject().name() + "'");
    return info;
}

// Called only after lookUp() has found `info`, so `data_` is set. The default mix is copied here;
// changing it later does not affect entries already made.
TrackEntryPtr SkeletonAnimation::makeEntry(const SkeletonData::AnimationInfo& info, int track, bool loop) const {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation_ = &info;
    entry->track_ = track;
    entry->loop_ = loop;
    entry->mixDuration_ = data_->defaultMix();
    return entry;
}

TrackEntryPtr SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
    const SkeletonData::AnimationInfo* info = lookUp(name, track, "setAnimation");
    if (!info) return nullptr;
    // The resize must come before the reference below is taken, since growing the list may move
    // its tracks.
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    TrackEntryPtr entry = makeEntry(*info, track, loop);
    // An entry with negative track time has not been shown yet, so there is nothing to fade from.
    // The outgoing entry drops its own fade source, which limits a track to two mixed entries and
    // stops a chain of old ones from building up.
    if (t.current && t.current->trackTime_ >= 0.0) {
        entry->mixingFrom_ = t.current;
        t.current->mixingFrom_.reset();
    }
    t.current = entry;
    t.queue.clear();
    return entry;
}

TrackEntryPtr SkeletonAnimation::addAnimation(int track, std::string_view name, bool loop, double delay) {
    const SkeletonData::AnimationInfo* info = lookUp(name, track, "addAnimation");
    if (!info) return nullptr;
    // Falls back to 0, which on an occupied track means right after the last entry ends.
    if (!std::isfinite(delay)) delay = 0.0;
    if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    TrackEntryPtr entry = makeEntry(*info, track, loop);
    if (!t.current) {
        // On an empty track the delay becomes negative track time: a delay of 0.5 starts at -0.5,
        // and apply() leaves the entry out until it reaches 0.
        entry->trackTime_ = -std::max(delay, 0.0);
        t.current = entry;
        return entry;
    }
    // Zero or less counts from the end of the last entry: after a duration of 1.0, a delay of -0.2
    // becomes 0.8. For a current loop of 1.0 at track time 2.3, the end is that of the third pass,
    // 3.0. A queued loop has not started, so its first pass counts.
    if (delay <= 0.0) {
        const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
        double end = last.animation_->duration;
        if (t.queue.empty() && last.loop_ && end > 0.0)  // the end of the pass under way
            end *= std::max(1.0, std::ceil((last.trackTime_ - kTimeTolerance) / end));
        delay = std::max(0.0, end + delay);
    }
    entry->delay_ = delay;
    t.queue.push_back(entry);
    return entry;
}

// Drops the current entry and the queue together, without a completion callback.
void SkeletonAnimation::clearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[static_cast<size_t>(track)] = Track{};
}

void SkeletonAnimation::clearTracks() { tracks_.clear(); }

// Tracks come into being on first use, so a valid number may still lie past the list; that reads
// as an empty track.
TrackEntryPtr SkeletonAnimation::current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current;
}

size_t SkeletonAnimation::queuedCount(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(track)].queue.size();
}

void SkeletonAnimation::setTimeScale(double scale) {
    // The negated test catches NaN too. A scale of 0 is accepted and holds all tracks still.
    if (!(scale >= 0.0) || !std::isfinite(scale)) {
        Log::error("Skeleton time scale must be a finite number, 0 or more; " + std::to_string(scale) + " refused");
        return;
    }
    timeScale_ = scale;
}

void SkeletonAnimation::update() { update(Time::deltaTime()); }

void SkeletonAnimation::update(double delta) {
    const double d = (std::isfinite(delta) && delta > 0.0 ? delta : 0.0) * timeScale_;
    // Callbacks wait in this list because they may set or clear tracks, which would upset the loop
    // below. The shared pointers keep the entries alive until then.
    std::vector<TrackEntryPtr> completed;
    if (d > 0.0) {
        for (Track& t : tracks_) {
            TrackEntryPtr e = t.current;
            if (!e) continue;
            // The outgoing entry keeps moving while it fades, rather than freezing in its last
            // pose.
            if (e->mixingFrom_) e->mixingFrom_->trackTime_ += d;
            const double before = e->trackTime_;
            e->trackTime_ += d;
            e->mixTime_ += d;
            const double duration = e->animation_->duration;
            if (duration > 0.0 && e->trackTime_ + kTimeTolerance >= duration) {
                // Every end reached in this step: one for a single play, one per pass of a loop.
                const auto passesBefore = before < 0.0 ? 0.0 : std::floor((before + kTimeTolerance) / duration);
                // With a duration of 1.0, a loop going from 0.9 to 3.1 passes three ends and
                // completes three times. A single play completes once, in the step that first
                // reaches its end; after that `passesBefore` is at least 1.
                const double passesAfter = std::floor((e->trackTime_ + kTimeTolerance) / duration);
                const double ends = e->loop_ ? passesAfter - passesBefore : (passesBefore < 1.0 ? 1.0 : 0.0);
                for (double k = 0; k < ends; k += 1.0) completed.push_back(e);
            }
            // Queued entries whose time has come take over, fading in over the one they follow.
            while (!t.queue.empty() && e->trackTime_ + kTimeTolerance >= t.queue.front()->delay_) {
                TrackEntryPtr next = t.queue.front();
                t.queue.erase(t.queue.begin());
                // Time beyond the delay carries over: with a delay of 1.0 and a track time of
                // 1.05, the next entry starts at 0.05, in its animation and its fade alike. One
                // long step can thus pass through several queued entries.
                next->trackTime_ = std::max(0.0, e->trackTime_ - next->delay_);
                next->mixTime_ = next->trackTime_;
                next->mixingFrom_ = e;
                e->mixingFrom_.reset();
                t.current = next;
                e = next;
            }
            // Releases the outgoing entry once the fade is over. A mix duration of 0 ends it in
            // the same step, giving a hard cut.
            if (e->mixingFrom_ && e->mixTime_ + kTimeTolerance >= e->mixDuration_) e->mixingFrom_.reset();
        }
    }
    // Runs even when no time passes, so that entries set or cleared since the last step show up in
    // the pose.
    apply();
    for (const TrackEntryPtr& e : completed)
        if (e->onComplete) e->onComplete(*e);
}

// Layers are listed by rising track number, with the outgoing entry just before the incoming one.
// Their weights add up to 1: an alpha of 0.25 gives 0.75 and 0.25.
void SkeletonAnimation::apply() {
    pose_.clear();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TrackEntry* e = tracks_[i].current.get();
        if (!e || e->trackTime_ < 0.0) continue;
        const float alpha = e->mixAlpha();
        if (e->mixingFrom_ && alpha < 1.0f) {
            const TrackEntry& from = *e->mixingFrom_;
            pose_.push_back(PoseLayer{static_cast<int>(i), from.animation_, from.animationTime(), 1.0f - alpha});
        }
        pose_.push_back(PoseLayer{static_cast<int>(i), e->animation_, e->animationTime(), alpha});
    }
}

}  // namespace engine
