/*
 * Converts a show condition between a decoded JSON object and compact JSON text, using the same
 * five keys both ways. Reading never reports failure to the caller: the first bad member is logged
 * and ends the read, leaving a partly filled condition.
 */
#include "sdk/config/SpecialConditionShow.h"

#include <string_view>
#include <utility>

#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "sdk/config/ConfigText.h"

namespace mygame::sdk {

SpecialConditionShow::SpecialConditionShow(const MyJson::JsonValue& dicdata) { fromStringData(dicdata); }

void SpecialConditionShow::fromStringData(const MyJson::JsonValue& dicdata) {
    // The start and end bounds are not reset here, so on a reused object a missing "start" or
    // "end" keeps its earlier value.
    deltal4Show = 0;
    stepFull.clear();
    stepGift.clear();
    const auto fail = [](std::string_view what) { engine::Log::debug("mysdk: fromStringData ex=" + std::string(what)); };
    if (!dicdata.isDictionary()) {
        fail(std::string("condition is ") + MyJson::toString(dicdata.type()) + ", not an object");
        return;
    }
    // Numbers are stored as they are read: a bad "delta" leaves the new bounds in place, delta at
    // 0 and both texts empty.
    for (auto [key, target] : {std::pair{"start", &startCon}, {"end", &endCon}, {"delta", &deltal4Show}}) {
        const auto member = dicdata.find(key);
        if (!member) continue;
        const auto number = configtext::jsonToInt32(*member);
        if (!number) {
            fail(std::string("\"") + key + "\" is not a 32-bit integer: " + member->toJson());
            return;
        }
        *target = *number;
    }
    for (auto [key, target] : {std::pair{"full", &stepFull}, {"gift", &stepGift}}) {
        const auto member = dicdata.find(key);
        if (!member) continue;
        if (!member->isString()) {
            fail(std::string("\"") + key + "\" is not a text: " + member->toJson());
            return;
        }
        *target = std::string(member->asString());
    }
}

std::string SpecialConditionShow::toJsonOb() const {
    engine::JsonWriter json;
    json.beginObject().member("start", startCon).member("end", endCon).member("delta", deltal4Show);
    // A shorter text loses its key: "0,1" has 3 characters and reads back as empty.
    if (stepFull.size() >= 4) json.member("full", stepFull);
    if (stepGift.size() >= 4) json.member("gift", stepGift);
    json.endObject();
    return std::move(json).text();
}

}  // namespace mygame::sdk
