/*
 * Takes the text after the last slash, repairs it to UTF-8 and cuts it to the byte bound; a path
 * ending in a slash gives an empty title.
 */
#include "printing/job_title.h"

#include "util/utf8.h"

namespace tamrodel {

namespace {

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string job_title(std::string_view file_path) {
  const auto slash = file_path.rfind('/');
  std::string title =
      repair_utf8(slash == std::string_view::npos ? file_path : file_path.substr(slash + 1));
  if (title.size() <= kMaxJobTitleBytes) return title;
  std::size_t end = kMaxJobTitleBytes;
  while (end > 0 && is_continuation_byte(title[end])) --end;
  title.resize(end);
  return title;
}

}  // namespace tamrodel
