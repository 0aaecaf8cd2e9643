// The title a print job carries in the scheduler's queue: the file's base name, bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrodel {

// IPP's bound on a job name (name(MAX)): 255 octets. libcups cannot even send a text over
// 32,767 bytes, so an unbounded title would break the request itself.
constexpr std::size_t kMaxJobTitleBytes = 255;

// The base name of `file_path` as valid UTF-8 (a bad byte becomes U+FFFD), cut to at most
// kMaxJobTitleBytes on a character boundary.
std::string job_title(std::string_view file_path);

}  // namespace tamrodel
