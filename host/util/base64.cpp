#include "util/base64.h"

#include <glib.h>

namespace tamrodel {

std::string base64_encode(std::string_view bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string encoded(text);
  g_free(text);
  return encoded;
}

std::optional<std::string> base64_decode(std::string_view text) {
  // GLib's decoder skips what is not Base64; a text is accepted only when it is exactly the
  // encoding of what it decodes to.
  const std::string terminated(text);
  gsize length = 0;
  guchar* bytes = g_base64_decode(terminated.c_str(), &length);
  std::string decoded(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  if (base64_encode(decoded) != text) return std::nullopt;
  return decoded;
}

}  // namespace tamrodel
