#pragma once
// Stand-in for an in-scene ad library (the "google", "adverty", "bidstack" and "gadsme" in-scene networks):
// what the network helpers hand it, the consent calls, and nothing more. It carries no ad creatives and
// loads nothing: a surface of a board is loaded only when the scene marks it so (InSceneSurface).
// The consent string it is given is kept, never logged. Main thread only.
#include <string>
#include <string_view>
#include <utility>

namespace vendor::inscene {

inline constexpr std::string_view kGoogleNetwork = "google";
inline constexpr std::string_view kAdvertyNetwork = "adverty";
inline constexpr std::string_view kBidstackNetwork = "bidstack";
inline constexpr std::string_view kGadsmeNetwork = "gadsme";

class InSceneAdLibrary {
public:
    explicit InSceneAdLibrary(std::string network) : network_(std::move(network)) {}

    const std::string& network() const { return network_; }

    // Consent: the consent form is showing; the user's answer (a consent string).
    void consentDialogShown() { dialogShown_ = true; }
    bool consentDialogWasShown() const { return dialogShown_; }
    void setConsent(std::string tcString) { consent_ = std::move(tcString); }
    const std::string& consent() const { return consent_; }

private:
    std::string network_;
    bool dialogShown_ = false;
    std::string consent_;
};

}  // namespace vendor::inscene
