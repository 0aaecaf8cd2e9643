// The "http" plugin: the page's fetch requests, sent by the host within the URL scope that the
// permission table gives the call (fetch, fetch_send, fetch_read_body, fetch_cancel,
// fetch_cancel_body). fetch_send answers once the status and headers have arrived; the body
// keeps arriving and fetch_read_body answers it whole.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ipc/plugin.h"
#include "plugins/http/http_exchange.h"

namespace tamrodel {

class HttpPlugin : public Plugin {
 public:
  explicit HttpPlugin(HttpLimits limits = {});
  ~HttpPlugin() override;  // cancels every transfer and waits for them to end

  std::optional<std::string> setup(const PluginEnvironment& environment) override;
  void set_permissions(const PermissionAuthority* permissions) { permissions_ = permissions; }

  const std::string& name() const override;
  bool handle(const std::string& command, const InvokeRequest& request, Responder respond) override;
  // The page is replaced: its requests are canceled and their unread bodies released.
  void page_loading() override;
  // Requests, bodies and transfers still held (for tests).
  std::size_t open_resources();

 private:
  struct PendingRequest {
    HttpRequestSpec spec;
    UrlCheck check;
    std::shared_ptr<std::atomic<bool>> canceled = std::make_shared<std::atomic<bool>>(false);
  };

  // A response body as it arrives; read once it is whole (guarded by mutex_).
  struct ResponseBody {
    std::string data;
    bool done = false;
    std::optional<std::string> error;
    std::vector<Responder> readers;  // fetch_read_body calls waiting for the rest
    std::shared_ptr<std::atomic<bool>> canceled;
  };
  static constexpr std::size_t kMaxInFlight = 64;

  InvokeResult fetch(const InvokeRequest& request);
  void send(const InvokeRequest& request, Responder respond);
  void transfer(std::uint64_t rid, const PendingRequest& pending, const Responder& respond);
  static InvokeResult body_result(const ResponseBody& body);
  UrlCheck scope_check(const InvokeRequest& request) const;

  const HttpLimits limits_;
  const PermissionAuthority* permissions_ = nullptr;
  std::mutex mutex_;
  std::condition_variable idle_;
  std::size_t in_flight_ = 0;
  std::uint64_t next_rid_ = 1;
  std::map<std::uint64_t, PendingRequest> requests_;
  std::map<std::uint64_t, std::shared_ptr<ResponseBody>> bodies_;
};

}  // namespace tamrodel
