/*
 * Builds the application's config, data and cache folder paths by joining the identifier onto
 * GLib's per-user base folders; nothing is created on disk.
 */
#include <glib.h>

#include "shell/shell.h"

namespace tamrodel::shell {

std::filesystem::path user_config_dir(const std::string& identifier) {
  return std::filesystem::path(g_get_user_config_dir()) / identifier;
}

std::filesystem::path user_data_dir(const std::string& identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / identifier;
}

std::filesystem::path user_cache_dir(const std::string& identifier) {
  return std::filesystem::path(g_get_user_cache_dir()) / identifier;
}

}  // namespace tamrodel::shell
