#include "plugins/sql/sql_plugin.h"

#include <ctime>

#include "context/app_config.h"
#include "ipc/args.h"
#include "ipc/plugin_args.h"

namespace tamrodel {

// A statement of a batch: an object with a text `query` and an optional array `values`.
void decode_arg(const Json& value, SqlStatement& out) {
  // A non-object yields end() for both lookups, so the single check below rejects it. A null or
  // absent values leaves an empty array.
  const auto query = value.is_object() ? value.find(plugin_args::kQuery) : value.end();
  const auto values = value.is_object() ? value.find(plugin_args::kValues) : value.end();
  if (!value.is_object() || query == value.end() || !query->is_string() ||
      (values != value.end() && !values->is_array() && !values->is_null())) {
    throw ArgValueError{"each statement needs a text `query` and an array `values`"};
  }
  out = SqlStatement{query->get<std::string>(), Json::array()};
  if (values != value.end() && values->is_array()) out.values = *values;
}

namespace {

const std::string kName = "sql";
constexpr std::string_view kSqlitePrefix = "sqlite:";

// The file name of a connection string; only a bare file name is accepted.
std::optional<std::string> file_name_of(const std::string& connection) {
  // rfind at position 0 tests only the prefix. "sqlite:app.db" gives "app.db", while "sqlite:../x"
  // or "sqlite:a/b" fail, so the name can only be a file directly inside the folder.
  if (connection.rfind(kSqlitePrefix, 0) != 0) return std::nullopt;
  std::string file = connection.substr(kSqlitePrefix.size());
  if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
      file.find('\\') != std::string::npos || file.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return file;
}

struct DbArgs {
  std::string db;
  void read(ArgReader& in) { in(plugin_args::kDb, db); }
};

struct StatementArgs {
  std::string query;
  std::optional<std::vector<Json>> values;
  void read(ArgReader& in) { in(plugin_args::kQuery, query)(plugin_args::kValues, values); }
  SqlStatement statement() const {
    SqlStatement statement{query, Json::array()};
    // Absent values leave an empty array; a query with any parameter then fails in prepare with
    // "no value for parameter".
    if (values) statement.values = Json(*values);
    return statement;
  }
};

struct BatchArgs {
  std::vector<SqlStatement> statements;
  void read(ArgReader& in) { in(plugin_args::kStatements, statements); }
};

// A new file in the "backups" folder beside the database, named by the database and the local
// time: "deveror-2026-01-17_21-05-09.db", with "-2", "-3", ... when that name is taken.
std::variant<std::filesystem::path, std::string> backup_file_for(
    const std::filesystem::path& file) {
  const auto folder = file.parent_path() / "backups";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "failed to create the backups folder: " + ec.message();
  // The folder's permissions are replaced with owner read, write and execute only.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string base = file.stem().string() + "-" + stamp;
  // Tries the plain name first, then "-2" up to "-999". With stem "app", a second backup in the
  // same second gets "app-<stamp>-2.db"; once all 999 are taken the backup fails.
  for (int n = 1; n < 1000; ++n) {
    auto candidate = folder / (base + (n == 1 ? "" : "-" + std::to_string(n)) + ".db");
    if (!std::filesystem::exists(candidate)) return candidate;
  }
  return std::string("no free backup file name");
}

// The error text becomes a failure; a value is turned into the success payload by encode.
template <typename T>
InvokeResult to_result(SqlResult<T> outcome, const std::function<Json(const T&)>& encode) {
  if (auto* error = std::get_if<std::string>(&outcome)) return InvokeResult::failure(*error);
  return InvokeResult::success(encode(std::get<T>(outcome)));
}

}  // namespace

SqlPlugin::SqlPlugin() = default;

SqlPlugin::~SqlPlugin() = default;

const std::string& SqlPlugin::name() const { return kName; }

std::optional<std::string> SqlPlugin::setup(const PluginEnvironment& environment) {
  return preload(environment.config_dir, environment.config.sql_preload());
}

std::optional<std::string> SqlPlugin::preload(const std::filesystem::path& config_dir,
                                              const std::vector<std::string>& preload) {
  std::error_code ec;
  // Creating a folder that exists is not an error; is_directory catches a path that exists as a
  // file.
  std::filesystem::create_directories(config_dir, ec);
  if (ec || !std::filesystem::is_directory(config_dir)) {
    return "failed to create the configuration folder " + config_dir.string() + ": " +
           (ec ? ec.message() : "not a directory");
  }
  // Preloading stops at the first bad connection string or open failure, and those opened before
  // it stay in the map. A connection string listed twice replaces its earlier entry.
  for (const auto& connection : preload) {
    auto file = file_name_of(connection);
    if (!file) return "unsupported database connection string " + connection;
    auto opened = SqlConnection::open(config_dir / *file);
    if (auto* error = std::get_if<std::string>(&opened)) {
      return "failed to open database " + connection + ": " + *error;
    }
    std::lock_guard lock(mutex_);
    databases_[connection] =
        OpenDatabase{std::move(std::get<std::unique_ptr<SqlConnection>>(opened)),
                     std::make_unique<SerialWorker>(), config_dir / *file};
  }
  return std::nullopt;
}

SqlPlugin::OpenDatabase* SqlPlugin::find(const std::string& db) {
  std::lock_guard lock(mutex_);
  auto it = databases_.find(db);
  // std::map keeps element addresses stable across inserts, so the pointer stays usable after the
  // lock is released.
  return it == databases_.end() ? nullptr : &it->second;
}

void SqlPlugin::run_on(OpenDatabase& database, std::function<InvokeResult(SqlConnection&)> job,
                       Responder respond) {
  // Captures the raw connection pointer, not the entry. The job runs later on the database's
  // worker, and respond is called on that thread with its result.
  SqlConnection* connection = database.connection.get();
  database.worker->post([connection, job = std::move(job), respond = std::move(respond)] {
    respond(job(*connection));
  });
}

bool SqlPlugin::handle(const std::string& command, const InvokeRequest& request,
                       Responder respond) {
  if (command != "load" && command != "execute" && command != "select" && command != "close" &&
      command != "execute_batch" && command != "backup") {
    return false;
  }
  // close succeeds without reading any argument, even for a database that is not loaded.
  if (command == "close") {
    // The preloaded databases stay open for the life of the process; closing is a no-op.
    respond(InvokeResult::success(true));
    return true;
  }
  auto db_args = read_args<DbArgs>(request, command);
  if (is_error(db_args)) {
    respond(InvokeResult::failure(error_of(db_args)));
    return true;
  }
  const std::string& db = value_of(db_args).db;
  OpenDatabase* database = find(db);
  if (database == nullptr) {
    // Only preloaded connection strings are served: a text from the page never becomes a path.
    respond(InvokeResult::failure("database " + db + " is not loaded"));
    return true;
  }
  // load only confirms that the connection string was preloaded and echoes it back.
  if (command == "load") {
    respond(InvokeResult::success(db));
    return true;
  }
  if (command == "backup") {
    run_on(
        *database,
        [file = database->file](SqlConnection& connection) {
          // The backup name is chosen and the copy written on the worker, so a backup never
          // overlaps a statement on the same connection.
          auto target = backup_file_for(file);
          if (auto* error = std::get_if<std::string>(&target)) return InvokeResult::failure(*error);
          const auto& path = std::get<std::filesystem::path>(target);
          auto done = connection.backup_to(path);
          if (auto* error = std::get_if<std::string>(&done)) {
            return InvokeResult::failure("backup failed: " + *error);
          }
          return InvokeResult::success(path.string());
        },
        std::move(respond));
    return true;
  }
  if (command == "execute_batch") {
    auto batch = read_args<BatchArgs>(request, command);
    if (is_error(batch)) {
      respond(InvokeResult::failure(error_of(batch)));
      return true;
    }
    run_on(
        *database,
        [batch = std::move(value_of(batch).statements)](SqlConnection& connection) {
          return to_result<std::vector<ExecuteOutcome>>(
              connection.execute_batch(batch), [](const std::vector<ExecuteOutcome>& outcomes) {
                Json list = Json::array();
                for (const auto& outcome : outcomes) list.push_back(outcome.to_json());
                return list;
              });
        },
        std::move(respond));
    return true;
  }
  auto args = read_args<StatementArgs>(request, command);
  if (is_error(args)) {
    respond(InvokeResult::failure(error_of(args)));
    return true;
  }
  // Only execute and select reach this point.
  auto statement = std::optional<SqlStatement>(value_of(args).statement());
  if (command == "execute") {
    run_on(
        *database,
        [statement = std::move(*statement)](SqlConnection& connection) {
          return to_result<ExecuteOutcome>(connection.execute(statement),
                                           [](const ExecuteOutcome& o) { return o.to_json(); });
        },
        std::move(respond));
  } else {
    run_on(
        *database,
        [statement = std::move(*statement)](SqlConnection& connection) {
          auto rows = connection.select(statement);
          if (auto* error = std::get_if<std::string>(&rows)) return InvokeResult::failure(*error);
          // The rows travel as ready JSON text in table form, not as a Json value.
          return InvokeResult::success_table(std::move(std::get<RowsJson>(rows).text));
        },
        std::move(respond));
  }
  return true;
}

}  // namespace tamrodel
