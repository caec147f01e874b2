#pragma once
// Stand-in for the ironSource mediation SDK: one service per process (install / current) that the
// ironSource adapter starts with its privacy signals and app key, then asks for banners, interstitials
// and rewarded videos. Interstitial and rewarded requests carry no unit id; the SDK mediates on its own.
//
// Every event is raised on the service's own thread, never on the main thread: handlers hand their work
// to the main thread themselves. The simulated service answers from the ad-network simulation's
// "ironsource" network, by format ("banner", "interstitial", "rewarded" stand for the unit id there),
// after the unit's latency in unscaled frame time (AdScheduler), and draws what it shows through the
// AdScreen the host gives it. Without an installed service nothing is asked of the SDK (the adapter
// treats that as an SDK that never starts). A test may subclass the service and replace the virtual
// operations to answer requests itself.
//
// The simulated mediation:
// - init starts the SDK once; the start-up completes after the network's default latency. From then on
//   the SDK keeps one rewarded video loaded by itself: it loads one at start-up and after every rewarded
//   show, and after a load that did not fill (rewardedUnavailable) it tries again 10 s later.
// - Until the start-up has completed every load answers its failure event ("the SDK is not initialised")
//   and every show its show-failed event; without a running engine (no frame clock) a load fails saying
//   so. No ad is ever made up.
// - One banner at a time: a loaded banner is drawn only after displayBanner (again after a hide and a
//   display); every display raises an impression. A new load or destroyBanner forgets the banner, and
//   the answer of a load that was replaced or destroyed is dropped. A tap on it raises clicked, screen
//   presented and screen dismissed. A size that is not above 0 (or not a number) is refused with its
//   own error, loading nothing.
// - One interstitial at a time, used up by its show; one full-screen ad on screen at a time. A shown ad
//   closes itself after the unit's show time, or earlier when the player taps its close button (which
//   appears after the unit's close-button delay); a rewarded video earns its reward only when it runs to
//   its end and the unit is watched to its end. A service that ends takes down the views it drew.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"
#include "platform/sdks/common/Installed.h"
#include "platform/sdks/common/ServiceThread.h"

namespace vendor::ironsource {

// The mediated network and instance that served an ad.
struct AdInfo {
    std::string adNetwork;     // "ironSource", ... (the network that filled)
    std::string instanceName;  // the network's instance
    std::string adUnit;        // "banner", "interstitial", "rewarded_video"
};

struct Error {
    int32_t code = 0;
    std::string description;
};

// The codes of the simulated service's errors.
namespace errors {
constexpr int32_t kClockNotRunning = 0;  // no engine runs: nothing could be loaded
constexpr int32_t kNotInitialised = 1;   // the start-up has not completed
constexpr int32_t kBadSize = 2;          // a banner size that is not a size (not above 0, or not a number)
constexpr int32_t kNoFill = 3;           // the unit did not fill (its error text from the simulation)
constexpr int32_t kNothingToShow = 4;    // a show without a ready ad, or while another ad is on screen
}  // namespace errors

// One impression, as the SDK reports it for revenue.
struct ImpressionData {
    std::string adUnit;        // "banner", "interstitial", "rewarded_video"
    std::string adNetwork;
    std::string instanceName;
    std::optional<double> revenue;  // in the currency unit; absent when the network did not report one
    std::string country;
    std::string placement;
    std::string ab;            // the A/B test label
};

// A banner size request: a width and height, or the standard size. The standard size object is shared
// by the service (standardBannerSize): its container parameters and adaptive switch stay set for later
// requests that use it.
class BannerSize {
public:
    BannerSize() = default;  // the standard size, 320 x 50
    BannerSize(int32_t width, int32_t height) : width_(width), height_(height), standard_(false) {}

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool isStandard() const { return standard_; }

    void setContainerParams(float width, float height) { containerWidth_ = width; containerHeight_ = height; hasContainer_ = true; }
    bool hasContainerParams() const { return hasContainer_; }
    float containerWidth() const { return containerWidth_; }
    float containerHeight() const { return containerHeight_; }
    void setAdaptive(bool adaptive) { adaptive_ = adaptive; }
    bool isAdaptive() const { return adaptive_; }

private:
    int32_t width_ = 320;
    int32_t height_ = 50;
    bool standard_ = true;
    bool hasContainer_ = false;
    float containerWidth_ = 0.0f;
    float containerHeight_ = 0.0f;
    bool adaptive_ = false;
};

enum class BannerPosition { Top, Bottom };

// What the host draws for the SDK: a full-screen card or a banner. Any thread; handlers on any thread.
class AdScreen {
public:
    virtual ~AdScreen() = default;
    struct Look {
        std::string format;     // "banner", "interstitial", "rewarded"
        std::string network;    // the mediated network
        bool fullScreen = true;
        BannerPosition position = BannerPosition::Bottom;
        float width = 0.0f;     // banner size in points (0: the usual size)
        float height = 0.0f;
        std::string placement;         // "DefaultBanner", "DefaultInterstitial", "DefaultRewardedVideo"
        double closeButtonAfter = 0.0; // full screen: seconds before its close button appears
    };
    // Answers a view id (0: nothing could be drawn). onClose: the player closed a full-screen ad;
    // onClick: the player tapped the ad.
    virtual uint64_t show(const Look& look, std::function<void()> onClose, std::function<void()> onClick) = 0;
    virtual void hide(uint64_t id) = 0;
};

// The SDK's events. Each is raised on the service thread.
struct Events {
    engine::Event<> sdkInitializationCompleted;
    engine::Event<const ImpressionData*> impressionDataReady;  // null: an event without impression data

    engine::Event<const AdInfo&> bannerLoaded;
    engine::Event<const Error&> bannerLoadFailed;
    engine::Event<const AdInfo&> bannerClicked;
    engine::Event<const AdInfo&> bannerScreenPresented;
    engine::Event<const AdInfo&> bannerScreenDismissed;

    engine::Event<const AdInfo&> interstitialReady;
    engine::Event<const Error&> interstitialLoadFailed;
    engine::Event<const AdInfo&> interstitialShowSucceeded;
    engine::Event<const Error&, const AdInfo&> interstitialShowFailed;
    engine::Event<const AdInfo&> interstitialClicked;
    engine::Event<const AdInfo&> interstitialOpened;
    engine::Event<const AdInfo&> interstitialClosed;

    engine::Event<const AdInfo&> rewardedOpened;
    engine::Event<const AdInfo&> rewardedClosed;
    engine::Event<const AdInfo&> rewardedAvailable;
    engine::Event<> rewardedUnavailable;
    engine::Event<const std::string&, const AdInfo&> rewardedClicked;   // placement name, ad
    engine::Event<const std::string&, const AdInfo&> rewardedRewarded;  // placement name, ad
    engine::Event<const Error&, const AdInfo&> rewardedShowFailed;
};

class IronSource : public std::enable_shared_from_this<IronSource> {
public:
    // Null: the built-in simulation. Null screen: shown ads are not drawn (they still open and close).
    explicit IronSource(std::shared_ptr<const adsim::AdNetworkSimulation> simulation = nullptr,
                        std::shared_ptr<AdScreen> screen = nullptr);
    // Runs what was already posted, then stops the service thread.
    virtual ~IronSource();
    IronSource(const IronSource&) = delete;
    IronSource& operator=(const IronSource&) = delete;

    using Installation = Installed<IronSource>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<IronSource> service) {
        return Installed<IronSource>::install(std::move(service));
    }
    static std::shared_ptr<IronSource> current() { return Installed<IronSource>::current(); }

    Events& events() { return events_; }

    // ---- Privacy and start-up (main thread) ----
    virtual void setMetaData(const std::string& key, const std::string& value);
    virtual void setConsent(bool consent);
    virtual void shouldTrackNetworkState(bool track);
    // Starts the SDK with the app key; sdkInitializationCompleted follows on the service thread. A second
    // start is ignored.
    virtual void init(const std::string& appKey);
    virtual void onApplicationPause(bool paused);

    // ---- Banner ----
    std::shared_ptr<BannerSize> standardBannerSize() const { return standardSize_; }
    virtual void loadBanner(std::shared_ptr<BannerSize> size, BannerPosition position);
    virtual void displayBanner();
    virtual void hideBanner();
    virtual void destroyBanner();
    // The device screen's width in points, a point being 1/320 of the screen's shorter side as the host
    // draws ad views; 320 when no engine runs. Main thread.
    virtual int32_t deviceScreenWidth() const;

    // ---- Interstitial ----
    virtual void loadInterstitial();
    virtual void showInterstitial();

    // ---- Rewarded video (loaded by the SDK itself once started) ----
    virtual bool isRewardedVideoAvailable() const;
    virtual void showRewardedVideo();

    // What the service was told, for tests and the debug log.
    struct Signals {
        std::vector<std::pair<std::string, std::string>> metaData;  // in the order set
        std::optional<bool> consent;                                // the last consent given
        bool trackNetworkState = false;
        std::string appKey;                                         // empty until init
        bool paused = false;
    };
    Signals signals() const;

    // Runs `work` on the service thread, after what was posted before it.
    void post(std::function<void()> work);
    // Waits until everything posted so far has run; false on time-out.
    bool waitIdle(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    std::thread::id serviceThreadId() const { return thread_.id(); }

protected:
    const std::shared_ptr<const adsim::AdNetworkSimulation> simulation_;
    const std::shared_ptr<AdScreen> screen_;

private:
    enum class Kind { Interstitial, Rewarded };
    struct Banner {
        uint64_t loadToken = 0;     // the load under way (0: none)
        bool loaded = false;
        float width = 320.0f, height = 50.0f;
        BannerPosition position = BannerPosition::Bottom;
        AdInfo info;
        uint64_t displayToken = 0;  // the display on screen (0: not displayed)
        uint64_t viewId = 0;
    };
    struct Show {
        uint64_t token = 0;         // the full-screen ad on screen (0: none)
        Kind kind = Kind::Interstitial;
        AdInfo info;
        bool watchedToEnd = true;
        uint64_t viewId = 0;
    };

    adsim::UnitBehaviour unit(const char* id) const;
    ImpressionData impressionOf(const AdInfo& info) const;
    // Raises on the service thread, after what was posted before.
    void raiseImpression(const AdInfo& info);
    // The frame clock's due work (main thread).
    void completeStartUp();
    void answerBanner(uint64_t token);
    void answerInterstitial(uint64_t token);
    void answerRewarded(uint64_t token);
    // Starts the SDK's own rewarded load after `pause` seconds, unless one is loaded or loading.
    void loadRewardedAfter(double pause);
    void startShow(Kind kind);
    // Takes the full-screen ad `token` down: at its end (`toEnd`) or by its close button.
    void endShow(uint64_t token, bool toEnd);
    void clickShow(uint64_t token);
    void clickBanner(uint64_t token);
    // Puts a view up for a state that may be gone by the time the screen answers: `keep` says, under the
    // lock, whether it is still wanted and stores the id; a view no longer wanted is taken down.
    void putUp(const AdScreen::Look& look, std::function<void()> onClose, std::function<void()> onClick,
               const std::function<bool(uint64_t)>& keep);

    Events events_;
    std::shared_ptr<BannerSize> standardSize_ = std::make_shared<BannerSize>();
    mutable std::mutex mutex_;  // guards the state below
    Signals signals_;
    bool started_ = false;      // init was called
    bool initialised_ = false;  // the start-up completed
    uint64_t nextToken_ = 1;
    uint64_t adsMade_ = 0;
    Banner banner_;
    uint64_t interstitialLoad_ = 0;          // the interstitial load under way (0: none)
    std::optional<AdInfo> interstitialReady_;
    uint64_t rewardedLoad_ = 0;              // the rewarded load under way or waiting to retry (0: none)
    std::optional<AdInfo> rewardedReady_;
    Show show_;
    ServiceThread thread_{"ironsource"};  // last: it stops before the rest goes
};

}  // namespace vendor::ironsource
