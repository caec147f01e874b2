/*
 * Ties a request to its handle by an id and a weak pointer: id 0 means empty, and an expired
 * pointer means the transfers are gone, so there is nothing left to cancel.
 */
#include "platform/engine/WebRequestHandle.h"

#include <utility>

namespace engine {

// Zeroing the source's id keeps its destructor from cancelling the transfer that moved here.
WebRequestHandle::WebRequestHandle(WebRequestHandle&& other) noexcept
    : transfers_(std::move(other.transfers_)), id_(std::exchange(other.id_, 0)) {}

WebRequestHandle& WebRequestHandle::operator=(WebRequestHandle&& other) noexcept {
    if (this != &other) {
        // Stops the request held so far, before its id is overwritten and lost.
        cancel();
        transfers_ = std::move(other.transfers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void WebRequestHandle::cancel() {
    if (id_ == 0) return;
    if (std::shared_ptr<detail::WebTransfers> transfers = transfers_.lock()) detail::cancelWebTransfer(*transfers, id_);
    transfers_.reset();
    id_ = 0;
}

bool WebRequestHandle::pending() const {
    if (id_ == 0) return false;
    std::shared_ptr<detail::WebTransfers> transfers = transfers_.lock();
    return transfers && detail::webTransferPending(*transfers, id_);
}

}  // namespace engine
