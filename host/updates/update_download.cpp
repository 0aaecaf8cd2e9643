/*
 * Downloads update files from one allowed origin into a private folder and records them so that
 * only those may be opened later. download checks the name and URL, prepares the folder under the
 * mutex, streams the body into a hidden temporary file, checks the status and write errors, then
 * renames the file into place and records the path; refuse_open consults that record.
 * update_downloads holds one process-wide instance configured from the build settings.
 */
#include "updates/update_download.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "access/url_pattern.h"
#include "context/build_settings.h"
#include "ipc/app_handle.h"
#include "plugins/http/http_exchange.h"
#include "util/utf8.h"

namespace tamrodel {

namespace {

constexpr std::size_t kMaxNameBytes = 200;
constexpr std::size_t kMaxRedirects = 5;
// These characters are dropped from a name rather than rejecting it.
constexpr std::string_view kForbiddenElsewhere = "<>:\"|?*";

std::string origin_text(const UrlParts& url) {
  return url.protocol + "://" + url.hostname + (url.port.empty() ? "" : ":" + url.port);
}

// Loops because write may store fewer bytes than asked; a call cut off by a signal is retried, and
// any other error returns false with errno left for the caller, which on_body reads.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const auto written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file being written: removed again unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& folder, const std::string& name) {
    // The leading dot hides the partial file; mkostemp replaces the six X's with a unique suffix,
    // and O_CLOEXEC keeps the descriptor out of child processes.
    std::string pattern = (folder / ("." + name + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    // path_ is set only on success, so the destructor unlinks nothing when creation failed.
    if (fd_ >= 0) path_ = pattern;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_ && !path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  // Syncs, closes and renames the file to `target`. The error text on failure.
  std::optional<std::string> keep_as(const std::filesystem::path& target) {
    // Syncing before the rename means the final name only ever appears over fully written data.
    if (::fsync(fd_) != 0 || ::close(fd_) != 0) {
      fd_ = -1;
      return std::string("could not write the file: ") + std::strerror(errno);
    }
    // The descriptor is closed now; clearing it keeps the destructor from closing it again.
    fd_ = -1;
    // rename replaces any older file of that name in one step; on failure kept_ stays false and
    // the destructor removes the temporary.
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      return "could not save " + target.string() + ": " + std::strerror(errno);
    }
    kept_ = true;
    return std::nullopt;
  }

 private:
  int fd_ = -1;
  std::string path_;
  bool kept_ = false;
};

}  // namespace

std::optional<std::string> plain_file_name(const std::string& name) {
  if (!is_valid_utf8(name)) return std::nullopt;
  std::string plain;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Separators and control bytes reject the whole name, so "a/b" gives nothing.
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return std::nullopt;
    if (kForbiddenElsewhere.find(c) != std::string_view::npos) continue;
    plain.push_back(c);
  }
  // Checked after characters are dropped: "?.x" becomes ".x" and is refused, "***" becomes empty
  // and is refused; the limit counts bytes, not characters.
  if (plain.empty() || plain.front() == '.' || plain.size() > kMaxNameBytes) return std::nullopt;
  return plain;
}

UpdateDownloads::UpdateDownloads(UpdateDownloadRules rules) : rules_(std::move(rules)) {}

// Checks run in order: parseable, https when required, no credentials, then the exact origin.
std::optional<std::string> UpdateDownloads::refuse_url(const std::string& url) const {
  const auto parts = split_url(url);
  if (!parts) return "Download refused: " + url + " is not a valid address";
  if (rules_.https_only && parts->protocol != "https") {
    return "Download refused: " + url + " is not an https address";
  }
  if (!parts->username.empty() || !parts->password.empty()) {
    return "Download refused: " + url + " carries credentials";
  }
  // With an empty allowed_origin nothing passes, since origin_text always contains "://".
  if (origin_text(*parts) != rules_.allowed_origin) {
    return "Download refused: " + url + " is not on the vendor service (" + rules_.allowed_origin +
           ")";
  }
  return std::nullopt;
}

// Creates the folder (0700) when missing and keeps it private. Called with the lock held.
std::optional<std::string> UpdateDownloads::prepare_folder() const {
  const auto& folder = rules_.folder;
  // Succeeds when the folder already exists; mode 0700 applies only to folders it creates, hence
  // the chmod below.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return "Download failed: could not create " + folder.string() + ": " + std::strerror(errno);
  }
  struct stat info {};
  // lstat does not follow a symlink, so a link at this path fails S_ISDIR; the folder must also
  // belong to this user.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      ::chmod(folder.c_str(), 0700) != 0) {
    return "Download failed: " + folder.string() + " is not a private folder";
  }
  return std::nullopt;
}

DownloadOutcome UpdateDownloads::download(const std::string& url, const std::string& file_name) {
  const auto name = plain_file_name(file_name);
  if (!name) return "Download refused: \"" + file_name + "\" is not a plain file name";
  if (auto refusal = refuse_url(url)) return *refusal;
  {
    // The lock covers only preparing the folder, so downloads run in parallel, each in its own
    // temporary file; with two of the same name, the later rename wins.
    std::lock_guard lock(mutex_);
    if (auto error = prepare_folder()) return *error;
  }
  TemporaryFile part(rules_.folder, *name);
  if (part.fd() < 0) {
    return "Download failed: could not create a file in " + rules_.folder.string() + ": " +
           std::strerror(errno);
  }

  long status = 0;
  int write_error = 0;
  HttpResponseSink sink;
  sink.on_head = [&](HttpResponseHead head) { status = head.status; };
  sink.on_body = [&](std::string_view data) {
    // Body bytes of a non-2xx answer, and everything after the first write error, are discarded,
    // so an error page never lands in the file.
    if (status < 200 || status > 299 || write_error != 0) return;
    if (!write_all(part.fd(), data)) write_error = errno;
  };
  HttpRequestSpec request;
  request.url = url;
  request.max_redirections = kMaxRedirects;
  HttpLimits limits;
  limits.low_speed_time = rules_.low_speed_time;
  limits.max_time = rules_.max_time;
  limits.max_body_bytes = rules_.max_bytes;
  // Each redirect target is checked with the same rules as the first address.
  const UrlCheck same_origin = [this](const std::string& next) { return refuse_url(next); };
  const auto canceled = std::make_shared<std::atomic<bool>>(false);

  if (auto error = perform_http_exchange(request, same_origin, canceled, limits, sink)) {
    return "Download failed: " + *error;
  }
  // On this and every other early return, TemporaryFile's destructor removes the partial file.
  if (status < 200 || status > 299) {
    return "Download failed: the service answered " + std::to_string(status) + " for " + url;
  }
  if (write_error != 0) {
    return "Download failed: could not write the file: " + std::string(std::strerror(write_error));
  }
  const auto target = rules_.folder / *name;
  if (auto error = part.keep_as(target)) return "Download failed: " + *error;
  // Recorded only after a successful rename, so refuse_open never admits a path whose save failed.
  std::lock_guard lock(mutex_);
  downloaded_.insert(target);
  return target;
}

std::optional<std::string> UpdateDownloads::refuse_open(const std::string& path) const {
  {
    std::lock_guard lock(mutex_);
    // The path must match a returned one element by element; relative forms and symlinks are not
    // resolved, so the caller passes the exact path download returned.
    if (downloaded_.count(std::filesystem::path(path)) == 0) {
      return std::string("Open refused: the file was not downloaded by this run");
    }
  }
  struct stat info {};
  // lstat also refuses a path that has since been replaced by a symlink or a folder.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return "Open refused: " + path + " is no longer there";
  }
  return std::nullopt;
}

std::optional<std::string> open_downloaded_file(const UpdateDownloads& downloads, AppHandle& app,
                                                const std::string& path) {
  if (auto refusal = downloads.refuse_open(path)) return refusal;
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (uri == nullptr) {
    std::string text = "Failed to open " + path + ": " + error->message;
    g_error_free(error);
    return text;
  }
  auto failure = app.open_with_default_handler(uri);
  g_free(uri);
  return failure;
}

UpdateDownloads& update_downloads() {
  // Built once on the first call, when the lambda computes the rules.
  static UpdateDownloads downloads([] {
    UpdateDownloadRules rules;
    const auto service = split_url(build_settings::kApiBaseUrl);
    // An address that cannot be read admits nothing.
    rules.allowed_origin = service ? origin_text(*service) : std::string();
    // Test builds may download over plain http.
    rules.https_only = !build_settings::kTestBuild;
    rules.folder = std::filesystem::path(g_get_user_data_dir()) / "com.tamrodel.app" / "updates";
    return rules;
  }());
  return downloads;
}

}  // namespace tamrodel
