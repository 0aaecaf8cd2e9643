// One Google sign-in of an installed application (RFC 8252): a loopback listener on
// 127.0.0.1, the consent page in the user's browser, the browser's return to /oauth/callback
// with a code (checked against this sign-in's state), and the code exchanged with PKCE.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "mail/google_tokens.h"

namespace tamrodel {

struct SignInOptions {
  std::uint16_t port = 3850;
  int bind_attempts = 10;
  std::chrono::milliseconds bind_pause{500};
  // How long the browser has to come back; then the port is free for a later sign-in.
  std::chrono::milliseconds deadline{std::chrono::minutes(5)};
  // Requests answered without a code before the sign-in gives up.
  int max_requests = 5;
};

// Opens the consent page in the browser: nothing, or why it could not.
using OpenConsentPage = std::function<std::optional<std::string>(const std::string& url)>;
// Exchanges the code with this sign-in's PKCE verifier.
using ExchangeCode =
    std::function<GoogleAuthOutcome(const std::string& code, const std::string& code_verifier)>;

inline constexpr const char* kPortBusyText =
    "פורט 3850 תפוס. אנא סגור חלונות דפדפן פתוחים ונסה שוב.";
inline constexpr const char* kNoCodeText = "No authorization code received";

// Blocking, for up to the deadline plus the exchange: run it off the window thread.
GoogleAuthOutcome run_google_sign_in(const SignInOptions& options,
                                     const std::string& consent_endpoint,
                                     const std::string& client_id,
                                     const std::optional<std::string>& login_hint,
                                     const OpenConsentPage& open_consent_page,
                                     const ExchangeCode& exchange_code);

}  // namespace tamrodel
