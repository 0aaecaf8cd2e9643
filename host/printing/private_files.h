// Files the printing commands write: each into a folder of its own under the temporary folder,
// created exclusively and readable by the owner only, under a name that is new in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace tamrodel {

// Creates a new folder "<prefix>XXXXXX" (mode 0700) in the user's temporary folder. An error
// text (the system's) on failure.
std::variant<std::filesystem::path, std::string> make_private_folder(const std::string& prefix);

// Writes `bytes` to a file that must not exist yet (mode 0600, never through a link). On failure
// nothing is left behind and the system's error text is answered.
std::variant<std::filesystem::path, std::string> write_new_file(const std::filesystem::path& path,
                                                                std::string_view bytes);

// Removes the folder and what is in it; failures are ignored.
void remove_private_folder(const std::filesystem::path& folder);

// The folders that `save_and_open_pdf` leaves for the desktop's viewer.
inline constexpr const char* kPdfFolderPrefix = "tamrodel-pdf-";

// Removes what make_private_folder(prefix) made in earlier runs: every "<prefix>XXXXXX" in the
// temporary folder that is a real folder (not a link), owned by this user, mode 0700. Nothing
// else is touched; failures are ignored.
void remove_earlier_private_folders(const std::string& prefix);

}  // namespace tamrodel
