/*
 * Turns one HttpsCall into a request for the shared HTTP exchange and collects the whole answer in
 * memory. Redirects are never followed, every address is allowed, the call cannot be canceled, and
 * the call's time limit bounds it; the body is sent only when the method is not GET. The head
 * fills the status and reason, body pieces are appended, and the text is repaired as UTF-8 only
 * after a successful exchange.
 */
#include "mail/https_call.h"

#include <atomic>
#include <memory>
#include <optional>

#include "plugins/http/http_exchange.h"
#include "util/utf8.h"

namespace tamrodel {

std::variant<HttpsAnswer, std::string> perform_https_call(const HttpsCall& call) {
  HttpRequestSpec spec;
  spec.method = call.method;
  spec.url = call.url;
  spec.headers = call.headers;
  if (call.method != "GET") spec.body = call.body;
  spec.max_redirections = 0;
  HttpLimits limits;
  limits.max_time = call.time_limit;
  // The stall window is clamped so it never exceeds the call's whole time limit.
  limits.low_speed_time = std::min(limits.low_speed_time, call.time_limit);

  HttpsAnswer answer;
  std::string body;
  HttpResponseSink sink{[&](HttpResponseHead head) {
                          answer.status = head.status;
                          answer.reason =
                              head.status_text.empty() ? "<unknown status code>" : head.status_text;
                        },
                        [&](std::string_view piece) { body.append(piece); }};
  const auto never_canceled = std::make_shared<std::atomic<bool>>(false);
  const auto anywhere = [](const std::string&) { return std::optional<std::string>(); };
  if (auto error = perform_http_exchange(spec, anywhere, never_canceled, limits, sink)) {
    return *error;
  }
  answer.body = repair_utf8(body);
  return answer;
}

}  // namespace tamrodel
