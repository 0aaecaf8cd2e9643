// One HTTPS request of the Google and Gmail commands: a fresh libcurl transfer with certificate
// checks on, no redirects followed, bounded in time; the whole answer is collected.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tamrodel {

struct HttpsAnswer {
  long status = 0;
  std::string reason;  // the standard phrase of the status, "<unknown status code>" without one
  std::string body;    // as text; invalid UTF-8 is repaired
};

struct HttpsCall {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::seconds time_limit{30};
};

// The answer, or the transfer's failure text when none came.
std::variant<HttpsAnswer, std::string> perform_https_call(const HttpsCall& call);

}  // namespace tamrodel
