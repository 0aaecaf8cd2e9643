// A plugin answers the commands addressed to "plugin:<name>|<command>".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ipc/invoke.h"

namespace tamrodel {

struct AppConfig;
class AppHandle;
class PermissionAuthority;

// What a plugin is given when the application is set up.
struct PluginEnvironment {
  const AppConfig& config;
  std::filesystem::path config_dir;  // per-user configuration folder named after the identifier
  std::filesystem::path data_dir;    // per-user data folder named after the identifier
  AppHandle* app = nullptr;          // the running application
  const PermissionAuthority* permissions = nullptr;  // the scopes of admitted calls
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual const std::string& name() const = 0;
  // Runs once while the application is set up; an error text makes start-up fail.
  virtual std::optional<std::string> setup(const PluginEnvironment&) { return std::nullopt; }
  // JavaScript run at the start of every page of the window, before the page's own scripts.
  virtual std::string page_script() const { return {}; }
  // Handles one command of this plugin. Returns false when the plugin has no such command
  // (the call is then rejected by the router); otherwise the responder is (or will be) called.
  virtual bool handle(const std::string& command, const InvokeRequest& request,
                      Responder respond) = 0;
  // The window starts loading a page (a reload or the first load): what the old page held open
  // may be released.
  virtual void page_loading() {}
};

}  // namespace tamrodel
