#pragma once
// Reading the fields of a backend answer by name, for the answer records: a missing or null field keeps
// its default; a field of another kind, or a number that is not a 32-bit integer, raises
// std::runtime_error naming the field, which the typed APIs turn into an error answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/core/JsonValue.h"

namespace Myapi::json {

// Raises unless `value` is a JSON object; `what` names the record.
void requireObject(const MyJson::JsonValue& value, std::string_view what);
void readInt(const MyJson::JsonValue& object, std::string_view key, int32_t& out);
void readString(const MyJson::JsonValue& object, std::string_view key, std::string& out);

}  // namespace Myapi::json
