/*
 * Carries Java's interface calls to a native object while letting Java keep its end longer than
 * the native object lives. JavaProxy and ProxyInstance share one ProxyLink: invokeProxy() finds
 * the ProxyInstance behind a value, and its call() enters the calling thread in the link, runs
 * invoke() and takes the entry out again. disconnect() clears the link's target and then waits
 * until no other thread is still inside invoke().
 */
#include "platform/android/JavaProxy.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/android/JavaException.h"

namespace android {

namespace detail {

// Shared between the proxy and its Java-side object, so that Java may outlive the proxy safely.
struct ProxyLink {
    explicit ProxyLink(JavaProxy* proxy, std::string interface) : target(proxy), interfaceName(std::move(interface)) {}

    std::mutex mutex;
    std::condition_variable idle;
    JavaProxy* target;                     // null once disconnected
    std::vector<std::thread::id> running;  // one entry per invoke() under way
    const std::string interfaceName;
};

}  // namespace detail

namespace {

class ProxyInstance final : public JavaInstance {
public:
    // The base class reads the name through `link` before link_ takes the pointer over, because
    // bases are initialised first.
    explicit ProxyInstance(std::shared_ptr<detail::ProxyLink> link)
        : JavaInstance(link->interfaceName, {"java.lang.reflect.Proxy"}), link_(std::move(link)) {}

    JavaValue call(const std::string& method, const JavaArgs& args) const {
        const auto self = std::this_thread::get_id();
        JavaProxy* target = nullptr;
        {
            // Reading the target and entering the thread happen under one lock, so a concurrent
            // disconnect() either finds the entry and waits for it, or has already cleared the
            // target and this call throws.
            std::lock_guard<std::mutex> lock(link_->mutex);
            if (!link_->target)
                throw JavaException(java_errors::kIllegalState,
                                    "the native side of " + describe() + " is gone; " + method + " not delivered");
            target = link_->target;
            link_->running.push_back(self);
        }
        struct Leave {
            detail::ProxyLink& link;
            std::thread::id self;
            ~Leave() {
                std::lock_guard<std::mutex> lock(link.mutex);
                // A thread nested in invoke() has several equal entries; one is removed per call
                // that ends, by return or by exception.
                auto it = std::find(link.running.begin(), link.running.end(), self);
                if (it != link.running.end()) link.running.erase(it);
                link.idle.notify_all();
            }
        } leave{*link_, self};
        // The mutex is free while invoke() runs, so invoke() may call disconnect() or be entered
        // again on the same thread.
        try {
            return target->invoke(method, args);
        } catch (const JavaException&) {
            throw;
        } catch (const std::exception& e) {
            throw JavaException(java_errors::kRuntime, std::string("in ") + describe() + "." + method + ": " + e.what());
        }
    }

private:
    std::shared_ptr<detail::ProxyLink> link_;
};

}  // namespace

JavaProxy::JavaProxy(std::string interfaceName)
    : link_(std::make_shared<detail::ProxyLink>(this, std::move(interfaceName))),
      instance_(std::make_shared<ProxyInstance>(link_)) {}

JavaProxy::~JavaProxy() { disconnect(); }

const std::string& JavaProxy::interfaceName() const { return link_->interfaceName; }

void JavaProxy::disconnect() {
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(link_->mutex);
    link_->target = nullptr;
    // Calls under way on this very thread (disconnect from inside invoke) cannot be waited for.
    link_->idle.wait(lock, [&] {
        // With entries {A, A, B} and the caller on A, this waits until B has left; {A, A} or an
        // empty list lets it pass.
        return std::all_of(link_->running.begin(), link_->running.end(), [&](std::thread::id id) { return id == self; });
    });
}

JavaValue invokeProxy(const JavaValue& target, const std::string& method, const JavaArgs& args) {
    const auto* object = std::get_if<JavaInstancePtr>(&target);
    if (!object || !*object)
        throw JavaException(java_errors::kNullPointer, "interface method " + method + " called on " + describe(target));
    const auto* proxy = dynamic_cast<const ProxyInstance*>(object->get());
    if (!proxy)
        throw JavaException(java_errors::kClassCast, (*object)->describe() + " is not a native proxy");
    return proxy->call(method, args);
}

bool isProxy(const JavaInstancePtr& object) { return dynamic_cast<const ProxyInstance*>(object.get()) != nullptr; }

}  // namespace android
