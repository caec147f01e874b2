#pragma once
// The little JSON reader the stand-ins need: the members of one JSON object (the conversion payload of
// the attribution service, the remote values the host is given, the ad-network simulation) or the
// elements of one array, as texts, the way those services hand
// values over. The stand-ins write their JSON through engine::JsonWriter.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Result.h"

namespace vendor::json {

enum class Kind { Null, Bool, Number, String, Object, Array };

struct Member {
    std::string key;
    Kind kind = Kind::Null;
    // A string's text with its escapes resolved; any other value's JSON text as it was written.
    std::string text;
};

// What a read did, for callers that watch its cost.
struct ReadCounters {
    // Comparisons of one member name with another, made to find repeated keys: members are kept in a
    // hash index, so this grows with the number of members, not with its square.
    size_t keyComparisons = 0;
};

// The members of the object `text` holds, in the order of the text (a repeated key keeps its first
// place and takes the later value). Anything but one well-formed object, optionally surrounded by white
// space, fails with a reason that names the byte offset. Nesting is limited to 256 levels. `counters`,
// when given, add up what the read did.
engine::Result<std::vector<Member>> readObject(std::string_view text, ReadCounters* counters = nullptr);

// The elements of the array `text` holds, in order, each as a Member with an empty key (a string's text
// with its escapes resolved, any other value's JSON text). Fails as readObject does for anything but one
// well-formed array.
engine::Result<std::vector<Member>> readArray(std::string_view text);

}  // namespace vendor::json
