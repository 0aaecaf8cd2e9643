#include "printing/private_files.h"

#include <fcntl.h>
#include <glib.h>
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
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string(std::strerror(errno));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string text = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      ::unlink(path.c_str());
      return text;
    }
    written += static_cast<std::size_t>(n);
  }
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

}  // namespace tamrodel
