// The random values of one sign-in (RFC 6749 state, RFC 7636 code verifier) and their checks.
#pragma once

#include <string>
#include <string_view>

namespace tamrodel {

// 32 bytes from the system's random source as unpadded base64url (43 characters).
// Throws std::runtime_error when the random source fails.
std::string random_url_token();

// BASE64URL(SHA-256(verifier)), unpadded: the S256 code challenge.
std::string s256_code_challenge(std::string_view verifier);

std::string base64url_unpadded(std::string_view bytes);

// Compares in a time that does not depend on where the texts differ.
bool equal_in_constant_time(std::string_view a, std::string_view b);

}  // namespace tamrodel
