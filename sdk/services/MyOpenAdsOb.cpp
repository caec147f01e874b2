/*
 * Writes a house ad's id, link and optional game id as comma-separated text and reads them back.
 * The reader collects values in locals that start from the current fields and stores them after
 * the last part, so a bad id late in the text cannot leave a half-changed record.
 */
#include "sdk/services/MyOpenAdsOb.h"

#include <optional>
#include <vector>

#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace {

using mygame::sdk::text::escapePartValue;
using mygame::sdk::text::unescapePartValue;

// Changes `part` just on a match, so a chain of calls can try several prefixes on the same view.
bool takePrefix(std::string_view& part, std::string_view prefix) {
    if (part.substr(0, prefix.size()) != prefix) return false;
    part.remove_prefix(prefix.size());
    return true;
}

}  // namespace

std::string MyOpenAdsOb::ToString() const {
    std::string text = "id:" + std::to_string(idOb) + ",link:" + escapePartValue(linkAds);
    if (!gameId.empty()) text += ",gid:" + escapePartValue(gameId);
    return text;
}

bool MyOpenAdsOb::fromString(std::string_view data) {
    // "id:7,link:a" has 11 characters and goes on; "id:7,link:" has 10 and is refused.
    if (data.size() <= 10) return false;
    const std::vector<std::string_view> parts = mygame::sdk::text::split(data, ',');
    if (parts.size() < 2) return false;

    int32_t id = idOb;
    std::string link = linkAds;
    std::string game = gameId;
    for (std::string_view part : parts) {
        if (takePrefix(part, "id:")) {
            const std::optional<int32_t> value = mygame::sdk::text::parseInt32(part);
            if (!value) {
                mygame::sdk::SdkUtil::logW("MyOpenAdsOb fromString: \"id:" + std::string(part) +
                                           "\" is not a 32-bit integer; the ad is not read");
                return false;
            }
            id = *value;
        } else if (takePrefix(part, "link:")) {
            link = unescapePartValue(part);
        } else if (takePrefix(part, "gid:")) {
            game = unescapePartValue(part);
        }
    }
    idOb = id;
    linkAds = std::move(link);
    gameId = std::move(game);
    return true;
}
