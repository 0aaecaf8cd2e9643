/*
 * Drives start-up in order: loads allowed .env values, reads flags, removes earlier PDF folders,
 * registers plugins on the router, builds the context on its own thread, installs the permission
 * check, then hands everything to shell::run. Any start-up error is printed and the process exits
 * with kStartupFailureExitCode.
 */
#include "startup/run_application.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "commands/dispatch_command.h"
#include "context/build_settings.h"
#include "plugins/core/core_plugins.h"
#include "plugins/http/http_plugin.h"
#include "plugins/links/link_plugins.h"
#include "plugins/os/os_plugin.h"
#include "plugins/sql/sql_plugin.h"
#include "plugins/store/store_plugin.h"
#include "printing/private_files.h"
#include "shell/shell.h"
#include "startup/context_thread.h"
#include "startup/env_file.h"
#include "startup/setup_hook.h"

namespace tamrodel {

namespace {

ShellOptions read_command_line(int argc, char** argv) {
  ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // --automation counts only in test builds; unknown arguments are ignored.
    if (argument == "--automation" && build_settings::kTestBuild) options.automation = true;
    if (argument == "--report-startup") options.report_startup = true;
  }
  if (!options.automation) {
    // The inspector server has no authentication: only an automated test run may start it.
    ::unsetenv("WEBKIT_INSPECTOR_SERVER");
    ::unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
  }
  return options;
}

// std::exit ends the process without unwinding the stack, so destructors of locals on the way up
// do not run.
[[noreturn]] void fail_start(const std::string& message) {
  std::cerr << message << std::endl;
  std::exit(kStartupFailureExitCode);
}

}  // namespace

int run_application(int argc, char** argv) {
  std::error_code ec;
  const auto working_dir = std::filesystem::current_path(ec);
  // Runs before the plugins and context are built; if the working folder cannot be read, the file
  // is simply skipped.
  if (!ec) load_env_file(working_dir);
  const ShellOptions options = read_command_line(argc, argv);
  // The PDFs handed to the viewer in earlier runs; this run's stay until the next start.
  remove_earlier_private_folders(kPdfFolderPrefix);

  AppBuilder builder;
  // The shell's built-ins, then the plugins in their registration order.
  builder.router.add_plugin(std::make_unique<AppPlugin>());
  builder.router.add_plugin(std::make_unique<WindowPlugin>());
  // The order of the add_plugin calls is the registration order the router keeps.
  for (const char* inert : {"event", "path", "image", "menu", "resources", "tray", "webview"}) {
    builder.router.add_plugin(std::make_unique<InertPlugin>(inert));
  }
  builder.router.add_plugin(std::make_unique<SqlPlugin>());
  builder.router.add_plugin(std::make_unique<ShellPlugin>());
  builder.router.add_plugin(std::make_unique<DeepLinkPlugin>());
  builder.router.add_plugin(std::make_unique<OpenerPlugin>());
  builder.router.add_plugin(std::make_unique<OsPlugin>());
  builder.router.add_plugin(std::make_unique<StorePlugin>());
  builder.router.add_plugin(std::make_unique<HttpPlugin>());
  builder.setup_hook = setup_hook;
  builder.router.set_command_handler(dispatch_command);

  // The context must exist before the access check, since the check takes its permissions.
  auto built = build_context_on_thread(embedded_asset_table());
  if (auto* error = std::get_if<std::string>(&built)) fail_start(*error);
  // Every call from the page passes the permission table before it is routed.
  builder.router.set_access_check(
      [permissions = std::get<AppContext>(built).permissions](InvokeRequest& request) {
        return permissions->decide(request, std::string(kAppOrigin));
      });

  // shell::run answers an error text or nothing; with nothing, the process returns 0 once the
  // event loop ends.
  auto failure = shell::run(std::move(builder), std::move(std::get<AppContext>(built)), options);
  if (failure) fail_start("error while running tamrodel application: " + *failure);
  return 0;
}

}  // namespace tamrodel
