#include "plugins/sql/sql_connection.h"

#include "plugins/sql/row_json_writer.h"

#include <sqlite3.h>

#include <charconv>
#include <system_error>

namespace tamrodel {

namespace {

// Finalises a prepared statement when it goes out of scope.
struct StatementGuard {
  sqlite3_stmt* stmt = nullptr;
  ~StatementGuard() { sqlite3_finalize(stmt); }
};

std::string error_text(sqlite3* db) { return sqlite3_errmsg(db); }

// SQLite's text, or ours when the authorizer refused the statement.
std::string error_text(sqlite3* db, const std::string& refusal) {
  return !refusal.empty() && sqlite3_errcode(db) == SQLITE_AUTH ? refusal : error_text(db);
}

bool only_whitespace_or_comments(sqlite3* db, const char* tail) {
  // Preparing the rest yields no statement when only blanks, comments and semicolons remain.
  while (tail != nullptr && *tail != '\0') {
    sqlite3_stmt* next = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(db, tail, -1, &next, &rest) != SQLITE_OK) return false;
    if (next != nullptr) {
      sqlite3_finalize(next);
      return false;
    }
    if (rest == tail) break;
    tail = rest;
  }
  return true;
}

// The 1-based index into `values` that a parameter takes: "$N" and "?N" by their number, a bare
// "?" by its position. 0 when no value can be named for it (":name", "@name").
std::size_t value_index_for_parameter(sqlite3_stmt* stmt, int position) {
  const char* name = sqlite3_bind_parameter_name(stmt, position);
  if (name == nullptr) return static_cast<std::size_t>(position);
  if (name[0] != '$' && name[0] != '?') return 0;
  std::string_view digits(name + 1);
  std::size_t number = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return number;
}

int bind_value(sqlite3_stmt* stmt, int position, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return sqlite3_bind_null(stmt, position);
    case Json::value_t::boolean:
      return sqlite3_bind_int(stmt, position, value.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
      return sqlite3_bind_int64(stmt, position, value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return sqlite3_bind_int64(stmt, position,
                                static_cast<sqlite3_int64>(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
      return sqlite3_bind_double(stmt, position, value.get<double>());
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return sqlite3_bind_text(stmt, position, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    }
    default: {
      const std::string text = value.dump();
      return sqlite3_bind_text(stmt, position, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    }
  }
}

std::string parameter_name(sqlite3_stmt* stmt, int position) {
  const char* name = sqlite3_bind_parameter_name(stmt, position);
  return name != nullptr ? name : "?" + std::to_string(position);
}

// Prepares exactly one statement and binds its values by parameter number; a parameter
// without a value fails rather than reading as NULL.
SqlResult<sqlite3_stmt*> prepare(sqlite3* db, const SqlStatement& statement,
                                 const std::string& refusal) {
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, statement.query.c_str(), -1, &stmt, &tail) != SQLITE_OK) {
    return error_text(db, refusal);
  }
  StatementGuard guard{stmt};
  if (stmt == nullptr) return std::string("the query holds no SQL statement");
  if (!only_whitespace_or_comments(db, tail)) {
    return std::string("only one SQL statement may be run per call");
  }
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int position = 1; position <= count; ++position) {
    const std::size_t index = value_index_for_parameter(stmt, position);
    if (index == 0 || !statement.values.is_array() || index > statement.values.size()) {
      return "no value for parameter " + parameter_name(stmt, position);
    }
    if (bind_value(stmt, position, statement.values[index - 1]) != SQLITE_OK) {
      return error_text(db);
    }
  }
  guard.stmt = nullptr;
  return stmt;
}

SqlResult<ExecuteOutcome> run_to_end(sqlite3* db, const SqlStatement& statement,
                                     const std::string& refusal) {
  auto prepared = prepare(db, statement, refusal);
  if (auto* error = std::get_if<std::string>(&prepared)) return *error;
  StatementGuard guard{std::get<sqlite3_stmt*>(prepared)};
  int rc;
  while ((rc = sqlite3_step(guard.stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) return error_text(db, refusal);
  return ExecuteOutcome{sqlite3_changes64(db), sqlite3_last_insert_rowid(db)};
}

bool exec_plain(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

Json ExecuteOutcome::to_json() const {
  return Json{{"rowsAffected", rows_affected}, {"lastInsertId", last_insert_id}};
}

SqlResult<std::unique_ptr<SqlConnection>> SqlConnection::open(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  const bool holds_data = !ec && size > 0;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db != nullptr ? error_text(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return message;
  }
  std::unique_ptr<SqlConnection> connection(new SqlConnection(db));
  sqlite3_busy_timeout(db, 5000);
  if (!exec_plain(db, "PRAGMA foreign_keys = ON")) return error_text(db);
  // A new or empty file (one left by a start that was killed) is put in WAL mode. A file that
  // holds data keeps the mode it was made with and is not read here: a damaged one still
  // opens, so the page can say so, and its statements fail without changing a byte of it.
  if (!holds_data && !exec_plain(db, "PRAGMA journal_mode = WAL")) return error_text(db);
  sqlite3_set_authorizer(db, &SqlConnection::authorize, connection.get());
  return connection;
}

SqlConnection::~SqlConnection() { sqlite3_close(db_); }

int SqlConnection::authorize(void* self, int action, const char*, const char*, const char*,
                             const char*) {
  auto* connection = static_cast<SqlConnection*>(self);
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH) {
    // ATTACH (and VACUUM INTO, which attaches its target) would reach files outside the
    // data folder.
    connection->refusal_ = "attaching or detaching databases is not allowed";
    return SQLITE_DENY;
  }
  if (connection->in_batch_ && (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT)) {
    connection->refusal_ = "transaction control is not allowed inside a batch";
    return SQLITE_DENY;
  }
  return SQLITE_OK;
}

SqlResult<ExecuteOutcome> SqlConnection::execute(const SqlStatement& statement) {
  refusal_.clear();
  return run_to_end(db_, statement, refusal_);
}

SqlResult<RowsJson> SqlConnection::select(const SqlStatement& statement) {
  refusal_.clear();
  auto prepared = prepare(db_, statement, refusal_);
  if (auto* error = std::get_if<std::string>(&prepared)) return *error;
  StatementGuard guard{std::get<sqlite3_stmt*>(prepared)};
  RowJsonWriter rows(guard.stmt);
  int rc;
  while ((rc = sqlite3_step(guard.stmt)) == SQLITE_ROW) rows.add_row();
  if (rc != SQLITE_DONE) return error_text(db_, refusal_);
  return RowsJson{rows.finish()};
}

SqlResult<bool> SqlConnection::backup_to(const std::filesystem::path& target) {
  sqlite3* copy = nullptr;
  // The caller chose a name that is not taken; an existing file is never written over.
  if (std::filesystem::exists(target)) return std::string("backup file exists already");
  int rc =
      sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = copy != nullptr ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    sqlite3_close(copy);
    return message;
  }
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
  if (backup == nullptr) {
    std::string message = sqlite3_errmsg(copy);
    sqlite3_close(copy);
    std::filesystem::remove(target);
    return message;
  }
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  std::string message = rc == SQLITE_DONE ? "" : sqlite3_errstr(rc);
  if (sqlite3_close(copy) != SQLITE_OK && message.empty()) message = "could not close the backup";
  if (!message.empty()) {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    return message;
  }
  return true;
}

SqlResult<std::vector<ExecuteOutcome>> SqlConnection::execute_batch(
    const std::vector<SqlStatement>& batch) {
  if (!exec_plain(db_, "BEGIN IMMEDIATE")) return error_text(db_);
  std::vector<ExecuteOutcome> outcomes;
  for (const auto& statement : batch) {
    refusal_.clear();
    in_batch_ = true;
    auto outcome = run_to_end(db_, statement, refusal_);
    in_batch_ = false;
    if (auto* error = std::get_if<std::string>(&outcome)) {
      std::string message = *error;
      exec_plain(db_, "ROLLBACK");
      return message;
    }
    outcomes.push_back(std::get<ExecuteOutcome>(outcome));
  }
  if (!exec_plain(db_, "COMMIT")) {
    std::string message = error_text(db_);
    exec_plain(db_, "ROLLBACK");
    return message;
  }
  return outcomes;
}

}  // namespace tamrodel
