/*
 * Checks how a lower-case two-letter country is read from a locale name such as en_US.UTF-8, and
 * which environment variable supplies that name; an empty string means no country.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/services/Locale.h"

namespace {

TEST(Locale, CountryFromLocaleNames) {
    // The encoding after a dot and the modifier after an @ are ignored, and the part after the
    // underscore has to be two letters, so en_U1 gives nothing.
    const struct {
        const char* locale;
        const char* country;
    } cases[] = {
        {"en_US.UTF-8", "us"}, {"en_US", "us"},   {"de_DE@euro", "de"}, {"pt_BR.ISO-8859-1@x", "br"},
        {"en_us.utf8", "us"},  {"C", ""},         {"POSIX", ""},        {"C.UTF-8", ""},
        {"", ""},              {"en_", ""},       {"en_U1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::countryFromLocale(c.locale), c.country) << c.locale;
}

TEST(Locale, EnvironmentPrecedenceSkipsEmptyValues) {
    const auto envOf = [](std::map<std::string, std::string> vars) {
        // The map is captured by value, so the returned pointers stay valid as long as this
        // function object lives. Null stands for an unset variable, as with getenv.
        return [vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    EXPECT_EQ(game::countryFromEnvironment(envOf({{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "en_US.UTF-8"}})), "fr");
    EXPECT_EQ(game::countryFromEnvironment(envOf({{"LC_MESSAGES", "en_GB"}, {"LANG", "en_US.UTF-8"}})), "gb");
    // An empty LC_ALL counts as unset, so the search goes on to LANG.
    EXPECT_EQ(game::countryFromEnvironment(envOf({{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}})), "us");
    EXPECT_EQ(game::countryFromEnvironment(envOf({})), "");
}

}  // namespace
