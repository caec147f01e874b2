#pragma once
// Stand-in for an audio-ad library (the "odeeo" and "audiomob" networks of the ad-network simulation):
// its start-up, the consent it is given, and its answers to a show and a hide. It answers from the
// simulation where a library's answer comes from its network (start-up: the network's default fills or
// fails with its error, after its latency in frame time) and never makes an ad up: it carries no audio
// creative, so a show is always refused with its reason and a hide finds nothing on view.
// Main thread only (start-up answers run on the main thread through AdScheduler).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

namespace vendor::audioads {

inline constexpr std::string_view kOdeeoNetwork = "odeeo";
inline constexpr std::string_view kAudiomobNetwork = "audiomob";

// Error codes of the start-up answer.
inline constexpr int32_t kErrorNoFill = 1;
inline constexpr int32_t kErrorNoClock = 2;

struct ShowAnswer {
    bool shown = false;
    std::string reason;  // why nothing is shown
};

class AudioAdLibrary {
public:
    // ok, error code (0 when ok), message ("" when ok).
    using InitDone = std::function<void(bool ok, int32_t errorCode, const std::string& message)>;

    // Null simulation: the built-in default.
    explicit AudioAdLibrary(std::string network,
                            std::shared_ptr<const adsim::AdNetworkSimulation> simulation = nullptr);

    const std::string& network() const { return network_; }

    // Starts the library; `done` runs once on the main thread after the network's default latency.
    // Without a running engine it answers at once with kErrorNoClock.
    void initialize(InitDone done);
    bool initialized() const { return state_->initialized; }

    // Consent: the dialog was shown; the user's answer (kept, never logged).
    void consentDialogShown() { state_->dialogShown = true; }
    bool consentDialogWasShown() const { return state_->dialogShown; }
    void setConsent(std::string tcString) { state_->consent = std::move(tcString); }
    const std::string& consent() const { return state_->consent; }

    // A show of the placement's ad: refused before start-up, with the unit's error when the simulation's
    // unit does not fill, otherwise because there is no audio creative to play.
    ShowAnswer show(std::string_view placementId) const;
    // A hide: nothing of this library is on view, so false.
    bool hide() const { return false; }

private:
    struct State {
        bool initialized = false;
        bool dialogShown = false;
        std::string consent;
    };
    std::string network_;
    std::shared_ptr<const adsim::AdNetworkSimulation> simulation_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vendor::audioads
