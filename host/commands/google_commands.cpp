// Google sign-in, code exchange and token refresh.
#include <thread>

#include "commands/command_bodies.h"
#include "mail/consent_url.h"
#include "mail/google_sign_in.h"
#include "mail/google_tokens.h"

namespace tamrodel {

namespace {

// An outcome holding text becomes a failure with that text. Otherwise the result goes through
// to_json as the success value.
InvokeResult answer_of(const GoogleAuthOutcome& outcome) {
  if (const auto* error = std::get_if<std::string>(&outcome)) return InvokeResult::failure(*error);
  return InvokeResult::success(to_json(std::get<GoogleAuthResult>(outcome)));
}

// Answers kNoClientIdText when no client id is configured. Otherwise it returns the consent URL
// for the given redirect URI and login hint, with the final argument left empty.
InvokeResult consent_url_for(const char* redirect_uri, const std::optional<std::string>& hint) {
  if (!oauth_client_id()) return InvokeResult::failure(kNoClientIdText);
  return InvokeResult::success(consent_url(built_in_google_endpoints().consent_url,
                                           *oauth_client_id(), redirect_uri, hint, std::nullopt));
}

// The client-lookup failure and the exchange result both arrive as one GoogleAuthOutcome, so every
// caller answers through answer_of alone.
GoogleAuthOutcome exchange_with_configured_client(const std::string& code,
                                                  const std::string& redirect_uri,
                                                  const std::optional<std::string>& verifier) {
  auto client = configured_oauth_client();
  if (auto* error = std::get_if<std::string>(&client)) return *error;
  return exchange_code_for_tokens(built_in_google_endpoints(), std::get<OAuthClient>(client), code,
                                  redirect_uri, verifier);
}

}  // namespace

InvokeResult get_google_auth_url(const NoArgs&) {
  return consent_url_for(kRedirectUri, std::nullopt);
}

InvokeResult get_google_auth_url_mobile(const LoginHintArgs& args) {
  return consent_url_for(kMobileRedirectUri, args.login_hint);
}

void start_google_oauth(AppHandle* app, const LoginHintArgs& args, Responder respond) {
  // These checks run before the thread starts, so a missing client id or desktop is answered at
  // once.
  if (!oauth_client_id()) {
    respond(InvokeResult::failure(kNoClientIdText));
    return;
  }
  if (app == nullptr) {
    respond(InvokeResult::failure("Failed to open browser: no desktop to open it on"));
    return;
  }
  // The wait for the browser may last minutes: it gets a thread of its own rather than holding
  // a worker of the task runtime.
  std::thread([app, hint = args.login_hint, respond = std::move(respond)] {
    try {
      // Opens the consent URL through the desktop's default handler. Once a code arrives, it
      // exchanges the code and its verifier against the desktop redirect kRedirectUri.
      const auto outcome = run_google_sign_in(
          SignInOptions{}, built_in_google_endpoints().consent_url, *oauth_client_id(), hint,
          [app](const std::string& url) { return app->open_with_default_handler(url); },
          [](const std::string& code, const std::string& verifier) {
            return exchange_with_configured_client(code, kRedirectUri, verifier);
          });
      respond(answer_of(outcome));
    } catch (const std::exception& error) {
      respond(InvokeResult::failure(std::string("start_google_oauth failed: ") + error.what()));
    }
  }).detach();
}

void exchange_google_code(AppHandle*, const ExchangeCodeArgs& args, Responder respond) {
  // With no override, the desktop redirect is used. Neither manual exchange passes a verifier.
  respond(answer_of(exchange_with_configured_client(
      args.code, args.redirect_uri_override.value_or(kRedirectUri), std::nullopt)));
}

void exchange_google_code_mobile(AppHandle*, const MobileCodeArgs& args, Responder respond) {
  respond(answer_of(exchange_with_configured_client(args.code, kMobileRedirectUri, std::nullopt)));
}

void refresh_google_token(AppHandle*, const RefreshTokenArgs& args, Responder respond) {
  // A failed client lookup is answered before any token request is made.
  auto client = configured_oauth_client();
  if (auto* error = std::get_if<std::string>(&client)) {
    respond(InvokeResult::failure(*error));
    return;
  }
  respond(answer_of(refresh_access_token(built_in_google_endpoints(), std::get<OAuthClient>(client),
                                         args.refresh_token)));
}

}  // namespace tamrodel
