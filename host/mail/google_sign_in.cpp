/*
 * Runs one loopback sign-in in order: bind with retries, make a PKCE verifier and a random state,
 * and open the consent URL. It then waits for a callback whose state matches, exchanges its code,
 * and only then answers the held browser connection. Each early failure returns its text, and the
 * listener's destructor closes any socket still open.
 */
#include "mail/google_sign_in.h"

#include <thread>

#include "mail/callback_listener.h"
#include "mail/callback_query.h"
#include "mail/consent_url.h"
#include "mail/pkce.h"

namespace tamrodel {

namespace {

constexpr const char* kSuccessPage = R"(<!DOCTYPE html>
<html dir="rtl">
<head>
<meta charset="utf-8">
<title>התחברות הצליחה</title>
<style>
body { background: #f0f2f5; font-family: Arial, sans-serif; display: flex; justify-content: center; align-items: center; min-height: 100vh; margin: 0; }
.box { background: white; padding: 40px; border-radius: 12px; box-shadow: 0 2px 10px rgba(0, 0, 0, 0.1); text-align: center; }
.icon { font-size: 48px; margin-bottom: 20px; }
</style>
</head>
<body>
<div class="box">
<div class="icon">&#x2705;</div>
<h1>התחברות הצליחה!</h1>
<p>אפשר לסגור את החלון הזה ולחזור לתוכנה.</p>
</div>
</body>
</html>
)";

constexpr const char* kErrorPage = R"(<!DOCTYPE html>
<html dir="rtl">
<head>
<meta charset="utf-8">
<title>שגיאה</title>
</head>
<body>
<h1>שגיאה בהתחברות</h1>
<p>נסה שוב.</p>
</body>
</html>
)";

// The code of a callback query that also carries this sign-in's state.
std::optional<std::string> code_in(std::string_view query, const std::string& state) {
  auto found = read_callback_query(query);
  // A callback without a code or a state, or with another state, gives nothing, so the listener
  // answers it with the error page and keeps waiting. The constant-time comparison keeps its
  // duration independent of where the texts differ.
  if (!found.code || !found.state || !equal_in_constant_time(*found.state, state)) {
    return std::nullopt;
  }
  return found.code;
}

}  // namespace

GoogleAuthOutcome run_google_sign_in(const SignInOptions& options,
                                     const std::string& consent_endpoint,
                                     const std::string& client_id,
                                     const std::optional<std::string>& login_hint,
                                     const OpenConsentPage& open_consent_page,
                                     const ExchangeCode& exchange_code) {
  CallbackListener listener;
  bool bound = false;
  for (int attempt = 1; attempt <= options.bind_attempts && !bound; ++attempt) {
    bound = listener.bind(options.port);
    // There is no pause after the last attempt: with the defaults, ten binds and nine half-second
    // pauses (about 4.5 seconds) come before the port is reported busy.
    if (!bound && attempt < options.bind_attempts) std::this_thread::sleep_for(options.bind_pause);
  }
  if (!bound) return std::string(kPortBusyText);

  const std::string verifier = random_url_token();
  // The state is a second random token, independent of the verifier. Only the challenge goes into
  // the URL; the verifier is kept for the exchange.
  const SignInProof proof{random_url_token(), s256_code_challenge(verifier)};
  const std::string url = consent_url(consent_endpoint, client_id, kRedirectUri, login_hint, proof);
  if (auto error = open_consent_page(url)) return "Failed to open browser: " + *error;

  const auto code = listener.wait_for_code(
      [&](std::string_view query) { return code_in(query, proof.state); }, kErrorPage,
      options.max_requests, std::chrono::steady_clock::now() + options.deadline);
  if (!code) return std::string(kNoCodeText);

  // The browser is told "success" only once the code has been exchanged.
  auto outcome = exchange_code(*code, verifier);
  listener.answer(std::holds_alternative<GoogleAuthResult>(outcome) ? kSuccessPage : kErrorPage);
  return outcome;
}

}  // namespace tamrodel
