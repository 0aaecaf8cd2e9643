// One HTTP exchange through libcurl with redirects followed by hand, so that every address the
// request goes to is checked before it is contacted.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tamrodel {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestSpec {
  std::string method = "GET";
  std::string url;
  HeaderList headers;
  std::optional<std::string> body;
  std::optional<std::chrono::milliseconds> connect_timeout;
  std::size_t max_redirections = 10;
};

struct HttpResponseData {
  long status = 0;
  std::string status_text;
  std::string url;  // the address that answered, after redirects
  HeaderList headers;
  std::string body;
};

// Answers the refusal text for an address the request may not go to, nothing when it may.
using UrlCheck = std::function<std::optional<std::string>(const std::string& url)>;

// Performs the request. Stops with "Request canceled" as soon as `canceled` becomes true.
std::variant<HttpResponseData, std::string> perform_http_exchange(
    const HttpRequestSpec& spec, const UrlCheck& check,
    const std::shared_ptr<std::atomic<bool>>& canceled);

}  // namespace tamrodel
