// The SDK's JSON reader on any text, in both number modes. A text that decodes is written back with
// toJson(), and the written text must decode again; when every string is valid UTF-8 (so written as it
// is) it must decode to the same tree (a non-finite number is written as null). The dictionaries' key
// lookups must find every member where iteration put it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzWorld.h"
#include "platform/engine/JsonWriter.h"
#include "sdk/core/JsonDecoder.h"

namespace {

using fuzzing_support::check;
using MyJson::JsonType;
using MyJson::JsonValue;

// A text as the writer writes it: invalid UTF-8, which the reader lets through, becomes U+FFFD.
std::string written(std::string_view text) { return engine::JsonWriter::quote(text); }

// Whether every string and key of `value` is valid UTF-8, i.e. is written as it is. The writer turns
// invalid UTF-8 into U+FFFD, which can make two different keys of one object the same: the round trip
// then keeps one of them, so it is compared only for trees that are written as they are.
bool writtenAsItIs(const JsonValue& value) {
    auto same = [](std::string_view text) {
        return MyJson::JsonDecoder::DecodeText(written(text)).asString() == text;
    };
    if (value.isString()) return same(value.asString());
    if (value.isList()) {
        for (JsonValue element : value.elements())
            if (!writtenAsItIs(element)) return false;
        return true;
    }
    if (value.isDictionary()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!same(value.keyAt(i)) || !writtenAsItIs(value.valueAt(i))) return false;
    }
    return true;
}

// `original` and `reread` hold the same values, `reread` being `original` written and decoded again.
bool sameTree(const JsonValue& original, const JsonValue& reread) {
    if (original.isNumber() && !std::isfinite(original.asNumber())) return reread.isNull();
    if (original.type() != reread.type()) return false;
    switch (original.type()) {
        case JsonType::Null: return true;
        case JsonType::Bool: return original.asBool() == reread.asBool();
        case JsonType::Number:
            return original.asNumber() == reread.asNumber() &&
                   std::signbit(original.asNumber()) == std::signbit(reread.asNumber());
        case JsonType::String: return original.asString() == reread.asString();
        case JsonType::List:
            if (original.size() != reread.size()) return false;
            for (std::size_t i = 0; i < original.size(); ++i)
                if (!sameTree(original[i], reread[i])) return false;
            return true;
        case JsonType::Dictionary:
            if (original.size() != reread.size()) return false;
            for (std::size_t i = 0; i < original.size(); ++i)
                if (original.keyAt(i) != reread.keyAt(i) || !sameTree(original.valueAt(i), reread.valueAt(i)))
                    return false;
            return true;
    }
    return false;
}

// Every key of every dictionary finds its own member, and a key that is not there finds nothing.
bool lookupsAgree(const JsonValue& value) {
    if (value.isList()) {
        for (JsonValue element : value.elements())
            if (!lookupsAgree(element)) return false;
        return true;
    }
    if (!value.isDictionary()) return true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string_view key = value.keyAt(i);
        const auto found = value.find(key);
        if (!found || !value.contains(key)) return false;
        if (found->type() != value.valueAt(i).type() || found->toJson() != value.valueAt(i).toJson()) return false;
        if (!lookupsAgree(value.valueAt(i))) return false;
    }
    // Longer than every key, so certainly not one of them.
    std::string absent = "?";
    for (std::size_t i = 0; i < value.size(); ++i) absent += value.keyAt(i);
    return !value.contains(absent) && !value.find(absent);
}

void roundTrip(std::string_view text, bool floats, std::size_t inputSize) {
    MyJson::JsonDecoder decoder;
    decoder.parseNumbersAsFloat = floats;
    const JsonValue first = decoder.Decode(text);
    if (decoder.errorMessage) {
        check(first.isNull(), "a failed decode answers null", inputSize);
        check(decoder.errorMessage->starts_with("Error: "), "a decode error reads \"Error: ...\"", inputSize);
        return;
    }
    check(lookupsAgree(first), "a dictionary finds each of its members by key", inputSize);
    const std::string firstText = first.toJson();
    MyJson::JsonDecoder again;
    again.parseNumbersAsFloat = floats;
    const JsonValue second = again.Decode(firstText);
    check(!again.errorMessage, "what toJson() writes decodes again", inputSize);
    if (!writtenAsItIs(first)) return;
    check(sameTree(first, second), "a written tree decodes to the same tree", inputSize);
    check(second.toJson() == firstText, "writing a re-read tree gives the same text", inputSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::silenceLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip(text, false, size);
    roundTrip(text, true, size);
    return 0;
}
