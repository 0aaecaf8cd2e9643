/*
 * Writes a whole file through GLib's write-then-rename, so a reader sees the old content or all of
 * the new, and clears away the temporaries such writes leave when the process dies before the
 * rename. write_file_atomically reports failure as returned text and never throws;
 * remove_abandoned_temporary_files clears a folder these writes use.
 */
#include "util/atomic_file.h"

#include <glib.h>
#include <glib/gstdio.h>

namespace tamrodel {

std::optional<std::string> write_file_atomically(const std::filesystem::path& path,
                                                 const std::string& content) {
  const auto folder = path.parent_path();
  // g_mkdir_with_parents also returns 0 when the folder already exists, so only a real failure
  // reaches errno here.
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    return "failed to create " + folder.string() + ": " + g_strerror(errno);
  }
  GError* error = nullptr;
  const auto flags = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                        G_FILE_SET_CONTENTS_DURABLE);
  if (!g_file_set_contents_full(path.c_str(), content.data(), static_cast<gssize>(content.size()),
                                flags, 0600, &error)) {
    std::string message = "failed to write " + path.string() + ": " + error->message;
    g_error_free(error);
    return message;
  }
  return std::nullopt;
}

void remove_abandoned_temporary_files(const std::filesystem::path& folder) {
  // GLib writes "<file>.XXXXXX" beside the file and renames it over the file: one left behind
  // ends in a dot and six letters or digits.
  std::error_code ec;
  // With an error code the iterator does not throw: a missing or unreadable folder just yields no
  // entries.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    // Only a suffix of exactly six characters after the last dot passes: for "state.json.a1B2c3"
    // the dot is at 10 and 10 + 7 == 17, the name's length. A name whose only dot leads it is
    // skipped.
    if (dot == std::string::npos || dot == 0 || dot + 7 != name.size() ||
        !entry.is_regular_file(ec)) {
      continue;
    }
    bool random_suffix = true;
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
      random_suffix = random_suffix && g_ascii_isalnum(name[i]);
    }
    if (random_suffix) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace tamrodel
