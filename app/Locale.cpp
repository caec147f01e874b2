/*
 * Derives the host's language and country from the environment's locale name, keeping the defaults
 * unless both parts are well formed.
 */
#include "app/Locale.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace app {

android::host::HostConfig hostConfigFromLocale() {
    android::host::HostConfig config;
    const char* locale = std::getenv("LC_ALL");
    // An empty LC_ALL counts as unset, so LANG is read then too.
    if (!locale || !*locale) locale = std::getenv("LANG");
    if (!locale) return config;
    const std::string text = locale;
    const size_t end = text.find_first_of(".@");
    const std::string name = text.substr(0, end);
    const size_t underscore = name.find('_');
    auto letters = [](const std::string& s) {
        for (char c : s)
            if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        return !s.empty();
    };
    if (underscore == std::string::npos) return config;
    const std::string language = name.substr(0, underscore);
    const std::string country = name.substr(underscore + 1);
    // Both codes are set or neither is: "es_419" fails the letters test on "419", so "es" is
    // dropped as well.
    if (letters(language) && language.size() <= 3 && letters(country) && country.size() == 2) {
        config.languageCode = language;
        config.countryCode = country;
    }
    return config;
}

}  // namespace app
