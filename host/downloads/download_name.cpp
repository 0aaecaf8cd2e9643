/*
 * Turns a page's suggested file name into a base name and places downloads in a folder without
 * replacing any file. A download is first reserved as a hidden ".name.part" file created
 * exclusively. It is then renamed to the first free name among "name", "stem (1).ext", "stem
 * (2).ext" and so on, with each step trying at most kMaxCandidates names.
 */
#include "downloads/download_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "util/utf8.h"

namespace tamrodel {

namespace {
constexpr std::size_t kMaxNameBytes = 200;

// The bare name counts as a candidate, so n runs from 0 to 9999.
constexpr int kMaxCandidates = 10000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// `name` itself for 0, then "stem (n).ext".
std::string candidate_name(const std::string& name, int n) {
  if (n == 0) return name;
  const std::filesystem::path base(name);
  // The stem keeps all but the last extension: "report.tar.gz" with n = 2 gives "report.tar
  // (2).gz", and ".x.part" gives ".x (1).part".
  return base.stem().string() + " (" + std::to_string(n) + ")" + base.extension().string();
}

// Renames without replacing; where the file system cannot promise that, checks first.
bool rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS means the no-replace flag itself was refused; any other failure goes back to
  // the caller unchanged.
  if (errno != EINVAL && errno != ENOSYS) return false;
  std::error_code ec;
  // A target that exists, or whose existence cannot be checked, is reported as EEXIST so the
  // caller moves on to the next name.
  if (std::filesystem::exists(to, ec) || ec) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}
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
  for (int n = 0; n < kMaxCandidates; ++n) {
    const auto path = folder / candidate_name(name, n);
    // O_EXCL makes a taken name fail with EEXIST, and O_NOFOLLOW refuses a symbolic link as the
    // last component; the empty file left behind holds the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // Only a taken name moves on to the next candidate; any other error, such as a folder that
    // could not be created, ends the search.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> reserve_partial_download(const std::filesystem::path& folder,
                                                              const std::string& name) {
  return reserve_download_file(folder, "." + name + ".part");
}

std::optional<std::filesystem::path> publish_download(const std::filesystem::path& partial,
                                                      const std::filesystem::path& folder,
                                                      const std::string& name) {
  for (int n = 0; n < kMaxCandidates; ++n) {
    const auto path = folder / candidate_name(name, n);
    if (rename_no_replace(partial, path)) return path;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tamrodel
