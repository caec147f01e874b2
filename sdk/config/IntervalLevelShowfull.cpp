/*
 * Parses one "start,end,count" text into three numbers, with deltal4Show doubling as the valid
 * mark: it is set to -1 first and gets the parsed count only after the other checks have passed.
 */
#include "sdk/config/IntervalLevelShowfull.h"

#include <string>

#include "platform/engine/Log.h"
#include "sdk/config/ConfigText.h"

namespace mygame::sdk {

IntervalLevelShowfull::IntervalLevelShowfull(std::string_view data) { fromStringData(data); }

void IntervalLevelShowfull::fromStringData(std::string_view data) {
    deltal4Show = -1;
    const auto items = configtext::split(data, ',');
    if (items.size() != 3) return;
    const auto number = [](std::string_view item) {
        auto value = configtext::parseInt32(item);
        if (!value) engine::Log::debug("mysdk: fromStringData ex=not an integer: '" + std::string(item) + "'");
        return value;
    };
    const auto start = number(items[0]);
    if (!start) return;
    startlevel = *start;
    const auto end = number(items[1]);
    if (!end) return;
    endLevel = *end;
    // The count is read only for a rising range, so "5,5,2" leaves it at -1 without a log line.
    if (startlevel < endLevel) {
        const auto delta = number(items[2]);
        if (!delta) return;
        deltal4Show = *delta;
    }
}

}  // namespace mygame::sdk
