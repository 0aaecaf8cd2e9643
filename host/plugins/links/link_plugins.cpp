#include "plugins/links/link_plugins.h"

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

}  // namespace

const std::string& ShellPlugin::name() const { return kShellName; }
bool ShellPlugin::handle(const std::string&, const InvokeRequest&, Responder) { return false; }
std::string ShellPlugin::page_script() const { return kShellLinkScript; }

const std::string& OpenerPlugin::name() const { return kOpenerName; }
bool OpenerPlugin::handle(const std::string&, const InvokeRequest&, Responder) { return false; }
std::string OpenerPlugin::page_script() const { return kOpenerLinkScript; }

}  // namespace tamrodel
