/*
 * Keeps the group tree and the volumes that the renderer reads while mixing. A value given to
 * setFloat() is looked up to its group and ends in setVolumeDb(), which stores it both as dB and
 * as a linear target gain; the renderer picks that target up in the next block it routes through
 * the group. The mixer and child groups hold groups strongly, while a group holds its mixer
 * weakly, so no ownership cycle forms.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Groups

AudioMixerGroup::AudioMixerGroup(std::string name, std::weak_ptr<AudioMixer> mixer,
                                 std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), mixer_(std::move(mixer)), parent_(std::move(parent)) {
    // The master is 0, its children 1. The renderer mixes ramping buses deepest first by this
    // number, so a child's sound reaches its parent's bus before that bus is read.
    depth_ = parent_ ? parent_->depth_ + 1 : 0;
}

float AudioMixerGroup::dbToGain(float dB) {
    // Written as a negation so that NaN also gives silence.
    if (!(dB > kSilenceDb)) return 0.0f;
    // -20 dB gives 0.1, and 20 dB or more gives 10.
    return std::pow(10.0f, std::min(dB, kMaxDb) / 20.0f);
}

float AudioMixerGroup::gainToDb(float gain) {
    // Zero, negative and NaN gains stop here, since their logarithm is not finite.
    if (!(gain > 0.0f)) return kSilenceDb;
    return std::clamp(20.0f * std::log10(gain), kSilenceDb, kMaxDb);
}

void AudioMixerGroup::setVolumeDb(float dB) {
    // std::clamp would let NaN through. The old volume stays in force.
    if (!std::isfinite(dB)) {
        Log::error("Mixer group '" + name_ + "': a volume of " + std::to_string(dB) + " dB is refused");
        return;
    }
    volumeDb_ = std::clamp(dB, kSilenceDb, kMaxDb);
    // Only the target moves; the renderer owns the current gain. Going from 0 to -80 dB while
    // sounding, it steps down by 1/64 per frame.
    targetGain_ = dbToGain(volumeDb_);
}

// ---------------------------------------------------------------------------------------------
// Mixer

AudioMixer::AudioMixer(Token, std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::create(std::string name) {
    auto mixer = std::make_shared<AudioMixer>(Token{}, std::move(name));
    // The master goes in first because master() returns the front of the list.
    mixer->groups_.push_back(std::make_shared<AudioMixerGroup>("Master", mixer, nullptr));
    return mixer;
}

AudioMixerGroupPtr AudioMixer::addGroup(std::string name, const AudioMixerGroupPtr& parent) {
    // Groups are matched by pointer, not by name, so equal names in two mixers are not confused.
    if (parent && std::find(groups_.begin(), groups_.end(), parent) == groups_.end()) {
        Log::error("Mixer '" + name_ + "': group '" + name + "' cannot go under '" + parent->name() +
                   "', a group of another mixer");
        return nullptr;
    }
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), weak_from_this(), parent ? parent : master());
    groups_.push_back(group);
    return group;
}

AudioMixerGroupPtr AudioMixer::findGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

bool AudioMixer::exposeVolume(std::string parameter, const AudioMixerGroupPtr& group) {
    if (parameter.empty() || exposed_.count(parameter) != 0) {
        Log::error("Mixer '" + name_ + "': parameter '" + parameter + "' cannot be exposed " +
                   (parameter.empty() ? "without a name" : "twice"));
        return false;
    }
    if (!group || std::find(groups_.begin(), groups_.end(), group) == groups_.end()) {
        Log::error("Mixer '" + name_ + "': parameter '" + parameter + "' must name a group of this mixer");
        return false;
    }
    exposed_.emplace(std::move(parameter), group);
    return true;
}

bool AudioMixer::hasParameter(std::string_view parameter) const { return exposed_.find(parameter) != exposed_.end(); }

std::vector<std::string> AudioMixer::parameters() const {
    std::vector<std::string> out;
    for (const auto& [name, group] : exposed_) out.push_back(name);
    return out;
}

bool AudioMixer::setFloat(std::string_view parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        Log::error("Exposed parameter '" + std::string(parameter) + "' not found in mixer '" + name_ + "'");
        return false;
    }
    // setVolumeDb() would refuse this too, but returns nothing; checking here lets the caller get
    // false.
    if (!std::isfinite(value)) {
        Log::error("Mixer '" + name_ + "': parameter '" + std::string(parameter) + "' refuses the value " +
                   std::to_string(value));
        return false;
    }
    it->second->setVolumeDb(value);
    return true;
}

bool AudioMixer::getFloat(std::string_view parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // Reads back the clamped volume: after setting -100 this gives -80.
    value = it->second->volumeDb();
    return true;
}

bool AudioMixer::clearFloat(std::string_view parameter) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // Goes to 0 dB whatever the volume was when the parameter was exposed.
    it->second->setVolumeDb(0.0f);
    return true;
}

}  // namespace engine
