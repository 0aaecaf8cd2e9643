// Google's token endpoint (code exchange, refresh) and user-information endpoint, and the
// record every Google sign-in command answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ipc/invoke.h"
#include "mail/google_settings.h"

namespace tamrodel {

struct GoogleAuthResult {
  std::string access_token;  // empty when the answer had none
  std::optional<std::string> refresh_token;
  std::optional<std::string> id_token;
  std::optional<std::int64_t> expires_in;
  std::optional<std::string> email;
  std::optional<std::string> name;
};

// The six keys, always all and in this order; a missing value is null.
Json to_json(const GoogleAuthResult& result);

// A result, or the failure text for the page.
using GoogleAuthOutcome = std::variant<GoogleAuthResult, std::string>;

struct OAuthClient {
  std::string id;
  std::string secret;
};

// The configured client, or the text that says which variable is missing.
std::variant<OAuthClient, std::string> configured_oauth_client();

// Trades an authorization code for tokens, then looks up the account's address and name.
// Blocking: call it from a task.
GoogleAuthOutcome exchange_code_for_tokens(const GoogleEndpoints& endpoints,
                                           const OAuthClient& client, const std::string& code,
                                           const std::string& redirect_uri,
                                           const std::optional<std::string>& code_verifier);

// A new access token for a refresh token. Blocking: call it from a task.
GoogleAuthOutcome refresh_access_token(const GoogleEndpoints& endpoints, const OAuthClient& client,
                                       const std::string& refresh_token);

}  // namespace tamrodel
