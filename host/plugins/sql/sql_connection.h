// One SQLite connection to one database file. Not thread-safe by itself: the SQL plugin
// serialises every use of a connection on that connection's own worker thread.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "ipc/invoke.h"

struct sqlite3;

namespace tamrodel {

// A statement with its positional values ($1 is values[0]).
struct SqlStatement {
  std::string query;
  Json values = Json::array();
};

// The answer of a statement that changes rows.
struct ExecuteOutcome {
  std::int64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
  Json to_json() const;
};

// A query's rows as one JSON text: a table of the column names, then each row's values.
struct RowsJson {
  std::string text;
};

template <typename T>
using SqlResult = std::variant<T, std::string>;  // value or SQLite's error text

class SqlConnection {
 public:
  // Opens (creating when missing) the file; a new or empty one is put in WAL mode, one that holds
  // data is not read until its first statement. Every connection enforces
  // foreign keys, waits up to 5 s on a locked database, and refuses ATTACH and DETACH (so no
  // statement reaches another file) and transaction control inside a batch.
  static SqlResult<std::unique_ptr<SqlConnection>> open(const std::filesystem::path& file);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  SqlResult<ExecuteOutcome> execute(const SqlStatement& statement);
  // Rows as a JSON array of objects keyed by column name or alias, in column order, written
  // as text while the statement steps.
  SqlResult<RowsJson> select(const SqlStatement& statement);
  // Runs every statement in one transaction; on any failure rolls back the whole batch.
  SqlResult<std::vector<ExecuteOutcome>> execute_batch(const std::vector<SqlStatement>& batch);
  // Copies the whole database into the new file `target` with SQLite's online backup.
  SqlResult<bool> backup_to(const std::filesystem::path& target);

 private:
  explicit SqlConnection(sqlite3* db) : db_(db) {}
  static int authorize(void* self, int action, const char*, const char*, const char*, const char*);
  sqlite3* db_;
  bool in_batch_ = false;
  std::string refusal_;  // why the authorizer refused the statement being prepared
};

}  // namespace tamrodel
