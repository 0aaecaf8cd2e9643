/*
 * Supplies the built-in endpoints and the OAuth client identifier and secret from the environment.
 * Each is computed on its first call and then returned by reference for the life of the process.
 */
#include "mail/google_settings.h"

#include <cstdlib>

#include "context/build_settings.h"

namespace tamrodel {

namespace {

std::optional<std::string> read_variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and one set to the empty text both count as not configured.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

const GoogleEndpoints& built_in_google_endpoints() {
  // The values are copied once from the build settings, and every later caller shares this object.
  static const GoogleEndpoints endpoints{std::string(build_settings::kGoogleAuthUrl),
                                         std::string(build_settings::kGoogleTokenUrl),
                                         std::string(build_settings::kGoogleUserinfoUrl),
                                         std::string(build_settings::kGmailApiOrigin)};
  return endpoints;
}

// Function-local statics: made once, by the first caller, while others wait for it.
const std::optional<std::string>& oauth_client_id() {
  static const std::optional<std::string> value = read_variable("GOOGLE_CLIENT_ID");
  return value;
}

const std::optional<std::string>& oauth_client_secret() {
  static const std::optional<std::string> value = read_variable("GOOGLE_CLIENT_SECRET");
  return value;
}

}  // namespace tamrodel
