/*
 * Routes one invoke call by its command name. route wraps route_checked so that an exception
 * becomes the call's error answer. The optional access check runs first and may refuse the call. A
 * name that parse_plugin_command accepts goes to the plugin registered under that name, and any
 * other name goes to the command handler.
 */
#include "ipc/router.h"

namespace tamrodel {

namespace {
constexpr std::string_view kPluginPrefix = "plugin:";
}

std::optional<PluginCommandKey> parse_plugin_command(const std::string& key) {
  // rfind at position 0 only tests the prefix. The split is at the first bar after the prefix, so
  // "plugin:fs|read|x" gives plugin "fs" and command "read|x".
  if (key.rfind(kPluginPrefix, 0) != 0) return std::nullopt;
  const auto bar = key.find('|', kPluginPrefix.size());
  if (bar == std::string::npos) return std::nullopt;
  return PluginCommandKey{key.substr(kPluginPrefix.size(), bar - kPluginPrefix.size()),
                          key.substr(bar + 1)};
}

void Router::add_plugin(std::unique_ptr<Plugin> plugin) { plugins_.push_back(std::move(plugin)); }

Plugin* Router::find_plugin(const std::string& name) const {
  for (const auto& plugin : plugins_) {
    // A linear scan, so when two plugins share a name, the first one registered wins.
    if (plugin->name() == name) return plugin.get();
  }
  return nullptr;
}

std::vector<std::string> Router::plugin_names() const {
  std::vector<std::string> names;
  for (const auto& plugin : plugins_) names.push_back(plugin->name());
  return names;
}

void Router::page_loading() const {
  for (const auto& plugin : plugins_) plugin->page_loading();
}

void Router::route(InvokeRequest request, Responder respond) const {
  // The name is copied before the request is moved, so the error text can still name the command.
  const std::string name = request.command;
  try {
    route_checked(std::move(request), respond);
  } catch (const std::exception& error) {
    // A fault in one call's handling answers that call; it never ends the process.
    respond(InvokeResult::failure("Command " + name + " failed: " + error.what()));
  }
}

void Router::route_checked(InvokeRequest request, const Responder& respond) const {
  const std::string name = request.command;
  if (access_check_) {
    if (auto refusal = access_check_(request)) {
      respond(InvokeResult::failure(*refusal));
      return;
    }
  }
  if (auto key = parse_plugin_command(name)) {
    Plugin* plugin = find_plugin(key->plugin);
    if (plugin == nullptr) {
      respond(InvokeResult::failure("plugin " + key->plugin + " not found"));
      return;
    }
    // A false from handle means the plugin has no such command, and the answer then names the full
    // key.
    if (!plugin->handle(key->command, request, respond)) {
      respond(InvokeResult::failure("Command " + name + " not found"));
    }
    return;
  }
  if (command_handler_ && command_handler_(std::move(request), respond)) return;
  respond(InvokeResult::failure("Command " + name + " not found"));
}

}  // namespace tamrodel
