#pragma once
// A backend answer's common part: its message and status.
#include <cstdint>
#include <string>

#include "sdk/core/JsonValue.h"

namespace Myapi {

struct ApiResultOb {
    std::string message;
    int32_t status = 0;

    // From a JSON object by field name; raises std::runtime_error for another kind or a bad field.
    static ApiResultOb fromJson(const MyJson::JsonValue& value);
};

}  // namespace Myapi
