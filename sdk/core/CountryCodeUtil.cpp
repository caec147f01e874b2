/*
 * Two independent lookups over fixed tables, each a plain scan from the top that stops at the
 * first hit. They are not inverses of each other: one maps a whole language code to a flag's
 * country, the other searches locale names for a country.
 */
#include "sdk/core/CountryCodeUtil.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/engine/Log.h"

namespace mygame::sdk {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The keys must be lower case, because the input is lowered before it is compared with them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kLanguageToCountry{{
    {"sq", "al"}, {"ps", "af"}, {"fa", "af"}, {"hy", "am"}, {"vi", "vn"}, {"ar", "ae"}, {"ca", "ad"}, {"zh-hans", "cn"},
}};

// In this order: the first name containing the code decides, so "GB" gives cy (cy-GB comes before en-GB).
constexpr std::array<std::string_view, 160> kLocales{
    "af-ZA", "ar-AE", "ar-BH", "ar-DZ", "ar-EG", "ar-IQ", "ar-JO", "ar-KW", "ar-LB", "ar-LY", "ar-MA", "ar-OM",
    "ar-QA", "ar-SA", "ar-SY", "ar-TN", "ar-YE", "az-AZ", "az-AZ", "be-BY", "bg-BG", "bs-BA", "ca-ES", "cs-CZ",
    "cy-GB", "da-DK", "de-AT", "de-CH", "de-DE", "de-LI", "de-LU", "dv-MV", "el-GR", "en-AU", "en-BZ", "en-CA",
    "en-CB", "en-GB", "en-IE", "en-JM", "en-NZ", "en-PH", "en-TT", "en-US", "en-ZA", "en-ZW", "es-AR", "es-BO",
    "es-CL", "es-CO", "es-CR", "es-DO", "es-EC", "es-ES", "es-ES", "es-GT", "es-HN", "es-MX", "es-NI", "es-PA",
    "es-PE", "es-PR", "es-PY", "es-SV", "es-UY", "es-VE", "et-EE", "eu-ES", "fa-IR", "fi-FI", "fo-FO", "fr-BE",
    "fr-CA", "fr-CH", "fr-FR", "fr-LU", "fr-MC", "gl-ES", "gu-IN", "he-IL", "hi-IN", "hr-BA", "hr-HR", "hu-HU",
    "hy-AM", "id-ID", "is-IS", "it-CH", "it-IT", "ja-JP", "ka-GE", "kk-KZ", "kn-IN", "ko-KR", "kok-IN", "ky-KG",
    "lt-LT", "lv-LV", "mi-NZ", "mk-MK", "mn-MN", "mr-IN", "ms-BN", "ms-MY", "mt-MT", "nb-NO", "nl-BE", "nl-NL",
    "nn-NO", "ns-ZA", "pa-IN", "pl-PL", "ps-AR", "pt-BR", "pt-PT", "qu-BO", "qu-EC", "qu-PE", "ro-RO", "ru-RU",
    "sa-IN", "se-FI", "se-FI", "se-FI", "se-NO", "se-NO", "se-NO", "se-SE", "se-SE", "se-SE", "sk-SK", "sl-SI",
    "sq-AL", "sr-BA", "sr-BA", "sr-SP", "sr-SP", "sv-FI", "sv-SE", "sw-KE", "syr-SY", "ta-IN", "te-IN", "th-TH",
    "tl-PH", "tn-ZA", "tr-TR", "tt-RU", "uk-UA", "ur-PK", "uz-UZ", "uz-UZ", "vi-VN", "xh-ZA", "zh-CN", "zh-HK",
    "zh-MO", "zh-SG", "zh-TW", "zu-ZA",
};

}  // namespace

std::string CountryCodeUtil::convertToCountryCode(std::string_view code) {
    std::string out = lower(code);
    // The whole code has to match: "zh-Hans" becomes "zh-hans" and gives "cn", while "vi-VN"
    // matches no key and comes back as "vi-vn".
    for (const auto& [language, country] : kLanguageToCountry)
        if (out == language) return std::string(country);
    return out;
}

std::string CountryCodeUtil::getLanguageCodeFromCountryCode(std::string_view countryCode) {
    // An empty code must be caught here, since find would report it at position 0 of the first
    // name and the answer would be "af".
    if (countryCode.empty()) return "default";
    // Upper case keeps a two-letter code from matching the lower-case language part: "ca" becomes
    // "CA", passes over "ca-ES" and stops at "en-CA", giving "en".
    const std::string code = upper(countryCode);
    std::string answer = "default";
    for (std::string_view locale : kLocales) {
        if (locale.find(code) == std::string_view::npos) continue;
        // Cutting at the hyphen instead of after two letters also suits three-letter languages
        // such as "kok".
        answer = std::string(locale.substr(0, locale.find('-')));
        break;
    }
    engine::Log::debug("mysdk: getLanguageCodeFromCountryCode countryCode=" + std::string(countryCode) + ", re=" + answer);
    return answer;
}

}  // namespace mygame::sdk
