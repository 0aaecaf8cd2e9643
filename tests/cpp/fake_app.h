// A stand-in for the running application: a window thread that runs posted work on request.
#pragma once

#include <deque>
#include <mutex>

#include "commands/media_permission_store.h"
#include "ipc/app_handle.h"
#include "secrets/memory_secret_store.h"

namespace tamrodel::testing {

class FakeApp : public AppHandle {
 public:
  // window_exists and takes_work let a test make has_window fail or make run_on_window_thread
  // refuse work.
  bool window_exists = true;
  bool takes_work = true;
  // opened records each URI passed to open_with_default_handler, which answers with open_error,
  // where nullopt means success.
  std::vector<std::string> opened;
  std::optional<std::string> open_error;
  // Logs each action accepted for the "main" window; any other label, or a missing window, returns
  // an error text instead.
  std::vector<std::pair<std::string, WindowAction>> actions;
  bool maximized = false;
  MemorySecretStore secret_store;
  MediaPermissionStore media;

  // Only the label "main" counts, and only while window_exists is true.
  bool has_window(const std::string& label) const override {
    return window_exists && label == "main";
  }
  bool install_media_permission_handler(const std::string&) override { return true; }
  // Refused work is not queued; accepted work waits until run_window_thread, so the test decides
  // when it runs.
  bool run_on_window_thread(std::function<void()> work) override {
    if (!takes_work) return false;
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
    return true;
  }
  std::optional<std::string> window_action(const std::string& label, WindowAction action) override {
    if (!has_window(label)) return std::string("window not found");
    actions.emplace_back(label, action);
    return std::nullopt;
  }
  std::optional<bool> is_maximized(const std::string& label) const override {
    if (!has_window(label)) return std::nullopt;
    return maximized;
  }
  std::optional<std::string> open_with_default_handler(const std::string& uri) override {
    opened.push_back(uri);
    return open_error;
  }
  SecretStore& secrets() override { return secret_store; }
  MediaPermissionStore& media_permissions() override { return media; }

  // Runs (or, with run = false, drops) the work posted so far; answers how many there were.
  std::size_t run_window_thread(bool run = true) {
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      // Swapping under the lock and running afterwards lets jobs post new work without deadlock;
      // such work waits for the next call.
      work.swap(posted_);
    }
    const auto count = work.size();
    if (run) {
      for (auto& job : work) job();
    }
    return count;
  }
  std::size_t posted() {
    std::lock_guard lock(mutex_);
    return posted_.size();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace tamrodel::testing
