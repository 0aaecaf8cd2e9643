/*
 * Makes owner-only folders under GLib's temporary folder, writes new files into them exclusively,
 * and removes them. At start-up remove_earlier_private_folders deletes only entries that pass the
 * same name, owner and mode test. A failed write unlinks its partial file, so callers get either a
 * complete file or an error text.
 */
#include "printing/private_files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tamrodel {

std::variant<std::filesystem::path, std::string> make_private_folder(const std::string& prefix) {
  GError* error = nullptr;
  // g_dir_make_tmp is mkdtemp: a new folder, mode 0700, never one that existed.
  gchar* made = g_dir_make_tmp((prefix + "XXXXXX").c_str(), &error);
  if (made == nullptr) {
    std::string text = error != nullptr ? error->message : "cannot create a folder";
    if (error != nullptr) g_error_free(error);
    return text;
  }
  std::filesystem::path folder(made);
  g_free(made);
  return folder;
}

std::variant<std::filesystem::path, std::string> write_new_file(const std::filesystem::path& path,
                                                                std::string_view bytes) {
  // O_EXCL refuses any existing name and O_NOFOLLOW refuses a symbolic link as the last component,
  // so bytes never land in a file that was already there.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string(std::strerror(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as failure, since retrying it could loop without progress.
    if (n <= 0) {
      const std::string text = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      ::unlink(path.c_str());
      return text;
    }
    written += static_cast<std::size_t>(n);
  }
  // close can still report an error, and then the file is discarded like any other failed write.
  if (::close(fd) != 0) {
    const std::string text = std::strerror(errno);
    ::unlink(path.c_str());
    return text;
  }
  return path;
}

void remove_private_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

namespace {

// Only what make_private_folder could have made: the prefix and six more characters, a real
// folder of ours that no one else may enter.
bool is_own_private_folder(const std::filesystem::path& folder, const std::string& name,
                           const std::string& prefix) {
  // With kPdfFolderPrefix (13 characters) only 19-character names that start with it pass. The
  // mode test below rejects any folder with permission bits other than 0700.
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

}  // namespace

void remove_earlier_private_folders(const std::string& prefix) {
  const std::filesystem::path tmp = g_get_tmp_dir();
  std::error_code ec;
  // An error on opening or advancing ends the scan quietly, and whatever was already removed stays
  // removed.
  for (std::filesystem::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (is_own_private_folder(it->path(), name, prefix)) remove_private_folder(it->path());
  }
}

}  // namespace tamrodel
