// Writes a query's rows as JSON text while the statement steps: an array of objects keyed by
// column name or alias, in column order. The page parses this text to exactly the objects a
// JSON tree of the same rows would give, without the tree ever being built.
#pragma once

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace tamrodel {

class RowJsonWriter {
 public:
  // Reads the statement's column names once.
  explicit RowJsonWriter(sqlite3_stmt* statement);
  // Appends the row the statement stands on.
  void add_row();
  // The finished array; the writer is left empty.
  std::string finish();

 private:
  void add_value(int column);
  sqlite3_stmt* statement_;
  std::vector<std::string> keys_;  // `"name":` for each column, escaped once
  std::string text_ = "[";
  bool first_row_ = true;
};

// Appends `value` as a JSON string. Text that is not valid UTF-8 is repaired first, each bad
// sequence becoming U+FFFD, as the reply's encoder does for every other answer.
void append_json_string(std::string& out, std::string_view value);

}  // namespace tamrodel
