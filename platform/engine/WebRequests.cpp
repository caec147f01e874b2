#include "platform/engine/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

namespace detail {

// The transfers of one engine over one libcurl multi handle, driven by WebRequests' frame hook.
class WebTransfers {
public:
    // The headers of one response may not grow past this (a server cannot fill memory with them).
    static constexpr size_t kMaxHeaderBytes = size_t{1} << 20;

    WebTransfers() : curlReady_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
        if (curlReady_) multi_ = curl_multi_init();
    }
    ~WebTransfers() {
        transfers_.clear();  // each one leaves the multi handle first
        if (multi_) curl_multi_cleanup(multi_);
        if (curlReady_) curl_global_cleanup();
    }
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    uint64_t add(WebRequest request, WebRequests::Callback done, const Component* owner, WebOperation* operation);
    void cancel(uint64_t id) { transfers_.erase(id); }
    bool pending(uint64_t id) const { return transfers_.count(id) != 0; }
    size_t count() const { return transfers_.size(); }
    void poll();
    // Stops everything without calling back; operations still held somewhere are marked cancelled.
    void stopAll();

private:
    struct Transfer {
        uint64_t id = 0;
        WebRequest request;
        WebRequests::Callback done;
        bool hasOwner = false;
        Weak<const Component> owner;
        WebOperation* operation = nullptr;  // not owned: an operation cancels its transfer when it goes
        WebResponse response;
        CURL* easy = nullptr;
        CURLM* multi = nullptr;  // set while the easy handle is in the multi handle
        curl_slist* headerList = nullptr;
        size_t headerBytes = 0;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};

        Transfer() = default;
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        ~Transfer() {
            if (multi) curl_multi_remove_handle(multi, easy);
            if (easy) curl_easy_cleanup(easy);
            if (headerList) curl_slist_free_all(headerList);
        }
        bool ownerGone() const { return hasOwner && (!owner.alive() || owner->destroyPending()); }
    };

    static size_t onBody(char* data, size_t size, size_t count, void* user);
    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    // Prepares the easy handle; answers a reason when the request cannot be sent.
    std::string prepare(Transfer& t);
    static void finish(Transfer& t, CURLcode code);

    bool curlReady_ = false;
    CURLM* multi_ = nullptr;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<uint64_t> refused_;  // refused at sending: called back at the next poll
    uint64_t nextId_ = 1;
};

void cancelWebTransfer(WebTransfers& transfers, uint64_t id) { transfers.cancel(id); }
bool webTransferPending(const WebTransfers& transfers, uint64_t id) { return transfers.pending(id); }

namespace {

bool holdsLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

long timeoutMillis(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) seconds = WebRequest::kDefaultTimeoutSeconds;
    seconds = std::min(seconds, WebRequest::kMaxTimeoutSeconds);
    return std::max(1L, std::lround(seconds * 1000.0));
}

}  // namespace

uint64_t WebTransfers::add(WebRequest request, WebRequests::Callback done, const Component* owner,
                           WebOperation* operation) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->request = std::move(request);
    t->done = std::move(done);
    t->hasOwner = owner != nullptr;
    t->owner = owner;
    t->operation = operation;
    const uint64_t id = t->id;
    std::string refusal = prepare(*t);
    if (refusal.empty()) {
        if (curl_multi_add_handle(multi_, t->easy) == CURLM_OK)
            t->multi = multi_;
        else
            refusal = "the request could not be started";
    }
    if (!refusal.empty()) {
        t->response = WebResponse{};
        t->response.result = WebResult::Refused;
        t->response.error = std::move(refusal);
        refused_.push_back(id);
    }
    transfers_.emplace(id, std::move(t));
    return id;
}

std::string WebTransfers::prepare(Transfer& t) {
    const WebRequest& r = t.request;
    if (!multi_) return "web requests are not available";
    if (r.url.empty()) return "no address";
    if (r.url.find('\0') != std::string::npos) return "the address holds a NUL byte";
    for (const WebHeader& h : r.headers) {
        if (h.name.empty() || h.name.find(':') != std::string::npos || holdsLineBreakOrNul(h.name))
            return "bad header name";
        if (holdsLineBreakOrNul(h.value)) return "bad value of header " + h.name;
    }

    t.easy = curl_easy_init();
    if (!t.easy) return "the request could not be made";
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    // Only the web: an address or a redirect can never reach a file, a mail server or anything else.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMillis(r.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects < 0 ? WebRequest::kDefaultMaxRedirects : r.maxRedirects));
    // A body announced larger than the cap fails before it is read (0 would mean no limit to libcurl;
    // the body callback enforces a cap of 0 and bodies of unannounced length).
    if (r.maxBodyBytes > 0) {
        const auto cap = static_cast<curl_off_t>(
            std::min<unsigned long long>(r.maxBodyBytes, static_cast<unsigned long long>(std::numeric_limits<curl_off_t>::max())));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, cap);
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebTransfers::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebTransfers::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    switch (r.method) {
        case WebMethod::Get: curl_easy_setopt(e, CURLOPT_HTTPGET, 1L); break;
        case WebMethod::Post:
        case WebMethod::Put:
            // The body stays in t.request, which lives as long as the easy handle.
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            if (r.method == WebMethod::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
    }

    // No "Expect: 100-continue" round trip for larger bodies; then the caller's headers. "Name;" is
    // libcurl's way to send a header with an empty value ("Name:" would remove it).
    std::vector<std::string> lines{"Expect:"};
    for (const WebHeader& h : r.headers) lines.push_back(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
    for (const std::string& line : lines) {
        curl_slist* grown = curl_slist_append(t.headerList, line.c_str());
        if (!grown) return "out of memory for the headers";
        t.headerList = grown;
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return {};
}

size_t WebTransfers::onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > t.request.maxBodyBytes - t.response.body.size()) {
        t.tooLarge = true;
        return bytes == 0 ? 1 : 0;  // anything but `bytes` stops the transfer
    }
    t.response.body.append(data, bytes);
    return bytes;
}

size_t WebTransfers::onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    t.headerBytes += bytes;
    if (t.headerBytes > kMaxHeaderBytes) {
        t.tooLarge = true;
        return bytes == 0 ? 1 : 0;
    }
    std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response begins (after a redirect or an interim answer): only the last one's headers count.
        t.response.headers.clear();
        t.headerBytes = bytes;
        return bytes;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return bytes;  // the blank end line, or no header
    t.response.headers.push_back(
        WebHeader{std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
    return bytes;
}

void WebTransfers::finish(Transfer& t, CURLcode code) {
    WebResponse& r = t.response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    if (code == CURLE_OK) {
        if (status >= 400) {
            r.result = WebResult::HttpError;
            r.error = "HTTP " + std::to_string(status);
        } else {
            r.result = WebResult::Success;
        }
        return;
    }
    r.body.clear();
    r.body.shrink_to_fit();
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.result = WebResult::TooLarge;
        r.error = "the response is larger than allowed (" + std::to_string(t.request.maxBodyBytes) + " bytes of body)";
        return;
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: r.result = WebResult::TimedOut; break;
        case CURLE_TOO_MANY_REDIRECTS: r.result = WebResult::TooManyRedirects; break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: r.result = WebResult::ConnectionFailed; break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: r.result = WebResult::Refused; break;
        default: r.result = WebResult::TransferFailed; break;
    }
    r.error = t.errorText[0] != '\0' ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
}

void WebTransfers::poll() {
    if (transfers_.empty()) return;
    // An owner destroyed since the last frame stops its transfer.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second->ownerGone())
            it = transfers_.erase(it);
        else
            ++it;
    }

    int running = 0;
    curl_multi_perform(multi_, &running);

    std::vector<uint64_t> finished;
    finished.swap(refused_);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        curl_multi_remove_handle(multi_, easy);
        t->multi = nullptr;
        finish(*t, code);
        finished.push_back(t->id);
    }

    // Each callback may send, cancel or destroy: every transfer is looked up again before it is reported.
    for (uint64_t id : finished) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;  // cancelled by an earlier callback
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        if (t->ownerGone()) continue;
        if (t->operation) {
            t->operation->finish(std::move(t->response));
            continue;
        }
        if (!t->done) continue;
        try {
            t->done(t->response);
        } catch (const std::exception& e) {
            Log::error(std::string("Exception in a web request callback: ") + e.what());
        } catch (...) {
            Log::error("Exception in a web request callback: unknown exception");
        }
    }
}

void WebTransfers::stopAll() {
    std::vector<WebOperation*> operations;
    for (auto& [id, t] : transfers_)
        if (t->operation) operations.push_back(t->operation);
    transfers_.clear();
    refused_.clear();
    WebResponse cancelled;
    cancelled.result = WebResult::Cancelled;
    cancelled.error = "the engine ended before the request finished";
    for (WebOperation* op : operations) op->finish(cancelled);
}

}  // namespace detail

WebRequests::WebRequests(Engine& engine)
    : engine_(&engine), transfers_(std::make_shared<detail::WebTransfers>()) {
    hookId_ = engine.addFrameHook(FramePhase::PreUpdate, [this] { transfers_->poll(); });
}

WebRequests::~WebRequests() { shutdown(); }

WebRequests& WebRequests::get() { return Engine::get().subsystem<WebRequests>(); }

void WebRequests::shutdown() {
    if (!engine_) return;
    engine_->removeFrameHook(hookId_);
    engine_ = nullptr;
    transfers_->stopAll();
}

WebRequestHandle WebRequests::send(WebRequest request, Callback done) {
    return WebRequestHandle(transfers_, add(std::move(request), std::move(done), nullptr, nullptr));
}

void WebRequests::send(const Component& owner, WebRequest request, Callback done) {
    if (!owner.alive() || owner.destroyPending()) return;  // it would never be called back
    add(std::move(request), std::move(done), &owner, nullptr);
}

std::shared_ptr<WebOperation> WebRequests::start(WebRequest request) {
    auto operation = std::make_shared<WebOperation>();
    operation->handle_ = WebRequestHandle(transfers_, add(std::move(request), nullptr, nullptr, operation.get()));
    return operation;
}

size_t WebRequests::pendingCount() const { return transfers_->count(); }

uint64_t WebRequests::add(WebRequest request, Callback done, const Component* owner, WebOperation* operation) {
    if (!engine_) return 0;  // the engine has ended: nothing would ever drive it
    return transfers_->add(std::move(request), std::move(done), owner, operation);
}

}  // namespace engine
