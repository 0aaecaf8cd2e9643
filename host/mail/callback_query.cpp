/*
 * Pulls the code and the state out of a loopback callback's query without failing on extra,
 * duplicate or badly escaped parameters.
 */
#include "mail/callback_query.h"

#include <glib.h>

#include "util/utf8.h"

namespace tamrodel {

namespace {

std::string percent_decoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && g_ascii_isxdigit(text[i + 1]) &&
        g_ascii_isxdigit(text[i + 2])) {
      bytes.push_back(static_cast<char>(g_ascii_xdigit_value(text[i + 1]) * 16 +
                                        g_ascii_xdigit_value(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  // Decoded bytes that are not valid UTF-8 give an empty value, but the value is still present.
  return is_valid_utf8(bytes) ? bytes : std::string();
}

}  // namespace

CallbackQuery read_callback_query(std::string_view query) {
  CallbackQuery found;
  std::size_t start = 0;
  // The <= lets an empty last piece after a trailing "&" be read, and the scan stops once both
  // values are found; for example, "authuser=0&state=s&code=a%2Fb" gives state "s" and code "a/b".
  while (start <= query.size() && !(found.code && found.state)) {
    const auto end = std::min(query.find('&', start), query.size());
    const auto piece = query.substr(start, end - start);
    start = end + 1;
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos) continue;
    const auto name = piece.substr(0, equals);
    const auto value = piece.substr(equals + 1);
    if (name == "code" && !found.code) found.code = percent_decoded(value);
    if (name == "state" && !found.state) found.state = percent_decoded(value);
  }
  return found;
}

}  // namespace tamrodel
