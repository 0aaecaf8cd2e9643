// SHA-256 (FIPS 180-4) and standard Base64 (RFC 4648).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamrodel {

std::array<std::uint8_t, 32> sha256(std::string_view data);
std::string base64_encode(std::string_view bytes);

}  // namespace tamrodel
