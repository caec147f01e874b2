/*
 * Turns a JSON rules text into per-placement show rules in listAdCf and looks them up by name.
 * loadCfAdsPlacement chooses between the stored text and the built-in resource and hands it to
 * parserConfigAdsPlacement, which merges it: keys present in the text overwrite a rule's fields
 * and absent ones leave them alone. A bad member ends the parse with a log line, while the members
 * applied before it stay in force.
 */
#include "ads/orchestration/AdsHelper.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/core/TextParse.h"

namespace mygame::sdk {

namespace {

using mygame::sdk::text::parseInt32;


// Raised inside the rules parse and caught at its end.
class RulesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Nearest integer, halves to the even neighbour.
double roundHalfEven(double x) {
    // floor also works below zero, so the difference lies between 0 and 1: 2.5 gives 2, 3.5 gives
    // 4, and -2.5 has the floor -3, which is odd, and gives -2. A NaN fails the comparisons and
    // comes out as NaN, which toInt32 rejects.
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// The general integer conversion: numbers rounded, numeric text parsed, true 1, false and null 0.
int32_t toInt32(const MyJson::JsonValue& value, std::string_view key, std::string_view member) {
    // Builds the error only when called, so a good value pays nothing for the message text.
    auto fail = [&] {
        return RulesError("\"" + std::string(key) + "\" of \"" + std::string(member) +
                          "\" is not a 32-bit integer: " + value.toJson());
    };
    switch (value.type()) {
        case MyJson::JsonType::Null: return 0;
        case MyJson::JsonType::Bool: return value.asBool() ? 1 : 0;
        case MyJson::JsonType::Number: {
            const double rounded = roundHalfEven(value.asNumber());
            // The range is tested on the double because casting a value outside int32_t is
            // undefined. 2147483647.4 rounds down and passes; 2147483647.5 rounds to 2147483648
            // and is refused.
            if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
                rounded > std::numeric_limits<int32_t>::max())
                throw fail();
            return static_cast<int32_t>(rounded);
        }
        case MyJson::JsonType::String:
            if (auto parsed = parseInt32(value.asString())) return *parsed;
            throw fail();
        default: throw fail();
    }
}

// An empty optional means the key was absent and the rule keeps its value. A key given as null is
// different: it converts to 0 and is written.
struct RuleValues {
    std::optional<int32_t> flag, lv, num, delTime, over, applyInterval, typeAd;
};

RuleValues readValues(const MyJson::JsonValue& object, std::string_view member) {
    RuleValues v;
    auto read = [&](std::string_view key, std::optional<int32_t>& out) {
        if (auto found = object.find(key)) out = toInt32(*found, key, member);
    };
    read("flag", v.flag);
    read("lv", v.lv);
    read("num", v.num);
    read("del_time", v.delTime);
    read("over", v.over);
    read("apply_interval", v.applyInterval);
    read("type_ad", v.typeAd);
    return v;
}

void write(AdCfPlacement& rule, const RuleValues& v) {
    if (v.flag) rule.flagShow = *v.flag;
    if (v.lv) rule.lvStart = *v.lv;
    if (v.num) rule.maxShow = *v.num;
    if (v.delTime) rule.delTime = *v.delTime;
    if (v.over) rule.numOver = *v.over;
    if (v.applyInterval) rule.apply_interval = *v.applyInterval;
    if (v.typeAd) rule.typeAd = *v.typeAd;
}

std::vector<std::string> splitNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    // Running up to and including the end lets a trailing comma finish the loop cleanly. Empty
    // pieces are dropped and spaces are kept: "a,,b," gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace

void AdsHelper::parserConfigAdsPlacement(std::string_view data) {
    // Texts of three characters or fewer, such as "{}", are skipped without an error.
    if (data.size() <= 3) return;
    try {
        MyJson::JsonDecoder decoder;
        const MyJson::JsonValue root = decoder.Decode(data);
        if (decoder.errorMessage) throw RulesError(*decoder.errorMessage);
        if (!root.isDictionary())
            throw RulesError(std::string("the rules text is a ") + MyJson::toString(root.type()) + ", not an object");
        for (const auto& [member, value] : root.members()) {
            const std::vector<std::string> names = splitNames(member);
            if (names.empty()) continue;
            if (!value.isDictionary())
                throw RulesError("the value of \"" + std::string(member) + "\" is a " +
                                 MyJson::toString(value.type()) + ", not an object");
            // Every value is converted before any rule is touched, so a bad member changes nothing.
            const RuleValues values = readValues(value, member);
            // The pointers are held while later names are inserted, so listAdCf must be a
            // container whose elements keep their addresses on insertion.
            std::vector<AdCfPlacement*> rules;
            rules.reserve(names.size());
            for (const std::string& name : names) {
                auto it = listAdCf.find(name);
                if (it == listAdCf.end()) {
                    // A later name of the member starts as a copy of the first name's rule.
                    AdCfPlacement fresh = rules.empty() ? AdCfPlacement() : AdCfPlacement(rules.front());
                    it = listAdCf.emplace(name, fresh).first;
                }
                rules.push_back(&it->second);
            }
            // Writing waits until every name has its rule, so a new name copies the first rule as
            // it was before this member's values. A name listed twice just receives the same
            // values again.
            for (AdCfPlacement* rule : rules) write(*rule, values);
        }
    } catch (const std::exception& e) {
        SdkUtil::logE(std::string("ads helper parserConfigAdsPlacement ex=") + e.what());
    }
}

AdCfPlacement* AdsHelper::getCfAdsPlacement(std::string_view pl, int dfValue) {
    if (auto it = listAdCf.find(pl); it != listAdCf.end()) return &it->second;
    // A negative dfValue makes this a pure lookup. Otherwise an unknown name gets a rule that
    // stays in the map, so a later call with another dfValue still finds the first one. The map
    // owns the returned rule.
    if (dfValue < 0) return nullptr;
    AdCfPlacement rule;
    rule.flagShow = dfValue;
    return &listAdCf.emplace(std::string(pl), rule).first->second;
}

void AdsHelper::resetCfAdsPlacement() {
    // Only the show counters restart; the configured limits stay.
    for (auto& [name, rule] : listAdCf) rule.countshow = 0;
}

void AdsHelper::loadCfAdsPlacement() {
    std::string text = PlayerPrefsBase::Instance().getString("cf_ads_placement", "");
    if (text.empty()) {
        // The built-in rules are used only when nothing is stored. A stored text too short to
        // parse, such as "{}", still keeps them from being loaded.
        if (auto builtIn = engine::Resources::loadText("cfadsplacement")) text = std::move(*builtIn);
    }
    if (text.size() > 3) parserConfigAdsPlacement(text);
}

}  // namespace mygame::sdk
