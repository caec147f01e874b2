/*
 * Decodes one reward from a JSON object, checking the value's kind before its two number fields
 * are read.
 */
#include "sdk/services/GiftCodeRewardOb.h"

#include "sdk/services/ApiJsonFields.h"

namespace Myapi {

GiftCodeRewardOb GiftCodeRewardOb::fromJson(const MyJson::JsonValue& value) {
    json::requireObject(value, "GiftCodeRewardOb");
    GiftCodeRewardOb ob;
    json::readInt(value, "amount", ob.amount);
    json::readInt(value, "type", ob.type);
    return ob;
}

}  // namespace Myapi
