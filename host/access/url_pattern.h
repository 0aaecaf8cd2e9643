// URL patterns in the manner of the WHATWG URL Pattern standard, for the forms the HTTP scope
// uses: "scheme://host[:port]/path", where "*" in a component stands for any run of
// characters. A component the pattern leaves out matches anything, except the port: a pattern
// without a port admits only the scheme's default port. Named groups and regular expressions
// are not supported.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrodel {

// A URL split into the components that patterns match, as libcurl reads it (so the URL that is
// checked is the URL that is fetched). Scheme and host in lower case; the port empty for the
// scheme's default.
struct UrlParts {
  std::string protocol, username, password, hostname, port, pathname, search, hash;
};

// Nothing when the text is not an absolute URL libcurl accepts.
std::optional<UrlParts> split_url(std::string_view url);

class UrlPattern {
 public:
  // Nothing when the pattern has no "scheme://" or an empty host.
  static std::optional<UrlPattern> parse(std::string_view pattern);
  bool matches(const UrlParts& url) const;
  bool matches(std::string_view url) const;

 private:
  std::string protocol_, hostname_, port_, pathname_ = "*", search_ = "*", hash_ = "*";
};

}  // namespace tamrodel
