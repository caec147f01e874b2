/*
 * Keeps each runtime's table from reference numbers to the objects native code holds, and the one
 * process-wide slot for the installed runtime. addReference() enters an object, resolve() reads it
 * back and releaseReference() drops it, under the runtime's own mutex. install() fills the slot
 * and hands back an Installation, whose destruction empties it; current() and require() read it
 * under the slot's separate mutex.
 */
#include "platform/android/JavaRuntime.h"

#include <stdexcept>

#include "platform/android/JavaException.h"

namespace android {

namespace {
// The installed runtime. Java threads read it while the main thread may install or uninstall, so it
// sits behind a plain mutex.
struct Slot {
    std::mutex mutex;
    std::shared_ptr<JavaRuntime> runtime;
};
Slot& installed() {
    static Slot slot;
    return slot;
}
}  // namespace

JavaRuntime::Ref JavaRuntime::addReference(JavaInstancePtr object) {
    if (!object) return 0;
    std::lock_guard<std::mutex> lock(tableMutex_);
    // Numbers count up and are not handed out again on release: once reference 1 is released, a
    // later object gets 2 or higher, and resolving 1 throws instead of finding the wrong object.
    const Ref ref = nextRef_++;
    table_.emplace(ref, std::move(object));
    return ref;
}

JavaInstancePtr JavaRuntime::resolve(Ref ref) const {
    if (ref == 0) return nullptr;
    std::lock_guard<std::mutex> lock(tableMutex_);
    auto it = table_.find(ref);
    if (it == table_.end()) throw JavaException("stale Java reference " + std::to_string(ref));
    return it->second;
}

void JavaRuntime::releaseReference(Ref ref) {
    if (ref == 0) return;
    JavaInstancePtr released;  // the object may die here; not under the lock
    {
        std::lock_guard<std::mutex> lock(tableMutex_);
        auto it = table_.find(ref);
        if (it == table_.end()) return;
        released = std::move(it->second);
        table_.erase(it);
    }
}

size_t JavaRuntime::liveReferenceCount() const {
    std::lock_guard<std::mutex> lock(tableMutex_);
    return table_.size();
}

JavaRuntime::Installation& JavaRuntime::Installation::operator=(Installation&& other) noexcept {
    if (this != &other) {
        uninstall();
        // The move leaves the other side's pointer null, so its destructor does not uninstall the
        // runtime taken over here.
        runtime_ = std::move(other.runtime_);
    }
    return *this;
}

void JavaRuntime::Installation::uninstall() {
    if (!runtime_) return;
    {
        Slot& slot = installed();
        std::lock_guard<std::mutex> lock(slot.mutex);
        if (slot.runtime == runtime_) slot.runtime.reset();
    }
    runtime_.reset();
}

JavaRuntime::Installation JavaRuntime::install(std::shared_ptr<JavaRuntime> runtime) {
    if (!runtime) throw std::invalid_argument("cannot install a null Java runtime");
    {
        Slot& slot = installed();
        std::lock_guard<std::mutex> lock(slot.mutex);
        if (slot.runtime) throw std::logic_error("a Java runtime is already installed");
        slot.runtime = runtime;
    }
    return Installation(std::move(runtime));
}

std::shared_ptr<JavaRuntime> JavaRuntime::current() {
    Slot& slot = installed();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // The copy is made under the lock and keeps the runtime alive for the caller even if it is
    // uninstalled right after.
    return slot.runtime;
}

std::shared_ptr<JavaRuntime> JavaRuntime::require() {
    auto runtime = current();
    if (!runtime) throw JavaException("no Java runtime");
    return runtime;
}

}  // namespace android
