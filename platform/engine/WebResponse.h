#pragma once
// The outcome of a web request: how it ended, the HTTP status, the final response's headers and body,
// and an error text on failure.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/WebRequest.h"

namespace engine {

enum class WebResult {
    Success,           // a final status below 400
    HttpError,         // the server answered with a status of 400 or more; status, headers and body kept
    TimedOut,          // the request's time-out passed first
    ConnectionFailed,  // the server could not be reached (name not resolved, connection refused)
    TransferFailed,    // the connection broke or the answer was not valid HTTP (closed early, cut body)
    TooManyRedirects,  // more redirects than the request allows
    TooLarge,          // the body (or the headers) went past the request's cap
    Refused,           // the request itself was not acceptable (scheme, malformed address or header)
    Cancelled,         // the engine ended first (seen only by an operation kept beyond its engine)
};

// "success", "http error", "timed out", ... for log lines.
const char* webResultName(WebResult result);

struct WebResponse {
    WebResult result = WebResult::Cancelled;
    // The last HTTP status received, 0 when none was.
    long status = 0;
    // The final response's header lines in arrival order (redirects' headers are not kept).
    std::vector<WebHeader> headers;
    // The body: on success and on an HTTP error; empty on every other failure (a partial body is dropped).
    std::string body;
    // Empty on success; otherwise a reason such as "HTTP 404" or "Operation timed out after 200 milliseconds".
    std::string error;

    bool ok() const { return result == WebResult::Success; }
    // The first header of that name, compared without case; null when there is none.
    const std::string* header(std::string_view name) const;
};

}  // namespace engine
