// The Content-Type of an answer: by the body's file signature, else by the path's extension.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

// The type recognised from the body's first bytes, if any.
std::optional<std::string> sniff_content_type(std::string_view body);
std::string content_type_for(std::string_view path, std::string_view body);

}  // namespace tamrodel
