#pragma once
// The subscription book: per subscription package of the catalogue (every country's, so a change of
// country keeps what was bought), the state the store wrote in the key-value store, a first reward when
// it is bought and then one reward a day until its days are used up or it expires, each raised as
// InappHelper::SubCallback(package id, day). When no active subscription removes ads, the subscription
// bit of the ad-removal flags is cleared.
//
// Stored per package id: id + "_status" (0 none, expired or used up; 1 bought; 2 first reward given),
// id + "_countRcv" (rewards given) and id + "_date" ("purchase,expiry,last reward" in Unix seconds).
// Rewards are counted on the network time in day numbers (InappHelper::dayNumber): nothing is given
// before the network time is known, and with no listener on SubCallback nothing is stored and the
// reward stays due.
//
// A scene component; the first one created is Instance(), later ones stay inert. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace mygame::sdk {

struct PkgObject;

class SubResultOb {
public:
    // A record at `nowSeconds`: status 0, no rewards, the three times `nowSeconds`.
    SubResultOb(std::string sid, std::shared_ptr<PkgObject> obj, int64_t nowSeconds);

    std::string skuId;  // the package id
    int32_t statusSub = 0;
    int32_t countRcv = 0;
    int64_t dayDailyRcv = 0;     // Unix seconds of the last reward
    int64_t purchaseDate = 0;    // Unix seconds
    int64_t purchaseExpire = 0;  // Unix seconds
    std::shared_ptr<PkgObject> objInapp;

    // Reads the stored state; a "_date" that is not three decimal numbers resets the record (status 0,
    // no rewards, every time `nowSeconds`). Then expires it at `nowSeconds`.
    void loadData(int64_t nowSeconds);
    void saveData() const;
    void checkExpire(int64_t nowSeconds);
    std::string dateText() const;
};

class HandleSub : public engine::Component {
public:
    static HandleSub* Instance();

    std::map<std::string, SubResultOb> listSubs;

    void awake() override;
    void onDestroy() override;

    void checkStartSub();
    // Rebuilds listSubs from the stored state (the catalogue must be loaded: InappHelper::Instance()).
    void CheckHasSubscription();
    // The first reward, then the daily ones; waits (with a log line) until the network time is known.
    void checkHandSub();
    // Whether the subscription is in the book with a status above 0.
    bool hasSub(const std::string& skuid) const;
    bool isExpired(const std::string& skuid) const;
    // Clears the subscription ad removal when no active subscription removes ads; does nothing (with a
    // log line) until CheckHasSubscription has run.
    void checkHasSubContainRemoveAds();
    // Whether a reward is due now after the last one at `tmpRcv` (Unix seconds): a later day number of
    // the network time; false while it is unknown.
    bool isRcvSubOfDay(int64_t tmpRcv) const;
    bool isChecked() const { return checked_; }

private:
    void handleFirstSub(int64_t nowSeconds);
    void handleDailySub(int64_t nowSeconds);

    bool isInstance_ = false;
    bool checked_ = false;
};

}  // namespace mygame::sdk
