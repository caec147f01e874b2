/*
 * Builds the common answer part from parsed JSON, checking the value's kind before either field is
 * read.
 */
#include "sdk/services/ApiResultOb.h"

#include "sdk/services/ApiJsonFields.h"

namespace Myapi {

ApiResultOb ApiResultOb::fromJson(const MyJson::JsonValue& value) {
    json::requireObject(value, "ApiResultOb");
    ApiResultOb ob;
    json::readString(value, "message", ob.message);
    json::readInt(value, "status", ob.status);
    return ob;
}

}  // namespace Myapi
