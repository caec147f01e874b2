/*
 * Carries purchase commands to a Java store object and brings its answers back to the main thread.
 * Commands are direct Java calls that return at once with the store's result. Answers enter
 * through invoke(), which checks the name and argument types, copies the values and passes a
 * closure to deliver(). The closure runs later from the queue and finds its handler in a Sink
 * shared between the client and the queued closures. That sharing lets a closure outlive the
 * client, whose destructor only marks the Sink dead.
 */
#include "sdk/services/StoreClient.h"

#include <exception>
#include <utility>

#include "platform/android/JavaException.h"
#include "sdk/core/AdsProcessCB.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

// Accepts either integer width, so a time passed as a 32-bit 0 is read as a 64-bit 0. On any other
// type `out` keeps its value.
bool readMillis(const android::JavaValue& v, int64_t& out) {
    if (const auto* l = std::get_if<int64_t>(&v)) out = *l;
    else if (const auto* i = std::get_if<int32_t>(&v)) out = *i;
    else return false;
    return true;
}

bool readBool(const android::JavaValue& v, bool& out) {
    const auto* b = std::get_if<bool>(&v);
    if (!b) return false;
    out = *b;
    return true;
}

}  // namespace

StoreClient::StoreClient(Handlers handlers)
    : android::JavaProxy(IFStoreName), sink_(std::make_shared<Sink>(Sink{std::move(handlers), true})) {
    // The activity's reference is released when this block ends, also when the store fails.
    const android::JavaObject activity = android::currentActivity();
    // The store receives this client before the constructor has finished. The proxy base and
    // `sink_` are already built by then, so an answer arriving during this call finds what
    // deliver() needs.
    store_ = android::JavaObject(StoreName, activity, *this);
}

StoreClient::~StoreClient() {
    // First of all: no Java thread may be inside invoke() while the members go.
    disconnect();
    // Written on the main thread, where the queued closures also read it, so a plain bool is
    // enough.
    sink_->alive = false;  // answers still queued reach nothing
}

void StoreClient::init() { store_.call<void>("init"); }
std::string StoreClient::price(const std::string& sku) { return store_.call<std::string>("getPrice", sku); }
int64_t StoreClient::priceMicros(const std::string& sku) { return store_.call<int64_t>("getPriceMicros", sku); }
bool StoreClient::purchase(const std::string& sku) { return store_.call<bool>("purchase", sku); }
void StoreClient::restore() { store_.call<void>("restore"); }

void StoreClient::deliver(std::function<void(Sink&)> call) const {
    if (!AdsProcessCB::Exists()) {
        SdkUtil::logE("StoreClient: a store answer is lost: no main-thread queue");
        return;
    }
    // Captures the shared Sink and not `this`: the client may be destroyed before the queue
    // reaches this closure.
    AdsProcessCB::Instance().Enqueue([sink = sink_, call = std::move(call)] {
        if (sink->alive) call(*sink);
    });
}

android::JavaValue StoreClient::invoke(const std::string& method, const android::JavaArgs& args) {
    const bool known = method == "onInitialized" || method == "onPurchase" || method == "onRestored" ||
                       method == "onRestoreDone";
    // Thrown ahead of the try block, so the catch below cannot turn an unknown method into a log
    // line.
    if (!known)
        throw android::JavaException(android::java_errors::kNoSuchMethod,
                                     std::string(IFStoreName) + "." + method + android::describe(args));
    try {
        bool ok = false;
        std::string sku, text;
        int64_t first = 0, second = 0;
        bool fits = false;
        if (method == "onInitialized") {
            // The size test must come first, since && then keeps args[0] and args[1] from being
            // read in a shorter list.
            fits = args.size() == 2 && readBool(args[0], ok) && android::readString(args[1], text);
            if (fits)
                deliver([ok, text](Sink& s) {
                    if (s.handlers.initialized) s.handlers.initialized(ok, text);
                });
        } else if (method == "onPurchase") {
            // Null for a wrong count or a status that is not a 32-bit integer. It points into
            // `args`, so the closure below takes a copy of the number.
            const auto* status = args.size() == 5 ? std::get_if<int32_t>(&args[1]) : nullptr;
            fits = status && android::readString(args[0], sku) && readMillis(args[2], first) &&
                   readMillis(args[3], second) && android::readString(args[4], text);
            if (fits)
                deliver([sku, s32 = *status, first, second, text](Sink& s) {
                    if (s.handlers.purchased) s.handlers.purchased(sku, s32, first, second, text);
                });
        } else if (method == "onRestored") {
            fits = args.size() == 3 && android::readString(args[0], sku) && readMillis(args[1], first) &&
                   readMillis(args[2], second);
            if (fits)
                deliver([sku, first, second](Sink& s) {
                    if (s.handlers.restored) s.handlers.restored(sku, first, second);
                });
        } else {
            // Only onRestoreDone can get here, because the name check above let four names
            // through. A name added there needs its own branch before this one.
            fits = args.size() == 1 && readBool(args[0], ok);
            if (fits)
                deliver([ok](Sink& s) {
                    if (s.handlers.restoreDone) s.handlers.restoreDone(ok);
                });
        }
        if (!fits) SdkUtil::logW("StoreClient " + method + " ignored: unexpected arguments " + android::describe(args));
    } catch (const std::exception& e) {
        SdkUtil::logE(std::string("StoreClient ") + method + " failed: " + e.what());
    }
    // Java gets null whether the answer was queued, ignored or failed.
    return android::JavaNull{};
}

}  // namespace mygame::sdk
