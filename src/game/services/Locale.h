// Locale: the device's country code, taken from the POSIX locale variables.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

// "en_US.UTF-8" -> "us", "pt_BR@x" -> "br"; "" for "C", "POSIX" or a locale without a territory.
std::string countryFromLocale(std::string_view locale);

// Reads LC_ALL, then LC_MESSAGES, then LANG (the first that is set and not empty), as the C
// library would for messages. `getEnv` returns nullptr for an unset variable.
using GetEnv = std::function<const char*(const char* name)>;
std::string countryFromEnvironment(const GetEnv& getEnv);
std::string countryFromEnvironment();

}  // namespace game
