// One HTTP exchange through libcurl with redirects followed by hand, so that every address the
// request goes to is checked before it is contacted.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// The status line and headers of the response that answers the request (after redirects).
struct HttpResponseHead {
  long status = 0;
  std::string status_text;
  std::string url;  // the address that answered, after redirects
  HeaderList headers;
};

// Bounds on every transfer, whatever the page asks or forgets to cancel.
struct HttpLimits {
  // A transfer that moves less than one byte a second for this long ends.
  std::chrono::seconds low_speed_time{60};
  // No transfer, head and body, lasts longer than this.
  std::chrono::seconds max_time{30 * 60};
  // A response body larger than this fails (128 MiB).
  std::size_t max_body_bytes = 128u * 1024 * 1024;
};

// Where the answer goes as it arrives: the head once, then the body in pieces.
struct HttpResponseSink {
  std::function<void(HttpResponseHead)> on_head;
  std::function<void(std::string_view)> on_body;
};

// Answers the refusal text for an address the request may not go to, nothing when it may.
using UrlCheck = std::function<std::optional<std::string>(const std::string& url)>;

// Performs the request, handing the head and then the body to `sink`. Answers the error text
// when the transfer fails (before or after the head), nothing when the body arrived whole.
// Stops with "Request canceled" as soon as `canceled` becomes true.
std::optional<std::string> perform_http_exchange(const HttpRequestSpec& spec, const UrlCheck& check,
                                                 const std::shared_ptr<std::atomic<bool>>& canceled,
                                                 const HttpLimits& limits,
                                                 const HttpResponseSink& sink);

}  // namespace tamrodel
