/*
 * Serves the app, window and deep-link commands: each handle returns false for a command it does
 * not know, and true after answering once through respond. AppPlugin copies the version, product
 * name and identifier at setup and answers them as they are. WindowPlugin reads the label
 * argument, then forwards the window operations and the maximized query to the application handle
 * it took at setup.
 */
#include "plugins/core/core_plugins.h"

#include "context/app_config.h"
#include "ipc/app_handle.h"
#include "ipc/args.h"
#include "ipc/plugin_args.h"

namespace tamrodel {

namespace {
const std::string kApp = "app";
const std::string kWindow = "window";
const std::string kDeepLink = "deep-link";
}  // namespace

std::optional<std::string> AppPlugin::setup(const PluginEnvironment& environment) {
  version_ = environment.config.version;
  product_name_ = environment.config.product_name;
  identifier_ = environment.config.identifier;
  return std::nullopt;
}

const std::string& AppPlugin::name() const { return kApp; }

bool AppPlugin::handle(const std::string& command, const InvokeRequest&, Responder respond) {
  if (command == "version") {
    respond(InvokeResult::success(version_));
  } else if (command == "name") {
    respond(InvokeResult::success(product_name_));
  } else if (command == "identifier") {
    respond(InvokeResult::success(identifier_));
  } else {
    return false;
  }
  return true;
}

std::optional<std::string> WindowPlugin::setup(const PluginEnvironment& environment) {
  app_ = environment.app;
  return std::nullopt;
}

const std::string& WindowPlugin::name() const { return kWindow; }

bool WindowPlugin::handle(const std::string& command, const InvokeRequest& request,
                          Responder respond) {
  static const std::pair<const char*, WindowAction> kActions[] = {
      {"minimize", WindowAction::minimize},
      {"maximize", WindowAction::maximize},
      {"unmaximize", WindowAction::unmaximize},
      {"close", WindowAction::close},
      {"start_dragging", WindowAction::start_dragging}};
  std::optional<WindowAction> action;
  for (const auto& [name, value] : kActions) {
    if (command == name) action = value;
  }
  // Any command outside the table other than is_maximized is left unhandled; is_maximized is the
  // one command with no action, only a query.
  if (!action && command != "is_maximized") return false;

  // The label is read under the full command name, for example "plugin:window|close".
  auto label = read_text_arg(request, "plugin:window|" + command, plugin_args::kLabel);
  if (is_error(label)) {
    respond(InvokeResult::failure(error_of(label)));
    return true;
  }
  // A missing application handle is answered as a missing window, so the call still gets exactly
  // one answer.
  if (app_ == nullptr) {
    respond(InvokeResult::failure("window not found"));
    return true;
  }
  if (!action) {
    const auto maximized = app_->is_maximized(value_of(label));
    // No value from is_maximized means no window has that label.
    respond(maximized ? InvokeResult::success(*maximized)
                      : InvokeResult::failure("window not found"));
    return true;
  }
  const auto error = app_->window_action(value_of(label), *action);
  respond(error ? InvokeResult::failure(*error) : InvokeResult::success(nullptr));
  return true;
}

const std::string& DeepLinkPlugin::name() const { return kDeepLink; }

bool DeepLinkPlugin::handle(const std::string& command, const InvokeRequest&, Responder respond) {
  if (command != "get_current") return false;
  respond(InvokeResult::success(nullptr));  // no URL schemes are registered
  return true;
}

}  // namespace tamrodel
