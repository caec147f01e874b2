/*
 * Gives the tests both ends of the SDK: RecordingScreen stands where the views would appear, and
 * Heard listens to what the SDK reports back. A test finds a view's id through up(), taps it, and
 * reads the resulting events with take() or got(). Both classes guard their lists with a mutex, as
 * calls may come from different threads, and hand out copies. Handlers are called without that
 * mutex held.
 */
#pragma once
// What the ironSource SDK stand-in's tests share: a screen that records the views the SDK puts up and
// lets a test tap them, and a listener that notes every SDK event (with the thread it came on).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdks/ironsource/IronSource.h"

namespace ironsource_test {

using vendor::ironsource::AdInfo;
using vendor::ironsource::AdScreen;
using vendor::ironsource::Error;
using vendor::ironsource::ImpressionData;

// Views are marked as down but never removed, so the list is also the history of what was shown.
class RecordingScreen : public AdScreen {
public:
    struct View {
        uint64_t id = 0;
        Look look;
        std::function<void()> onClose, onClick;
        bool up = true;
    };

    uint64_t show(const Look& look, std::function<void()> onClose, std::function<void()> onClick) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The view gets the same number that is returned next, and the counter moves on only
        // afterwards. Ids start at 1, so 0 is never given out.
        views_.push_back(View{next_, look, std::move(onClose), std::move(onClick), true});
        return next_++;
    }
    void hide(uint64_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // An unknown id changes nothing, and hiding a view twice is harmless.
        for (View& v : views_)
            if (v.id == id) v.up = false;
    }
    // Returns copies in the order of showing. A later hide does not change a list that a test
    // already holds.
    std::vector<View> up() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<View> out;
        for (const View& v : views_)
            if (v.up) out.push_back(v);
        return out;
    }
    // Counts each show so far, with the views that have since been hidden: two shows and one hide
    // give 2 here and one view in up().
    size_t shown() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return views_.size();
    }
    // The player taps the view's close button or the ad itself (called outside the screen's lock).
    void tapClose(uint64_t id) { call(id, &View::onClose); }
    void tap(uint64_t id) { call(id, &View::onClick); }

private:
    // Takes a pointer to the member to call, so both taps share one search. The handler is copied
    // under the lock and called after it is released: one that calls hide() or show() would
    // otherwise lock the same mutex again and hang. An unknown id or an empty handler does
    // nothing.
    void call(uint64_t id, std::function<void()> View::*which) {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const View& v : views_)
                if (v.id == id) handler = v.*which;
        }
        if (handler) handler();
    }

    mutable std::mutex mutex_;
    std::vector<View> views_;
    uint64_t next_ = 1;
};

// Every event as a line: "<event>" with its ad unit, error or placement where it has one.
class Heard {
public:
    // The helpers build one callback for each event name. The inner lambdas copy the name pointer,
    // which stays good because it points to a string literal. They also keep this, so the object
    // must stay where it is while subscribed.
    explicit Heard(vendor::ironsource::Events& e) {
        auto info = [this](const char* name) {
            return [this, name](const AdInfo& i) { note(std::string(name) + " " + i.adUnit); };
        };
        auto error = [this](const char* name) {
            return [this, name](const Error& err) { note(std::string(name) + " " + std::to_string(err.code) + " " + err.description); };
        };
        auto errorInfo = [this](const char* name) {
            return [this, name](const Error& err, const AdInfo& i) {
                note(std::string(name) + " " + std::to_string(err.code) + " " + err.description + " " + i.adUnit);
            };
        };
        auto placed = [this](const char* name) {
            return [this, name](const std::string& placement, const AdInfo& i) { note(std::string(name) + " " + placement + " " + i.adUnit); };
        };
        subs_.push_back(hold(e.sdkInitializationCompleted.subscribe([this] { note("initialised"); })));
        subs_.push_back(hold(e.impressionDataReady.subscribe([this](const ImpressionData* d) {
            // The data may be null, which is noted as "impression none" and adds nothing to the
            // list. The lock ends with this block because note() takes the same mutex. Storing
            // comes first, so whoever sees the line also finds its data.
            if (d) {
                std::lock_guard<std::mutex> lock(mutex_);
                impressions_.push_back(*d);
            }
            note(std::string("impression ") + (d ? d->adUnit : "none"));
        })));
        subs_.push_back(hold(e.bannerLoaded.subscribe(info("bannerLoaded"))));
        subs_.push_back(hold(e.bannerLoadFailed.subscribe(error("bannerLoadFailed"))));
        subs_.push_back(hold(e.bannerClicked.subscribe(info("bannerClicked"))));
        subs_.push_back(hold(e.bannerScreenPresented.subscribe(info("bannerScreenPresented"))));
        subs_.push_back(hold(e.bannerScreenDismissed.subscribe(info("bannerScreenDismissed"))));
        subs_.push_back(hold(e.interstitialReady.subscribe(info("interstitialReady"))));
        subs_.push_back(hold(e.interstitialLoadFailed.subscribe(error("interstitialLoadFailed"))));
        subs_.push_back(hold(e.interstitialShowSucceeded.subscribe(info("interstitialShowSucceeded"))));
        subs_.push_back(hold(e.interstitialShowFailed.subscribe(errorInfo("interstitialShowFailed"))));
        subs_.push_back(hold(e.interstitialClicked.subscribe(info("interstitialClicked"))));
        subs_.push_back(hold(e.interstitialOpened.subscribe(info("interstitialOpened"))));
        subs_.push_back(hold(e.interstitialClosed.subscribe(info("interstitialClosed"))));
        subs_.push_back(hold(e.rewardedOpened.subscribe(info("rewardedOpened"))));
        subs_.push_back(hold(e.rewardedClosed.subscribe(info("rewardedClosed"))));
        subs_.push_back(hold(e.rewardedAvailable.subscribe(info("rewardedAvailable"))));
        subs_.push_back(hold(e.rewardedUnavailable.subscribe([this] { note("rewardedUnavailable"); })));
        subs_.push_back(hold(e.rewardedClicked.subscribe(placed("rewardedClicked"))));
        subs_.push_back(hold(e.rewardedRewarded.subscribe(placed("rewardedRewarded"))));
        subs_.push_back(hold(e.rewardedShowFailed.subscribe(errorInfo("rewardedShowFailed"))));
    }

    std::vector<std::string> got() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The lines heard since the last take.
    std::vector<std::string> take() {
        // Only the mark moves and the lines stay, so got() still returns them all. With three
        // lines taken and two more heard, the next take gives just those two.
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
        taken_ = lines_.size();
        return out;
    }
    std::vector<ImpressionData> impressions() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return impressions_;
    }
    // Entry i is the thread on which line i of got() was heard, as note() adds to both lists under
    // one lock.
    std::vector<std::thread::id> threads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    // Subscriptions can differ in type with the event's arguments. A shared_ptr<void> made from a
    // shared_ptr<S> still destroys an S, so one vector can hold them all.
    template <typename S>
    static std::shared_ptr<void> hold(S s) {
        return std::make_shared<S>(std::move(s));
    }
    void note(std::string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
        threads_.push_back(std::this_thread::get_id());
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
    std::vector<ImpressionData> impressions_;
    size_t taken_ = 0;
    // Declared last and so destroyed first: the subscriptions go while the mutex and the lists
    // that their callbacks use still exist.
    std::vector<std::shared_ptr<void>> subs_;
};

}  // namespace ironsource_test
