// The "store" plugin: small JSON key-value files in the application's data folder, opened by
// bare file name, saved atomically (mode 0600) on request or automatically after changes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ipc/plugin.h"

namespace tamrodel {

// True for a bare file name: not empty, no path separator or NUL, not "." or "..".
bool is_bare_store_name(const std::string& path);

class StorePlugin : public Plugin {
 public:
  StorePlugin();
  ~StorePlugin() override;  // writes pending automatic saves

  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  void set_folder(std::filesystem::path folder);

  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;

 private:
  struct Store {
    std::string file_name;
    Json data = Json::object();
    std::optional<std::chrono::milliseconds> auto_save;
  };
  using Clock = std::chrono::steady_clock;

  InvokeResult load(const InvokeRequest& request);
  InvokeResult on_store(const std::string& command, const InvokeRequest& request);
  std::optional<std::string> read_file(Store& store) const;
  std::optional<std::string> save(const Store& store) const;
  void changed(std::uint64_t rid, const Store& store);
  void autosave_loop();

  std::filesystem::path folder_;
  std::mutex mutex_;
  std::map<std::uint64_t, Store> stores_;
  std::uint64_t next_rid_ = 1;
  std::map<std::uint64_t, Clock::time_point> pending_saves_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread saver_;
};

}  // namespace tamrodel
