#pragma once
// The answer to a gift-code check: a message, the rewards and a status.
#include <cstdint>
#include <string>
#include <vector>

#include "sdk/core/JsonValue.h"
#include "sdk/services/GiftCodeRewardOb.h"

namespace Myapi {

struct GiftCodeOb {
    std::string message;
    std::vector<GiftCodeRewardOb> rewards;
    int32_t status = 0;

    // From a JSON object by field name; raises std::runtime_error for another kind or a bad field.
    static GiftCodeOb fromJson(const MyJson::JsonValue& value);

    // Walks the rewards; no reward kind grants anything in this build.
    void RcvReward() const;
};

}  // namespace Myapi
