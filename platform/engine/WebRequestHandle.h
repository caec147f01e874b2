#pragma once
// Owns one web request sent with a callback: while the handle lives the callback runs once, on the main
// thread during a frame; destroying the handle (or cancel()) before then stops the transfer and the
// callback never runs. Move-only; an empty handle names no request. Main thread only.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class WebTransfers;
// Stops the transfer of that id if it is still pending (defined beside WebRequests).
void cancelWebTransfer(WebTransfers& transfers, uint64_t id);
bool webTransferPending(const WebTransfers& transfers, uint64_t id);
}  // namespace detail

class WebRequestHandle {
public:
    WebRequestHandle() = default;
    WebRequestHandle(std::weak_ptr<detail::WebTransfers> transfers, uint64_t id)
        : transfers_(std::move(transfers)), id_(id) {}
    WebRequestHandle(WebRequestHandle&& other) noexcept;
    WebRequestHandle& operator=(WebRequestHandle&& other) noexcept;
    WebRequestHandle(const WebRequestHandle&) = delete;
    WebRequestHandle& operator=(const WebRequestHandle&) = delete;
    ~WebRequestHandle() { cancel(); }

    // Stops the request if it has not called back yet; its callback will not run. The handle is empty afterwards.
    void cancel();
    // True until the callback has run (or is running), the request was cancelled or its engine ended.
    bool pending() const;

private:
    std::weak_ptr<detail::WebTransfers> transfers_;
    uint64_t id_ = 0;
};

}  // namespace engine
