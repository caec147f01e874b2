#pragma once
// The host app's store client ("mygame.plugin.inapp.StoreBilling"), simulated: constructed with the
// activity and a listener of "mygame.plugin.inapp.IFStoreBilling", it answers from a small table of
// products (StoreTable): display prices, the currency, what a purchase of each product ends with, and the
// purchases the account already owns.
//
// Commands (any thread):
// - init(): answered with onInitialized(boolean ok, String currency);
// - getPrice(String sku) -> String and getPriceMicros(String sku) -> long: "" and 0 for an unknown
//   product or before a successful init;
// - purchase(String sku) -> boolean: false (and no answer) before a successful init, for an unknown
//   product or while another purchase is open; otherwise true, and the purchase ends with
//   onPurchase(String sku, int status, long purchaseMillis, long expireMillis, String message), status 1
//   for purchased and 0 for failed or cancelled, unless the table says it never ends. The times are the
//   store's (UTC of the engine clock); the expiry is 0 for a product that is no subscription. A bought
//   non-consumable or subscription is owned from then on;
// - restore(): answered with onRestored(String sku, long purchaseMillis, long expireMillis) for every
//   owned product, then onRestoreDone(boolean ok) (false before a successful init).
// Every answer reaches the listener on the store's own thread, never on the caller's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace android::host {

class HostRuntime;
class HostWorker;

inline constexpr const char* kStoreClass = "mygame.plugin.inapp.StoreBilling";
inline constexpr const char* kStoreListenerInterface = "mygame.plugin.inapp.IFStoreBilling";

struct StoreProduct {
    enum class Outcome { Purchased, Cancelled, Failed, NeverEnds };
    std::string sku;
    std::string price;          // display text, e.g. "$1.99"
    int64_t priceMicros = 0;    // the price in millionths of the currency unit
    bool consumable = true;     // a consumable is never owned after its purchase
    int subscriptionDays = 0;   // above 0: a subscription of that many days
    Outcome outcome = Outcome::Purchased;
};

struct StoreOwned {
    std::string sku;
    int64_t purchaseMillis = 0;
    int64_t expireMillis = 0;  // 0: no expiry
};

struct StoreTable {
    bool initializes = true;
    std::string currency = "USD";
    std::vector<StoreProduct> products;
    std::vector<StoreOwned> owned;  // what the account owns before this run

    // The products of the app's built-in catalogue, every purchase succeeding.
    static std::shared_ptr<const StoreTable> builtIn();
};

class StoreController final : public JavaInstance {
public:
    StoreController(JavaInstancePtr listener, std::shared_ptr<const StoreTable> table);
    ~StoreController() override;

    void init();
    std::string price(const std::string& sku) const;
    int64_t priceMicros(const std::string& sku) const;
    bool purchase(const std::string& sku);
    void restore();

    // The thread the listener is called on.
    std::weak_ptr<const HostWorker> worker() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// Registers the class (called by HostRuntime::create).
void registerStoreController(HostRuntime& runtime);

}  // namespace android::host
