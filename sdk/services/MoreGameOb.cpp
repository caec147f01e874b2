#include "sdk/services/MoreGameOb.h"

#include <charconv>
#include <optional>
#include <vector>

#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace {

using mygame::sdk::text::parseInt32;
using mygame::sdk::text::split;

// The escapes that keep a value inside its part and its list item.
bool isEscapeAt(std::string_view text, size_t at) {
    if (at + 3 > text.size() || text[at] != '%') return false;
    const char a = text[at + 1];
    const char b = static_cast<char>(text[at + 2] | 0x20);  // the letter in either case
    return (a == '2' && (b == 'c' || text[at + 2] == '5')) || (a == '3' && b == 'b');
}

std::string escapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == ',') {
            out += "%2C";
        } else if (c == ';') {
            out += "%3B";
        } else if (c == '%' && isEscapeAt(value, i)) {
            out += "%25";
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (isEscapeAt(value, i)) {
            const char a = value[i + 1];
            const char b = static_cast<char>(value[i + 2] | 0x20);
            out += a == '3' ? ';' : (b == 'c' ? ',' : '%');
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::vector<std::string_view> splitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

std::string MoreGameOb::ToString() const {
    std::string text = "name:" + escapeValue(gameName) + ",icon:" + escapeValue(icon) + ",gid:" + escapeValue(gameId) +
                       ",play:" + std::to_string(playOnClient) + ",stic:" + std::to_string(isStatic) +
                       ",ads:" + escapeValue(playAbleAds);
    if (!linkStore.empty()) text += ",link:" + escapeValue(linkStore);
    return text;
}

bool MoreGameOb::fromString(std::string_view data) {
    if (data.size() <= 10) return false;
    const std::vector<std::string_view> parts = splitParts(data);
    if (parts.size() < 5) return false;

    MoreGameOb read = *this;  // applied only when every part reads
    for (std::string_view part : parts) {
        auto take = [&](std::string_view prefix) {
            if (part.substr(0, prefix.size()) != prefix) return false;
            part.remove_prefix(prefix.size());
            return true;
        };
        auto number = [&](std::string_view prefix, int32_t& field) {
            const std::optional<int32_t> value = parseInt32(part);
            if (!value) {
                mygame::sdk::SdkUtil::logW("MoreGameOb fromString: \"" + std::string(prefix) + std::string(part) +
                                           "\" is not a 32-bit integer; the entry is not read");
                return false;
            }
            field = *value;
            return true;
        };
        if (take("name:")) {
            read.gameName = unescapeValue(part);
        } else if (take("icon:")) {
            read.icon = unescapeValue(part);
        } else if (take("gid:")) {
            read.gameId = unescapeValue(part);
        } else if (take("play:")) {
            if (!number("play:", read.playOnClient)) return false;
        } else if (take("stic:")) {
            if (!number("stic:", read.isStatic)) return false;
        } else if (take("ads:")) {
            read.playAbleAds = unescapeValue(part);
        } else if (take("link:")) {
            read.linkStore = unescapeValue(part);
        }
    }
    *this = std::move(read);
    return true;
}
