#include "downloads/download_name.h"

#include <fcntl.h>
#include <unistd.h>

#include "util/utf8.h"

namespace tamrodel {

namespace {
constexpr std::size_t kMaxNameBytes = 200;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string safe_download_name(const std::string& suggested) {
  std::string name = suggested;
  if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
    name = name.substr(slash + 1);
  }
  std::string clean;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    clean.push_back(c);
  }
  clean = repair_utf8(clean);
  std::size_t start = 0;
  while (start < clean.size() && (clean[start] == '.' || is_blank(clean[start]))) ++start;
  std::size_t end = clean.size();
  while (end > start && is_blank(clean[end - 1])) --end;
  clean = clean.substr(start, end - start);
  if (clean.size() > kMaxNameBytes) {
    std::size_t cut = kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
    clean.resize(cut);
  }
  return clean.empty() ? "download" : clean;
}

std::optional<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder,
                                                           const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path base(name);
  const std::string stem = base.stem().string();
  const std::string extension = base.extension().string();
  for (int n = 0; n < 10000; ++n) {
    const std::string candidate = n == 0 ? name : stem + " (" + std::to_string(n) + ")" + extension;
    const auto path = folder / candidate;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tamrodel
