/*
 * Plays an ad mediation SDK against a simulated network. A load takes a token and asks AdScheduler
 * for a later answer; the answer, a tap or a close acts only while its token is still the current
 * one. State shared between threads sits behind mutex_, which is released before the screen, the
 * scheduler or the service thread is called. Events are posted to thread_, so handlers run there
 * in posting order. init comes first, and until its delay has passed loads and shows are refused.
 * Scheduled callbacks hold weak pointers, so they reach the object only if a shared_ptr owns it.
 */
#include "platform/sdks/ironsource/IronSource.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/sdks/adnetworks/AdScheduler.h"

namespace vendor::ironsource {

namespace {

constexpr const char* kNetwork = "ironsource";  // its name in the ad-network simulation
constexpr const char* kMediated = "ironSource"; // the network every simulated ad comes from
constexpr const char* kBannerUnit = "banner";
constexpr const char* kInterstitialUnit = "interstitial";
// Used only to look the unit up in the simulation; the AdInfo of a rewarded ad carries
// "rewarded_video" instead, so the two must not be compared with each other.
constexpr const char* kRewardedUnit = "rewarded";
constexpr const char* kCountry = "US";
constexpr const char* kAbLabel = "A";

// The pause after a rewarded load that did not fill before the SDK tries again.
constexpr double kRewardedRetrySeconds = 10.0;

constexpr const char* kNotInitialised = "the SDK is not initialised";
constexpr const char* kClockNotRunning = "the ad network clock is not running";
constexpr const char* kNoAdReady = "no ad is ready to show";
constexpr const char* kOtherAdUp = "another ad is on screen";

// Takes the adUnit text of an AdInfo, and whatever is neither banner nor interstitial counts as
// rewarded, which is how "rewarded_video" gets its placement.
const char* placementOf(const std::string& adUnit) {
    if (adUnit == "banner") return "DefaultBanner";
    if (adUnit == "interstitial") return "DefaultInterstitial";
    return "DefaultRewardedVideo";
}

// At most the first four characters, and never more than half of a short key.
std::string keyHint(const std::string& key) { return key.substr(0, std::min<size_t>(4, key.size() / 2)) + "..."; }

}  // namespace

// A null simulation is replaced by a default one, so simulation_ can be used without a check. The
// screen may stay null: then nothing is drawn, while loads, shows and their events go on as usual.
IronSource::IronSource(std::shared_ptr<const adsim::AdNetworkSimulation> simulation, std::shared_ptr<AdScreen> screen)
    : simulation_(simulation ? std::move(simulation) : std::make_shared<const adsim::AdNetworkSimulation>()),
      screen_(std::move(screen)) {}

IronSource::~IronSource() {
    uint64_t bannerView, showView;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping the ids for 0 under the lock leaves each view with one owner who hides it.
        bannerView = std::exchange(banner_.viewId, 0);
        showView = std::exchange(show_.viewId, 0);
    }
    // What it drew goes with it: nobody would answer a tap on it any more.
    if (screen_) {
        if (bannerView != 0) screen_->hide(bannerView);
        if (showView != 0) screen_->hide(showView);
    }
    thread_.stop();  // what was posted still runs, on the members that are all still here
}

adsim::UnitBehaviour IronSource::unit(const char* id) const { return simulation_->behaviour(kNetwork, id); }

ImpressionData IronSource::impressionOf(const AdInfo& info) const {
    // Goes back from the AdInfo's unit text to the simulation's id, because the price is stored
    // under the latter.
    const char* id = info.adUnit == "banner" ? kBannerUnit : info.adUnit == "interstitial" ? kInterstitialUnit : kRewardedUnit;
    ImpressionData data;
    data.adUnit = info.adUnit;
    data.adNetwork = info.adNetwork;
    data.instanceName = info.instanceName;
    // The simulation counts in millionths: 12500 micros become a revenue of 0.0125.
    data.revenue = static_cast<double>(unit(id).paid.micros) / 1e6;
    data.country = kCountry;
    data.placement = placementOf(info.adUnit);
    data.ab = kAbLabel;
    return data;
}

// The data is copied into the posted work and handlers get a pointer to that copy, which is gone
// soon after the raise; a handler that needs it longer has to copy it.
void IronSource::raiseImpression(const AdInfo& info) {
    post([this, data = impressionOf(info)] { events_.impressionDataReady.raise(&data); });
}

// ---- Privacy and start-up ----

void IronSource::setMetaData(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Entries are appended, so a key set twice is kept twice, in call order.
    signals_.metaData.emplace_back(key, value);
}

void IronSource::setConsent(bool consent) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.consent = consent;
}

void IronSource::shouldTrackNetworkState(bool track) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.trackNetworkState = track;
}

void IronSource::init(const std::string& appKey) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (started_) {
            engine::Log::debug("ironsource: init: already started, ignored");
            return;
        }
        // Set at the call, while initialised_ follows only after the delay. This closes the gap in
        // which a second init could schedule another start-up.
        started_ = true;
        signals_.appKey = appKey;
    }
    engine::Log::debug("ironsource: init with the app key " + keyHint(appKey));
    const auto* model = simulation_->network(kNetwork);
    // A simulation that doesn't know the network falls back on the latency of a default
    // UnitBehaviour.
    const double latency = model ? model->defaults.latencySeconds : adsim::UnitBehaviour{}.latencySeconds;
    std::weak_ptr<IronSource> weak = weak_from_this();
    const bool scheduled = adsim::AdScheduler::after(latency, [weak] {
        if (auto self = weak.lock()) self->completeStartUp();
    });
    if (!scheduled) engine::Log::error(std::string("ironsource: init: the SDK cannot start: ") + kClockNotRunning);
}

void IronSource::completeStartUp() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Must be set before the two steps below: a handler of the event may load at once, and
        // loadRewardedAfter returns without doing anything while the flag is false.
        initialised_ = true;
    }
    post([this] { events_.sdkInitializationCompleted.raise(); });
    loadRewardedAfter(0.0);
}

void IronSource::onApplicationPause(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    signals_.paused = paused;
}

IronSource::Signals IronSource::signals() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return signals_;
}

// ---- Views ----

void IronSource::putUp(const AdScreen::Look& look, std::function<void()> onClose, std::function<void()> onClick,
                       const std::function<bool(uint64_t)>& keep) {
    // The screen is called without the lock, since its close and click callbacks take mutex_
    // themselves and a std::mutex can't be taken twice by one thread. The ad may therefore end
    // before its view id is stored; keep then answers false and the new view is hidden again.
    if (!screen_) return;
    const uint64_t id = screen_->show(look, std::move(onClose), std::move(onClick));
    if (id == 0) return;
    bool kept;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // keep runs with mutex_ held, so it may touch the shared state directly but must not lock.
        kept = keep(id);
    }
    if (!kept) screen_->hide(id);  // taken down on another thread while the screen drew it
}

// ---- Banner ----

void IronSource::loadBanner(std::shared_ptr<BannerSize> size, BannerPosition position) {
    if (!size) size = standardSize_;
    // The standard size draws at its container's size once it has one; a made size as it was made.
    float width = static_cast<float>(size->width()), height = static_cast<float>(size->height());
    if (size->isStandard() && size->hasContainerParams()) {
        width = size->containerWidth();
        height = size->containerHeight();
    }
    // Infinity passes the comparisons with zero, so isfinite is needed as well. The size is
    // checked before the start-up state: a bad size is reported as such even when the SDK isn't
    // initialised.
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f)) {
        const std::string problem = "the banner size " + std::to_string(width) + " x " + std::to_string(height) + " is not a size";
        engine::Log::warning("ironsource: loadBanner: " + problem);
        post([this, problem] { events_.bannerLoadFailed.raise(Error{errors::kBadSize, problem}); });
        return;
    }
    uint64_t token = 0, oldView = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (initialised_) {
            // A new load replaces the banner: the one loaded or under way is forgotten.
            oldView = std::exchange(banner_.viewId, 0);
            // The reset has to come after oldView has taken the view id, or the old view would
            // stay on screen with nobody knowing its id.
            banner_ = Banner{};
            banner_.loadToken = token = nextToken_++;
            banner_.width = width;
            banner_.height = height;
            banner_.position = position;
        }
    }
    // 0 stands for "no load", here and in loadToken, so nextToken_ must never hand it out.
    if (token == 0) {
        post([this] { events_.bannerLoadFailed.raise(Error{errors::kNotInitialised, kNotInitialised}); });
        return;
    }
    if (oldView != 0 && screen_) screen_->hide(oldView);
    std::weak_ptr<IronSource> weak = weak_from_this();
    const bool scheduled = adsim::AdScheduler::after(unit(kBannerUnit).latencySeconds, [weak, token] {
        if (auto self = weak.lock()) self->answerBanner(token);
    });
    if (!scheduled) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The lock was free in between, so another load may have stored its own token; only
            // this call's token is cleared.
            if (banner_.loadToken == token) banner_.loadToken = 0;
        }
        post([this] { events_.bannerLoadFailed.raise(Error{errors::kClockNotRunning, kClockNotRunning}); });
    }
}

void IronSource::answerBanner(uint64_t token) {
    const adsim::UnitBehaviour behaviour = unit(kBannerUnit);
    AdInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (banner_.loadToken != token) return;  // destroyed or replaced: nobody waits for this answer
        banner_.loadToken = 0;
        if (behaviour.fills) {
            // The three formats share one counter: if a banner takes 7, the next interstitial to
            // fill is named interstitial-8.
            info = AdInfo{kMediated, "banner-" + std::to_string(++adsMade_), "banner"};
            banner_.loaded = true;
            banner_.info = info;
        }
    }
    if (behaviour.fills) post([this, info] { events_.bannerLoaded.raise(info); });
    else post([this, error = behaviour.error] { events_.bannerLoadFailed.raise(Error{errors::kNoFill, error}); });
}

void IronSource::displayBanner() {
    AdScreen::Look look;
    AdInfo info;
    uint64_t token;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!banner_.loaded || banner_.displayToken != 0) return;  // nothing to draw, or drawn already
        // Claimed under the lock before anything is drawn, so of two calls at the same time only
        // one draws and raises the impression.
        banner_.displayToken = token = nextToken_++;
        info = banner_.info;
        look.format = "banner";
        look.network = kMediated;
        look.fullScreen = false;
        look.position = banner_.position;
        look.width = banner_.width;
        look.height = banner_.height;
        look.placement = placementOf("banner");
    }
    // Raised for each display, not once per ad: display, hide and display again gives two
    // impressions for the same loaded banner.
    raiseImpression(info);
    std::weak_ptr<IronSource> weak = weak_from_this();
    putUp(look, nullptr,
          [weak, token] {
              if (auto self = weak.lock()) self->clickBanner(token);
          },
          [this, token](uint64_t id) {
              // The token differs when the banner was hidden, destroyed or replaced while the
              // screen drew it.
              if (banner_.displayToken != token) return false;
              banner_.viewId = id;
              return true;
          });
}

void IronSource::clickBanner(uint64_t token) {
    AdInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (banner_.displayToken != token) return;  // a tap on a view already taken down
        info = banner_.info;
    }
    // One posted raise per event: a handler that throws does not swallow the events after its own.
    post([this, info] { events_.bannerClicked.raise(info); });
    // The simulated tap opens no page, so presented and dismissed follow the click at once, in
    // this order.
    post([this, info] { events_.bannerScreenPresented.raise(info); });
    post([this, info] { events_.bannerScreenDismissed.raise(info); });
}

void IronSource::hideBanner() {
    uint64_t view;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the display ends. The loaded ad stays, so displayBanner can draw it again, and a
        // load under way still gets its answer.
        banner_.displayToken = 0;
        view = std::exchange(banner_.viewId, 0);
    }
    if (view != 0 && screen_) screen_->hide(view);
}

void IronSource::destroyBanner() {
    uint64_t view;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        view = std::exchange(banner_.viewId, 0);
        // Unlike hideBanner this also drops the ad and the load token, so an answer still on its
        // way finds no match and is ignored.
        banner_ = Banner{};
    }
    if (view != 0 && screen_) screen_->hide(view);
}

int32_t IronSource::deviceScreenWidth() const {
    if (!engine::Engine::current()) return 320;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    const int shorter = std::min(width, height);
    if (width <= 0 || shorter <= 0) return 320;
    // Scales so that the shorter side counts 320: a 1080 x 1920 screen gives 320, and turned to
    // 1920 x 1080 it gives 1920 * 320 / 1080, rounded to 569.
    return static_cast<int32_t>(std::lround(static_cast<double>(width) * 320.0 / shorter));
}

// ---- Interstitial ----

void IronSource::loadInterstitial() {
    // The case is chosen under the lock and acted on after it is released, so the lock isn't held
    // while events are posted or the answer is scheduled.
    enum { Failed, Loading, Ready, Start } what = Failed;
    uint64_t token = 0;
    AdInfo ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_) {
            what = Failed;
        } else if (interstitialReady_) {
            what = Ready;
            ready = *interstitialReady_;
        } else if (interstitialLoad_ != 0) {
            what = Loading;  // its answer comes
        } else {
            what = Start;
            interstitialLoad_ = token = nextToken_++;
        }
    }
    switch (what) {
        case Failed:
            post([this] { events_.interstitialLoadFailed.raise(Error{errors::kNotInitialised, kNotInitialised}); });
            return;
        case Ready:  // one ad at a time: the one held is still ready
            post([this, ready] { events_.interstitialReady.raise(ready); });
            return;
        // This call gets no event of its own; the one answer under way serves both.
        case Loading:
            return;
        case Start:
            break;
    }
    std::weak_ptr<IronSource> weak = weak_from_this();
    const bool scheduled = adsim::AdScheduler::after(unit(kInterstitialUnit).latencySeconds, [weak, token] {
        if (auto self = weak.lock()) self->answerInterstitial(token);
    });
    if (!scheduled) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (interstitialLoad_ == token) interstitialLoad_ = 0;
        }
        post([this] { events_.interstitialLoadFailed.raise(Error{errors::kClockNotRunning, kClockNotRunning}); });
    }
}

void IronSource::answerInterstitial(uint64_t token) {
    const adsim::UnitBehaviour behaviour = unit(kInterstitialUnit);
    AdInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (interstitialLoad_ != token) return;
        // Cleared whether or not the ad filled, otherwise every later loadInterstitial would take
        // this load for one still running.
        interstitialLoad_ = 0;
        if (behaviour.fills) {
            info = AdInfo{kMediated, "interstitial-" + std::to_string(++adsMade_), "interstitial"};
            interstitialReady_ = info;
        }
    }
    if (behaviour.fills) post([this, info] { events_.interstitialReady.raise(info); });
    else post([this, error = behaviour.error] { events_.interstitialLoadFailed.raise(Error{errors::kNoFill, error}); });
}

void IronSource::showInterstitial() { startShow(Kind::Interstitial); }

// ---- Rewarded video ----

bool IronSource::isRewardedVideoAvailable() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Turns false as soon as a show starts, because startShow takes the ad out, and true again
    // when a later load fills.
    return rewardedReady_.has_value();
}

void IronSource::showRewardedVideo() { startShow(Kind::Rewarded); }

void IronSource::loadRewardedAfter(double pause) {
    uint64_t token;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Keeps to one rewarded ad held or loading at a time, so start-up, the end of a show and a
        // retry can all call this without checking first.
        if (!initialised_ || rewardedReady_ || rewardedLoad_ != 0) return;
        rewardedLoad_ = token = nextToken_++;
    }
    std::weak_ptr<IronSource> weak = weak_from_this();
    // The pause comes on top of the network's latency: a retry after 10 s with a latency of 0.5 s
    // is answered after 10.5 s.
    const bool scheduled = adsim::AdScheduler::after(pause + unit(kRewardedUnit).latencySeconds, [weak, token] {
        if (auto self = weak.lock()) self->answerRewarded(token);
    });
    if (!scheduled) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (rewardedLoad_ == token) rewardedLoad_ = 0;
        }
        engine::Log::warning(std::string("ironsource: rewarded video load: ") + kClockNotRunning);
        post([this] { events_.rewardedUnavailable.raise(); });
    }
}

void IronSource::answerRewarded(uint64_t token) {
    const adsim::UnitBehaviour behaviour = unit(kRewardedUnit);
    AdInfo info;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (rewardedLoad_ != token) return;
        rewardedLoad_ = 0;
        if (behaviour.fills) {
            info = AdInfo{kMediated, "rewarded-" + std::to_string(++adsMade_), "rewarded_video"};
            rewardedReady_ = info;
        }
    }
    if (behaviour.fills) {
        post([this, info] { events_.rewardedAvailable.raise(info); });
        return;
    }
    engine::Log::debug("ironsource: rewarded video not filled (" + behaviour.error + "), trying again in " +
                       std::to_string(static_cast<int>(kRewardedRetrySeconds)) + " s");
    post([this] { events_.rewardedUnavailable.raise(); });
    // Works only because rewardedLoad_ was cleared above. The retries go on until one fills, and
    // each miss raises rewardedUnavailable again.
    loadRewardedAfter(kRewardedRetrySeconds);
}

// ---- Full-screen shows ----

void IronSource::startShow(Kind kind) {
    const bool rewarded = kind == Kind::Rewarded;
    const adsim::UnitBehaviour behaviour = unit(rewarded ? kRewardedUnit : kInterstitialUnit);
    std::optional<Error> refusal;
    AdInfo info;
    uint64_t token = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A reference to the slot of the wanted format, so the reset below empties the right one.
        std::optional<AdInfo>& ready = rewarded ? rewardedReady_ : interstitialReady_;
        // The first reason that applies is reported. A show refused because another ad is up
        // leaves its own ad in the slot for a later try.
        if (!initialised_) refusal = Error{errors::kNotInitialised, kNotInitialised};
        else if (!ready) refusal = Error{errors::kNothingToShow, kNoAdReady};
        else if (show_.token != 0) refusal = Error{errors::kNothingToShow, kOtherAdUp};
        if (!refusal) {
            info = *ready;
            ready.reset();  // the ad is used up by its show
            show_ = Show{};
            show_.token = token = nextToken_++;
            show_.kind = kind;
            show_.info = info;
            // Fixed at the start of the show, so endShow decides on the reward by the behaviour
            // this show began with.
            show_.watchedToEnd = behaviour.watchedToEnd;
        }
    }
    if (refusal) {
        // No ad is involved in a refusal, so the handlers get empty network and instance names and
        // only the unit.
        const AdInfo none{"", "", rewarded ? "rewarded_video" : "interstitial"};
        if (rewarded) post([this, error = *refusal, none] { events_.rewardedShowFailed.raise(error, none); });
        else post([this, error = *refusal, none] { events_.interstitialShowFailed.raise(error, none); });
        return;
    }
    if (rewarded) {
        // Posted before the view goes up: a close can then only be posted later, and handlers see
        // opened before closed.
        post([this, info] { events_.rewardedOpened.raise(info); });
    } else {
        post([this, info] { events_.interstitialOpened.raise(info); });
        post([this, info] { events_.interstitialShowSucceeded.raise(info); });
    }
    raiseImpression(info);

    AdScreen::Look look;
    look.format = rewarded ? "rewarded" : "interstitial";
    look.network = kMediated;
    look.fullScreen = true;
    look.placement = placementOf(info.adUnit);
    look.closeButtonAfter = behaviour.closeButtonSeconds;
    std::weak_ptr<IronSource> weak = weak_from_this();
    putUp(look,
          [weak, token] {
              if (auto self = weak.lock()) self->endShow(token, false);
          },
          [weak, token] {
              if (auto self = weak.lock()) self->clickShow(token);
          },
          [this, token](uint64_t id) {
              if (show_.token != token) return false;
              show_.viewId = id;
              return true;
          });
    // The timer and the close button both lead to endShow, and the first one wins. With a
    // showSeconds of 30 and a close at 12 s, the show ends unwatched and the timer at 30 s finds
    // its token gone.
    const bool scheduled = adsim::AdScheduler::after(behaviour.showSeconds, [weak, token] {
        if (auto self = weak.lock()) self->endShow(token, true);
    });
    // Without a frame clock nothing would ever close the ad: it ends at once, unwatched.
    if (!scheduled) endShow(token, false);
}

void IronSource::endShow(uint64_t token, bool toEnd) {
    Show ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (show_.token != token) return;  // closed already
        // Taking the whole show out under the lock lets one caller end it and frees the place for
        // the next show. A viewId of 0 means putUp hasn't stored the view yet; it will find the
        // token changed and hide the view itself.
        ended = std::exchange(show_, Show{});
    }
    if (ended.viewId != 0 && screen_) screen_->hide(ended.viewId);
    if (ended.kind == Kind::Interstitial) {
        post([this, info = ended.info] { events_.interstitialClosed.raise(info); });
        // Nothing is loaded here: the next interstitial needs its own loadInterstitial call.
        return;
    }
    const bool earned = toEnd && ended.watchedToEnd;
    // The reward is posted before the close, so a handler of the closed event can already know
    // whether it was earned.
    if (earned) post([this, info = ended.info] { events_.rewardedRewarded.raise(placementOf(info.adUnit), info); });
    post([this, info = ended.info] { events_.rewardedClosed.raise(info); });
    loadRewardedAfter(0.0);  // the SDK loads the next one by itself
}

void IronSource::clickShow(uint64_t token) {
    Show shown;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (show_.token != token) return;
        // Only a copy is taken; a tap doesn't end the show.
        shown = show_;
    }
    if (shown.kind == Kind::Interstitial)
        post([this, info = shown.info] { events_.interstitialClicked.raise(info); });
    else
        post([this, info = shown.info] { events_.rewardedClicked.raise(placementOf(info.adUnit), info); });
}

// ---- The service thread ----

void IronSource::post(std::function<void()> work) { thread_.post(std::move(work)); }

// Covers work already posted, not answers AdScheduler still holds: a load waiting out its latency
// doesn't keep this from returning true.
bool IronSource::waitIdle(std::chrono::milliseconds timeout) { return thread_.waitIdle(timeout); }

}  // namespace vendor::ironsource
