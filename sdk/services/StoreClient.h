#pragma once
// The purchase front's client of the host's Java store ("mygame.plugin.inapp.StoreBilling"): it owns
// the store object, made with (the current activity, this client), sends each command as one Java call,
// and is the store's listener "mygame.plugin.inapp.IFStoreBilling".
//
// Creation raises what Java raises (the store class missing, no activity, no runtime). The store answers
// on its own thread; every answer is handed to the main thread through AdsProcessCB and reaches the
// matching handler there, unless the client is gone by then. Without the queue an answer is logged and
// dropped (a non-consumable or subscription the store sold comes back with the next restore). Answers
// with arguments of other types are ignored with a warning; nothing escapes to Java but an unknown
// method (java.lang.NoSuchMethodError).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/android/Java.h"
#include "platform/android/JavaProxy.h"

namespace mygame::sdk {

class StoreClient final : public android::JavaProxy {
public:
    static constexpr const char* StoreName = "mygame.plugin.inapp.StoreBilling";
    static constexpr const char* IFStoreName = "mygame.plugin.inapp.IFStoreBilling";

    // Main-thread handlers of the store's answers; an empty one drops its answer.
    struct Handlers {
        std::function<void(bool ok, const std::string& currency)> initialized;
        // status 1 purchased, 0 failed or cancelled; times in Unix milliseconds of the store (expiry 0: none).
        std::function<void(const std::string& sku, int32_t status, int64_t purchaseMillis, int64_t expireMillis,
                           const std::string& message)>
            purchased;
        std::function<void(const std::string& sku, int64_t purchaseMillis, int64_t expireMillis)> restored;
        std::function<void(bool ok)> restoreDone;
    };

    explicit StoreClient(Handlers handlers);
    ~StoreClient() override;

    void init();
    std::string price(const std::string& sku);
    int64_t priceMicros(const std::string& sku);
    // True when the store opened the purchase; its outcome comes through `purchased`.
    bool purchase(const std::string& sku);
    void restore();

    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;

private:
    struct Sink {
        Handlers handlers;
        bool alive = true;  // main thread only
    };
    void deliver(std::function<void(Sink&)> call) const;

    const std::shared_ptr<Sink> sink_;
    android::JavaObject store_;
};

}  // namespace mygame::sdk
