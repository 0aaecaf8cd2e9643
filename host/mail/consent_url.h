// The address of Google's consent page for a sign-in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

// Every byte but ASCII letters, digits and "-._~" as "%" and two upper-case hex digits.
std::string percent_encode(std::string_view text);

// The sign-in's protection against a forged redirect (state) and an intercepted code (PKCE).
struct SignInProof {
  std::string state;
  std::string code_challenge;  // S256 of the code verifier
};

// The consent URL: client, redirect, response type, scope, offline access, consent prompt,
// then the login hint when there is one (also an empty one) and the proof when there is one.
// Every value is percent-encoded.
std::string consent_url(std::string_view consent_endpoint, std::string_view client_id,
                        std::string_view redirect_uri, const std::optional<std::string>& login_hint,
                        const std::optional<SignInProof>& proof);

}  // namespace tamrodel
