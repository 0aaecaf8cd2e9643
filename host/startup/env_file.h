// The optional ".env" file: found in the working folder or its nearest parent that has one,
// parsed line by line, and loaded into the environment without overriding what is set.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tamrodel {

struct EnvFileContent {
  std::vector<std::pair<std::string, std::string>> assignments;  // in file order
  bool stopped_at_bad_line = false;  // the first unparsable line ended the read
};

EnvFileContent parse_env_text(std::string_view text);

// The first entry named ".env" that is not a folder, from `start` up to the root.
std::optional<std::filesystem::path> find_env_file(const std::filesystem::path& start);

// The only variables the application takes from the file: other names could make the
// libraries it loads run outside code.
const std::set<std::string>& env_file_allowed_keys();

// Loads the file found from `start` into the process environment; a variable that already has
// a valid UTF-8 value keeps it. Every failure is ignored. Answers the names that were set.
std::vector<std::string> load_env_file(const std::filesystem::path& start);

}  // namespace tamrodel
