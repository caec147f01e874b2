/*
 * Simulates an in-app store whose products, prices and purchase outcomes come from a fixed table.
 * Queries answer directly, while init, purchase and restore report through a listener called on
 * the store's own thread. Init must come first: until it has set the ready flag, prices are empty
 * or zero, purchases are refused and a restore reports failure. One mutex guards the ready flag,
 * the open purchase and the owned list, and answers are posted while it is held, so they are
 * queued in the order of the state changes they report.
 */
#include "platform/android/host/StoreController.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/android/JavaException.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/host/HostRuntime.h"
#include "platform/android/host/HostWorker.h"
#include "platform/android/host/SimulatedClass.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace android::host {

namespace {

constexpr const char* kActivity = "android.app.Activity";
constexpr int64_t kDayMillis = 86'400'000;

// The store's own time: UTC of the running engine's clock (0 without an engine).
int64_t storeNowMillis() {
    const engine::Engine* running = engine::Engine::current();
    return running ? running->clock().utcMillis() : 0;
}

}  // namespace

// Each row holds the sku, the price text, the price in millionths of the currency unit, whether it
// is consumable, the subscription days and the outcome. "$0.99" is thus 990'000, and the two price
// forms must be kept in step by hand.
std::shared_ptr<const StoreTable> StoreTable::builtIn() {
    auto table = std::make_shared<StoreTable>();
    using O = StoreProduct::Outcome;
    table->products = {
        {"loopstage.coins.small", "$0.99", 990'000, true, 0, O::Purchased},
        {"loopstage.coins.large", "$4.99", 4'990'000, true, 0, O::Purchased},
        {"loopstage.pass.week", "$2.99", 2'990'000, true, 0, O::Purchased},
        {"loopstage.removeads", "$2.99", 2'990'000, false, 0, O::Purchased},
        {"loopstage.vip.month", "$5.99", 5'990'000, false, 30, O::Purchased},
    };
    return table;
}

struct StoreController::Core {
    // The owned list is copied from the member table, not from the parameter t, which has been
    // moved from by then; this relies on table being declared before owned. The copy lets each
    // controller change its purchases while the shared table stays constant.
    Core(JavaInstancePtr listenerObject, std::shared_ptr<const StoreTable> t)
        : listener(std::move(listenerObject)), table(std::move(t)), owned(table->owned),
          worker(std::make_shared<HostWorker>("the store")) {}

    // Calls the listener on the store's thread, in the order of the calls; what it throws is logged.
    void emit(std::string method, JavaArgs args) {
        // The task holds its own reference to the listener and none to the core, so the listener
        // lives until the answer has run.
        worker->post([target = listener, method = std::move(method), args = std::move(args)] {
            try {
                invokeProxy(target, method, args);
            } catch (const JavaException& e) {
                engine::Log::debug("android host: StoreBilling listener " + method + ": " + e.what());
            }
        });
    }

    // The pointer leads into the constant table, so it stays valid as long as the core does. Null
    // means the sku is unknown.
    const StoreProduct* product(const std::string& sku) const {
        for (const StoreProduct& p : table->products)
            if (p.sku == sku) return &p;
        return nullptr;
    }

    const JavaInstancePtr listener;
    const std::shared_ptr<const StoreTable> table;
    std::mutex mutex;
    bool ready = false;
    bool purchaseOpen = false;
    std::vector<StoreOwned> owned;
    // Last: it ends (after the answers already posted) before the rest goes.
    const std::shared_ptr<HostWorker> worker;
};

StoreController::StoreController(JavaInstancePtr listener, std::shared_ptr<const StoreTable> table)
    : JavaInstance(kStoreClass), core_(std::make_shared<Core>(std::move(listener), std::move(table))) {}

StoreController::~StoreController() = default;

std::weak_ptr<const HostWorker> StoreController::worker() const { return core_->worker; }

// The table decides whether the store comes up. On failure the listener gets false and an empty
// currency.
void StoreController::init() {
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->ready = core_->table->initializes;
    core_->emit("onInitialized", {core_->ready, core_->ready ? core_->table->currency : std::string()});
}

std::string StoreController::price(const std::string& sku) const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    const StoreProduct* p = core_->ready ? core_->product(sku) : nullptr;
    return p ? p->price : std::string();
}

int64_t StoreController::priceMicros(const std::string& sku) const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    const StoreProduct* p = core_->ready ? core_->product(sku) : nullptr;
    return p ? p->priceMicros : 0;
}

// True means the purchase was accepted, not that it succeeded: cancelled and failed purchases also
// answer true and report the result through onPurchase. An unknown sku, a store that is not ready
// or a purchase still open answers false and the listener hears nothing.
bool StoreController::purchase(const std::string& sku) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    const StoreProduct* p = core_->ready ? core_->product(sku) : nullptr;
    if (!p || core_->purchaseOpen) return false;
    using O = StoreProduct::Outcome;
    if (p->outcome == O::NeverEnds) {
        // Nothing clears this flag, so each later purchase on this controller answers false.
        core_->purchaseOpen = true;  // the purchase stays open for this run
        return true;
    }
    const int64_t now = storeNowMillis();
    if (p->outcome != O::Purchased) {
        // The braced types matter: they choose the Java int and long alternatives of the argument
        // values.
        core_->emit("onPurchase", {sku, int32_t{0}, int64_t{0}, int64_t{0},
                                   std::string(p->outcome == O::Cancelled ? "cancelled" : "failed")});
        return true;
    }
    // An expiry of 0 marks a purchase that does not expire. For 30 days the addition is 30 *
    // 86'400'000 = 2'592'000'000 ms, more than 32 bits signed can hold, hence the 64-bit
    // arithmetic.
    const int64_t expire = p->subscriptionDays > 0 ? now + int64_t{p->subscriptionDays} * kDayMillis : 0;
    // Plain consumables are reported but not recorded, so a restore does not bring them back. For
    // the rest, the older record is removed first, which leaves one entry per sku with the latest
    // times.
    if (!p->consumable || p->subscriptionDays > 0) {
        auto& owned = core_->owned;
        owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const StoreOwned& o) { return o.sku == sku; }),
                    owned.end());
        owned.push_back({sku, now, expire});
    }
    core_->emit("onPurchase", {sku, int32_t{1}, now, expire, std::string("purchased")});
    return true;
}

void StoreController::restore() {
    std::lock_guard<std::mutex> lock(core_->mutex);
    if (core_->ready)
        for (const StoreOwned& o : core_->owned) core_->emit("onRestored", {o.sku, o.purchaseMillis, o.expireMillis});
    // Posted after the purchases, so the listener can take it as the end of the list; false means
    // the store was not ready and nothing was restored.
    core_->emit("onRestoreDone", {core_->ready});
}

void registerStoreController(HostRuntime& runtime) {
    // The table is chosen once, at registration, and shared by every controller made afterwards.
    std::shared_ptr<const StoreTable> table = runtime.config().store;
    if (!table) table = StoreTable::builtIn();
    using C = StoreController;
    using J = JavaType;
    const Param S = kString;
    SimulatedClass c(kStoreClass);
    HostRuntime* host = &runtime;  // the runtime outlives its classes
    c.constructor({object(kActivity), object(kStoreListenerInterface)}, [host, table](const JavaArgs& args) {
        requireObject(args, 0, "the activity");
        auto made = std::make_shared<StoreController>(requireObject(args, 1, "the listener"), table);
        // The host gets only a weak reference to the worker, so it does not by that keep the
        // store's thread alive.
        host->addWorker(made->worker());
        return made;
    });
    c.methodOf<C>("init", {}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.init();
        return JavaNull{};
    });
    c.methodOf<C>("getPrice", {S}, J::String,
                  [](C& self, const JavaArgs& a) -> JavaValue { return self.price(stringArg(a, 0)); });
    c.methodOf<C>("getPriceMicros", {S}, J::Long,
                  [](C& self, const JavaArgs& a) -> JavaValue { return self.priceMicros(stringArg(a, 0)); });
    c.methodOf<C>("purchase", {S}, J::Boolean,
                  [](C& self, const JavaArgs& a) -> JavaValue { return self.purchase(stringArg(a, 0)); });
    c.methodOf<C>("restore", {}, J::Void, [](C& self, const JavaArgs&) -> JavaValue {
        self.restore();
        return JavaNull{};
    });
    // Adding comes last because the registry keeps the class as const, after which no method can
    // be registered.
    runtime.classes().add(std::move(c));
}

}  // namespace android::host
