// SHA-256 digests, through GLib's checksums.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tamrodel {

std::array<std::uint8_t, 32> sha256(std::string_view data);

}  // namespace tamrodel
