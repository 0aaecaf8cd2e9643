// Downloads started by the page (download links, blob links) land in the user's Downloads
// folder under a safe base name that no other file there has. A download is written to a hidden
// ".name.part" file beside it and takes its name only when it is whole, so nobody opens half a
// file under the real name, and a failed one leaves nothing behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "downloads/download_name.h"
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

constexpr const char* kTargetKey = "tamrodel-download-target";

struct DownloadTarget {
  std::filesystem::path folder;
  std::string name;
  std::filesystem::path partial;
  bool failed = false;
};

std::filesystem::path downloads_folder() {
  const char* configured = std::getenv("XDG_DOWNLOAD_DIR");
  if (configured != nullptr && configured[0] == '/') return configured;
  if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return special;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

DownloadTarget* target_of(WebKitDownload* download) {
  return static_cast<DownloadTarget*>(g_object_get_data(G_OBJECT(download), kTargetKey));
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  auto target = std::make_unique<DownloadTarget>();
  target->folder = downloads_folder();
  target->name = safe_download_name(suggested != nullptr ? suggested : "");
  const auto partial = reserve_partial_download(target->folder, target->name);
  if (!partial) {
    webkit_download_cancel(download);
    return TRUE;
  }
  target->partial = *partial;
  gchar* uri = g_filename_to_uri(partial->c_str(), nullptr, nullptr);
  g_object_set_data_full(G_OBJECT(download), kTargetKey, target.release(),
                         [](gpointer data) { delete static_cast<DownloadTarget*>(data); });
  // The partial file was created empty just now to claim its name.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  return TRUE;
}

void on_failed(WebKitDownload* download, GError*, gpointer) {
  auto* target = target_of(download);
  if (target == nullptr) return;
  target->failed = true;
  std::error_code ignored;
  std::filesystem::remove(target->partial, ignored);
}

// Emitted after "failed" as well; only a whole download is published.
void on_finished(WebKitDownload* download, gpointer) {
  auto* target = target_of(download);
  if (target == nullptr || target->failed) return;
  if (!publish_download(target->partial, target->folder, target->name)) {
    std::fprintf(stderr, "tamrodel: the download stays in %s: no free name for %s\n",
                 target->partial.c_str(), target->name.c_str());
  }
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void connect_downloads(WebKitWebContext* web_context) {
  g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace tamrodel::shell
