/*
 * Runs an HTTP request through libcurl and follows redirects by hand, so that each address, the
 * first and every redirect target, passes the caller's URL check before it is fetched.
 * perform_http_exchange loops over hops; each hop gets a fresh Transfer and easy handle in
 * perform_once, whose header callback parses the status and headers and whose body callback
 * streams into the sink. Only the final head reaches the sink, through complete_head; a followed
 * redirect's head and body stay inside its Transfer. Between hops, credentials are dropped when
 * host or port changes, and 303, or 301 and 302 after POST, turn the request into a body-less GET.
 */
#include "plugins/http/http_exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

#include "access/url_pattern.h"

namespace tamrodel {

namespace {

void init_curl_once() {
  static std::once_flag once;
  // curl_global_init is not thread-safe, so call_once runs it a single time before any transfer.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// Listed statuses get their standard phrase whatever the server wrote; any other status keeps the
// text of its status line, which may be empty.
std::string canonical_reason(long status, const std::string& from_line) {
  static const std::map<long, const char*> kReasons = {{200, "OK"},
                                                       {201, "Created"},
                                                       {202, "Accepted"},
                                                       {204, "No Content"},
                                                       {301, "Moved Permanently"},
                                                       {302, "Found"},
                                                       {303, "See Other"},
                                                       {304, "Not Modified"},
                                                       {307, "Temporary Redirect"},
                                                       {308, "Permanent Redirect"},
                                                       {400, "Bad Request"},
                                                       {401, "Unauthorized"},
                                                       {403, "Forbidden"},
                                                       {404, "Not Found"},
                                                       {409, "Conflict"},
                                                       {429, "Too Many Requests"},
                                                       {500, "Internal Server Error"},
                                                       {502, "Bad Gateway"},
                                                       {503, "Service Unavailable"},
                                                       {504, "Gateway Timeout"}};
  const auto it = kReasons.find(status);
  return it != kReasons.end() ? it->second : from_line;
}

// The name must be passed in lower case, since only the stored keys are lowered: for a "Location"
// header the caller asks for "location".
std::optional<std::string> header_value(const HeaderList& headers, const std::string& name) {
  for (const auto& [key, value] : headers) {
    if (lower(key) == name) return value;
  }
  return std::nullopt;
}

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request to one address as it is received. The head of a redirect that is to be followed
// stays here; any other head is the answer and goes to the sink with the body after it.
struct Transfer {
  const HttpResponseSink* sink = nullptr;
  const HttpLimits* limits = nullptr;
  std::shared_ptr<std::atomic<bool>> canceled;
  // When false, a redirect head is itself the answer and goes to the sink unchanged.
  bool follow_redirects = true;
  HttpResponseHead head;
  std::string reason_from_line;
  // Set by the first final head, so a later blank line or the end of the transfer cannot complete
  // it again.
  bool head_complete = false;
  // True once the head went to the sink; only then are body bytes counted and passed on.
  bool delivered = false;
  bool too_large = false;
  // Counts delivered body bytes only, to compare with limits->max_body_bytes.
  std::size_t body_bytes = 0;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (!transfer->delivered) return bytes;  // a redirect's own body
  transfer->body_bytes += bytes;
  // With a limit of 1000, a 600-byte piece after 500 delivered bytes makes 1100, so the transfer
  // ends and that piece is not passed on.
  if (transfer->body_bytes > transfer->limits->max_body_bytes) {
    transfer->too_large = true;
    return 0;  // ends the transfer
  }
  transfer->sink->on_body(std::string_view(data, bytes));
  return bytes;
}

void complete_head(Transfer& transfer) {
  transfer.head_complete = true;
  // A redirect is followed only when it carries Location and redirects are allowed; a 302 without
  // Location is delivered as the answer.
  const bool redirect = is_redirect(transfer.head.status) &&
                        header_value(transfer.head.headers, "location").has_value() &&
                        transfer.follow_redirects;
  if (redirect) return;
  transfer.delivered = true;
  // The reason is settled here, just before the head goes to the sink.
  transfer.head.status_text = canonical_reason(transfer.head.status, transfer.reason_from_line);
  transfer.sink->on_head(transfer.head);
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {  // a new response (after an interim one)
    // Headers of an earlier interim response are dropped, so only the last response's headers
    // remain.
    transfer->head.headers.clear();
    const auto first = line.find(' ');
    const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    // The three characters after the first space are the code: "HTTP/1.1 404 Not Found" gives 404
    // and reason "Not Found", "HTTP/2 200" gives 200 and an empty reason, and a line with no space
    // gives status 0.
    transfer->head.status = first == std::string_view::npos
                                ? 0
                                : std::atol(std::string(line.substr(first + 1, 3)).c_str());
    transfer->reason_from_line =
        second == std::string_view::npos ? "" : trim(line.substr(second + 1));
    return size * count;
  }
  if (trim(line).empty()) {  // the end of a head
    // A blank line ending a 1xx head is skipped because the status stays below 200; the first
    // final head is completed just once.
    if (transfer->head.status >= 200 && !transfer->head_complete) complete_head(*transfer);
    return size * count;
  }
  // Lines without a colon are ignored; name and value are trimmed, and any later colons stay in
  // the value.
  const auto colon = line.find(':');
  if (colon != std::string_view::npos) {
    transfer->head.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
  }
  return size * count;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return aborts the transfer once another thread sets the flag.
  return static_cast<Transfer*>(user)->canceled->load() ? 1 : 0;
}

// The absolute address of `location` read against `base`.
std::optional<std::string> resolve_location(const std::string& base, const std::string& location) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string resolved(text);
  curl_free(text);
  return resolved;
}

// One request to one address, no redirects followed. The transfer tells whether its head was
// the answer (delivered) or a redirect to follow.
std::optional<std::string> perform_once(const HttpRequestSpec& spec, const std::string& url,
                                        Transfer& transfer) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
  if (!easy) return std::string("error sending request: libcurl could not start");
  char error[CURL_ERROR_SIZE] = {};
  CURL* h = easy.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Only http and https can be fetched, whatever scheme the URL names.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // libcurl never follows a Location itself; perform_http_exchange does, so every target is
  // checked first.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  // Turning progress on is what makes libcurl call on_progress, where cancellation is seen during
  // a transfer.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  // A transfer slower than one byte per second for low_speed_time seconds is abandoned.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(transfer.limits->low_speed_time.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                   static_cast<long>(std::chrono::milliseconds(transfer.limits->max_time).count()));
  if (spec.connect_timeout) {
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(spec.connect_timeout->count()));
  }
  // The empty Expect header stops libcurl from sending Expect: 100-continue before a body.
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  if (spec.method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (spec.method != "GET" || spec.body) {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, spec.method.c_str());
    // libcurl reads the body during the transfer: it must outlive this block.
    static const std::string kNoBody;
    const std::string& body = spec.body ? *spec.body : kNoBody;
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    // Only the headers the page set: no form content type of libcurl's own.
    if (!header_value(spec.headers, "content-type")) {
      headers = curl_slist_append(headers, "Content-Type:");
    }
  }
  for (const auto& [name, value] : spec.headers) {
    // An empty value is written as "Name;", libcurl's form for sending a header with no value,
    // since "Name:" would remove that header.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    headers = curl_slist_append(headers, line.c_str());
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  // The head records this hop's address, so a delivered head names the URL that answered.
  transfer.head.url = url;
  const CURLcode code = curl_easy_perform(h);
  curl_slist_free_all(headers);
  // Cancellation and the size limit are reported before the libcurl code, which in these cases
  // only says a callback stopped the transfer.
  if (transfer.canceled->load()) return std::string("Request canceled");
  if (transfer.too_large) {
    return "error reading the response of url (" + url + "): the body is larger than " +
           std::to_string(transfer.limits->max_body_bytes) + " bytes";
  }
  if (code != CURLE_OK) {
    return "error sending request for url (" + url +
           "): " + (error[0] != '\0' ? std::string(error) : curl_easy_strerror(code));
  }
  if (!transfer.head_complete) complete_head(transfer);  // a head without its blank line
  return std::nullopt;
}

}  // namespace

std::optional<std::string> perform_http_exchange(const HttpRequestSpec& spec, const UrlCheck& check,
                                                 const std::shared_ptr<std::atomic<bool>>& canceled,
                                                 const HttpLimits& limits,
                                                 const HttpResponseSink& sink) {
  init_curl_once();
  HttpRequestSpec current = spec;
  // redirects counts hops already followed: with max_redirections 2, the third redirect head ends
  // in "too many redirects".
  for (std::size_t redirects = 0;; ++redirects) {
    if (canceled->load()) return std::string("Request canceled");
    if (auto refusal = check(current.url)) return *refusal;
    Transfer transfer;
    transfer.sink = &sink;
    transfer.limits = &limits;
    transfer.canceled = canceled;
    // The original spec's setting is used on every hop.
    transfer.follow_redirects = spec.max_redirections != 0;
    if (auto error = perform_once(current, current.url, transfer)) return error;
    if (transfer.delivered) return std::nullopt;
    if (redirects >= spec.max_redirections) {
      return "error following redirect for url (" + current.url + "): too many redirects";
    }
    // A head that was not delivered is always a redirect carrying Location, since complete_head
    // only holds back those, so the value is present here.
    const auto location = header_value(transfer.head.headers, "location");
    auto next = resolve_location(current.url, *location);
    if (!next) return "error following redirect for url (" + current.url + "): bad location";
    // Credentials stay with the host they were meant for.
    const auto from = split_url(current.url);
    const auto to = split_url(*next);
    // When either address cannot be split, the credentials are dropped as well.
    if (!from || !to || from->hostname != to->hostname || from->port != to->port) {
      std::erase_if(current.headers, [](const auto& header) {
        const auto name = lower(header.first);
        return name == "authorization" || name == "cookie" || name == "proxy-authorization";
      });
    }
    const long status = transfer.head.status;
    // 303 always becomes GET, or stays HEAD, and 301 or 302 do so only after POST; 307, 308 and
    // other methods keep their method and body.
    if (status == 303 || ((status == 301 || status == 302) && current.method == "POST")) {
      current.method = current.method == "HEAD" ? "HEAD" : "GET";
      current.body.reset();
    }
    current.url = *next;
  }
}

}  // namespace tamrodel
