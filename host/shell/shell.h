// The desktop web-view shell: the one part of the host that talks to GTK, WebKitGTK and GLib.
#pragma once

#include <optional>
#include <string>

#include "context/app_context.h"
#include "startup/app_builder.h"

namespace tamrodel::shell {

// Folders named after the identifier under the user's XDG configuration and data folders.
std::filesystem::path user_config_dir(const std::string& identifier);
std::filesystem::path user_data_dir(const std::string& identifier);
std::filesystem::path user_cache_dir(const std::string& identifier);

// Sets the application up (plugins, window, web view, setup hook) and runs the event loop
// until the window closes. Answers an error text when the application could not be run.
std::optional<std::string> run(AppBuilder builder, AppContext context, ShellOptions options);

}  // namespace tamrodel::shell
