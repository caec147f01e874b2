#pragma once
// Text helpers shared by the readers of stored and remote texts: splitting and integer reading.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mygame::sdk::text {

// `text` cut at every `separator`; empty pieces are kept (a text "" gives one empty piece).
std::vector<std::string_view> split(std::string_view text, char separator);
// The same with the empty pieces dropped.
std::vector<std::string_view> splitDropEmpty(std::string_view text, char separator);

// A decimal 32-bit integer: surrounding white space and one leading sign allowed, nothing else.
// nullopt for anything else, also for a value outside the 32-bit range.
std::optional<int32_t> parseInt32(std::string_view text);

}  // namespace mygame::sdk::text
