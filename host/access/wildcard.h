// Wildcard patterns matched against a whole text: "*" stands for any run of characters
// ("/" included); every other character stands for itself, case-sensitive.
#pragma once

#include <string>
#include <string_view>

namespace tamrodel {

bool wildcard_match(std::string_view pattern, std::string_view text);

// A label pattern of the permission table, kept with its text.
class LabelPattern {
 public:
  explicit LabelPattern(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  bool matches(std::string_view label) const { return wildcard_match(text_, label); }
  bool operator==(const LabelPattern& other) const { return text_ == other.text_; }

 private:
  std::string text_;
};

}  // namespace tamrodel
