#include "util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tamrodel {

namespace {
std::string os_error(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

std::optional<std::string> write_file_atomically(const std::filesystem::path& path,
                                                 const std::string& content) {
  const auto folder = path.parent_path();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return "failed to create " + folder.string() + ": " + ec.message();
    ::chmod(folder.c_str(), 0700);
  }
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // created with mode 0600
  if (fd < 0) return os_error("failed to create a file in " + folder.string());
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      auto error = os_error("failed to write " + path.string());
      ::close(fd);
      ::unlink(name.data());
      return error;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) {
    auto error = os_error("failed to write " + path.string());
    ::close(fd);
    ::unlink(name.data());
    return error;
  }
  ::close(fd);
  if (::rename(name.data(), path.c_str()) != 0) {
    auto error = os_error("failed to replace " + path.string());
    ::unlink(name.data());
    return error;
  }
  return std::nullopt;
}

void remove_abandoned_temporary_files(const std::filesystem::path& folder) {
  // Named ".<file>.XXXXXX" by write_file_atomically: hidden, six random characters at the end.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    if (name.size() < 9 || name[0] != '.' || dot == 0 || dot != name.size() - 7 ||
        !entry.is_regular_file(ec)) {
      continue;
    }
    std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace tamrodel
