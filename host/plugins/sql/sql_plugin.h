// The "sql" plugin: load, execute, select, close, execute_batch and backup on the preloaded
// database.
// Every connection runs its statements on a worker thread of its own, one at a time.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ipc/plugin.h"
#include "plugins/sql/sql_connection.h"
#include "util/serial_worker.h"

namespace tamrodel {

class SqlPlugin : public Plugin {
 public:
  SqlPlugin();
  ~SqlPlugin() override;

  // Opens, in `config_dir` (created when missing), every connection string of the form
  // "sqlite:<file name>" in `preload`. Answers an error text on failure.
  std::optional<std::string> preload(const std::filesystem::path& config_dir,
                                     const std::vector<std::string>& preload);
  // Preloads what the configuration's plugin section lists.
  std::optional<std::string> setup(const PluginEnvironment& environment) override;

  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;

 private:
  struct OpenDatabase {
    std::unique_ptr<SqlConnection> connection;
    std::unique_ptr<SerialWorker> worker;
    std::filesystem::path file;
  };
  OpenDatabase* find(const std::string& db);
  void run_on(OpenDatabase& database, std::function<InvokeResult(SqlConnection&)> job,
              Responder respond);

  std::mutex mutex_;
  std::map<std::string, OpenDatabase> databases_;
};

}  // namespace tamrodel
