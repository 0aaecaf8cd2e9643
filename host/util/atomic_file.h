// Writes a file so that readers see either the old content or the whole new one, readable and
// writable by the owner only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tamrodel {

// Creates the folder (mode 0700) when missing, writes `content` to a fresh temporary file
// beside `path` (mode 0600), syncs it and renames it over `path`. An error text on failure.
std::optional<std::string> write_file_atomically(const std::filesystem::path& path,
                                                 const std::string& content);

}  // namespace tamrodel

namespace tamrodel {

// Removes the temporary files of writes that a killed process left in `folder`.
void remove_abandoned_temporary_files(const std::filesystem::path& folder);

}  // namespace tamrodel
