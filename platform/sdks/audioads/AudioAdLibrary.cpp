/*
 * Answers start-up and shows from the ad-network simulation. initialize() schedules an answer that
 * sets the flag show() tests first, so shows are refused as uninitialised until a filling answer
 * has run.
 */
#include "platform/sdks/audioads/AudioAdLibrary.h"

#include <utility>

#include "platform/sdks/adnetworks/AdScheduler.h"

namespace vendor::audioads {

// A null simulation is replaced here, so the methods use simulation_ unchecked.
AudioAdLibrary::AudioAdLibrary(std::string network, std::shared_ptr<const adsim::AdNetworkSimulation> simulation)
    : network_(std::move(network)),
      simulation_(simulation ? std::move(simulation) : std::make_shared<const adsim::AdNetworkSimulation>()) {}

void AudioAdLibrary::initialize(InitDone done) {
    // The start-up follows the network's default behaviour (a network the simulation does not name: the
    // built-in default).
    const adsim::NetworkModel* model = simulation_->network(network_);
    const adsim::UnitBehaviour& behaviour = model ? model->defaults : simulation_->behaviour(network_, "");
    const bool fills = behaviour.fills;
    const std::string error = behaviour.error;
    // Held weakly: if the library is gone when the answer runs, the flag is skipped but `done` is
    // still called.
    std::weak_ptr<State> state = state_;
    auto answer = [state, fills, error, done]() {
        std::shared_ptr<State> alive = state.lock();
        if (alive) alive->initialized = fills;
        if (done) done(fills, fills ? 0 : kErrorNoFill, fills ? std::string() : error);
    };
    // A refused schedule leaves the initialized flag unchanged.
    if (!adsim::AdScheduler::after(behaviour.latencySeconds, answer) && done) {
        done(false, kErrorNoClock, network_ + ": the clock is not running");
    }
}

ShowAnswer AudioAdLibrary::show(std::string_view placementId) const {
    if (!state_->initialized) return {false, network_ + ": the library is not initialised"};
    // An unfilled unit's own error takes precedence over the missing creative.
    const adsim::UnitBehaviour& behaviour = simulation_->behaviour(network_, placementId);
    if (!behaviour.fills) return {false, behaviour.error};
    return {false, network_ + ": no audio creative to play"};
}

}  // namespace vendor::audioads
