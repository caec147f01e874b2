/*
 * Turns the schedule's JSON text into typed entries, writes entries back as a JSON array, and
 * picks one entry per time of day. Parsing is all or nothing: the first bad value abandons the
 * whole schedule, so a caller never receives a partly read one. Two small readers carry the rule
 * that absent and null members keep their defaults while wrongly typed ones fail.
 */
#include "sdk/core/NotifyObject.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/JsonWriter.h"
#include "sdk/core/JsonDecoder.h"

namespace mygame::sdk {

namespace {

// A missing or null member keeps `out`; a member that is not a whole number within int32 is refused.
bool readInt(const MyJson::JsonValue& object, std::string_view key, int32_t& out, std::string* error) {
    const auto member = object.find(key);
    if (!member || member->isNull()) return true;
    const double number = member->asNumber(std::numeric_limits<double>::quiet_NaN());
    // The range test has to precede the cast below, because converting an out-of-range double to
    // int32 is undefined. 7.0 is accepted, 7.5 is refused since its floor is 7, and 2147483648 is
    // refused as one above the maximum.
    if (!member->isNumber() || !std::isfinite(number) || number != std::floor(number) ||
        number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        if (error) *error = "\"" + std::string(key) + "\" is not a whole number";
        return false;
    }
    out = static_cast<int32_t>(number);
    return true;
}

bool readString(const MyJson::JsonValue& object, std::string_view key, std::string& out, std::string* error) {
    const auto member = object.find(key);
    if (!member || member->isNull()) return true;
    if (!member->isString()) {
        if (error) *error = "\"" + std::string(key) + "\" is not a text";
        return false;
    }
    out = std::string(member->asString());
    return true;
}

}  // namespace

// `error` may be null, and it is written only on failure, so a success leaves its earlier content
// in place.
std::optional<NotifyObject> NotifyObject::parse(std::string_view text, std::string* error) {
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(text);
    if (!root.isDictionary()) {
        if (error) *error = "the schedule is not a JSON object";
        return std::nullopt;
    }
    NotifyObject schedule;
    if (!readInt(root, "ver", schedule.ver, error)) return std::nullopt;
    const auto list = root.find("data");
    // A missing or null "data" is not a failure: the result is a schedule with its version and no
    // entries.
    if (list && !list->isNull()) {
        if (!list->isList()) {
            if (error) *error = "\"data\" is not a list";
            return std::nullopt;
        }
        for (const MyJson::JsonValue& item : list->elements()) {
            if (!item.isDictionary()) {
                if (error) *error = "an entry of \"data\" is not an object";
                return std::nullopt;
            }
            NotiData entry;
            // The chain stops at the first member that fails, so `error` names that member; it
            // does not say which entry held it.
            if (!readInt(item, "id", entry.id, error) || !readInt(item, "hour", entry.hour, error) ||
                !readInt(item, "minus", entry.minus, error) || !readString(item, "repeat", entry.repeat, error) ||
                !readString(item, "titleNoti", entry.titleNoti, error) ||
                !readString(item, "msgNoti", entry.msgNoti, error))
                return std::nullopt;
            schedule.data.push_back(std::move(entry));
        }
    }
    return schedule;
}

std::string NotifyObject::data2String() const {
    // Answers the empty text rather than "[]", so callers can test for no entries with empty().
    if (data.empty()) return {};
    engine::JsonWriter out;
    out.beginArray();
    for (const NotiData& entry : data) {
        out.beginObject()
            .member("id", entry.id)
            .member("hour", entry.hour)
            .member("minus", entry.minus)
            .member("repeat", entry.repeat)
            .member("titleNoti", entry.titleNoti)
            .member("msgNoti", entry.msgNoti)
            .endObject();
    }
    out.endArray();
    return out.text();
}

std::map<std::string, NotiData> NotifyObject::getGroupNoti() const {
    std::map<std::string, NotiData> groups;
    for (const NotiData& entry : data) {
        char key[32];
        // Hour 7 and minute 5 give "07:05". The zero padding makes the map's text order match the
        // order of the day, with "09:30" before "10:00". Two int32 values of at most 11
        // characters, the colon and the terminator need 24 bytes, so 32 cannot truncate.
        std::snprintf(key, sizeof key, "%02d:%02d", entry.hour, entry.minus);
        groups.try_emplace(key, entry);  // the first entry at a time keeps it
    }
    return groups;
}

}  // namespace mygame::sdk
