// UTF-8 validation and repair, through GLib.
#pragma once

#include <string>
#include <string_view>

namespace tamrodel {

bool is_valid_utf8(std::string_view text);
// The text with every invalid byte sequence replaced by U+FFFD.
std::string repair_utf8(std::string_view text);

}  // namespace tamrodel
