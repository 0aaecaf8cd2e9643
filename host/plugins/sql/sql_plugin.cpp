#include "plugins/sql/sql_plugin.h"

#include <ctime>

#include "context/app_config.h"
#include "ipc/args.h"

namespace tamrodel {

namespace {

const std::string kName = "sql";
constexpr std::string_view kSqlitePrefix = "sqlite:";

// The file name of a connection string; only a bare file name is accepted.
std::optional<std::string> file_name_of(const std::string& connection) {
  if (connection.rfind(kSqlitePrefix, 0) != 0) return std::nullopt;
  std::string file = connection.substr(kSqlitePrefix.size());
  if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
      file.find('\\') != std::string::npos || file.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return file;
}

template <typename T>
std::optional<T> take(const ArgResult<T>& arg, const Responder& respond) {
  if (is_error(arg)) {
    respond(InvokeResult::failure(error_of(arg)));
    return std::nullopt;
  }
  return value_of(arg);
}

std::optional<SqlStatement> read_statement(const InvokeRequest& request, const std::string& command,
                                           const Responder& respond) {
  auto query = take(read_required_string(request, command, "query"), respond);
  if (!query) return std::nullopt;
  SqlStatement statement{*query, Json::array()};
  if (request.args.is_object() && request.args.contains("values")) {
    const Json& values = request.args["values"];
    if (!values.is_array() && !values.is_null()) {
      respond(InvokeResult::failure(
          invalid_args_text("values", command, invalid_type_message(values, "a sequence"))));
      return std::nullopt;
    }
    if (values.is_array()) statement.values = values;
  }
  return statement;
}

std::optional<std::vector<SqlStatement>> read_batch(const InvokeRequest& request,
                                                    const Responder& respond) {
  const std::string command = "execute_batch";
  auto list = take(read_arg(request, command, "statements"), respond);
  if (!list) return std::nullopt;
  if (!list->is_array()) {
    respond(InvokeResult::failure(
        invalid_args_text("statements", command, invalid_type_message(*list, "a sequence"))));
    return std::nullopt;
  }
  std::vector<SqlStatement> batch;
  for (const Json& item : *list) {
    if (!item.is_object() || !item.contains("query") || !item["query"].is_string() ||
        (item.contains("values") && !item["values"].is_array() && !item["values"].is_null())) {
      respond(InvokeResult::failure(invalid_args_text(
          "statements", command, "each statement needs a text `query` and an array `values`")));
      return std::nullopt;
    }
    SqlStatement statement{item["query"].get<std::string>(), Json::array()};
    if (item.contains("values") && item["values"].is_array()) statement.values = item["values"];
    batch.push_back(std::move(statement));
  }
  return batch;
}

// A new file in the "backups" folder beside the database, named by the database and the local
// time: "deveror-2026-01-17_21-05-09.db", with "-2", "-3", ... when that name is taken.
std::variant<std::filesystem::path, std::string> backup_file_for(
    const std::filesystem::path& file) {
  const auto folder = file.parent_path() / "backups";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "failed to create the backups folder: " + ec.message();
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  const std::string base = file.stem().string() + "-" + stamp;
  for (int n = 1; n < 1000; ++n) {
    auto candidate = folder / (base + (n == 1 ? "" : "-" + std::to_string(n)) + ".db");
    if (!std::filesystem::exists(candidate)) return candidate;
  }
  return std::string("no free backup file name");
}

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
  std::filesystem::create_directories(config_dir, ec);
  if (ec || !std::filesystem::is_directory(config_dir)) {
    return "failed to create the configuration folder " + config_dir.string() + ": " +
           (ec ? ec.message() : "not a directory");
  }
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
  return it == databases_.end() ? nullptr : &it->second;
}

void SqlPlugin::run_on(OpenDatabase& database, std::function<InvokeResult(SqlConnection&)> job,
                       Responder respond) {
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
  if (command == "close") {
    // The preloaded databases stay open for the life of the process; closing is a no-op.
    respond(InvokeResult::success(true));
    return true;
  }
  auto db = take(read_required_string(request, command, "db"), respond);
  if (!db) return true;
  OpenDatabase* database = find(*db);
  if (database == nullptr) {
    // Only preloaded connection strings are served: a text from the page never becomes a path.
    respond(InvokeResult::failure("database " + *db + " is not loaded"));
    return true;
  }
  if (command == "load") {
    respond(InvokeResult::success(*db));
    return true;
  }
  if (command == "backup") {
    run_on(
        *database,
        [file = database->file](SqlConnection& connection) {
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
    auto batch = read_batch(request, respond);
    if (!batch) return true;
    run_on(
        *database,
        [batch = std::move(*batch)](SqlConnection& connection) {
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
  auto statement = read_statement(request, command, respond);
  if (!statement) return true;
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
          return to_result<Json>(connection.select(statement),
                                 [](const Json& rows) { return rows; });
        },
        std::move(respond));
  }
  return true;
}

}  // namespace tamrodel
