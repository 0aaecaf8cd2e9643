/*
 * Produces the random state and code-verifier values of a sign-in, their SHA-256 challenge, and a
 * comparison whose time does not depend on where two values differ.
 */
#include "mail/pkce.h"

#include <openssl/crypto.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

#include "util/base64.h"
#include "util/sha256.h"

namespace tamrodel {

std::string base64url_unpadded(std::string_view bytes) {
  std::string text = base64_encode(bytes);
  std::replace(text.begin(), text.end(), '+', '-');
  std::replace(text.begin(), text.end(), '/', '_');
  // Padding only sits at the end, so erasing from the first '=' drops it all: 32 bytes encode to
  // 44 characters with one '=', leaving 43.
  text.erase(std::find(text.begin(), text.end(), '='), text.end());
  return text;
}

std::string random_url_token() {
  std::array<char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may fill fewer bytes than asked or be interrupted by a signal, so the loop retries
    // until all 32 bytes are filled.
    const auto n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("the system's random source failed");
    }
    filled += static_cast<std::size_t>(n);
  }
  return base64url_unpadded(std::string_view(bytes.data(), bytes.size()));
}

std::string s256_code_challenge(std::string_view verifier) {
  const auto digest = sha256(verifier);
  return base64url_unpadded(
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  // The length of a state value is no secret; its bytes are.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tamrodel
