#pragma once
// One reward of a gift code: its amount and kind.
#include <cstdint>

#include "sdk/core/JsonValue.h"

namespace Myapi {

struct GiftCodeRewardOb {
    int32_t amount = 0;
    int32_t type = 0;

    // From a JSON object by field name; raises std::runtime_error for another kind or a bad field.
    static GiftCodeRewardOb fromJson(const MyJson::JsonValue& value);
};

}  // namespace Myapi
