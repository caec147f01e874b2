#pragma once
// Text helpers shared by the readers of stored and remote texts: splitting, integer reading and the escape of
// values inside record texts.
#include <cstdint>
#include <optional>
#include <string>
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

// A value kept inside one part of a comma-separated record text (and one item of a ';'-joined list):
// "," and ";" are written "%2C" and "%3B", and a "%" that would read as one of those escapes or as "%25"
// is written "%25". A value without those characters is written as it is; unescapePartValue undoes it.
std::string escapePartValue(std::string_view value);
std::string unescapePartValue(std::string_view value);

// `text` with the ASCII letters A-Z in lower case (other bytes as they are).
std::string lowerAscii(std::string_view text);
// Whether `text` begins with `lowerPrefix` (given in lower case), the ASCII letters of `text` in any case.
bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix);

}  // namespace mygame::sdk::text
