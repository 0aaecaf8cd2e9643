#include "access/url_pattern.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "access/wildcard.h"

namespace tamrodel {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only http and https have a default here. For any other scheme an explicit port is never cleared,
// so a pattern for that scheme must name the port.
std::string default_port(const std::string& scheme) {
  if (scheme == "http") return "80";
  if (scheme == "https") return "443";
  return {};
}

// A component that libcurl reports as absent, or fails to read, comes back as empty text. Absent
// and empty therefore look the same to the matcher.
std::string part(CURLU* url, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, 0) != CURLUE_OK || value == nullptr) return {};
  std::string text(value);
  curl_free(value);
  return text;
}

}  // namespace

std::optional<UrlParts> split_url(std::string_view url) {
  // Control characters, spaces and backslashes are read differently by different URL readers.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F || c == '\\') return std::nullopt;
  }
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (!handle) return std::nullopt;
  const std::string text(url);
  // CURLU_NON_SUPPORT_SCHEME lets libcurl accept schemes it cannot fetch, so restricting the
  // scheme is left to the pattern's protocol.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK) {
    return std::nullopt;
  }
  UrlParts parts;
  parts.protocol = lower(part(handle.get(), CURLUPART_SCHEME));
  parts.username = part(handle.get(), CURLUPART_USER);
  parts.password = part(handle.get(), CURLUPART_PASSWORD);
  parts.hostname = lower(part(handle.get(), CURLUPART_HOST));
  parts.port = part(handle.get(), CURLUPART_PORT);
  if (parts.port == default_port(parts.protocol)) parts.port.clear();
  parts.pathname = part(handle.get(), CURLUPART_PATH);
  if (parts.pathname.empty()) parts.pathname = "/";
  parts.search = part(handle.get(), CURLUPART_QUERY);
  parts.hash = part(handle.get(), CURLUPART_FRAGMENT);
  if (parts.protocol.empty() || parts.hostname.empty()) return std::nullopt;
  return parts;
}

std::optional<UrlPattern> UrlPattern::parse(std::string_view pattern) {
  const auto scheme_end = pattern.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return std::nullopt;
  UrlPattern result;
  result.protocol_ = lower(std::string(pattern.substr(0, scheme_end)));
  std::string_view rest = pattern.substr(scheme_end + 3);
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    result.hash_ = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  if (const auto query = rest.find('?'); query != std::string_view::npos) {
    result.search_ = rest.substr(query + 1);
    rest = rest.substr(0, query);
  }
  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  if (slash != std::string_view::npos) result.pathname_ = rest.substr(slash);
  // A colon followed later by "]" lies inside an IPv6 literal such as "[::1]" and is not read as a
  // port separator.
  if (const auto colon = authority.rfind(':');
      colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    result.port_ = authority.substr(colon + 1);
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  result.hostname_ = lower(std::string(authority));
  if (result.port_ == default_port(result.protocol_)) result.port_.clear();
  return result;
}

// Username and password are not compared, so credentials in a URL never change the result.
bool UrlPattern::matches(const UrlParts& url) const {
  return wildcard_match(protocol_, url.protocol) && wildcard_match(hostname_, url.hostname) &&
         wildcard_match(port_, url.port) && wildcard_match(pathname_, url.pathname) &&
         wildcard_match(search_, url.search) && wildcard_match(hash_, url.hash);
}

bool UrlPattern::matches(std::string_view url) const {
  auto parts = split_url(url);
  return parts && matches(*parts);
}

}  // namespace tamrodel
