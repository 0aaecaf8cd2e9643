/*
 * Streams SQLite result rows into JSON text without building a tree. The constructor writes the
 * column-name header once and keeps a copy of it. add_row appends one array for the row the
 * statement stands on. finish closes the outer array and resets the text to the header, so the
 * same writer can serve another run. Strings pass a UTF-8 check, and a GLib repair when invalid,
 * before escaping.
 */
#include "plugins/sql/row_json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <glib.h>
#include <sqlite3.h>

namespace tamrodel {

namespace {

void append_escaped_valid(std::string& out, std::string_view value) {
  out.push_back('"');
  for (const char c : value) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[7];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out.append(escape);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

template <typename Number>
void append_number(std::string& out, Number value) {
  char digits[32];
  // to_chars is locale-independent and written.ptr marks the end of the digits.
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

}  // namespace

void append_json_string(std::string& out, std::string_view value) {
  if (g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr)) {
    append_escaped_valid(out, value);
    return;
  }
  // The repaired copy is a NUL-terminated GLib string, passed as a C string and released with
  // g_free.
  gchar* repaired = g_utf8_make_valid(value.data(), static_cast<gssize>(value.size()));
  append_escaped_valid(out, repaired);
  g_free(repaired);
}

RowJsonWriter::RowJsonWriter(sqlite3_stmt* statement)
    : statement_(statement), columns_(sqlite3_column_count(statement)) {
  header_ = "[[";
  for (int column = 0; column < columns_; ++column) {
    if (column > 0) header_.push_back(',');
    const char* name = sqlite3_column_name(statement, column);
    // A column with no name is written as an empty string, so the header keeps one entry per
    // column.
    append_json_string(header_, name != nullptr ? name : "");
  }
  header_.push_back(']');
  text_ = header_;
}

void RowJsonWriter::add_row() {
  text_.append(",[");
  for (int column = 0; column < columns_; ++column) {
    if (column > 0) text_.push_back(',');
    add_value(column);
  }
  text_.push_back(']');
}

void RowJsonWriter::add_value(int column) {
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
      append_number(text_, static_cast<std::int64_t>(sqlite3_column_int64(statement_, column)));
      return;
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement_, column);
      // JSON has no infinities or NaN; they read as null, as before.
      if (std::isfinite(value)) {
        append_number(text_, value);  // shortest text that reads back as the same double
      } else {
        text_.append("null");
      }
      return;
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
      append_json_string(text_, std::string_view(text != nullptr ? text : "", size));
      return;
    }
    case SQLITE_BLOB: {
      const auto* bytes =
          static_cast<const unsigned char*>(sqlite3_column_blob(statement_, column));
      const int size = sqlite3_column_bytes(statement_, column);
      text_.push_back('[');
      // A blob becomes an array of its byte values from 0 to 255, e.g. bytes 0x01 0xff give
      // [1,255]; an empty blob gives [].
      for (int i = 0; i < size; ++i) {
        if (i > 0) text_.push_back(',');
        append_number(text_, static_cast<unsigned>(bytes[i]));
      }
      text_.push_back(']');
      return;
    }
    default:
      text_.append("null");
  }
}

std::string RowJsonWriter::finish() {
  text_.push_back(']');
  // With no rows the answer is just the header closed, [["a","b"]], for example.
  std::string done = std::move(text_);
  text_ = header_;
  return done;
}

}  // namespace tamrodel
