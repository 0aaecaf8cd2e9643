// Outside links and files go to the desktop's default handler through GIO, which starts the
// handler with an argument list (never a shell).
#include <gio/gio.h>

#include "shell/shell_app.h"

namespace tamrodel::shell {

std::optional<std::string> launch_default_handler(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return std::nullopt;
  std::string text =
      "Failed to open url " + uri + ": " + (error != nullptr ? error->message : "no handler");
  if (error != nullptr) g_error_free(error);
  return text;
}

}  // namespace tamrodel::shell
