/*
 * Finds a two-step answer to the player's country: the environment picks one locale string, and
 * its territory part becomes a lower-case code.
 */
#include "game/services/Locale.h"

#include <cctype>
#include <cstdlib>

namespace game {

std::string countryFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const auto cut = locale.find_first_of(".@");
    // Without a codeset or modifier, cut is npos and substr keeps the whole string.
    const std::string_view name = locale.substr(0, cut);
    const auto underscore = name.find('_');
    if (underscore == std::string_view::npos) return {};
    const std::string_view territory = name.substr(underscore + 1);
    std::string country;
    for (const char c : territory) {
        // One non-letter rejects the whole territory, so "es_419" gives "" and not a partial code.
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        country += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return country;
}

std::string countryFromEnvironment(const GetEnv& getEnv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getEnv(name);
        // The first variable set is final: LC_ALL=C gives "" even when LANG is en_US.UTF-8.
        if (value != nullptr && *value != '\0') return countryFromLocale(value);
    }
    return {};
}

std::string countryFromEnvironment() {
    return countryFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace game
