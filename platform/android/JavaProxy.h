#pragma once
// A native object that implements a Java interface. It is handed to Java as an argument; the Java side
// calls its invoke() on its own threads, with the interface method's name and arguments.
#include <memory>
#include <string>

#include "platform/android/JavaValue.h"

namespace android {

namespace detail {
struct ProxyLink;
}

class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName);
    // Disconnects (see disconnect()).
    virtual ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const std::string& interfaceName() const;

    // Called by the Java side, on the Java side's thread, for every interface method it calls. Answers
    // the method's result (JavaNull for void). What it throws reaches the Java caller as a JavaException.
    virtual JavaValue invoke(const std::string& method, const JavaArgs& args) = 0;

    // The Java-side object that stands for this proxy; the same one for the proxy's whole life. Java may
    // keep it longer than the proxy lives: once disconnected, calls through it raise on the Java side.
    const JavaInstancePtr& javaInstance() const { return instance_; }

protected:
    // Cuts the proxy off from Java: once this returns, invoke() runs on no other thread and is never
    // called again. A derived class whose invoke() reads its own members calls this first in its
    // destructor, so that no Java thread sees it half destroyed. May be called from inside invoke().
    void disconnect();

private:
    std::shared_ptr<detail::ProxyLink> link_;
    JavaInstancePtr instance_;
};

// The Java side's call of an interface method on `target`, a proxy's Java-side object, on the calling
// thread. Throws JavaException when `target` is no proxy, when its native side is gone, or when
// invoke() fails.
JavaValue invokeProxy(const JavaValue& target, const std::string& method, const JavaArgs& args);

// True when `object` is the Java-side object of a JavaProxy.
bool isProxy(const JavaInstancePtr& object);

}  // namespace android
