// The "http" plugin: the page's fetch requests, sent by the host within the URL scope that the
// permission table gives the call (fetch, fetch_send, fetch_read_body, fetch_cancel,
// fetch_cancel_body).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "ipc/plugin.h"
#include "plugins/http/http_exchange.h"
#include "util/task_pool.h"

namespace tamrodel {

class HttpPlugin : public Plugin {
 public:
  HttpPlugin();
  ~HttpPlugin() override;

  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  void set_permissions(const PermissionAuthority* permissions) { permissions_ = permissions; }

  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;

 private:
  struct PendingRequest {
    HttpRequestSpec spec;
    UrlCheck check;
    std::shared_ptr<std::atomic<bool>> canceled = std::make_shared<std::atomic<bool>>(false);
  };

  InvokeResult fetch(const InvokeRequest& request);
  void send(const InvokeRequest& request, Responder respond);
  UrlCheck scope_check(const InvokeRequest& request) const;

  const PermissionAuthority* permissions_ = nullptr;
  std::mutex mutex_;
  std::uint64_t next_rid_ = 1;
  std::map<std::uint64_t, PendingRequest> requests_;
  std::map<std::uint64_t, std::string> bodies_;
  TaskPool pool_{4};
};

}  // namespace tamrodel
