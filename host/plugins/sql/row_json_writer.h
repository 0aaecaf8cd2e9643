// Writes a query's rows as JSON text while the statement steps, as a table: one array whose
// first element lists the column names or aliases in order and whose every other element is a
// row's values in that order. The bridge turns the table back into one object per row, keyed
// by column, so the page gets exactly the objects a JSON tree of the rows would give; the names
// travel once instead of once a row, and no tree is ever built.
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
  int columns_ = 0;
  std::string header_;  // `[["name",...]`, the start of every answer
  std::string text_;
};

// Appends `value` as a JSON string. Text that is not valid UTF-8 is repaired first, each bad
// sequence becoming U+FFFD, as the reply's encoder does for every other answer.
void append_json_string(std::string& out, std::string_view value);

}  // namespace tamrodel
