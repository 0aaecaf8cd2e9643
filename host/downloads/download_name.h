// Where a download from the page lands: a safe base name, unique within the Downloads folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tamrodel {

// The last path component of the suggested name, without control characters, leading dots or
// surrounding blanks, at most 200 bytes (whole UTF-8 characters); "download" when nothing is
// left.
std::string safe_download_name(const std::string& suggested);

// Creates the folder when missing and then a new empty file in it named `name`, or
// "stem (1).ext", "stem (2).ext", ... for the first name not taken. Nothing when no file can be
// created.
std::optional<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder,
                                                           const std::string& name);

// The hidden file a download is written to until it is whole: ".name.part" in the folder,
// reserved as above.
std::optional<std::filesystem::path> reserve_partial_download(const std::filesystem::path& folder,
                                                              const std::string& name);

// Moves a whole download from its partial file to `name` in the folder, or "stem (1).ext", ...
// for the first name not taken; never replaces a file. The final path, or nothing when no name
// could be taken (the partial file then stays).
std::optional<std::filesystem::path> publish_download(const std::filesystem::path& partial,
                                                      const std::filesystem::path& folder,
                                                      const std::string& name);

}  // namespace tamrodel
