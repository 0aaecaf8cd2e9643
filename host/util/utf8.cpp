/*
 * Checks text for valid UTF-8 and repairs it through GLib.
 */
#include "util/utf8.h"

#include <glib.h>

namespace tamrodel {

bool is_valid_utf8(std::string_view text) {
  return g_utf8_validate_len(text.data(), text.size(), nullptr) == TRUE;
}

std::string repair_utf8(std::string_view text) {
  // Valid text is returned as a plain copy, without GLib's allocation.
  if (is_valid_utf8(text)) return std::string(text);
  gchar* repaired = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(repaired);
  g_free(repaired);
  return result;
}

}  // namespace tamrodel
