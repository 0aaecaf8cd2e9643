// Downloads of a new version of the application from the vendor service, and the record of the
// files this run downloaded: only those may be handed to the desktop to open.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace tamrodel {

class AppHandle;

struct UpdateDownloadRules {
  // The only origin a download (and every redirect of it) may come from: "scheme://host[:port]".
  std::string allowed_origin;
  // Refuse every address that is not https (release builds).
  bool https_only = true;
  // Where the files land; created with mode 0700.
  std::filesystem::path folder;
  // A download larger than this fails (512 MiB: several times any installer package).
  std::size_t max_bytes = std::size_t{512} * 1024 * 1024;
  // A transfer that moves less than one byte a second for this long ends.
  std::chrono::seconds low_speed_time{60};
  // No download lasts longer than this.
  std::chrono::seconds max_time{2 * 60 * 60};
};

// The full path of the saved file, or the failure's text.
using DownloadOutcome = std::variant<std::filesystem::path, std::string>;

class UpdateDownloads {
 public:
  explicit UpdateDownloads(UpdateDownloadRules rules);

  // Fetches `url` into the folder under `file_name`, through a temporary file that is renamed
  // over any older file of that name once the whole body has arrived. A refusal or a failure
  // leaves no file behind.
  DownloadOutcome download(const std::string& url, const std::string& file_name);

  // Nothing when `path` is a file that `download` saved during this run and that is still
  // there; otherwise the refusal text.
  std::optional<std::string> refuse_open(const std::string& path) const;

  const UpdateDownloadRules& rules() const { return rules_; }

 private:
  std::optional<std::string> refuse_url(const std::string& url) const;
  std::optional<std::string> prepare_folder() const;

  UpdateDownloadRules rules_;
  mutable std::mutex mutex_;
  std::set<std::filesystem::path> downloaded_;
};

// Hands a file that `downloads` saved during this run to the desktop's default handler for its
// type (for a package, the desktop's installer, which asks the user). The file is never run by
// the host itself. The refusal or failure text, nothing when the handler was started.
std::optional<std::string> open_downloaded_file(const UpdateDownloads& downloads, AppHandle& app,
                                                const std::string& path);

// The name itself when it is a plain file name: not empty, no folder parts, not "." or "..",
// no leading dot, no control characters, at most 200 bytes; characters that other systems
// forbid in file names (< > : " | ? *) are left out. Nothing when it is not plain.
std::optional<std::string> plain_file_name(const std::string& name);

// The application's downloads: from the vendor service's origin of this build (https only in a
// release build), into the "updates" folder of the application's data folder.
UpdateDownloads& update_downloads();

}  // namespace tamrodel
