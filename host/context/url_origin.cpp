/*
 * Splits an absolute URL into its lower-cased scheme, host and port, and joins them back into an
 * origin text. origin_of cuts the scheme at "://", keeps the authority up to the first "/", "?" or
 * "#", and drops any user part up to the last "@".
 */
#include "context/url_origin.h"

#include <algorithm>
#include <cctype>

namespace tamrodel {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  // Each byte goes through unsigned char so tolower never sees a negative value.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

std::string UrlOrigin::to_string() const {
  return scheme + "://" + host + (port.empty() ? "" : ":" + port);
}

std::optional<UrlOrigin> origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return std::nullopt;
  UrlOrigin origin;
  origin.scheme = lower(url.substr(0, scheme_end));
  std::string_view rest = url.substr(scheme_end + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string_view host = rest;
  // A bracketed IPv6 host keeps its brackets, and only a ":" right after "]" starts the port.
  if (!rest.empty() && rest.front() == '[') {
    const auto close = rest.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = rest.substr(0, close + 1);
    if (close + 1 < rest.size() && rest[close + 1] == ':') origin.port = rest.substr(close + 2);
  } else if (const auto colon = rest.find(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    origin.port = rest.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  origin.host = lower(host);
  if ((origin.scheme == "https" && origin.port == "443") ||
      (origin.scheme == "http" && origin.port == "80")) {
    origin.port.clear();
  }
  return origin;
}

}  // namespace tamrodel
