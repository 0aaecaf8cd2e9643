// The origin ("scheme://host[:port]") of an absolute URL, and its parts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

struct UrlOrigin {
  std::string scheme;  // lower case
  std::string host;    // lower case
  std::string port;    // empty for the scheme's default
  std::string to_string() const;
};

std::optional<UrlOrigin> origin_of(std::string_view url);

}  // namespace tamrodel
