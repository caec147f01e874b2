#pragma once
// The SDK's purchase front: the product catalogue of the player's country (what each package costs and
// grants), purchases and restores through the host's store (StoreClient), and the events through which
// subscription rewards and the daily rewards of consumables with a period reach the game.
//
// A scene component; the first one created is Instance(), later ones stay inert. Main thread only; the
// store's answers and the network time arrive on the main thread.
//
// The catalogue is "files/cf_ina_ga.txt" of the persistent data folder (written by the remote
// configuration), or the built-in text resource "Inapp/Android/data" when that file is missing or
// 9 characters or shorter: a JSON object with one member per country code plus "default"; each country
// holds arrays "consum", "non_consum" and "sub" of packages {"id", "pkg", "price", optional "vip",
// "period" (not for "non_consum"), "mem_price" (integers or integer texts) and "receiver"}. A text that
// does not decode, has no "default", a package whose "id", "pkg" or "price" is not a string, or the same
// id or product id twice in one country leaves the catalogue empty, with a log line.
//
// Day numbers are days since the Unix epoch of a UTC time, taken on the network time (see
// networkNowSeconds), so a daily reward is neither repeated nor lost across a year's end.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "sdk/services/ApiManager.h"

namespace mygame::sdk {

class HandleSub;
class StoreClient;

struct InappRcvItemsObject {
    std::vector<int32_t> listValue;
};

// What a package grants.
class InappRcvObject {
public:
    int32_t vipPoint = 0;
    int32_t removeads = 0;   // bits: any set removes full-screen ads, 2 or 4 all ads, 4 is a subscription's
    std::string money;       // "key:amount" entries joined by ","
    std::string items;       // same form
    std::string equipments;  // "key:n#n#n" entries joined by ","

    // The parsed lists, filled on first use and kept. A piece without exactly one ":" or with an amount
    // that is no 32-bit decimal integer is skipped with a log line; a key counts once (the first).
    const std::map<std::string, int32_t>& getMoneys();
    const std::map<std::string, int32_t>& getItems();
    const std::map<std::string, InappRcvItemsObject>& getEquipments();
    int32_t getMoney(const std::string& key);  // 0 when absent
    int32_t getItem(const std::string& key);   // 0 when absent
    const InappRcvItemsObject* getEquipment(const std::string& key);  // null when absent
    // Entries of `money` (when at least 3 characters) plus those of `items`; equipment is not counted.
    int32_t countAllItemRcv() const;

private:
    std::optional<std::map<std::string, int32_t>> dicMoneys_, dicItems_;
    std::optional<std::map<std::string, InappRcvItemsObject>> dicEquipments_;
};

struct PkgObject {
    std::string id;            // the game's package id
    std::string sku;           // the store's product id
    int32_t typeInapp = 0;     // 0 consumable, 1 non-consumable, 2 subscription
    int32_t periodSub = 0;     // days of a subscription or of a consumable's daily rewards
    std::string price;         // display price
    int64_t priceMicros = 0;   // the store's price in millionths of CurrencyCode; 0 until the store answers
    int32_t vip = 0;
    int32_t memPrice = 0;      // 1: the display price comes from the stored text under `sku`
    int32_t countRcvDaily = 0; // stored "iap_" + id + "_dayrcv"
    int32_t dayPurchased = 0;  // stored "iap_" + id + "_daypur", 0 when none
    int32_t dayRcvFakeSub = 0; // stored "iap_" + id + "_dayrcvpur"
    InappRcvObject rcv;
    InappRcvObject dailyRcv;   // not filled
};

struct InappCountryOb {
    std::string countryCode;
    std::map<std::string, std::shared_ptr<PkgObject>> listWithId;   // package id -> package
    std::map<std::string, std::shared_ptr<PkgObject>> listWithSku;  // product id -> the same package
};

struct PurchaseCallback {
    PurchaseCallback(int32_t s, std::string id) : status(s), skuid(std::move(id)) {}
    int32_t status;     // 1 purchased, 0 failed or cancelled
    std::string skuid;  // the package id
};

// The catalogue parser. False, with `listCountry` empty and `error` set, for an invalid catalogue.
bool parserDataSkus(std::string_view data, std::map<std::string, InappCountryOb>& listCountry, std::string& error);

class InappHelper : public engine::Component {
public:
    using Callback = std::function<void(const PurchaseCallback&)>;
    static constexpr int64_t kPendingSeconds = 1200;  // a pending purchase blocks new ones this long
    static constexpr int32_t kMaxTryCheckFakeSub = 4;
    static constexpr double kRetryCheckFakeSubSeconds = 60.0;

    static InappHelper* Instance();
    // (package id, day): a subscription reward is due; day 1 is the first.
    static engine::Event<std::string, int32_t> SubCallback;
    // (package id, day): a daily reward of a consumable with a period is due; day 1 is the purchase day.
    static engine::Event<std::string, int32_t> FakeSubDailyCallback;
    // Where the network time comes from; the backend client's online time unless replaced (tests).
    static std::function<void(int timeout, Myapi::ApiManager::TimeResult cb)> onlineTimeSource;

    HandleSub* _handleSub = nullptr;  // the subscription book, set by the scene
    std::map<std::string, InappCountryOb> listAll;
    InappCountryOb listCurr;
    std::string buyWhere;
    int32_t countTryCheckFakeSub = 0;
    std::string CurrencyCode;
    Callback _callback;
    int32_t CurrStatePurchase = 0;
    int64_t tCurrPurchase = 0;

    InappHelper();
    ~InappHelper() override;

    void awake() override;
    void start() override;
    void onDestroy() override;

    static int32_t isPurchase();  // stored "iap_isPurchase"
    void initIap();
    void savePrice();
    void getMemPrice();
    void onclickPolicy();
    void onclickTermsofuse();

    // Starts a purchase of the package `skuid` of listCurr: true when the store opened it; the outcome
    // reaches `cb` once, as PurchaseCallback(1 or 0, skuid). Refused (false, with a log line, `where` and
    // the kept callback left alone) for an unknown id, while another purchase is pending (for up to
    // kPendingSeconds), or when the store is not ready or refuses.
    bool BuyPackage(const std::string& skuid, const std::string& where, Callback cb);
    // BuyPackage unless the subscription is active; without a book (_handleSub, else HandleSub::Instance())
    // false with a log line.
    bool BuySubscription(const std::string& skuid, const std::string& where, Callback cb);
    // Asks the store for what the account owns: each owned package reaches `cb` as PurchaseCallback(1, id)
    // and subscriptions are written to their stored state.
    void RestorePurchases(Callback cb = {});
    bool IsInitialized() const { return storeReady_; }
    int32_t GetPurchaseDate(const std::string& sku) const;  // 0 for an unknown id
    void handleSub(const std::string& skuid, int32_t dayRcv);
    void handleFakeSub(const std::string& skuid, int32_t dayRcv);
    bool isExpireSub(const std::string& skuid) const;
    std::string getPrice(const std::string& skuid) const;
    double getPriceDecimal(const std::string& skuid) const;
    int32_t getDayReward(const std::string& skuid) const;
    InappRcvObject* getReceiver(const std::string& skuId);
    int32_t getMoneyRcv(const std::string& skuId, const std::string& key);
    int32_t getItemRcv(const std::string& skuId, const std::string& key);
    const InappRcvItemsObject* getEquipmentRcv(const std::string& skuId, const std::string& key);
    bool getRemoveAllAds(const std::string& skuId) const;
    bool getRemoveAdsFull(const std::string& skuId) const;
    int32_t getPointVip(const std::string& skuId) const;

    // The daily rewards of consumables with a period: checkTime4FakeSub gets the network time (at most
    // kMaxTryCheckFakeSub tries, kRetryCheckFakeSubSeconds apart) and then runs checkFakeSub and the
    // subscription book's checkHandSub; checkFakeSub needs the network time known.
    void checkTime4FakeSub();
    void checkFakeSub();

    // Network time: whole minutes since 1970 (SDKManager's when it exists), -1 until known.
    int64_t timeOnlineMinutes() const;
    void setOnlineTime(int64_t unixMillis);
    // The network time now: the time read plus the device minutes elapsed since; none until known.
    std::optional<int64_t> networkNowSeconds() const;
    static int32_t dayNumber(int64_t unixSeconds);
    // Unix seconds of the device clock.
    static int64_t deviceSeconds();

    // Every package once, those of listCurr first, then other countries' ids not seen yet.
    std::vector<std::shared_ptr<PkgObject>> allPackages() const;

private:
    HandleSub* book() const;
    void onStoreInitialized(bool ok, const std::string& currency);
    void onStorePurchase(const std::string& sku, int32_t status, int64_t purchaseMillis, int64_t expireMillis,
                         const std::string& message);
    void onStoreRestored(const std::string& sku, int64_t purchaseMillis, int64_t expireMillis);
    void onStoreRestoreDone(bool ok);
    std::shared_ptr<PkgObject> findBySku(const std::string& sku) const;
    std::shared_ptr<PkgObject> findCurr(const std::string& id) const;
    // Writes what the store reported for `pkg` to the stored state the rewards read.
    bool recordOwned(PkgObject& pkg, int64_t purchaseMillis, int64_t expireMillis);
    void afterOnlineTime();

    bool isInstance_ = false;
    std::unique_ptr<StoreClient> store_;
    bool storeReady_ = false;
    std::string pendingId_;
    Callback restoreCallback_;
    bool restoredSub_ = false;
    bool fetchingTime_ = false;
    std::map<std::string, int64_t> ownedExpiry_;  // package id -> Unix seconds (0: none)
    int64_t timeOnline_ = -1, timeWhenGetOnline_ = -1;  // without a session manager
};

}  // namespace mygame::sdk
