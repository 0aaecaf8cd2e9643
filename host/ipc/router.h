// Routes one invoke call: after the access check, "plugin:<name>|<cmd>" to the named plugin and
// any other name to the application's command handler.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ipc/invoke.h"
#include "ipc/plugin.h"

namespace tamrodel {

struct PluginCommandKey {
  std::string plugin;
  std::string command;
};

// Splits "plugin:<name>|<cmd>"; nothing when the text is not of that form.
std::optional<PluginCommandKey> parse_plugin_command(const std::string& key);

class Router {
 public:
  // Returns false when the name is not an application command (the call is then rejected
  // with "Command <name> not found"); otherwise it has answered or will answer the call.
  using CommandHandler = std::function<bool(InvokeRequest&&, Responder)>;
  // Runs before every call is routed. Answers an error text when the call is refused, nothing
  // when it may pass; it may note on the request what admitted it (its scope keys).
  using AccessCheck = std::function<std::optional<std::string>(InvokeRequest&)>;

  void add_plugin(std::unique_ptr<Plugin> plugin);
  void set_command_handler(CommandHandler handler) { command_handler_ = std::move(handler); }
  void set_access_check(AccessCheck check) { access_check_ = std::move(check); }

  Plugin* find_plugin(const std::string& name) const;
  // Plugin names in registration order.
  std::vector<std::string> plugin_names() const;

  // Answers the call once; an exception while routing or handling becomes its error answer.
  void route(InvokeRequest request, Responder respond) const;
  // Tells every plugin that the window starts loading a page.
  void page_loading() const;

 private:
  void route_checked(InvokeRequest request, const Responder& respond) const;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler command_handler_;
  AccessCheck access_check_;
};

}  // namespace tamrodel
