/*
 * Judges links, package ids and server addresses by their text alone, without resolving a name;
 * empty input fails each check. The link checks look only at the scheme and that something follows
 * it. The server check cuts out the authority, rejects some characters in it, and for http reduces
 * it to a lower-case host that must be a loopback one.
 */
#include "sdk/core/LinkRules.h"

#include <cstddef>
#include <string>

#include "sdk/core/TextParse.h"

namespace mygame::sdk::links {
namespace {

using text::lowerAscii;
using text::startsWithNoCase;

// The scheme with something after it.
bool hasScheme(std::string_view link, std::string_view scheme) {
    return link.size() > scheme.size() && startsWithNoCase(link, scheme);
}

// 127.x.y.z in four decimal parts of 0 to 255, "localhost" or "[::1]" (`host` lower case).
bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    int parts = 0;
    size_t at = 0;
    // The bound is inclusive so that a trailing dot still yields a last, empty part: "127.0.0.1."
    // fails there. After a normal last part `at` is size + 1 and the loop ends.
    while (at <= host.size()) {
        size_t dot = host.find('.', at);
        if (dot == std::string_view::npos) dot = host.size();
        const std::string_view part = host.substr(at, dot - at);
        // Three digits at most keep `value` within 999, so it cannot overflow before the range
        // check.
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255 || (parts == 0 && value != 127)) return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

}  // namespace

bool isPackageId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool isWebLink(std::string_view link) { return hasScheme(link, "http://") || hasScheme(link, "https://"); }

bool isOpenableLink(std::string_view link) { return isWebLink(link) || hasScheme(link, "market://"); }

bool isTrustedServer(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string scheme = lowerAscii(url.substr(0, schemeEnd));
    const std::string_view rest = url.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // A user part would hide the real host; blanks, control characters and "\" are read differently by
    // different parsers.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    for (unsigned char c : authority)
        if (c <= 0x20 || c > 0x7E || c == '\\') return false;
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    std::string host;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        // The brackets stay because isLoopbackHost compares with "[::1]"; cutting at the first
        // colon, as for other hosts, would split the address.
        host = lowerAscii(authority.substr(0, close + 1));
    } else {
        // With no port, find gives npos and the whole authority is kept; "LOCALHOST:8080" becomes
        // "localhost".
        host = lowerAscii(authority.substr(0, authority.find(':')));
    }
    return isLoopbackHost(host);
}

}  // namespace mygame::sdk::links
