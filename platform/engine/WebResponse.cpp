/*
 * Turns web results into names for log lines and looks up response headers by name without regard
 * to case.
 */
#include "platform/engine/WebResponse.h"

#include <cctype>

namespace engine {

const char* webResultName(WebResult result) {
    switch (result) {
        case WebResult::Success: return "success";
        case WebResult::HttpError: return "http error";
        case WebResult::TimedOut: return "timed out";
        case WebResult::ConnectionFailed: return "connection failed";
        case WebResult::TransferFailed: return "transfer failed";
        case WebResult::TooManyRedirects: return "too many redirects";
        case WebResult::TooLarge: return "too large";
        case WebResult::Refused: return "refused";
        case WebResult::Cancelled: return "cancelled";
    }
    return "unknown";
}

namespace {
// The casts keep bytes above 127 from reaching std::tolower as negative values, which it does not
// accept.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// With repeated names the earliest line wins; the pointer leads into `headers` and lasts only
// while that list is unchanged.
const std::string* WebResponse::header(std::string_view name) const {
    for (const WebHeader& h : headers)
        if (sameName(h.name, name)) return &h.value;
    return nullptr;
}

}  // namespace engine
