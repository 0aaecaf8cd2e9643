// Downloads started by the page (download links, blob links) land in the user's Downloads
// folder under a safe base name that no other file there has.
#include <cstdlib>
#include <filesystem>

#include "downloads/download_name.h"
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

std::filesystem::path downloads_folder() {
  const char* configured = std::getenv("XDG_DOWNLOAD_DIR");
  if (configured != nullptr && configured[0] == '/') return configured;
  if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return special;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const auto path = reserve_download_file(
      downloads_folder(), safe_download_name(suggested != nullptr ? suggested : ""));
  if (!path) {
    webkit_download_cancel(download);
    return TRUE;
  }
  gchar* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
  // The file was created empty just now to claim its name.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

void connect_downloads(WebKitWebContext* web_context) {
  g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace tamrodel::shell
