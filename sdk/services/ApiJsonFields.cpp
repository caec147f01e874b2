/*
 * Copies fields of a parsed JSON object into typed variables and throws when a value has the wrong
 * kind. The output is assigned last, so a throw leaves it unchanged.
 */
#include "sdk/services/ApiJsonFields.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Myapi::json {

void requireObject(const MyJson::JsonValue& value, std::string_view what) {
    if (!value.isDictionary()) throw std::runtime_error(std::string(what) + ": not a JSON object");
}

void readInt(const MyJson::JsonValue& object, std::string_view key, int32_t& out) {
    const auto field = object.find(key);
    if (!field || field->isNull()) return;
    const double v = field->asNumber(std::numeric_limits<double>::quiet_NaN());
    // JSON numbers arrive as doubles, so the range is checked before the cast, which would be
    // undefined outside it: 3.0 passes, 3.5 and 2147483648 throw.
    if (!field->isNumber() || !std::isfinite(v) || v != std::floor(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        throw std::runtime_error("field \"" + std::string(key) + "\" is not a 32-bit integer");
    out = static_cast<int32_t>(v);
}

void readString(const MyJson::JsonValue& object, std::string_view key, std::string& out) {
    const auto field = object.find(key);
    if (!field || field->isNull()) return;
    if (!field->isString()) throw std::runtime_error("field \"" + std::string(key) + "\" is not a text");
    out = std::string(field->asString());
}

}  // namespace Myapi::json
