// Answers the page's requests to the application origin from the asset table.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/asset_table.h"

namespace tamrodel {

struct AssetResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in sending order
  std::string body;

  const std::string* header(std::string_view name) const;
};

struct AssetServer {
  const AssetTable& table;
  std::string_view origin;  // "tamrodel://localhost"
  std::string_view policy;  // the configured content security policy
};

// The request path that the address names: query and fragment cut, percent-decoded, the
// application origin and one leading "/" removed; "index.html" for the origin alone.
std::string request_path_of(std::string_view address, std::string_view origin);
AssetResponse serve_asset(const AssetServer& server, std::string_view address);

}  // namespace tamrodel
