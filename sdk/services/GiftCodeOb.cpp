/*
 * Decodes a gift-code answer from JSON and can log its rewards. fromJson reads the plain fields
 * itself and leaves each list element to GiftCodeRewardOb::fromJson, keeping their order.
 */
#include "sdk/services/GiftCodeOb.h"

#include <stdexcept>

#include "sdk/core/SdkUtil.h"
#include "sdk/services/ApiJsonFields.h"

namespace Myapi {

GiftCodeOb GiftCodeOb::fromJson(const MyJson::JsonValue& value) {
    json::requireObject(value, "GiftCodeOb");
    GiftCodeOb ob;
    json::readString(value, "message", ob.message);
    json::readInt(value, "status", ob.status);
    // A missing or null list means no rewards, while another kind raises. One bad element fails
    // the whole answer.
    if (const auto rewards = value.find("rewards"); rewards && !rewards->isNull()) {
        if (!rewards->isList()) throw std::runtime_error("field \"rewards\" is not a list");
        for (const MyJson::JsonValue& reward : rewards->elements()) ob.rewards.push_back(GiftCodeRewardOb::fromJson(reward));
    }
    return ob;
}

void GiftCodeOb::RcvReward() const {
    for (const GiftCodeRewardOb& reward : rewards)
        mygame::sdk::SdkUtil::logd("GiftCodeOb RcvReward type=" + std::to_string(reward.type) +
                                   " amount=" + std::to_string(reward.amount) + " grants nothing");
}

}  // namespace Myapi
