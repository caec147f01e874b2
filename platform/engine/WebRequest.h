#pragma once
// One web request as the engine sends it: method, address, headers, body and its limits. Plain data,
// filled by the caller and handed to `WebRequests` (see WebRequests.h).
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class WebMethod { Get, Post, Put };

struct WebHeader {
    std::string name;
    std::string value;
};

struct WebRequest {
    // Every request ends: one that is not done after this many seconds fails as timed out.
    static constexpr double kDefaultTimeoutSeconds = 30.0;
    // The longest time-out a request may ask for; a longer one is cut to it.
    static constexpr double kMaxTimeoutSeconds = 24.0 * 3600.0;
    static constexpr int kDefaultMaxRedirects = 5;
    static constexpr size_t kDefaultMaxBodyBytes = size_t{16} << 20;  // 16 MiB

    WebMethod method = WebMethod::Get;
    // http:// or https:// only; any other scheme (file:, ftp:, ...) is refused, also as a redirect target.
    std::string url;
    // Sent as given, after the engine's own. A name must not be empty nor hold ':', and neither may hold
    // a line break or a NUL: such a request is refused.
    std::vector<WebHeader> headers;
    // The bytes sent by POST and PUT, unchanged (no encoding; the caller sets "Content-Type").
    // Ignored for GET.
    std::string body;
    // The whole request's time-out in seconds of real time, connection included. Zero, negative or not
    // finite: the default. Never unlimited.
    double timeoutSeconds = kDefaultTimeoutSeconds;
    // Redirects followed at most; one more fails as too many redirects. Zero follows none; negative: the default.
    int maxRedirects = kDefaultMaxRedirects;
    // The largest response body accepted; a larger one fails as too large and its body is dropped.
    size_t maxBodyBytes = kDefaultMaxBodyBytes;

    static WebRequest get(std::string url);
    static WebRequest post(std::string url, std::string body);
    static WebRequest put(std::string url, std::string body);
    // Adds a header; answers the request, so that calls chain.
    WebRequest& header(std::string name, std::string value);
};

}  // namespace engine
