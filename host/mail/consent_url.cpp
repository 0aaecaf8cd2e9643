/*
 * Builds the consent page address by appending fixed and percent-encoded query parameters to the
 * given endpoint.
 */
#include "mail/consent_url.h"

#include <glib.h>

#include <memory>

namespace tamrodel {

namespace {

constexpr const char* kScope = "openid email profile https://www.googleapis.com/auth/gmail.send";

}  // namespace

std::string percent_encode(std::string_view text) {
  // The text is copied so that the GLib call gets a NUL-terminated string; with no reserved
  // characters allowed and FALSE for UTF-8, everything but the unreserved ASCII set is escaped.
  const std::string copy(text);
  std::unique_ptr<char, decltype(&g_free)> encoded(
      g_uri_escape_string(copy.c_str(), nullptr, FALSE), g_free);
  return encoded.get();
}

std::string consent_url(std::string_view consent_endpoint, std::string_view client_id,
                        std::string_view redirect_uri, const std::optional<std::string>& login_hint,
                        const std::optional<SignInProof>& proof) {
  std::string url(consent_endpoint);
  url += "?client_id=" + percent_encode(client_id);
  url += "&redirect_uri=" + percent_encode(redirect_uri);
  url += "&response_type=code&scope=" + percent_encode(kScope);
  url += "&access_type=offline&prompt=consent";
  // A hint that is present but empty still adds "&login_hint=". The proof adds the state, then the
  // challenge with the S256 method.
  if (login_hint) url += "&login_hint=" + percent_encode(*login_hint);
  if (proof) {
    url += "&state=" + percent_encode(proof->state);
    url +=
        "&code_challenge=" + percent_encode(proof->code_challenge) + "&code_challenge_method=S256";
  }
  return url;
}

}  // namespace tamrodel
