/*
 * Runs the shell on the calling thread. GTK is initialised, then plugins are set up, the main
 * window is created and the setup hook runs, before `gtk_main` blocks.
 */
#include <gtk/gtk.h>

#include "shell/shell.h"
#include "shell/shell_app.h"
#include "shell/window_thread.h"

namespace tamrodel::shell {

std::optional<std::string> run(AppBuilder builder, AppContext context, ShellOptions options) {
  mark_window_thread();
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::string("failed to initialise GTK: no display could be opened");
  }
  ShellApp app(std::move(builder), std::move(context), options);
  // A plugin's setup error ends the run before any window exists.
  if (auto error = app.set_up_plugins()) return error;
  app.create_main_window();
  app.run_setup_hook();
  gtk_main();
  return std::nullopt;
}

}  // namespace tamrodel::shell
