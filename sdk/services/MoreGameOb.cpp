/*
 * Turns a more-games record into comma-separated text and back. Writing escapes the string values
 * and leaves the two numbers plain. Reading splits at the raw commas first and unescapes each
 * value afterwards, so an escaped comma inside a value cannot act as a separator. The reader fills
 * a copy and assigns it to the record at the end.
 */
#include "sdk/services/MoreGameOb.h"

#include <optional>
#include <vector>

#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace {

using mygame::sdk::text::parseInt32;
using mygame::sdk::text::split;
using mygame::sdk::text::escapePartValue;
using mygame::sdk::text::unescapePartValue;

}  // namespace

// A default record gives "name:,icon:,gid:,play:0,stic:0,ads:", six parts, so it clears the
// minimum of five in fromString even with every string empty.
std::string MoreGameOb::ToString() const {
    std::string text = "name:" + escapePartValue(gameName) + ",icon:" + escapePartValue(icon) +
                       ",gid:" + escapePartValue(gameId) + ",play:" + std::to_string(playOnClient) + ",stic:" + std::to_string(isStatic) +
                       ",ads:" + escapePartValue(playAbleAds);
    if (!linkStore.empty()) text += ",link:" + escapePartValue(linkStore);
    return text;
}

bool MoreGameOb::fromString(std::string_view data) {
    if (data.size() <= 10) return false;
    const std::vector<std::string_view> parts = split(data, ',');
    if (parts.size() < 5) return false;

    MoreGameOb read = *this;  // applied only when every part reads
    for (std::string_view part : parts) {
        // Cuts the prefix off on a match, leaving just the value for the branch; on a mismatch
        // `part` is untouched and the next prefix can be tried. substr clamps its length, so a
        // part shorter than the prefix does not match.
        auto take = [&](std::string_view prefix) {
            if (part.substr(0, prefix.size()) != prefix) return false;
            part.remove_prefix(prefix.size());
            return true;
        };
        auto number = [&](std::string_view prefix, int32_t& field) {
            const std::optional<int32_t> value = parseInt32(part);
            if (!value) {
                // The prefix is already cut off here, so it is put back: for "play:x" the log
                // quotes "play:x", not "x".
                mygame::sdk::SdkUtil::logW("MoreGameOb fromString: \"" + std::string(prefix) + std::string(part) +
                                           "\" is not a 32-bit integer; the entry is not read");
                return false;
            }
            field = *value;
            return true;
        };
        if (take("name:")) {
            read.gameName = unescapePartValue(part);
        } else if (take("icon:")) {
            read.icon = unescapePartValue(part);
        } else if (take("gid:")) {
            read.gameId = unescapePartValue(part);
        } else if (take("play:")) {
            if (!number("play:", read.playOnClient)) return false;
        } else if (take("stic:")) {
            if (!number("stic:", read.isStatic)) return false;
        } else if (take("ads:")) {
            read.playAbleAds = unescapePartValue(part);
        } else if (take("link:")) {
            read.linkStore = unescapePartValue(part);
        }
    }
    *this = std::move(read);
    return true;
}
