/*
 * Provides two link-opening plugins, each with a click script injected into pages. The shell
 * script sends plain clicks on "_blank" links with an outside scheme to shell|open. The opener
 * script sends "_blank" links and ctrl- or shift-clicked ones to opener|open_url, unless another
 * handler already prevented the click. Both handlers check the address with is_openable_link and
 * hand it to the AppHandle's default handler through open_link. The opener handler also needs a
 * match in the plugin's global scope, refuses any program named in "with", and refuses every
 * open_path.
 */
#include "plugins/links/link_plugins.h"

#include "access/permission_authority.h"
#include "access/wildcard.h"
#include "ipc/app_handle.h"
#include "ipc/args.h"
#include "ipc/plugin_args.h"

namespace tamrodel {

namespace {

// Plain clicks on "_blank" links with an outside scheme go to plugin:shell|open.
constexpr const char* kShellLinkScript = R"JS((function () {
  function install() {
    document.body.addEventListener('click', function (event) {
      var element = event.target;
      while (element && element.matches && !element.matches('a')) element = element.parentElement;
      if (!element || !element.matches) return;
      var href = element.href;
      if (href !== '' && ['http://', 'https://', 'mailto:', 'tel:'].some(function (p) {
            return href.startsWith(p);
          }) && element.target === '_blank') {
        window.__TAMRODEL_IPC__.invoke('plugin:shell|open', { path: href });
        event.preventDefault();
      }
    });
  }
  if (document.readyState === 'complete' || document.readyState === 'interactive') {
    install();
  } else {
    window.addEventListener('DOMContentLoaded', install, true);
  }
})();)JS";

// Ctrl- or shift-clicks on outside links (and "_blank" ones nobody handled) go to
// plugin:opener|open_url.
constexpr const char* kOpenerLinkScript = R"JS((function () {
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var path = event.composedPath();
    var link = null;
    for (var i = 0; i < path.length; i++) {
      var node = path[i];
      if (node && node.nodeName && node.nodeName.toUpperCase() === 'A') { link = node; break; }
    }
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    var url;
    try { url = new URL(link.href); } catch (e) { return; }
    if (['http:', 'https:', 'mailto:', 'tel:'].indexOf(url.protocol) === -1) return;
    event.preventDefault();
    window.__TAMRODEL_IPC__.invoke('plugin:opener|open_url', { url: url.toString() });
  });
})();)JS";

const std::string kShellName = "shell";
const std::string kOpenerName = "opener";

// sms: is added only when asked, so the opener path never opens it.
std::vector<std::string> link_patterns(bool with_sms) {
  std::vector<std::string> patterns = {"mailto:*", "tel:*", "http://*", "https://*"};
  if (with_sms) patterns.push_back("sms:*");
  return patterns;
}

// The responder is called exactly once: with the handler's error text, with a "no desktop" failure
// when no AppHandle was supplied at setup, or with success and null.
void open_link(AppHandle* app, const std::string& url, Responder& respond) {
  if (app == nullptr) {
    respond(InvokeResult::failure("Failed to open url " + url + ": no desktop"));
    return;
  }
  if (auto error = app->open_with_default_handler(url)) {
    respond(InvokeResult::failure(*error));
    return;
  }
  respond(InvokeResult::success(nullptr));
}

// Only allow entries are read, and only their text "url" fields. Each is kept as a raw wildcard
// pattern.
std::vector<std::string> parse_wildcard_scope(const ScopeSet& scope) {
  std::vector<std::string> patterns;
  for (const auto& value : scope.allow) {
    if (value.is_object() && value.contains("url") && value["url"].is_string()) {
      patterns.push_back(value["url"].get<std::string>());
    }
  }
  return patterns;
}

}  // namespace

bool is_openable_link(const std::string& url, bool with_sms) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return false;
  }
  for (const auto& pattern : link_patterns(with_sms)) {
    if (wildcard_match(pattern, url)) return true;
  }
  return false;
}

std::optional<std::string> ShellPlugin::setup(const PluginEnvironment& environment) {
  app_ = environment.app;
  return std::nullopt;
}
const std::string& ShellPlugin::name() const { return kShellName; }
std::string ShellPlugin::page_script() const { return kShellLinkScript; }

bool ShellPlugin::handle(const std::string& command, const InvokeRequest& request,
                         Responder respond) {
  // Every other shell command is left to other handlers.
  if (command != "open") return false;
  auto path = read_text_arg(request, "plugin:shell|open", plugin_args::kPath);
  if (is_error(path)) {
    respond(InvokeResult::failure(error_of(path)));
    return true;
  }
  // sms: addresses come only from the page's own reminder actions, which need to know whether
  // the desktop took the link; clicked links never carry them here.
  if (!is_openable_link(value_of(path), /*with_sms=*/true)) {
    respond(InvokeResult::failure("Not allowed to open url " + value_of(path)));
    return true;
  }
  open_link(app_, value_of(path), respond);
  return true;
}

std::optional<std::string> OpenerPlugin::setup(const PluginEnvironment& environment) {
  app_ = environment.app;
  permissions_ = environment.permissions;
  return std::nullopt;
}
const std::string& OpenerPlugin::name() const { return kOpenerName; }
std::string OpenerPlugin::page_script() const { return kOpenerLinkScript; }

bool OpenerPlugin::handle(const std::string& command, const InvokeRequest& request,
                          Responder respond) {
  if (command == "open_path") {
    // Opening files is for the host's own code; the page may not name a file to open.
    auto path = read_text_arg(request, "plugin:opener|open_path", plugin_args::kPath);
    // The argument is still read, so a malformed call reports its own argument error. A
    // well-formed path is always refused.
    respond(InvokeResult::failure(is_error(path) ? error_of(path)
                                                 : "Not allowed to open path " + value_of(path)));
    return true;
  }
  if (command != "open_url") return false;
  auto url = read_text_arg(request, "plugin:opener|open_url", plugin_args::kUrl);
  if (is_error(url)) {
    respond(InvokeResult::failure(error_of(url)));
    return true;
  }
  // Any non-null "with" value refuses the call, whatever program it names.
  const bool names_program = request.args.is_object() &&
                             request.args.contains(plugin_args::kWith) &&
                             !request.args[plugin_args::kWith].is_null();
  // This stays false without a permission authority or a global opener scope, and then every
  // address is refused. One matching pattern is enough.
  bool in_scope = false;
  if (permissions_ != nullptr) {
    const std::function<std::vector<std::string>(const ScopeSet&)> parse = parse_wildcard_scope;
    if (auto scope = permissions_->global_scope<std::vector<std::string>>(kOpenerName, parse)) {
      for (const auto& pattern : *scope)
        in_scope = in_scope || wildcard_match(pattern, value_of(url));
    }
  }
  // All three conditions must pass: no program named, a scope match, and an openable scheme
  // without sms.
  if (names_program || !in_scope || !is_openable_link(value_of(url))) {
    respond(InvokeResult::failure("Not allowed to open url " + value_of(url)));
    return true;
  }
  open_link(app_, value_of(url), respond);
  return true;
}

}  // namespace tamrodel
