// Where Google's sign-in, token, user-information and Gmail endpoints are, and the OAuth client
// this application signs in as.
#pragma once

#include <optional>
#include <string>

namespace tamrodel {

struct GoogleEndpoints {
  std::string consent_url;   // the authorization (consent) page
  std::string token_url;     // the token endpoint
  std::string userinfo_url;  // the user-information endpoint
  std::string gmail_origin;  // the Gmail API, without a trailing slash
};

// The endpoints this build was made for.
const GoogleEndpoints& built_in_google_endpoints();

// The client identifier or secret: read from GOOGLE_CLIENT_ID / GOOGLE_CLIENT_SECRET at first
// use (after the start-up .env load) and kept for the life of the process. Nothing when the
// variable is unset or empty.
const std::optional<std::string>& oauth_client_id();
const std::optional<std::string>& oauth_client_secret();

// The failure texts when the client is not configured.
inline constexpr const char* kNoClientIdText =
    "Google sign-in is not configured: GOOGLE_CLIENT_ID is not set";
inline constexpr const char* kNoClientSecretText =
    "Google sign-in is not configured: GOOGLE_CLIENT_SECRET is not set";

// The loopback redirect addresses registered with the OAuth client.
inline constexpr const char* kRedirectUri = "http://localhost:3850/oauth/callback";
inline constexpr const char* kMobileRedirectUri = "http://127.0.0.1:3850/oauth/callback";

}  // namespace tamrodel
