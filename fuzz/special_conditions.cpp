// The special-condition readers on any text, decoded as JSON: one condition (SpecialConditionShow),
// the remote object {"type", "data"} (ObjectAdsCf::parSerSpecial) and the stored list
// (parSerSpecialStep). A condition written with toJsonOb reads back to itself (its step texts under 4
// characters are not written, invalid UTF-8 is written as U+FFFD); a refused remote object leaves the record as it was; and the stored
// text a remote object leaves reads back to the same conditions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzWorld.h"
#include "platform/engine/JsonWriter.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/config/SpecialConditionShow.h"
#include "sdk/core/JsonDecoder.h"

namespace {

using fuzzing_support::check;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::SpecialConditionFormatError;
using mygame::sdk::SpecialConditionShow;

// A text as the writer writes it: invalid UTF-8, which the reader lets through, becomes U+FFFD.
std::string asWrittenText(const std::string& text) {
    return std::string(MyJson::JsonDecoder::DecodeText(engine::JsonWriter::quote(text)).asString());
}

// The condition as toJsonOb keeps it.
SpecialConditionShow asWritten(SpecialConditionShow condition) {
    if (condition.stepFull.size() < 4) condition.stepFull.clear();
    if (condition.stepGift.size() < 4) condition.stepGift.clear();
    condition.stepFull = asWrittenText(condition.stepFull);
    condition.stepGift = asWrittenText(condition.stepGift);
    return condition;
}

std::vector<SpecialConditionShow> asWritten(const std::vector<SpecialConditionShow>& list) {
    std::vector<SpecialConditionShow> out;
    for (const SpecialConditionShow& condition : list) out.push_back(asWritten(condition));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(text);

    const SpecialConditionShow condition(root);
    const MyJson::JsonValue written = MyJson::JsonDecoder::DecodeText(condition.toJsonOb());
    check(written.isDictionary(), "a written condition decodes to an object", size);
    check(SpecialConditionShow(written) == asWritten(condition), "a written condition reads back", size);

    ObjectAdsCf cf("us", "default");
    cf.specialData = "[]";
    try {
        cf.parSerSpecial(root);
    } catch (const SpecialConditionFormatError&) {
        check(cf.specialType == 0 && cf.listSpecialShow.empty() && cf.specialData == "[]",
              "a refused remote object changes nothing", size);
    }
    if (!cf.listSpecialShow.empty()) {
        ObjectAdsCf stored("us", "default");
        stored.parSerSpecialStep(cf.specialData);
        check(stored.listSpecialShow == asWritten(cf.listSpecialShow), "stored conditions read back", size);
    }

    ObjectAdsCf fromStore("us", "default");
    fromStore.parSerSpecialStep(text);
    for (const SpecialConditionShow& stored : fromStore.listSpecialShow) {
        const SpecialConditionShow reread(MyJson::JsonDecoder::DecodeText(stored.toJsonOb()));
        check(reread == asWritten(stored), "a stored condition writes and reads back", size);
    }
    return 0;
}
