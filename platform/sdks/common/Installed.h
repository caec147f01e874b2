#pragma once
// One installed stand-in per service, as the host or a test puts it in place; the system reaches it
// through the service's static access. Installing while another is installed is refused.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace vendor {

template <typename Service>
class Installed {
public:
    // Keeps a service installed while it lives.
    class Installation {
    public:
        Installation() = default;
        Installation(Installation&& other) noexcept : service_(std::move(other.service_)) {}
        Installation& operator=(Installation&& other) noexcept {
            if (this != &other) {
                uninstall();
                service_ = std::move(other.service_);
            }
            return *this;
        }
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;
        ~Installation() { uninstall(); }

        void uninstall() {
            if (!service_) return;
            std::lock_guard<std::mutex> lock(slot().mutex);
            if (slot().service == service_) slot().service.reset();
            service_.reset();
        }

    private:
        friend class Installed;
        explicit Installation(std::shared_ptr<Service> service) : service_(std::move(service)) {}
        std::shared_ptr<Service> service_;
    };

    // Throws std::invalid_argument for a null service and std::logic_error when one is installed.
    [[nodiscard]] static Installation install(std::shared_ptr<Service> service) {
        if (!service) throw std::invalid_argument("vendor: cannot install a null service");
        std::lock_guard<std::mutex> lock(slot().mutex);
        if (slot().service) throw std::logic_error("vendor: a service of this kind is already installed");
        slot().service = service;
        return Installation(std::move(service));
    }

    // The installed service, or null. Any thread.
    static std::shared_ptr<Service> current() {
        std::lock_guard<std::mutex> lock(slot().mutex);
        return slot().service;
    }

private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<Service> service;
    };
    static Slot& slot() {
        static Slot s;
        return s;
    }
};

}  // namespace vendor
