// Standard Base64 (RFC 4648), through GLib.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

std::string base64_encode(std::string_view bytes);
// Nothing when the text is not canonical, padded standard Base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace tamrodel
