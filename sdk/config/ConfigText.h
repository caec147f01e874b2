#pragma once
// Small text helpers shared by the ad configuration's list readers and writers: splitting, integer
// reading and the circle and repeat step-list reader.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/JsonValue.h"
#include "sdk/core/TextParse.h"

namespace mygame::sdk::configtext {

// Splitting and integer reading are the SDK's shared text helpers.
using text::parseInt32;
using text::split;
using text::splitDropEmpty;

// Appends to `keys` every comma-separated item of `items` that reads as an integer; empty items and
// items that do not read are skipped one by one.
void appendKeys(std::string_view items, std::vector<int32_t>& keys);

// Reads a step list: parts separated by "#"; a part "cir:..." replaces `circle`, a part "re:..."
// replaces `repeat`, any other part is ignored; a list whose part is missing keeps its content, and a
// part given twice is read twice (the later wins). An empty text changes nothing.
void readStepList(std::string_view text, std::vector<int32_t>& circle, std::vector<int32_t>& repeat);

// A JSON number as a 32-bit integer, rounded to the nearest (ties to even); nullopt for any other kind
// of value and for a number outside the 32-bit range.
std::optional<int32_t> jsonToInt32(const MyJson::JsonValue& value);

}  // namespace mygame::sdk::configtext
