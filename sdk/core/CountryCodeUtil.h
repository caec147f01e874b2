#pragma once
// Country and language codes: a language code turned into the country code of its flag, and the
// language of a country read from a fixed list of locale names.
#include <string>
#include <string_view>

namespace mygame::sdk {

class CountryCodeUtil {
public:
    // Lower-cases `code`, then maps the language codes whose country code differs ("vi" -> "vn", ...);
    // any other code comes back lower-cased.
    static std::string convertToCountryCode(std::string_view code);
    // The language part of the first locale name that contains the upper-cased code anywhere; "default"
    // for an empty code or one that no name contains.
    static std::string getLanguageCodeFromCountryCode(std::string_view countryCode);
};

}  // namespace mygame::sdk
