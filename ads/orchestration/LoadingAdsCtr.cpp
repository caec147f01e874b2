/*
 * Holds one pending request at a time; a per-frame check of the ad manager races a numbered
 * time-out, and whichever comes first hides the overlay and answers.
 */
#include "ads/orchestration/LoadingAdsCtr.h"

#include <utility>

#include "ads/orchestration/AdsHelper.h"
#include "platform/engine/GameObject.h"

namespace mygame::sdk {

void LoadingAdsCtr::showPgr(std::string placementName, onSHowPgr cb) {
    if (onSHowPgr replaced = std::exchange(_cb, nullptr)) replaced(0);
    _cb = std::move(cb);
    placement = std::move(placementName);
    // Raised before anything is activated, because onEnable passes this number to its time-out; a
    // wait begun for request 1 then finds 2 and ends quietly.
    ++request_;
    if (engine::GameObject* parent = gameObject().parent()) parent->setActive(true);
    const bool wasShown = gameObject().activeInHierarchy() && enabled();
    gameObject().setActive(true);
    // Already shown: no enabling starts the new request's time-out, so it starts here.
    if (wasShown) startRoutine(closeAfterTimeOut(request_));
}

void LoadingAdsCtr::onEnable() { startRoutine(closeAfterTimeOut(request_)); }

engine::Routine LoadingAdsCtr::closeAfterTimeOut(uint64_t request) {
    co_await engine::waitSeconds(kTimeOutSeconds);
    // A newer request has its own time-out.
    if (request != request_) co_return;
    finish(0);
}

void LoadingAdsCtr::update() {
    // Without a callback only the time-out closes the overlay.
    if (!_cb) return;
    AdsHelper* ads = AdsHelper::Instance();
    if (ads && ads->isFull4Show(placement, false, true)) finish(1);
}

void LoadingAdsCtr::finish(int state) {
    // Emptied first and called last, so a callback that calls showPgr keeps its new request
    // visible.
    onSHowPgr cb = std::exchange(_cb, nullptr);
    gameObject().setActive(false);
    if (engine::GameObject* parent = gameObject().parent()) parent->setActive(false);
    if (cb) cb(state);
}

}  // namespace mygame::sdk
