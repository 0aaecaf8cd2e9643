// What the application is: names, version, its one window, its content security policy and
// the settings of its plugins. Fixed when the program is built.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ipc/invoke.h"

namespace tamrodel {

struct WindowConfig {
  std::string label = "main";
  std::string url = "index.html";
  std::string title;
  int width = 1200;
  int height = 800;
  bool decorations = false;
  bool create = true;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool focus = true;
  bool maximized = false;
  bool visible = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shadow = true;
  bool incognito = false;
  bool zoom_hotkeys_enabled = false;
  bool drag_drop_enabled = true;
  bool use_https_scheme = false;
};

struct SemanticVersion {
  int major = 0, minor = 0, patch = 0;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string short_name;
  std::string authors;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  std::string content_security_policy;
  std::string dev_server_url;
  std::string frontend_dist;
  std::vector<std::string> icons;
  Json plugins;  // {"sql": {"preload": ["sqlite:deveror.db"]}}

  // The SQL plugin's preloaded connection strings.
  std::vector<std::string> sql_preload() const;
};

// The content security policy: the built-in directives, connect-src formed from the vendor
// service's origin and its subdomains plus the e-mail and calendar web APIs.
std::string make_content_security_policy(std::string_view api_base_url,
                                         std::string_view email_api_base,
                                         std::string_view calendar_api_base);

// Parses "major.minor.patch"; nothing when the text is not of that form.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

}  // namespace tamrodel
