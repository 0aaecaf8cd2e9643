/*
 * Parses dotenv-style text into key/value pairs and applies an allowed subset to the process
 * environment. find_env_file walks upward from a folder for the file, parse_env_text reads lines
 * in order until the first malformed one, and load_env_file sets only allow-listed keys whose
 * current value is missing or not valid UTF-8.
 */
#include "startup/env_file.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "util/utf8.h"

namespace tamrodel {

namespace {

// Keys are one or more letters, digits, underscores or dots: "APP.KEY_2" passes, "A-B" and an
// empty key fail.
bool valid_key(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Parses the value part of one line; nothing when it is malformed (an unclosed quote).
std::optional<std::string> parse_value(std::string_view raw) {
  raw = trim(raw);
  // "KEY=" gives a valid empty value, not a malformed line.
  if (raw.empty()) return std::string();
  const char quote = raw.front();
  if (quote == '\'' || quote == '"') {
    std::string value;
    // Scans for the matching quote; inside double quotes a backslash escapes the next character,
    // so \" stays in the value and \n becomes a newline, while single quotes take everything
    // literally.
    for (std::size_t i = 1; i < raw.size(); ++i) {
      char c = raw[i];
      if (c == quote) {
        std::string_view rest = trim(raw.substr(i + 1));
        // Only blanks or a comment may follow the closing quote: "a" # note passes, "a"b is
        // malformed.
        if (!rest.empty() && rest.front() != '#') return std::nullopt;
        return value;
      }
      // A backslash as the last character is no escape: it is copied, the loop ends without a
      // closing quote, and the line is rejected.
      if (quote == '"' && c == '\\' && i + 1 < raw.size()) {
        char next = raw[++i];
        switch (next) {
          case 'n':
            value += '\n';
            break;
          case 't':
            value += '\t';
            break;
          case 'r':
            value += '\r';
            break;
          default:
            value += next;
        }
        continue;
      }
      value += c;
    }
    // No closing quote on this line; a value never spans lines.
    return std::nullopt;
  }
  // Unquoted: a " #" starts a comment; inner blanks are kept.
  std::size_t comment = raw.find(" #");
  // "abc def # x" gives "abc def", while "abc#x" keeps the hash because no blank precedes it.
  if (comment != std::string_view::npos) raw = trim(raw.substr(0, comment));
  // A stray quote in an unquoted value, such as it's, makes the line malformed.
  if (raw.find_first_of("'\"") != std::string_view::npos) return std::nullopt;
  return std::string(raw);
}

}  // namespace

EnvFileContent parse_env_text(std::string_view text) {
  EnvFileContent content;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t start = 0;
  // Uses <= so a last line without a newline is still read; every path breaks once end reaches the
  // text's end, which also ends the loop after a trailing newline or on empty text.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    // A shell-style "export " prefix is accepted and dropped.
    if (line.substr(0, 7) == "export ") line = trim(line.substr(7));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      // A line with no '=' ends parsing; the assignments read before it are kept.
      content.stopped_at_bad_line = true;
      break;
    }
    std::string_view key = trim(line.substr(0, equals));
    auto value = parse_value(line.substr(equals + 1));
    if (!valid_key(key) || !value) {
      content.stopped_at_bad_line = true;
      break;
    }
    // Duplicate keys are all kept in file order; in load_env_file a later one is skipped when the
    // earlier one set a valid UTF-8 value.
    content.assignments.emplace_back(std::string(key), *value);
    if (end == text.size()) break;
  }
  return content;
}

std::optional<std::filesystem::path> find_env_file(const std::filesystem::path& start) {
  std::error_code ec;
  std::filesystem::path dir = start;
  for (;;) {
    const auto candidate = dir / ".env";
    // An error from either check counts as not found and the walk goes on upward; a folder named
    // ".env" is passed over.
    if (std::filesystem::exists(candidate, ec) && !std::filesystem::is_directory(candidate, ec)) {
      return candidate;
    }
    // Stops at the root, where a path's parent is itself ("/" after "/a"), or when a relative path
    // has no parent left.
    if (!dir.has_parent_path() || dir.parent_path() == dir) return std::nullopt;
    dir = dir.parent_path();
  }
}

const std::set<std::string>& env_file_allowed_keys() {
  static const std::set<std::string> keys = {"GOOGLE_CLIENT_ID", "GOOGLE_CLIENT_SECRET"};
  return keys;
}

std::vector<std::string> load_env_file(const std::filesystem::path& start) {
  std::vector<std::string> loaded;
  auto file = find_env_file(start);
  if (!file) return loaded;
  // Read in binary mode, so "\r\n" endings reach the parser intact and trim removes the "\r".
  std::ifstream in(*file, std::ios::binary);
  if (!in) return loaded;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const auto content = parse_env_text(buffer.str());
  for (const auto& [key, value] : content.assignments) {
    if (!env_file_allowed_keys().contains(key)) continue;
    const char* current = std::getenv(key.c_str());
    // A set value that is not valid UTF-8 is replaced by the file's value, which is why setenv is
    // called with overwrite on.
    if (current != nullptr && is_valid_utf8(current)) continue;
    // Only names that setenv accepted are reported as loaded.
    if (::setenv(key.c_str(), value.c_str(), 1) == 0) loaded.push_back(key);
  }
  return loaded;
}

}  // namespace tamrodel
