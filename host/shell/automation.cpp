// Lets WebKitWebDriver drive the real window (test builds, --automation only).
#include "shell/shell_app.h"

namespace tamrodel::shell {

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  // Each create-web-view request answers the existing main view, so a session never opens a view
  // of its own.
  return static_cast<ShellApp*>(data)->main_view();
}

// Names the session's application tamrodel 1.0.0 and hooks create-web-view with the same ShellApp
// pointer that enable_automation passed in.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "tamrodel");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void enable_automation(WebKitWebContext* web_context, ShellApp& app) {
  // Automation must be allowed on the context, or WebKit refuses the driver's session and never
  // emits automation-started.
  webkit_web_context_set_automation_allowed(web_context, TRUE);
  g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), &app);
}

}  // namespace tamrodel::shell
