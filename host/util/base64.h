// Standard Base64 (RFC 4648) decoding; encoding is in util/sha256.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

// Nothing when the text is not padded standard Base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace tamrodel
